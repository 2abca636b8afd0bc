#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "../pricing/tight_patterns.h"

namespace cutopt {


// Whether the cuts cut every item exactly and use at most counts[k] lengths of kind k: a plan
// from CBC is checked so, not trusted.
bool cuts_exactly(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& counts,
                  const std::vector<Cut>& cuts);

// CBC on "cut every item exactly, with at most counts[k] lengths of kind k, each cut by one of
// pools[k]". When the pools hold every pattern a plan within the counts could use, no plan over
// them is no plan at all. With `stall_nodes`, the search gives up after that many nodes without
// a plan.
Outcome cut_within(const std::vector<ItemType>& items, const std::vector<PatternPool>& pools,
                        const std::vector<std::uint64_t>& counts, const Deadline& deadline,
                        std::optional<int> stall_nodes = std::nullopt);

// The same over a list of patterns, each a cut whose stock is its kind; with `stall_nodes`, the
// search gives up after that many nodes without a plan.
Outcome cut_within(const std::vector<ItemType>& items, const std::vector<Cut>& patterns,
                        const std::vector<std::uint64_t>& counts, const Deadline& deadline,
                        std::optional<int> stall_nodes = std::nullopt);

}  // namespace cutopt
