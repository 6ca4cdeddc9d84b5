// The reception's cash machine, driven through its real controls in the hotel scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "locations/reception_script.h"
#include "platform/core/event_system.h"
#include "platform/core/json_slot_access.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Every lookup through part() hangs off this path, so a move of the machine in the scene tree is
// followed here.
constexpr const char* kMachine = "panel1/dropLayer/cashMachine";
// Frame counts at 60 frames a second, for the test that checks the screen changes to the exact
// frame.
constexpr int kFrames1s = 60, kFrames5s = 300;

// GoogleTest builds a new fixture for each test, so each one starts with its own freshly loaded
// hotel and no digits, notes or sounds carry over.
class CashMachine : public ::testing::Test {
protected:
    Harness h{"RestaurantScene"};
    // Runs the loading time out first; the tests look up and press controls as soon as they start.
    void SetUp() override { h.advance(kHotelLoading); }

    SceneObject& part(const std::string& name) {
        std::string path = kMachine;  // appended in steps: GCC 12 warns falsely about "a" + "/" + b here at -O3
        path += '/';
        path += name;
        return h.find(path);
    }
    // Children 0 to 9 are the digit keys and child 10 is Enter. The index is one less than the
    // number in the control's name: Digit1 is child 0, and Digit10, which types "0", is child 9.
    SceneObject& key(int child) { return part("keypad").child(static_cast<std::size_t>(child)); }
    bool keyEnabled(int child) { return key(child).get<Button>()->enabled(); }
    bool digitKeysEnabled() {
        bool all = true;
        for (int i = 0; i < 10; ++i) all = all && keyEnabled(i);
        return all;
    }
    // Not the negation of digitKeysEnabled(): with some keys on and some off both return false, so
    // a half-switched keypad fails whichever state a test expects.
    bool digitKeysDisabled() {
        bool none = true;
        for (int i = 0; i < 10; ++i) none = none && !keyEnabled(i);
        return none;
    }
    bool thumbPadEnabled() { return part("thumbPad").get<Button>()->enabled(); }
    // The texts of the four entry slots from left to right; a slot not yet filled gives "".
    std::vector<std::string> slots() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < 4; ++i) out.push_back(part("entryScreen").child(i).get<Text>()->text());
        return out;
    }
    // Reads a field of the controller by name from its JSON dump. A name that is not in the dump
    // gives null, which equals neither false nor 0, so a renamed field fails the comparisons
    // instead of passing them.
    nlohmann::json controllerState(const std::string& name) {
        nlohmann::json entry;
        h.behaviour<ReceptionScript>("panel1Controller").dump(jsonOut(entry));
        return entry["behaviours"][0]["fields"][name];
    }
    // The notes now lying at the slot. A note that is dragged away gets another parent and drops
    // out of this list.
    std::vector<SceneObject*> notes() { return part("ParentObj").childList(); }
    // Counts key sounds among the effects from index `from` on; other sounds, such as the one for
    // the pay-out, are left out.
    int beeps(std::size_t from = 0) {
        const auto fx = h.effects();
        int n = 0;
        for (std::size_t i = from; i < fx.size(); ++i) n += fx[i] == "atm_key";
        return n;
    }
    // The thumb comes first, because digits pressed before it only beep. The fourth digit then
    // switches the digit keys off and Enter on, so callers can press Enter next.
    void typeCode() {
        for (const char* k : {"thumbPad", "Digit4", "Digit1", "Digit10", "Digit2"}) h.press(k);
    }
    // The complete resting state: screens, keys and the controller's own fields together. A
    // pay-out that restores only some of them does not count as idle.
    bool idle() {
        return part("idleScreen").activeSelf() && !part("entryScreen").activeSelf() &&
               !part("payoutScreen").activeSelf() && digitKeysEnabled() && !keyEnabled(10) && thumbPadEnabled() &&
               controllerState("thumb_Impression") == false && controllerState("pressCount") == 0;
    }
};

TEST_F(CashMachine, StartsIdle) { EXPECT_TRUE(idle()); }

struct PressCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::vector<std::string> presses;
    std::vector<std::string> slots;
    // One for each digit press a key accepts; the thumb pad adds none.
    int beeps;
    // Goes back to 0 with the fourth digit, so 0 stands both for no digits and for a full code;
    // the slots tell the two apart.
    int pressCount;
    bool entryShown;
    bool enterEnabled;
};

class CashMachinePresses : public CashMachine, public ::testing::WithParamInterface<PressCase> {};

TEST_P(CashMachinePresses, FillSlotsAndSwitchKeys) {
    const PressCase& c = GetParam();
    for (const auto& p : c.presses) h.press(p);
    EXPECT_EQ(slots(), c.slots);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(controllerState("pressCount"), c.pressCount);
    EXPECT_EQ(part("entryScreen").activeSelf(), c.entryShown);
    EXPECT_EQ(part("idleScreen").activeSelf(), !c.entryShown);
    EXPECT_EQ(thumbPadEnabled(), !c.entryShown);
    EXPECT_EQ(keyEnabled(10), c.enterEnabled);
    // Digit keys and Enter are never on together: the digits go off in the same step that turns
    // Enter on.
    EXPECT_EQ(c.enterEnabled ? digitKeysDisabled() : digitKeysEnabled(), true);
    EXPECT_TRUE(notes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CashMachinePresses,
    ::testing::Values(
        PressCase{"digitsBeforeThumbOnlyBeep", {"Digit4", "Digit1", "Digit10"}, {"", "", "", ""}, 3, 0, false, false},
        PressCase{"fourDigitsReady",
                  {"thumbPad", "Digit4", "Digit1", "Digit10", "Digit2"},
                  {"4", "1", "0", "2"}, 4, 0, true, true},
        PressCase{"twoDigitsFromTheLeft", {"thumbPad", "Digit7", "Digit9"}, {"7", "9", "", ""}, 2, 2, true, false},
        // After the fourth digit the digit keys take no press: no beep, no fifth slot.
        PressCase{"fifthDigitTakesNoPress",
                  {"thumbPad", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5"},
                  {"1", "2", "3", "4"}, 4, 0, true, true},
        // The disabled thumb pad takes no second press.
        PressCase{"secondThumbChangesNothing", {"thumbPad", "Digit3", "thumbPad", "Digit8"}, {"3", "8", "", ""}, 2, 2,
                  true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The slot takes whatever the key's label says, not a digit worked out from the control's name.
TEST_F(CashMachine, SlotsCopyTheLabelsOfTheKeypadChildren) {
    // The children are relabelled in the order typeCode() presses them: Digit4 is child 3, Digit1
    // child 0, Digit10 child 9 and Digit2 child 1. The character after the "k" is the child's
    // index.
    for (const char* label : {"k3", "k0", "k9", "k1"}) key(label[1] - '0').child(0).get<Text>()->setText(label);
    typeCode();
    EXPECT_EQ(slots(), (std::vector<std::string>{"k3", "k0", "k9", "k1"}));
    EXPECT_TRUE(keyEnabled(10));
    EXPECT_TRUE(digitKeysDisabled());
    EXPECT_EQ(controllerState("pressCount"), 0);
}

TEST_F(CashMachine, ADisabledKeyIsNotTheSelectedControl) {
    typeCode();
    h.press("Digit5");
    EXPECT_EQ(h->events().selected(), nullptr);
    h.press("Enter");
    EXPECT_EQ(h->events().selectedName(), "Enter");
}

TEST_F(CashMachine, EnterPaysOutTwoNotesAtTheSlotMoneyFirst) {
    typeCode();
    h.press("Enter");
    EXPECT_EQ(h.effects().back(), "withdraw");
    const auto out = notes();
    // Stops the test here on a wrong count, since the loop below indexes both notes.
    ASSERT_EQ(out.size(), 2u);
    const SceneObject& slot = part("ParentObj");
    const char* sprites[] = {"note_money", "note_money1"};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i]->get<Image>()->sprite().id, sprites[i]);
        EXPECT_EQ(out[i]->tag(), "bond");
        EXPECT_TRUE(out[i]->activeInTree());
        EXPECT_NEAR(out[i]->worldPosition().x, slot.worldPosition().x, 1e-4);
        EXPECT_NEAR(out[i]->worldPosition().y, slot.worldPosition().y, 1e-4);
        EXPECT_EQ(out[i]->worldRotation(), 0.0f);
        EXPECT_EQ(out[i]->localScale(), (Vec2{1, 1}));
        // The native size of the note picture, 160 x 86 reference pixels.
        const Rect r = out[i]->get<Image>()->localRect();
        EXPECT_NEAR(r.size().x * kPixelsPerUnit, 160, 0.01);
        EXPECT_NEAR(r.size().y * kPixelsPerUnit, 86, 0.01);
    }
    // The templates stay where they are, out of sight.
    EXPECT_FALSE(h.find("panel1Controller/notes/Money").activeInTree());
}

TEST_F(CashMachine, ANoteHandedBackOnTheDeskVanishesASecondLater) {
    typeCode();
    h.press("Enter");
    // Both lie on the slot; the finger takes the one on top, Money1's copy.
    Ref<SceneObject> note(notes().back());
    // A Ref turns empty once its object is destroyed, which the checks after the wait rely on; a
    // plain pointer could not show that.
    Ref<SceneObject> other(notes().front());
    h.dragTo(std::string(kMachine) + "/ParentObj/Money1", {800, 320});  // just above the desk top
    ASSERT_TRUE(note);
    EXPECT_EQ(note->parent(), &h.find("panel1/dropLayer"));
    // Leaves time for the short fall to the desk as well as the second before the note vanishes.
    h.advance(2.0);
    EXPECT_FALSE(note);
    EXPECT_TRUE(other);
}

TEST_F(CashMachine, ScreensChangeOneAndSixSecondsAfterEnterToTheFrame) {
    typeCode();
    h.press("Enter");
    // Runs 59 frames, so the checks below see the last frame before the change; the single frame
    // after them is the 60th.
    for (int i = 1; i < kFrames1s; ++i) h.frame();
    EXPECT_TRUE(part("entryScreen").activeSelf());
    EXPECT_FALSE(part("payoutScreen").activeSelf());
    h.frame();
    EXPECT_FALSE(part("entryScreen").activeSelf());
    EXPECT_EQ(slots(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_TRUE(part("payoutScreen").activeSelf());
    EXPECT_TRUE(keyEnabled(10));

    // Another 299 frames with the pay-out still showing; the next one is the 300th, 360 frames
    // after Enter.
    for (int i = 1; i < kFrames5s; ++i) h.frame();
    EXPECT_TRUE(part("payoutScreen").activeSelf());
    EXPECT_FALSE(part("idleScreen").activeSelf());
    h.frame();
    EXPECT_TRUE(idle());

    // Usable again: a new thumb and digits start from slot 0.
    h.press("thumbPad");
    h.press("Digit6");
    EXPECT_EQ(slots(), (std::vector<std::string>{"6", "", "", ""}));
}

TEST_F(CashMachine, TwoCyclesLeaveFourNotes) {
    for (int cycle = 0; cycle < 2; ++cycle) {
        typeCode();
        h.press("Enter");
        // Just past the six seconds of a pay-out, so the thumb pad is on again for the next cycle.
        h.advance(6.1);
    }
    EXPECT_EQ(notes().size(), 4u);
    EXPECT_TRUE(idle());
}

TEST_F(CashMachine, EachEnterDuringThePayOutPaysAgainWithItsOwnTimes) {
    typeCode();
    h.press("Enter");
    h.advance(2.0);
    h.press("Enter");  // still enabled while paying
    EXPECT_EQ(notes().size(), 4u);
    // The first Enter's pay-out ends 6 s after it, the second's about 8 s after the first Enter.
    // This stands at about 6.1 s, where the first ending has already brought back the idle screen
    // and switched Enter off.
    h.advance(4.0 + 0.1);  // the first pay-out has ended, the second has not
    EXPECT_TRUE(part("idleScreen").activeSelf());
    EXPECT_FALSE(keyEnabled(10));
    h.advance(2.0);
    EXPECT_TRUE(idle());
    EXPECT_EQ(notes().size(), 4u);
}

TEST_F(CashMachine, LeavingMidEntryKeepsTheDigits) {
    h.press("thumbPad");
    h.press("Digit3");
    h.press("Digit5");
    h.press("upStairsButton");
    h.advance(1.1);
    ASSERT_FALSE(h.find("Hotel/panel1").activeSelf());
    h.press("panel2/dwnStairButton");
    h.advance(1.1);
    ASSERT_TRUE(h.find("Hotel/panel1").activeSelf());
    EXPECT_EQ(slots(), (std::vector<std::string>{"3", "5", "", ""}));
    // The digit lands in the third slot, so the count of presses outlives the time the reception
    // was hidden, as well as the texts.
    h.press("Digit9");
    EXPECT_EQ(slots(), (std::vector<std::string>{"3", "5", "9", ""}));
}

TEST_F(CashMachine, AWayOutNeverTouchesTheMachine) {
    h.press("thumbPad");
    h.press("Digit1");
    h.press("poolButton");
    h.advance(1.1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"1", "", "", ""}));
    EXPECT_EQ(controllerState("pressCount"), 1);
    EXPECT_TRUE(controllerState("thumb_Impression"));
}

}  // namespace
}  // namespace hotel::test
