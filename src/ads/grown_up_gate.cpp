/*
 * Puts a three-number question between a request and the action it asks for. ask() either runs the
 * action at once or hands it to the scene's gate, where show() draws the numbers and typed()
 * checks each key as it comes. A non-empty answer_ marks a question as open, and Close() clears it
 * together with the waiting action.
 */
#include "ads/grown_up_gate.h"

#include <array>

#include "audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "ads/parents_choices.h"
#include "platform/core/selected_control.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace hotel {

void GrownUpGate::reflect(ClassBuilder<GrownUpGate>& c) {
    c.field("card", &GrownUpGate::card)
        .field("numbers", &GrownUpGate::numbers)
        .state("answer", &GrownUpGate::answer_)
        .state("typed", &GrownUpGate::typed_)
        .method("onfuncbtn", &GrownUpGate::onfuncbtn)
        .method("Close", &GrownUpGate::Close);
}
HOTEL_REGISTER(GrownUpGate, "GrownUpGate");

namespace {
constexpr std::array<const char*, 10> kWords = {"zero", "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
constexpr int kAnswers = 1000;  // three digits
}  // namespace

std::string digitsInWords(const std::string& digits) {
    std::string out;
    for (char d : digits) {
        if (!out.empty()) out += ", ";
        out += kWords.at(static_cast<std::size_t>(d - '0'));
    }
    return out;
}

void GrownUpGate::onCreate() { ParentsChoices::of(engine()); }  // the parents' choices, read at start-up

void GrownUpGate::ask(std::function<void()> then, bool always) {
    Engine& engine = Engine::current();
    if (!always && !ParentsChoices::of(engine).askFirst()) return then();
    auto* gate = engine.find<GrownUpGate>();
    if (!gate) {
        engine.log().error("no grown-up gate in this scene: the way out stays closed");
        return;
    }
    gate->show(std::move(then));
}

bool GrownUpGate::asking() {
    auto* gate = Engine::current().find<GrownUpGate>();
    return gate && !gate->answer_.empty();
}

bool GrownUpGate::holdUntilAnswered(std::function<void()> after) {
    auto* gate = Engine::current().find<GrownUpGate>();
    // A question left open from an earlier frame does not hold `after`; on false, `after` has not
    // been run.
    if (!gate || gate->answer_.empty() || gate->shownOnFrame_ != gate->engine().frame()) return false;
    // Chains behind the action already waiting, so both run in order after the right numbers or
    // are dropped together by Close().
    gate->then_ = [first = std::move(gate->then_), after = std::move(after)] {
        if (first) first();
        after();
    };
    return true;
}

void GrownUpGate::show(std::function<void()> then) {
    // One draw from the game's random service, shifted past the last numbers, so seeded runs repeat and
    // the same numbers never come twice in a row.
    int n = engine().random().range(0, last_ < 0 ? kAnswers : kAnswers - 1);
    // With 725 asked last the draw covers 0 to 998: 724 stays, 725 becomes 726 and 998 becomes
    // 999, so 725 cannot come up.
    if (last_ >= 0 && n >= last_) ++n;
    last_ = n;
    // Leading zeros are kept: 42 gives "042", asked as zero, four, two.
    answer_ = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    typed_.clear();
    then_ = std::move(then);
    shownOnFrame_ = engine().frame();
    numbers->setText(digitsInWords(answer_));
    card->setActive(true);
}

void GrownUpGate::onfuncbtn() {
    for (int d = 0; d <= 9; ++d)
        if (selectedIs("gateKey" + std::to_string(d))) typed(d);
    if (selectedIs("gateClose")) {
        SoundManager::Instance()->PlayClickSound();
        Close();
    }
}

void GrownUpGate::typed(int digit) {
    if (answer_.empty()) return;
    SoundManager::Instance()->PlayATMSound();
    // With "7" typed for "725" the index is 1 and only 2 is accepted. The index stays in range
    // because a full answer closes the gate.
    if (answer_[typed_.size()] != static_cast<char>('0' + digit)) return Close();
    typed_ += static_cast<char>('0' + digit);
    if (typed_.size() < answer_.size()) return;
    // Taken out first because Close() drops then_, and run last so that the action may open a new
    // question without having it closed.
    auto then = std::move(then_);
    Close();
    if (then) then();
}

void GrownUpGate::Close() {
    answer_.clear();
    typed_.clear();
    then_ = nullptr;
    card->setActive(false);
}

}  // namespace hotel
