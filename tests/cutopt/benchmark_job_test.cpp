// A classical job whose dives once ran away (Waescher and Gau 1996), read in place from the
// shared benchmark folder beside the project.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "bin_packing.h"

namespace {

TEST(PackFewest, WaescherJob30IsPackedOptimallyInBoundedTime) {
    std::ifstream in(std::string(BENCHMARK_DIR) + "/waescher/Waescher_TEST0030.txt");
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
    const cutopt::Packing packing = cutopt::pack_fewest(items, capacity * 1000, 10.0);
    EXPECT_TRUE(packing.proven);
    EXPECT_EQ(packing.bins.size(), 27U);  // the proven optimum
}

}  // namespace
