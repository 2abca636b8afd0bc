#include "tight_patterns.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

namespace {

class Enumeration {
public:
    Enumeration(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t waste, std::size_t limit,
                const Deadline* deadline)
        : items_(items), capacity_(capacity), waste_(waste), limit_(limit), deadline_(deadline), order_(items.size()),
          rest_(items.size() + 1, 0), pattern_(items.size(), 0) {
        std::iota(order_.begin(), order_.end(), 0);
        std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return items[a].size > items[b].size; });
        for (std::size_t k = items.size(); k-- > 0;) {
            const ItemType& item = items[order_[k]];
            rest_[k] = rest_[k + 1] + std::min(item.count, capacity / item.size) * item.size;
        }
    }

    bool run() {
        extend(0, capacity_);
        return patterns_.size() <= limit_ && !stopped_;
    }

    PatternPool take() { return std::move(patterns_); }

private:
    void keep(std::uint64_t load) {
        pieces_.clear();
        for (std::size_t i = 0; i < pattern_.size(); ++i) {
            if (pattern_[i] > 0) pieces_.push_back({i, pattern_[i]});
        }
        patterns_.add(pieces_, load);
    }

    void extend(std::size_t k, std::uint64_t room) {
        if (patterns_.size() > limit_ || stopped_) return;
        if (deadline_ != nullptr && ++visits_ % 4096 == 0 && deadline_->passed()) {
            stopped_ = true;
            return;
        }
        if (room > rest_[k] && room - rest_[k] > waste_) return;  // cannot get full enough
        if (k == order_.size()) {
            if (room < capacity_) keep(capacity_ - room);
            return;
        }
        const ItemType& item = items_[order_[k]];
        const std::uint64_t most = std::min(item.count, room / item.size);
        for (std::uint64_t n = most + 1; n-- > 0;) {
            pattern_[order_[k]] = n;
            extend(k + 1, room - n * item.size);
        }
        pattern_[order_[k]] = 0;
    }

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_, waste_;
    std::size_t limit_;
    const Deadline* deadline_;
    std::uint64_t visits_ = 0;
    bool stopped_ = false;
    std::vector<std::size_t> order_;     // longest first
    std::vector<std::uint64_t> rest_;    // the most that the items from position k on can fill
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
                                                 std::uint64_t waste, std::size_t limit, const Deadline* deadline) {
    Enumeration enumeration(items, capacity, waste, limit, deadline);
    if (!enumeration.run()) return std::nullopt;
    return enumeration.take();
}

}  // namespace cutopt
