// cutopt against exhaustive search on thousands of small generated jobs of every shape the program
// reads: standard-length files with and without lengths to buy, remnant files with and without
// them, CSV jobs with lengths to buy at prices, with a rack, and with two materials; kerf, trim
// and kept offcuts; lengths with 0 to 3 decimals, and pieces near halves and thirds of the stock.
// Each job is written as a file, read and planned as the command does, and every objective the
// plan calls proven must be the optimum, every bound on the right side of it.
//
//     cutopt_differential [JOBS_PER_SHAPE [SEED]]
//
// Prints, per shape, the jobs compared, the objectives compared and proven, and every job that
// disagrees, with its file and options to run it again. Exits 1 on any disagreement.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "exact_optimum.h"
#include "job/job_reader.h"
#include "options.h"
#include "plan/engine.h"
#include "plan_check.h"

namespace {

enum class Shape { standard, standard_buying, remnants, remnants_buying, csv_bought, csv_rack, csv_materials };

constexpr Shape shapes[] = {Shape::standard,   Shape::standard_buying, Shape::remnants,     Shape::remnants_buying,
                            Shape::csv_bought, Shape::csv_rack,        Shape::csv_materials};

const char* name_of(Shape shape) {
    switch (shape) {
        case Shape::standard: return "standard-length file";
        case Shape::standard_buying: return "standard-length file, 1 to 3 lengths to buy";
        case Shape::remnants: return "remnant file";
        case Shape::remnants_buying: return "remnant file, 1 or 2 lengths to buy";
        case Shape::csv_bought: return "CSV job, 1 to 4 lengths to buy";
        case Shape::csv_rack: return "CSV job, a rack and 0 to 2 lengths to buy";
        case Shape::csv_materials: return "CSV job, two materials";
    }
    return "";
}

// One generated job: the data file's text, its name's ending, and the options it is run with.
struct Generated {
    std::string text;
    std::string suffix;
    std::vector<std::string> options;
};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {
        decimals_ = static_cast<int>(draw(0, 3));
        stock_ = draw(40, 12'000);
    }

    Generated job(Shape shape) {
        Generated out;
        const bool remnant_file = shape == Shape::remnants || shape == Shape::remnants_buying;
        const std::uint64_t kerf = draw(0, 1) == 1 ? draw(1, stock_ / 40 + 1) : 0;
        if (!remnant_file && kerf > 0) out.options.push_back("--kerf=" + number(kerf));
        if (draw(0, 2) == 0) out.options.push_back("--trim=" + number(draw(1, stock_ / 30 + 1)));
        if (draw(0, 1) == 1) out.options.push_back("--keep=" + number(draw(stock_ / 20 + 1, stock_ / 2)));
        const auto buy = [&] {
            const std::uint64_t length = near_stock();
            std::string option = "--buy=";
            option += number(length);
            if (draw(0, 3) > 0) option += '@' + price(length);
            out.options.push_back(option);
        };
        switch (shape) {
            case Shape::standard:
            case Shape::standard_buying: {
                out.text = number(stock_) + "\n" + piece_lines(",");
                if (shape == Shape::standard_buying) {
                    for (auto b = draw(1, 3); b > 0; --b) buy();
                }
                break;
            }
            case Shape::remnants:
            case Shape::remnants_buying: {
                out.text = "; generated\n" + number(kerf) + "\n";
                for (auto r = draw(1, 4); r > 0; --r) out.text += std::to_string(draw(1, 2)) + "," + number(near_stock()) + "\n";
                out.text += "0\n" + piece_lines(",") + "ENDOFDATA\n";
                if (shape == Shape::remnants_buying) {
                    for (auto b = draw(1, 2); b > 0; --b) buy();
                }
                out.options.push_back("--remnants");
                break;
            }
            case Shape::csv_bought:
            case Shape::csv_rack:
            case Shape::csv_materials: {
                const bool materials = shape == Shape::csv_materials;
                out.text = materials ? "kind,name,count,length,price,material\n" : "kind,name,count,length,price\n";
                const int parts = materials ? 2 : 1;
                int name = 0;
                for (int m = 0; m < parts; ++m) {
                    const std::string material = materials ? (m == 0 ? ",oak" : ",pine") : "";
                    for (const auto& [count, length] : pieces(materials ? 5 : 10)) {
                        out.text += "piece,p" + std::to_string(name++) + "," + std::to_string(count) + "," + number(length) + "," + material + "\n";
                    }
                    if (shape != Shape::csv_bought) {
                        for (auto r = draw(materials ? 0 : 1, 3); r > 0; --r) {
                            out.text += "stock,," + std::to_string(draw(1, 2)) + "," + number(near_stock()) + "," + material + "\n";
                        }
                    }
                    const std::uint64_t bought = shape == Shape::csv_bought ? draw(1, 4) : draw(0, materials ? 1 : 2);
                    for (auto b = bought; b > 0; --b) {
                        const std::uint64_t length = near_stock();
                        const std::string cost = draw(0, 3) > 0 ? price(length) : "";
                        out.text += "stock,,unlimited," + number(length) + "," + cost + material + "\n";
                    }
                }
                out.suffix = ".csv";
                break;
            }
        }
        return out;
    }

private:
    std::uint64_t draw(std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, std::max(low, high))(random_);
    }

    // A length or price in the job's grain: whole units at 0 decimals, thousandths at 3.
    std::string number(std::uint64_t grains) const {
        std::uint64_t scale = 1;
        for (int d = 0; d < decimals_; ++d) scale *= 10;
        char text[48];
        if (decimals_ == 0) {
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(grains));
        } else {
            std::snprintf(text, sizeof text, "%llu.%0*llu", static_cast<unsigned long long>(grains / scale), decimals_,
                          static_cast<unsigned long long>(grains % scale));
        }
        return text;
    }

    std::uint64_t near_stock() { return draw(stock_ * 2 / 3, stock_ * 4 / 3); }

    // Mostly near the length's own worth, where which kinds to buy is close; now and then far
    // from it, or nothing.
    std::string price(std::uint64_t length) {
        switch (draw(0, 9)) {
            case 0: return "0";
            case 1: return number(draw(1, length / 4 + 1));
            case 2: return number(draw(length, length * 2));
            default: return number(draw(length * 4 / 5, length * 5 / 4));
        }
    }

    // Piece lengths with their counts, at most `most` pieces in all: most drawn at random below
    // the stock length, some near a half or a third of it, where one grain decides whether two
    // or three fit.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces(std::uint64_t most) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
        std::uint64_t left = draw(1, most);
        while (left > 0) {
            const std::uint64_t count = draw(0, 2) == 0 ? draw(1, std::min<std::uint64_t>(left, 3)) : 1;
            std::uint64_t length = 0;
            switch (draw(0, 3)) {
                case 0: length = stock_ / 2 + draw(0, 6) - 3; break;
                case 1: length = stock_ / 3 + draw(0, 6) - 3; break;
                default: length = draw(stock_ / 12 + 1, stock_ * 4 / 5); break;
            }
            out.emplace_back(count, std::max<std::uint64_t>(length, 1));
            left -= count;
        }
        return out;
    }

    std::string piece_lines(const char* separator) {
        std::string text;
        for (const auto& [count, length] : pieces(10)) text += std::to_string(count) + separator + number(length) + "\n";
        return text;
    }

    std::mt19937 random_;
    int decimals_ = 3;
    std::uint64_t stock_ = 0;  // in grains: the length the stock kinds are drawn around
};

struct Tally {
    int jobs = 0, refused = 0, compared = 0, proven = 0, faults = 0;
};

// Runs one job as the command does; what is wrong with its plan, if anything.
std::optional<std::string> check(const Generated& generated, const std::string& folder, Tally& tally) {
    const std::string path = folder + "/job" + generated.suffix;
    std::ofstream(path, std::ios::trunc) << generated.text;
    std::vector<std::string> arguments = generated.options;
    arguments.push_back(path);
    const auto parsed = cutopt::parse_options(arguments);
    if (!std::holds_alternative<cutopt::Options>(parsed)) return "the options were refused: " + std::get<cutopt::UsageError>(parsed).message;
    const auto read = cutopt::read_job(std::get<cutopt::Options>(parsed));
    if (!std::holds_alternative<cutopt::Job>(read)) {
        ++tally.refused;
        return std::nullopt;
    }
    const cutopt::Job& job = std::get<cutopt::Job>(read);
    const cutopt::Plan plan = cutopt::make_plan(job, std::get<cutopt::Options>(parsed).time_limit);
    if (auto fault = cutopt::plan_fault(job, plan)) return "an invalid plan: " + *fault;
    bool searched = false;
    auto fault = cutopt_test::proof_fault(job, plan, 12, searched, tally.compared, tally.proven);
    if (!searched) return "not compared: too large for the exhaustive search";
    ++tally.jobs;
    return fault;
}

}  // namespace

int main(int argc, char** argv) {
    const int per_shape = argc > 1 ? std::atoi(argv[1]) : 500;
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    std::string folder = (std::filesystem::temp_directory_path() / "cutopt-differential-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    int faults = 0;
    std::printf("| shape | jobs | refused by the reader | objectives compared | proven | disagreeing |\n|---|---|---|---|---|---|\n");
    for (const Shape shape : shapes) {
        Tally tally;
        for (int n = 0; n < per_shape; ++n) {
            // Each job from a seed of its own, so that one that disagrees is made again alone.
            const std::uint32_t job_seed = seed * 1'000'003U + static_cast<std::uint32_t>(shape) * 100'003U + static_cast<std::uint32_t>(n);
            const Generated generated = Generator(job_seed).job(shape);
            if (const auto fault = check(generated, folder, tally)) {
                ++tally.faults;
                std::string options;
                for (const auto& option : generated.options) options += option + " ";
                std::printf("DISAGREES (%s, job seed %u): %s\ncutopt %sjob%s\n%s\n", name_of(shape), job_seed, fault->c_str(),
                            options.c_str(), generated.suffix.c_str(), generated.text.c_str());
            }
        }
        std::printf("| %s | %d | %d | %d | %d | %d |\n", name_of(shape), tally.jobs, tally.refused, tally.compared, tally.proven,
                    tally.faults);
        std::fflush(stdout);
        faults += tally.faults;
    }
    std::filesystem::remove_all(folder);
    return faults == 0 ? 0 : 1;
}
