/*
 * Fills a log of capacity two with three lines and checks that the oldest goes and the order
 * stays.
 */
#include <gtest/gtest.h>

#include "platform/services/log.h"

TEST(Log, KeepsLinesInOrderAndCapsTheRing) {
    hotel::Log log(2);
    log.setEcho(false);
    log.info("a");
    log.error("b");
    log.info("c");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "b");
    EXPECT_EQ(lines[0].level, hotel::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "c");
}
