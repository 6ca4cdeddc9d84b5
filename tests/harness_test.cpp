// The headless harness itself, where a test could go wrong through it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

// Every guest has hidden figures named after the instruments. With a guest left in the corridor, "trumpet"
// names its hidden figure first in the tree: a test of the shelf's trumpet would look at the figure and
// pass for it. The harness names the one that is shown.
TEST(Harness, FindNamesTheShownOneOfASharedName) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Corridor);
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo("man1", {400, 420}, 0.3);
    h.advance(1.0);
    ASSERT_EQ(h.find("man1").parent(), &h.find("panel3/dropLayer"));
    h.press("door3Button");
    h.press("room3");
    h.advance(1.0);
    EXPECT_EQ(&h.find("trumpet"), &h.find("panel6/dropLayer/trumpet"));
    EXPECT_EQ(h.find("man1/trumpet").parent(), &h.find("man1"));  // a hidden one, named by its path
}

// Two shown objects of one name (the cafe's two chairs): the harness refuses to guess, so that the test
// says which it means.
TEST(Harness, FindRefusesANameTwoShownObjectsShare) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Cafe);
    EXPECT_THROW(h.find("chair"), std::runtime_error);
    EXPECT_EQ(h.find("sofa").name(), "sofa");
}
