// The shared random generator: repeatable seeds and the half-open range.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/services/random.h"

namespace {

// Draws long runs of numbers from separate generators and compares them: the same seed has to give
// the same run, another seed or none a different one. The remaining tests look at the limits of
// range, including empty, reversed and very wide ones.
std::vector<int> draws(hotel::Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.range(0, 1000000));
    return out;
}

}  // namespace

TEST(Random, SeededGeneratorRepeatsItsSequence) {
    hotel::Random a(42), b(42), other(43);
    const auto first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(other, 100));

    hotel::Random unseeded1(std::nullopt), unseeded2(std::nullopt);
    EXPECT_NE(draws(unseeded1, 100), draws(unseeded2, 100));
}

TEST(Random, HalfOpenRangeYieldsEveryValueAndNeverTheUpperBound) {
    hotel::Random random(7);
    std::set<int> seen;
    // With 5000 draws for seven values a missing one is practically impossible, and the fixed seed
    // makes each run the same.
    for (int i = 0; i < 5000; ++i) {
        const int value = random.range(0, 7);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Random, EmptyOrExtremeRangesDoNotFail) {
    hotel::Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    // A reversed range is treated like an empty one: the first argument comes back.
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    // This range spans 4294967295 values, more than an int can hold, so a width computed as an int
    // would overflow.
    const int wide = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}
