// Classical jobs (Waescher and Gau 1996), read in place from the shared benchmark folder beside
// the project: one whose dives once ran away, and two whose optimum lies a whole length above
// the linear relaxation, so that only the search at the bound can prove them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "bin_packing.h"

namespace {

struct ClassicalJob {
    const char* file;
    std::size_t optimum;
};

class PackFewestOnClassicalJobs : public testing::TestWithParam<ClassicalJob> {};

TEST_P(PackFewestOnClassicalJobs, IsPackedOptimallyAndProven) {
    std::ifstream in(std::string(BENCHMARK_DIR) + "/waescher/" + GetParam().file);
    ASSERT_TRUE(in) << "the shared benchmark folder is missing: " << BENCHMARK_DIR;
    std::size_t count = 0;
    std::uint64_t capacity = 0;
    in >> count >> capacity;
    std::map<std::uint64_t, std::uint64_t> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t size = 0;
        in >> size;
        ++sizes[size * 1000];
    }
    std::vector<cutopt::ItemType> items;
    for (const auto& [size, n] : sizes) items.push_back({size, n});
    // The benchmark measures speed; this limit only keeps a runaway search from hanging the tests.
    const cutopt::Packing packing = cutopt::pack_fewest(items, capacity * 1000, 120.0);
    EXPECT_TRUE(packing.proven);
    EXPECT_EQ(packing.bins.size(), GetParam().optimum);
}

INSTANTIATE_TEST_SUITE_P(Waescher, PackFewestOnClassicalJobs,
                         testing::Values(ClassicalJob{"Waescher_TEST0030.txt", 27}, ClassicalJob{"Waescher_TEST0022.txt", 15},
                                         ClassicalJob{"Waescher_TEST0065.txt", 16}),
                         [](const testing::TestParamInfo<ClassicalJob>& job) {
                             const std::string file = job.param.file;
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
