#include "remnant_mip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include "bin_packing.h"
#include "deadline.h"
#include "greedy.h"

namespace cutopt {

namespace {

struct Bin {
    StockKind kind;
    std::uint64_t capacity;
};

struct Row {
    std::vector<std::pair<int, double>> terms;
    double lower, upper;
};

// The integer program: y(t, b) pieces of type t on bin b, and use(b) whether bin b is cut.
class Model {
public:
    Model(const std::vector<ItemType>& types, const std::vector<Bin>& bins, const std::vector<std::uint64_t>& bin_lengths,
          const std::vector<bool>& must_place)
        : types_(types), bins_(bins), bin_lengths_(bin_lengths) {
        use_.resize(bins.size());
        for (std::size_t b = 0; b < bins.size(); ++b) use_[b] = column(0.0, 1.0);
        y_.assign(types.size(), std::vector<int>(bins.size(), -1));
        for (std::size_t t = 0; t < types.size(); ++t) {
            for (std::size_t b = 0; b < bins.size(); ++b) {
                const std::uint64_t most = std::min(types[t].count, bins[b].capacity / types[t].size);
                if (most > 0) y_[t][b] = column(0.0, static_cast<double>(most));
            }
        }
        for (std::size_t b = 0; b < bins.size(); ++b) {
            Row row{{{use_[b], -static_cast<double>(bins[b].capacity)}}, -COIN_DBL_MAX, 0.0};
            for (std::size_t t = 0; t < types.size(); ++t) {
                if (y_[t][b] >= 0) row.terms.emplace_back(y_[t][b], static_cast<double>(types[t].size));
            }
            rows_.push_back(std::move(row));
            // Bins alike are used in order, so that their orders are not searched again.
            if (b > 0 && bins[b].kind == bins[b - 1].kind && bins[b].capacity == bins[b - 1].capacity) {
                rows_.push_back({{{use_[b - 1], 1.0}, {use_[b], -1.0}}, 0.0, COIN_DBL_MAX});
            }
        }
        for (std::size_t t = 0; t < types.size(); ++t) {
            Row row{{}, must_place[t] ? static_cast<double>(types[t].count) : 0.0, static_cast<double>(types[t].count)};
            for (std::size_t b = 0; b < bins.size(); ++b) {
                if (y_[t][b] >= 0) row.terms.emplace_back(y_[t][b], 1.0);
            }
            rows_.push_back(std::move(row));
        }
    }

    std::vector<double> bought_objective() const {
        std::vector<double> cost(columns_, 0.0);
        for (std::size_t b = 0; b < bins_.size(); ++b) cost[use_[b]] = bins_[b].kind == StockKind::bought ? 1.0 : 0.0;
        return cost;
    }
    std::vector<double> placed_objective(const std::vector<std::uint64_t>& lengths) const {
        std::vector<double> cost(columns_, 0.0);
        for (std::size_t t = 0; t < types_.size(); ++t) {
            for (std::size_t b = 0; b < bins_.size(); ++b) {
                if (y_[t][b] >= 0) cost[y_[t][b]] = static_cast<double>(lengths[t]);
            }
        }
        return cost;
    }
    std::vector<double> remnant_objective() const {
        std::vector<double> cost(columns_, 0.0);
        for (std::size_t b = 0; b < bins_.size(); ++b) {
            cost[use_[b]] = bins_[b].kind == StockKind::remnant ? static_cast<double>(bins_[b].capacity) : 0.0;
        }
        return cost;
    }

    // Holds an objective at the value reached, for the stages after it.
    void hold(const std::vector<double>& cost, double lower, double upper) {
        Row row{{}, lower, upper};
        for (std::size_t c = 0; c < cost.size(); ++c) {
            if (cost[c] != 0.0) row.terms.emplace_back(static_cast<int>(c), cost[c]);
        }
        rows_.push_back(std::move(row));
    }

    struct Solved {
        std::vector<double> solution;
        double value, bound;
        bool proven;
    };

    // Minimises the cost from the given feasible start.
    Solved minimise(const std::vector<double>& cost, const std::vector<double>& start, double seconds) const {
        CoinPackedMatrix matrix(false, 0, 0);
        matrix.setDimensions(0, static_cast<int>(columns_));
        std::vector<double> row_lower, row_upper;
        for (const Row& row : rows_) {
            CoinPackedVector vector;
            for (const auto& [column, coefficient] : row.terms) vector.insert(column, coefficient);
            matrix.appendRow(vector);
            row_lower.push_back(row.lower);
            row_upper.push_back(row.upper);
        }
        OsiClpSolverInterface solver;
        solver.loadProblem(matrix, lower_.data(), upper_.data(), cost.data(), row_lower.data(), row_upper.data());
        for (int c = 0; c < static_cast<int>(columns_); ++c) solver.setInteger(c);
        solver.messageHandler()->setLogLevel(0);
        CbcModel model(solver);
        model.setLogLevel(0);
        model.messageHandler()->setLogLevel(0);
        model.setMaximumSeconds(std::max(0.1, seconds));
        const double start_value = std::inner_product(cost.begin(), cost.end(), start.begin(), 0.0);
        model.setBestSolution(start.data(), static_cast<int>(columns_), start_value, true);
        model.branchAndBound();
        Solved solved{start, start_value, model.getBestPossibleObjValue(), model.isProvenOptimal()};
        if (model.bestSolution() != nullptr && model.getObjValue() <= start_value) {
            solved.solution.assign(model.bestSolution(), model.bestSolution() + columns_);
            for (double& v : solved.solution) v = std::round(v);
            solved.value = std::inner_product(cost.begin(), cost.end(), solved.solution.begin(), 0.0);
        }
        solved.bound = std::min(solved.bound, solved.value);
        if (solved.proven) solved.bound = solved.value;
        return solved;
    }

    // A start that every stage accepts before it is tightened: best fit decreasing into the
    // remnants, then into bought lengths.
    std::vector<double> greedy_start() const {
        std::vector<double> start(columns_, 0.0);
        std::vector<std::uint64_t> room;
        for (const Bin& bin : bins_) room.push_back(bin.capacity);
        // Bought lengths are opened in order, as the model requires of bins alike.
        const auto may_use = [&](std::size_t b) {
            return bins_[b].kind != StockKind::bought || start[use_[b]] > 0 || b == 0 ||
                   bins_[b - 1].kind != StockKind::bought || start[use_[b - 1]] > 0;
        };
        for (std::size_t t = 0; t < types_.size(); ++t) {  // types come longest first
            for (std::uint64_t n = 0; n < types_[t].count; ++n) {
                std::size_t best = bins_.size();
                for (std::size_t b = 0; b < bins_.size(); ++b) {
                    if (y_[t][b] < 0 || room[b] < types_[t].size || !may_use(b)) continue;
                    // Remnants before bought lengths; among them the least room that holds it.
                    if (best == bins_.size() || bins_[b].kind < bins_[best].kind ||
                        (bins_[b].kind == bins_[best].kind && room[b] < room[best])) {
                        best = b;
                    }
                }
                if (best == bins_.size()) continue;
                room[best] -= types_[t].size;
                start[use_[best]] = 1.0;
                start[y_[t][best]] += 1.0;
            }
        }
        return start;
    }

    // The stock lengths cut and what they hold, and what was left over.
    void read(const std::vector<double>& solution, const std::vector<std::uint64_t>& lengths, Plan& plan) const {
        std::vector<std::uint64_t> placed(types_.size(), 0);
        for (std::size_t b = 0; b < bins_.size(); ++b) {
            StockUse stock{bins_[b].kind, bin_lengths_[b], {}};
            for (std::size_t t = 0; t < types_.size(); ++t) {
                const auto n = y_[t][b] >= 0 ? static_cast<std::uint64_t>(std::llround(solution[y_[t][b]])) : 0;
                stock.pieces.insert(stock.pieces.end(), n, lengths[t]);
                placed[t] += n;
            }
            if (!stock.pieces.empty()) plan.stocks.push_back(std::move(stock));
        }
        for (std::size_t t = 0; t < types_.size(); ++t) {
            plan.unplaced.insert(plan.unplaced.end(), types_[t].count - std::min(placed[t], types_[t].count), lengths[t]);
        }
    }

private:
    int column(double low, double high) {
        lower_.push_back(low);
        upper_.push_back(high);
        return static_cast<int>(columns_++);
    }

    const std::vector<ItemType>& types_;
    const std::vector<Bin>& bins_;
    std::vector<std::uint64_t> bin_lengths_;  // in thousandths, for the plan
    std::size_t columns_ = 0;
    std::vector<double> lower_, upper_;
    std::vector<int> use_;
    std::vector<std::vector<int>> y_;
    std::vector<Row> rows_;
};

Objective objective(const char* name, bool is_length, bool maximised, double value, double bound, bool proven,
                    std::uint64_t unit) {
    const auto scaled = [&](double v) { return static_cast<std::uint64_t>(std::llround(std::fabs(v))) * unit; };
    return {name, is_length, maximised, scaled(value), scaled(bound), proven};
}

}  // namespace

Plan remnant_plan(const Job& job, double time_limit_s) {
    const Deadline deadline(0.9 * time_limit_s);  // a margin for CBC's late look at the clock
    Plan plan;
    plan.kerf = job.kerf;
    const std::uint64_t largest_remnant = job.remnant_lengths.empty() ? 0 : job.remnant_lengths.front();
    const std::uint64_t largest = std::max(largest_remnant, job.buy.value_or(0));

    // Sizes and capacities in units of their common divisor keep CBC's numbers small.
    std::vector<ItemType> types;
    std::vector<std::uint64_t> lengths;
    std::vector<bool> must_place;
    std::uint64_t unit = 0;
    std::uint64_t no_size = 0;  // pieces that take no length at all
    for (const PieceGroup& group : job.pieces) {
        const std::uint64_t size = group.length + job.kerf;
        if (size == 0) no_size += group.count;
        if (size > largest || size == 0) {
            if (size > largest) plan.unplaced.insert(plan.unplaced.end(), group.count, group.length);
            continue;
        }
        types.push_back({size, group.count});
        lengths.push_back(group.length);
        must_place.push_back(job.buy && size <= *job.buy);
        unit = std::gcd(unit, size);
    }
    std::vector<Bin> bins;
    std::vector<std::uint64_t> bin_lengths;
    for (const auto length : job.remnant_lengths) bins.push_back({StockKind::remnant, length});
    if (job.buy) {
        std::vector<ItemType> bought;
        for (std::size_t t = 0; t < types.size(); ++t) {
            if (must_place[t]) bought.push_back(types[t]);
        }
        const std::size_t most = best_fit_decreasing(bought, *job.buy).size();
        bins.insert(bins.end(), most, Bin{StockKind::bought, *job.buy});
    }
    for (Bin& bin : bins) {
        bin_lengths.push_back(bin.capacity);
        unit = std::gcd(unit, bin.capacity);
    }
    if (unit == 0) unit = 1;
    for (ItemType& type : types) type.size /= unit;
    for (Bin& bin : bins) bin.capacity /= unit;

    Model model(types, bins, bin_lengths, must_place);
    std::vector<double> solution = model.greedy_start();
    const int stages = job.buy ? 3 : 2;
    int stage = 0;
    const auto seconds = [&] { return deadline.seconds_left() / (stages - stage++); };

    if (job.buy) {
        const auto cost = model.bought_objective();
        const auto solved = model.minimise(cost, solution, seconds());
        solution = solved.solution;
        plan.objectives.push_back(objective("bought lengths", false, false, solved.value, std::ceil(solved.bound - 1e-6), solved.proven, 1));
        model.hold(cost, -COIN_DBL_MAX, solved.value + 0.5);
    }
    std::uint64_t length_unit = 0;
    for (const auto length : lengths) length_unit = std::gcd(length_unit, length);
    if (length_unit == 0) length_unit = 1;
    std::vector<std::uint64_t> scaled_lengths;
    for (const auto length : lengths) scaled_lengths.push_back(length / length_unit);
    auto cost = model.placed_objective(scaled_lengths);
    for (double& c : cost) c = -c;
    auto solved = model.minimise(cost, solution, seconds());
    solution = solved.solution;
    plan.objectives.push_back(objective("placed length", true, true, solved.value, std::ceil(solved.bound - 1e-6), solved.proven, length_unit));
    model.hold(cost, -COIN_DBL_MAX, solved.value + 0.5);

    cost = model.remnant_objective();
    solved = model.minimise(cost, solution, seconds());
    plan.objectives.push_back(objective("remnant length cut", true, false, solved.value, std::ceil(solved.bound - 1e-6), solved.proven, unit));
    model.read(solved.solution, lengths, plan);
    // Pieces of no length ride along on a stock length that is cut anyway, if there is one.
    auto& holder = plan.stocks.empty() ? plan.unplaced : plan.stocks.front().pieces;
    holder.insert(holder.end(), no_size, 0);
    return plan;
}

}  // namespace cutopt
