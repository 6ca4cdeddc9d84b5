// The grown-up gate: a card over the game that asks for three numbers, written in words, on a keypad of
// 0 to 9. Typed in order, it goes on to what was asked; a wrong digit, the close control or the back key
// closes it and nothing else happens. Small children cannot read the words, so they stay in play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace hotel {

template <class T>
class ClassBuilder;

class GrownUpGate : public Behaviour {
public:
    static void reflect(ClassBuilder<GrownUpGate>& c);

    Ref<SceneObject> card;  // shown while asking; it takes every touch and the back key
    Ref<Text> numbers;      // the three numbers in words

    // Runs `then` once a grown-up has typed the numbers; at once when the parents' choice (or the
    // `grownUpGate` setting) says not to ask, unless `always`. With no gate in the scene nothing runs.
    static void ask(std::function<void()> then, bool always = false);
    static bool asking();
    // When a gate opened during this frame (by the same press) is asking, `after` waits for the right
    // numbers too, and is dropped with the question; returns whether it was held.
    static bool holdUntilAnswered(std::function<void()> after);

    void onCreate() override;
    // The keypad ("gateKey0" to "gateKey9") and the close control ("gateClose").
    void onfuncbtn();
    void Close();

    // The three digits being asked for, "725"; empty while the card is hidden.
    const std::string& answer() const { return answer_; }

private:
    void show(std::function<void()> then);
    void typed(int digit);

    std::string answer_;
    std::string typed_;
    int last_ = -1;  // the numbers asked last, never asked again right after
    std::uint64_t shownOnFrame_ = 0;
    std::function<void()> then_;
};

// "seven, two, five" for "725".
std::string digitsInWords(const std::string& digits);

}  // namespace hotel
