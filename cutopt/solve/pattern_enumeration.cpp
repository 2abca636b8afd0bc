#include "pattern_enumeration.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

namespace {

// The enumeration visits at most this many partial patterns.
constexpr std::uint64_t most_visits = 20'000'000;

class Enumeration {
public:
    Enumeration(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double least_worth, std::size_t most,
                const Deadline& deadline)
        : weights_(weights), values_(values), least_(least_worth), most_(most), deadline_(deadline) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const std::uint64_t fits = weights[i] == 0 ? 0 : std::min(limit[i], capacity / weights[i]);
            if (fits > 0) order_.push_back(i);
            limit_.push_back(fits);
        }
        // Best worth per unit of capacity first, so that the bound below is tight early.
        std::ranges::sort(order_, std::greater<>(), [&](std::size_t i) { return values[i] / static_cast<double>(weights[i]); });
        capacity_ = capacity;
    }

    bool run() {
        extend(0, capacity_, 0.0);
        return !failed_;
    }

    std::vector<std::vector<Piece>> take() { return std::move(found_); }

private:
    // The most the items from position k on can still add within the room: the fractional
    // knapsack over those of positive value, which no whole pattern passes.
    double optimistic(std::size_t k, std::uint64_t room) const {
        double worth = 0.0;
        for (; k < order_.size() && room > 0; ++k) {
            const std::size_t i = order_[k];
            if (values_[i] <= 0.0) break;
            const std::uint64_t take = std::min(limit_[i], room / weights_[i]);
            worth += static_cast<double>(take) * values_[i];
            room -= take * weights_[i];
            if (take < limit_[i] && room > 0) {
                worth += values_[i] * static_cast<double>(room) / static_cast<double>(weights_[i]);
                break;
            }
        }
        return worth;
    }

    void extend(std::size_t k, std::uint64_t room, double worth) {
        if (failed_) return;
        if (++visits_ > most_visits || (visits_ % 4096 == 0 && deadline_.passed())) {
            failed_ = true;
            return;
        }
        if (worth + optimistic(k, room) < least_) return;
        if (k == order_.size()) {
            if (!pattern_.empty()) keep();
            return;
        }
        const std::size_t i = order_[k];
        const std::uint64_t most = std::min(limit_[i], room / weights_[i]);
        for (std::uint64_t n = most + 1; n-- > 0;) {
            if (n > 0) pattern_.push_back({i, n});
            extend(k + 1, room - n * weights_[i], worth + static_cast<double>(n) * values_[i]);
            if (n > 0) pattern_.pop_back();
        }
    }

    void keep() {
        if (found_.size() >= most_) {
            failed_ = true;
            return;
        }
        std::vector<Piece> pieces = pattern_;
        std::ranges::sort(pieces, {}, &Piece::type);
        found_.push_back(std::move(pieces));
    }

    const std::vector<std::uint64_t>& weights_;
    const std::vector<double>& values_;
    std::vector<std::uint64_t> limit_;
    std::vector<std::size_t> order_;
    std::uint64_t capacity_ = 0;
    double least_;
    std::size_t most_;
    const Deadline& deadline_;
    std::vector<Piece> pattern_;
    std::vector<std::vector<Piece>> found_;
    std::uint64_t visits_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<std::vector<std::vector<Piece>>> patterns_worth(const std::vector<std::uint64_t>& weights,
                                                              const std::vector<double>& values,
                                                              const std::vector<std::uint64_t>& limit,
                                                              std::uint64_t capacity, double least_worth,
                                                              std::size_t most, const Deadline& deadline) {
    Enumeration enumeration(weights, values, limit, capacity, least_worth, most, deadline);
    if (!enumeration.run()) return std::nullopt;
    return enumeration.take();
}

}  // namespace cutopt
