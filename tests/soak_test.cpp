// The soak's summary: the pace of every stretch of events, so a game that slows with play shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/soak.h"

namespace hotel {
namespace {

TEST(SoakSummary, GivesThePaceOfEveryStretchAndTheLastAgainstTheFirst) {
    SoakOptions options;
    options.events = 300;
    options.rateEvery = 100;
    options.quiet = true;
    std::ostringstream out, err;
    ASSERT_EQ(runSoak(options, out, err), 0) << err.str();
    const std::string summary = out.str();
    const std::string row = "events/s of each 100:";
    const auto at = summary.find(row);
    ASSERT_NE(at, std::string::npos) << summary;
    std::istringstream rates(summary.substr(at + row.size(), summary.find('\n', at) - at - row.size()));
    std::vector<long> each;
    for (long r; rates >> r;) each.push_back(r);
    EXPECT_EQ(each.size(), 3u) << summary;
    for (long r : each) EXPECT_GT(r, 0) << summary;
    EXPECT_NE(summary.find("the last 100 ran "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" than the first\n"), std::string::npos) << summary;
}

TEST(SoakSummary, AShortRunHasNoStretchToReport) {
    SoakOptions options;
    options.events = 50;
    options.rateEvery = 100;
    options.quiet = true;
    std::ostringstream out, err;
    ASSERT_EQ(runSoak(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str().find("events/s of each"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace hotel
