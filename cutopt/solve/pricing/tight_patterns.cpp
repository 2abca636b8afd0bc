#include "tight_patterns.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

namespace {

// Longest first, each item from as many copies as fit down to none, pruned where the pieces from
// there on cannot fill the room closely enough.
class Enumeration {
public:
    Enumeration(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t waste, std::size_t limit,
                const Deadline* deadline, Listing listing)
        : items_(items), capacity_(capacity), waste_(waste), limit_(limit), deadline_(deadline), listing_(listing),
          order_(items.size()), pattern_(items.size(), 0) {
        std::iota(order_.begin(), order_.end(), 0);
        std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return items[a].size > items[b].size; });
    }

    bool run() {
        extend(0, capacity_);
        return patterns_.size() <= limit_ && !stopped_;
    }

    PatternPool take() { return std::move(patterns_); }

private:
    void keep(std::uint64_t room) {
        if (room == capacity_ || (listing_.holding && pattern_[*listing_.holding] == 0)) return;
        if (listing_.full) {
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (pattern_[i] < items_[i].count && items_[i].size <= room) return;
            }
        }
        pieces_.clear();
        for (std::size_t i = 0; i < pattern_.size(); ++i) {
            if (pattern_[i] > 0) pieces_.push_back({i, pattern_[i]});
        }
        patterns_.add(pieces_, capacity_ - room);
    }

    // The most the items from position k on can fill of the room.
    std::uint64_t reach(std::size_t k, std::uint64_t room) const {
        std::uint64_t fill = 0;
        for (; k < order_.size() && fill < room; ++k) {
            const ItemType& item = items_[order_[k]];
            fill += std::min(item.count, room / item.size) * item.size;
        }
        return fill;
    }

    void extend(std::size_t k, std::uint64_t room) {
        if (patterns_.size() > limit_ || stopped_) return;
        if (deadline_ != nullptr && ++visits_ % 4096 == 0 && deadline_->passed(4096)) {
            stopped_ = true;
            return;
        }
        if (const std::uint64_t fill = reach(k, room); room > fill && room - fill > waste_) return;
        if (k == order_.size()) {
            keep(room);
            return;
        }
        const ItemType& item = items_[order_[k]];
        const std::uint64_t most = std::min(item.count, room / item.size);
        const std::uint64_t least = order_[k] == listing_.holding ? 1 : 0;
        for (std::uint64_t n = most + 1; n-- > least;) {
            pattern_[order_[k]] = n;
            extend(k + 1, room - n * item.size);
        }
        pattern_[order_[k]] = 0;
    }

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_, waste_;
    std::size_t limit_;
    const Deadline* deadline_;
    Listing listing_;
    std::uint64_t visits_ = 0;
    bool stopped_ = false;
    std::vector<std::size_t> order_;  // longest first
    Pattern pattern_;
    std::vector<Piece> pieces_;  // of the pattern being kept
    PatternPool patterns_;
};

}  // namespace

void PatternPool::add(std::span<const Piece> pieces, std::uint64_t load) {
    pieces_.insert(pieces_.end(), pieces.begin(), pieces.end());
    starts_.push_back(pieces_.size());
    loads_.push_back(load);
}

Pattern PatternPool::dense(std::size_t p, std::size_t types) const {
    Pattern pattern(types, 0);
    for (const Piece& piece : pieces(p)) pattern[piece.type] = piece.copies;
    return pattern;
}

std::optional<PatternPool> patterns_within_waste(const std::vector<ItemType>& items, std::uint64_t capacity,
                                                 std::uint64_t waste, std::size_t limit, const Deadline* deadline,
                                                 Listing listing) {
    Enumeration enumeration(items, capacity, waste, limit, deadline, listing);
    if (!enumeration.run()) return std::nullopt;
    return enumeration.take();
}

}  // namespace cutopt
