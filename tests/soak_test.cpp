// The soak's summary: the pace of every stretch of events, so a game that slows with play shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/soak.h"

namespace hotel {
namespace {

// The summary of a quiet soak of `events`, paced by stretches of 100.
std::string summaryOf(std::uint64_t events) {
    SoakOptions options;
    options.events = events;
    options.rateEvery = 100;
    options.quiet = true;
    std::ostringstream out, err;
    EXPECT_EQ(runSoak(options, out, err), 0) << err.str();
    return out.str();
}

TEST(SoakSummary, GivesThePaceOfEveryStretchAndTheLastAgainstTheFirst) {
    const std::string summary = summaryOf(300);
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
    const std::string summary = summaryOf(50);
    EXPECT_EQ(summary.find("events/s of each"), std::string::npos) << summary;
}

}  // namespace
}  // namespace hotel
