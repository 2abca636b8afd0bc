/*
 * Runs sawplan_run end to end on a single path inside a fresh temporary directory. It captures the
 * output and checks the exit status and fatal message for a directory and for a FIFO with no
 * writer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "run.h"

namespace {

namespace fs = std::filesystem;

class SawplanRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the array must be writable. TearDown removes
        // the directory and everything made in it.
        char name[] = "/tmp/sawplan-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string run(const std::string& path, int expected_status) {
        std::ostringstream out;
        const std::vector<std::string> arguments{path};
        EXPECT_EQ(sawplan::sawplan_run(arguments, sawplan::open_data_file, out), expected_status);
        return out.str();
    }

    fs::path dir_;
};

TEST_F(SawplanRun, ADirectoryCannotBeOpened) {
    EXPECT_NE(run(dir_.string(), 1).find("SAWPLAN-F-NOINPUT : Couldn't open input file"), std::string::npos);
}

TEST_F(SawplanRun, AFifoWithoutAWriterReadsAsAnEmptyFile) {
    const auto fifo = (dir_ / "cuts.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(run(fifo, 1).find("SAWPLAN-F-BADDATFILE : Stock length read error.\n"), std::string::npos);
}

}  // namespace
