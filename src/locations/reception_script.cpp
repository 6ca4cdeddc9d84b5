/*
 * Runs the reception's exits and its cash machine from one press handler. The machine moves
 * through fixed steps: onPointerUp() accepts the thumb and opens the entry screen, digitKey()
 * fills four slots and then unlocks Enter, enterKey() pays out two notes, and Wait() brings
 * screens and keys back to the start. The steps share thumb_Impression, pressCount and the enabled
 * state of the keys, so a change to one step has to leave these as the next one expects them.
 */
#include "locations/reception_script.h"

#include <array>
#include <string_view>

#include "audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scene_flow/restaurant.h"
#include "platform/core/selected_control.h"

namespace hotel {

namespace {

// The ten digit controls and the keypad child whose label each one copies, in the order they are tested.
struct DigitKey {
    // This name is matched against the selected control; the child index finds both the key's
    // label and its button.
    std::string_view control;
    int keypadChild;
};
constexpr std::array<DigitKey, 10> kDigitKeys{{{"Digit1", 0},
                                               {"Digit2", 1},
                                               {"Digit3", 2},
                                               {"Digit4", 3},
                                               {"Digit5", 4},
                                               {"Digit6", 5},
                                               {"Digit7", 6},
                                               {"Digit8", 7},
                                               {"Digit9", 8},
                                               {"Digit10", 9}}};
// Enter is the keypad child after the ten digits, which take indices 0 to 9.
constexpr int kEnterKey = 10;
constexpr int kDigitSlots = 4;

// These values index ATM_Machine, so the list filled in from the scene must keep this order. With
// fewer than five entries, at() throws std::out_of_range for the absent part.
enum Part { IdleScreen = 0, EntryScreen = 1, PayoutScreen = 2, Keypad = 3, ThumbPad = 4 };

Text& textOf(SceneObject& o) { return *o.ref<Text>().label("text"); }

}  // namespace

void ReceptionScript::reflect(ClassBuilder<ReceptionScript>& c) {
    c.field("Money", &ReceptionScript::Money)
        .field("Money1", &ReceptionScript::Money1)
        .field("ParentObj", &ReceptionScript::ParentObj)
        .field("ATM_Machine", &ReceptionScript::ATM_Machine)
        .state("thumb_Impression", &ReceptionScript::thumb_Impression)
        .state("pressCount", &ReceptionScript::pressCount)
        .method("onfuncbtn", &ReceptionScript::onfuncbtn)
        .method("onPointerUp", &ReceptionScript::onPointerUp)
        .method("_Reset", &ReceptionScript::_Reset);
}
HOTEL_REGISTER(ReceptionScript, "ReceptionScript");

void ReceptionScript::onfuncbtn() {
    for (const DigitKey& key : kDigitKeys)
        if (selectedIs(std::string(key.control))) digitKey(key.keypadChild);
    if (selectedIs("Enter")) enterKey();

    if (selectedIs("poolButton")) {
        leavePlace();
        start(wait());
    }
    if (selectedIs("upStairsButton")) {
        leavePlace();
        start(wait1());
    }
    // The street is a scene of its own, so no panel sequence is started here.
    if (selectedIs("outdoorButton")) {
        leavePlace();
        engine().loadScene("outdoorScene");
    }
}

Sequence ReceptionScript::wait() {
    return switchPanelsAfterASecond({{&restaurant::panel1, false}, {&restaurant::panel8, true}});
}

Sequence ReceptionScript::wait1() {
    return switchPanelsAfterASecond({{&restaurant::panel1, false}, {&restaurant::panel2, true}});
}

SceneObject& ReceptionScript::idleScreen() { return *ATM_Machine.at(IdleScreen).label("ATM_Machine[0]"); }
SceneObject& ReceptionScript::entryScreen() { return *ATM_Machine.at(EntryScreen).label("ATM_Machine[1]"); }
SceneObject& ReceptionScript::payoutScreen() { return *ATM_Machine.at(PayoutScreen).label("ATM_Machine[2]"); }
SceneObject& ReceptionScript::keypad() { return *ATM_Machine.at(Keypad).label("ATM_Machine[3]"); }
SceneObject& ReceptionScript::thumbPad() { return *ATM_Machine.at(ThumbPad).label("ATM_Machine[4]"); }

void ReceptionScript::setKeyEnabled(SceneObject& key, bool enabled) {
    key.ref<Button>().label("button")->setEnabled(enabled);
}

void ReceptionScript::setDigitKeysEnabled(bool enabled) {
    for (const DigitKey& key : kDigitKeys) setKeyEnabled(keypad().child(key.keypadChild), enabled);
}

void ReceptionScript::setEnterEnabled(bool enabled) { setKeyEnabled(keypad().child(kEnterKey), enabled); }

// The thumb pad stays disabled until Wait() has finished the pay-out, so a round is not restarted
// halfway.
void ReceptionScript::onPointerUp() {
    idleScreen().setActive(false);
    entryScreen().setActive(true);
    setKeyEnabled(thumbPad(), false);
    thumb_Impression = true;
}

// pressCount is the next free slot, 0 to 3 between presses. The third digit finds 2, writes child
// 2 of the entry screen and leaves 3. The text comes from the key's own label, so relabelling a
// key changes what is entered.
void ReceptionScript::digitKey(int keypadChild) {
    SoundManager::Instance()->PlayATMSound();
    // The key sound comes before this test: without a thumb print a key is heard but enters
    // nothing.
    if (!thumb_Impression) return;
    const int slot = pressCount;
    pressCount = slot + 1;
    textOf(entryScreen().child(slot)).setText(textOf(keypad().child(keypadChild).child(0)).text());
    // The fourth digit arrives with slot 3. Locking the digit keys here keeps the filled slots
    // from being overwritten, as the count is already back at 0.
    if (slot == kDigitSlots - 1) {
        pressCount = 0;
        setEnterEnabled(true);
        setDigitKeysEnabled(false);
    }
}

void ReceptionScript::enterKey() {
    SoundManager::Instance()->PlayCashWithdrawSound();
    payOut(Money.label("Money"));
    payOut(Money1.label("Money1"));
    start(Wait());
}

// The position and rotation are set in world terms before the parent is attached. The local scale
// is relative to the parent, so it is set afterwards.
void ReceptionScript::payOut(Ref<SceneObject>& note) {
    SceneObject& parent = *ParentObj.label("ParentObj");
    SceneObject& made = engine().copy(*note, nullptr);
    made.setWorldPosition(parent.worldPosition());
    made.setWorldRotation(0);
    made.setParent(&parent, true);
    made.setLocalScale({1, 1});
    made.ref<Image>().label("image")->setNativeSize();
}

void ReceptionScript::_Reset() {
    entryScreen().setActive(false);
    for (int slot = 0; slot < kDigitSlots; ++slot) textOf(entryScreen().child(slot)).setText("");
}

// One second after Enter the entry screen gives way to the pay-out screen, which stays for five
// more. Then the keys swap back, Enter off and digits on, and the thumb print is forgotten, so
// that the next round has to start at the thumb pad.
Sequence ReceptionScript::Wait() {
    // The class's own wait() is the way to the pool; this is the engine's.
    co_await hotel::wait(1.0);
    _Reset();
    payoutScreen().setActive(true);
    co_await hotel::wait(5.0);
    setEnterEnabled(false);
    setDigitKeysEnabled(true);
    payoutScreen().setActive(false);
    thumb_Impression = false;
    setKeyEnabled(thumbPad(), true);
    idleScreen().setActive(true);
}

}  // namespace hotel
