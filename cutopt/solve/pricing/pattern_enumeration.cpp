#include "pattern_enumeration.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "few_pieces.h"

namespace cutopt {

namespace {


// Worth per unit of weight, larger first: exact in whole numbers, so that the fractional bound
// below is the linear relaxation's and never under it.
template <typename Value>
bool richer_per_weight(Value a, std::uint64_t wa, Value b, std::uint64_t wb) {
    if constexpr (std::is_floating_point_v<Value>) {
        return a / static_cast<Value>(wa) > b / static_cast<Value>(wb);
    } else {
        return a * static_cast<Value>(wb) > b * static_cast<Value>(wa);
    }
}

// A depth-first search over the items, best worth per weight first, bounded by the fractional
// knapsack: it lists every pattern worth at least a threshold, or with `richest`, keeps only the
// richest, raising the threshold past each pattern it finds (branch and bound).
template <typename Value>
class Enumeration {
public:
    Enumeration(const std::vector<std::uint64_t>& weights, const std::vector<Value>& values,
                const std::vector<std::uint64_t>& limit, std::uint64_t capacity, Value least_worth, std::size_t most,
                const Deadline& deadline, bool richest = false, std::uint64_t most_visits = most_search_visits)
        : weights_(weights), values_(values), least_(least_worth), most_(most), deadline_(deadline), richest_(richest),
          most_visits_(most_visits) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const std::uint64_t fits = weights[i] == 0 ? 0 : std::min(limit[i], capacity / weights[i]);
            if (fits > 0) order_.push_back(i);
            limit_.push_back(fits);
        }
        // Best worth per unit of capacity first, so that the bound below is tight early.
        std::ranges::stable_sort(order_, [&](std::size_t a, std::size_t b) { return richer_per_weight(values[a], weights[a], values[b], weights[b]); });
        capacity_ = capacity;
    }

    bool run() {
        extend(0, capacity_, Value{0});
        return !failed_;
    }

    std::vector<std::vector<Piece>> take() { return std::move(found_); }
    Value richest_worth() const { return least_; }

private:
    // The most the items from position k on can still add within the room: the fractional
    // knapsack over those of positive value, which no whole pattern passes (in whole numbers,
    // rounded down, which no whole pattern passes either).
    Value optimistic(std::size_t k, std::uint64_t room) const {
        Value worth = 0;
        for (; k < order_.size() && room > 0; ++k) {
            const std::size_t i = order_[k];
            if (values_[i] <= 0) break;
            const std::uint64_t take = std::min(limit_[i], room / weights_[i]);
            worth += static_cast<Value>(take) * values_[i];
            room -= take * weights_[i];
            if (take < limit_[i] && room > 0) {
                worth += values_[i] * static_cast<Value>(room) / static_cast<Value>(weights_[i]);
                break;
            }
        }
        return worth;
    }

    void extend(std::size_t k, std::uint64_t room, Value worth) {
        if (failed_) return;
        if (++visits_ > most_visits_ || (visits_ % 4096 == 0 && deadline_.passed(4096))) {
            failed_ = true;
            return;
        }
        const Value reach = worth + optimistic(k, room);
        if (richest_ ? reach <= least_ : reach < least_) return;
        if (k == order_.size()) {
            if (!pattern_.empty()) keep(worth);
            return;
        }
        const std::size_t i = order_[k];
        const std::uint64_t most = std::min(limit_[i], room / weights_[i]);
        for (std::uint64_t n = most + 1; n-- > 0;) {
            if (n > 0) pattern_.push_back({i, n});
            extend(k + 1, room - n * weights_[i], worth + static_cast<Value>(n) * values_[i]);
            if (n > 0) pattern_.pop_back();
        }
    }

    void keep(Value worth) {
        if (richest_) {
            least_ = worth;
            found_.assign(1, pattern_);
            std::ranges::sort(found_.front(), {}, &Piece::type);
            return;
        }
        if (found_.size() >= most_) {
            failed_ = true;
            return;
        }
        std::vector<Piece> pieces = pattern_;
        std::ranges::sort(pieces, {}, &Piece::type);
        found_.push_back(std::move(pieces));
    }

    const std::vector<std::uint64_t>& weights_;
    const std::vector<Value>& values_;
    std::vector<std::uint64_t> limit_;
    std::vector<std::size_t> order_;
    std::uint64_t capacity_ = 0;
    Value least_;
    std::size_t most_;
    const Deadline& deadline_;
    bool richest_;
    std::vector<Piece> pattern_;
    std::vector<std::vector<Piece>> found_;
    std::uint64_t most_visits_;
    std::uint64_t visits_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<std::vector<std::vector<Piece>>> patterns_worth(const std::vector<std::uint64_t>& weights,
                                                              const std::vector<Worth>& values,
                                                              const std::vector<std::uint64_t>& limit,
                                                              std::uint64_t capacity, Worth least_worth,
                                                              std::size_t most, const Deadline& deadline) {
    Enumeration<Worth> enumeration(weights, values, limit, capacity, least_worth, most, deadline);
    if (!enumeration.run()) return std::nullopt;
    return enumeration.take();
}

template <typename Value>
std::optional<Richest<Value>> richest_pattern(const std::vector<std::uint64_t>& weights, const std::vector<Value>& values,
                                              const std::vector<std::uint64_t>& limit, std::uint64_t capacity,
                                              const Deadline& deadline, std::uint64_t most_visits) {
    if (auto few = richest_of_three(weights, values, limit, capacity)) return few;
    Enumeration<Value> search(weights, values, limit, capacity, Value{0}, 1, deadline, true, most_visits);
    if (!search.run()) return std::nullopt;
    auto found = search.take();
    return Richest<Value>{search.richest_worth(), found.empty() ? std::vector<Piece>{} : std::move(found.front())};
}

template std::optional<Richest<double>> richest_pattern(const std::vector<std::uint64_t>&, const std::vector<double>&,
                                                        const std::vector<std::uint64_t>&, std::uint64_t, const Deadline&,
                                                        std::uint64_t);
template std::optional<Richest<Worth>> richest_pattern(const std::vector<std::uint64_t>&, const std::vector<Worth>&,
                                                       const std::vector<std::uint64_t>&, std::uint64_t, const Deadline&,
                                                       std::uint64_t);

}  // namespace cutopt
