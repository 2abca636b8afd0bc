// The line a long run shows on a terminal: nothing in its first second, then the objective, the
// best plan, the bound and the time left, rewritten in place and erased at the end.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "progress_line.h"

namespace {

using cutopt::Progress;
using cutopt::ProgressLine;

TEST(CutoptProgressLine, ShowsWhereALongRunStandsAndErasesItself) {
    Progress progress;
    progress.objectives({{"stock price", true}, {"placed length", true}});
    progress.at(1, 19'160, 19'500);
    std::ostringstream terminal;
    {
        const ProgressLine line(progress, terminal, ProgressLine::Clock::now() + std::chrono::seconds(9), 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(1400));
    }
    const std::string shown = terminal.str();
    EXPECT_EQ(shown.rfind("\rcutopt: placed length 19.160, bound 19.500, ", 0), 0U) << shown;
    EXPECT_NE(shown.find(" s left\x1b[K"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
}

TEST(CutoptProgressLine, StaysQuietForAShortRun) {
    Progress progress;
    progress.objectives({{"standard lengths", false}});
    progress.at(0, 3, 2);
    std::ostringstream terminal;
    { const ProgressLine line(progress, terminal, ProgressLine::Clock::now() + std::chrono::seconds(9), 3); }
    EXPECT_EQ(terminal.str(), "");
}

}  // namespace
