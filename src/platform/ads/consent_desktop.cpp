/*
 * Plays the ad network's consent flow on the desktop: update works out a status, loadForm hands
 * out a Form, and showing that draws two choices over the game until one is picked. pendingAnswer_
 * ties it together: while it holds a callback the form counts as shown, takes the input and
 * refuses a second show. Results are posted to the engine instead of being called in place, so a
 * caller is not re-entered from its own call.
 */
#include "platform/ads/consent_desktop.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/json_slot_access.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace hotel {

namespace {

constexpr int kUpdateErrorCode = 1, kLoadErrorCode = 2, kShowErrorCode = 3, kBusyErrorCode = 4;

// Plain greys, so that nobody takes the form for the game's own art.
constexpr Color kDim{0.1f, 0.1f, 0.1f, 0.6f};
constexpr Color kFormFrame{0.35f, 0.35f, 0.35f, 1};
constexpr Color kPanel{0.85f, 0.85f, 0.85f, 1};
constexpr Color kChoice{0.72f, 0.72f, 0.72f, 1};
constexpr Color kChoicePressed{0.6f, 0.6f, 0.6f, 1};
constexpr Color kFormInk{0.2f, 0.2f, 0.2f, 1};
constexpr float kBorder = 8;

const Rect kPanelBox{{240, 90}, {1200, 630}};

// Compares with consentStatusName, so a setting is spelled as in the state dump, "not required"
// with its space included. Any other text, empty too, gives none.
std::optional<ConsentStatus> statusNamed(const std::string& name) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (name == consentStatusName(s)) return s;
    return std::nullopt;
}

}  // namespace

// Has no state of its own: each loaded form shows the module's single form. The plain reference
// means a Form must not be shown after the module is gone.
class DesktopConsentModule::Form final : public ConsentForm {
public:
    explicit Form(DesktopConsentModule& module) : module_(module) {}
    void show(FormErrorCallback dismissed) override { module_.showForm(std::move(dismissed)); }

private:
    DesktopConsentModule& module_;
};

DesktopConsentConfig DesktopConsentConfig::fromSettings(Engine& engine) {
    DesktopConsentConfig c;
    // The settings reader has refused any other value (settings_file.cpp): empty works the status out.
    c.status = statusNamed(engine.setting("consentStatus"));
    c.formAvailable = engine.setting("consentFormAvailable", "yes") != "no";
    // The setting's text is both switch and message: empty lets the step succeed, anything else
    // makes it fail with that text and the step's code.
    const auto error = [&](const char* key, int code) -> std::optional<FormError> {
        const std::string s = engine.setting(key);
        if (s.empty()) return std::nullopt;
        return FormError{code, s};
    };
    c.updateError = error("consentUpdateError", kUpdateErrorCode);
    c.loadError = error("consentLoadError", kLoadErrorCode);
    c.showError = error("consentShowError", kShowErrorCode);
    return c;
}

std::filesystem::path defaultConsentFile() {
    const auto prefs = defaultPrefsFile();
    // An empty path is passed on as it is, since joining the name to it would give a consent.json
    // in the working directory.
    return prefs.empty() ? prefs : prefs.parent_path() / "consent.json";
}

DesktopConsentModule::DesktopConsentModule(Engine& engine, DesktopConsentConfig config)
    : engine_(engine),
      overlays_(OverlayStack::of(engine)),
      config_(std::move(config)),
      answerFile_(config_.answerFile, config_.keepAnswer, engine.log()) {
    // A kept answer is read at once, but status_ stays Unknown until an update succeeds, so no
    // form is available before that.
    answer_ = answerFile_.read();
    overlays_.add(*this);
}

DesktopConsentModule::~DesktopConsentModule() { overlays_.remove(*this); }

// The configured status wins, then any answer, a decline included, counts as Obtained, and only
// then does geography decide. With no answer, Eea gives Required; another geography, or no request
// yet, gives NotRequired.
ConsentStatus DesktopConsentModule::workedOutStatus() const {
    if (config_.status) return *config_.status;
    if (answer_) return ConsentStatus::Obtained;
    // The desktop has no whereabouts of its own: only the debug geography puts it in the area.
    const bool inArea = request_ && request_->debugSettings.geography == DebugGeography::Eea;
    return inArea ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

void DesktopConsentModule::update(const ConsentRequestParameters& parameters, FormErrorCallback done) {
    request_ = parameters;
    std::optional<FormError> error = config_.updateError;
    // After an error the old status stands, though the new request is already stored and counts
    // the next time a status is worked out.
    if (!error) status_ = workedOutStatus();
    engine_.post([done = std::move(done), error] { done(error); });
}

bool DesktopConsentModule::isConsentFormAvailable() const {
    return config_.formAvailable && status_ != ConsentStatus::Unknown;
}

void DesktopConsentModule::loadForm(FormLoadCallback done) {
    std::shared_ptr<ConsentForm> form;
    std::optional<FormError> error = config_.loadError;
    if (!error) {
        ++formsLoaded_;
        form = std::make_shared<Form>(*this);
    }
    engine_.post([done = std::move(done), form, error] { done(form, error); });
}

void DesktopConsentModule::showForm(FormErrorCallback dismissed) {
    std::optional<FormError> error = config_.showError;
    // The configured error comes first and hides the busy one. A refused call leaves the form on
    // screen and its waiting callback untouched.
    if (!error && formShown()) error = FormError{kBusyErrorCode, "a consent form is already on screen"};
    if (error) {
        engine_.post([dismissed = std::move(dismissed), error] { dismissed(error); });
        return;
    }
    ++formsShown_;
    // No choice starts out held, so a release without a new press cannot answer this form.
    pressed_.reset();
    pendingAnswer_ = std::make_unique<FormErrorCallback>(std::move(dismissed));
    overlays_.changed();
}

void DesktopConsentModule::choose(ConsentChoice choice) {
    // Set before the file is written, so the answer holds for this run even if storing fails, and
    // before workedOutStatus, which reads it.
    answer_ = choice;
    answerFile_.store(choice);
    status_ = workedOutStatus();
    // Emptying pendingAnswer_ is what closes the form. It happens before the callback runs, so a
    // callback that shows the form again is not turned away as busy.
    auto dismissed = std::move(pendingAnswer_);
    overlays_.changed();
    // The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not.
    engine_.post([dismissed = std::shared_ptr<FormErrorCallback>(std::move(dismissed))] { (*dismissed)(std::nullopt); });
}

// Drawing and hit testing both use these boxes, so what is seen is what can be pressed.
Rect DesktopConsentModule::choiceBox(ConsentChoice choice) {
    return choice == ConsentChoice::Agree ? Rect{{300, 420}, {700, 580}} : Rect{{740, 420}, {1140, 580}};
}

bool DesktopConsentModule::takeInput(InputKind kind, Vec2 at) {
    // While it is up the form is all the child can touch, the back key included.
    if (!formShown()) return false;
    const auto hit = [&]() -> std::optional<ConsentChoice> {
        for (ConsentChoice c : {ConsentChoice::Agree, ConsentChoice::Decline})
            if (choiceBox(c).contains(at)) return c;
        return std::nullopt;
    };
    if (kind == InputKind::PointerDown) {
        pressed_ = hit();
        overlays_.changed();
    } else if (kind == InputKind::PointerUp) {
        const auto released = hit();
        const auto pressed = std::exchange(pressed_, std::nullopt);
        overlays_.changed();
        // Press and release must fall on the same choice: down at (400, 500) and up at (800, 500)
        // gives Agree, then Decline, and the form stays up. A press that began outside both boxes
        // leaves pressed empty and answers nothing.
        if (pressed && released == pressed) choose(*pressed);
    }
    return true;
}

void DesktopConsentModule::draw(OverlayPainter& p) const {
    if (!formShown()) return;
    p.fillRect({{0, 0}, {kReferenceWidth, kReferenceHeight}}, kDim);
    p.fillRect(kPanelBox, kPanel);
    p.outlineRect(kPanelBox, kFormFrame, kBorder);
    p.text("Test consent form", {720, 165}, 72, kFormInk);
    p.text("A test ad network asks a grown-up:\nmay it use data from this device to choose its ads?", {720, 310}, 34,
           kFormInk);
    for (ConsentChoice c : {ConsentChoice::Agree, ConsentChoice::Decline}) {
        const Rect box = choiceBox(c);
        p.fillRect(box, pressed_ == c ? kChoicePressed : kChoice);
        p.outlineRect(box, kFormFrame, kBorder);
        p.text(c == ConsentChoice::Agree ? "Yes, agree" : "No, thanks", box.centre(), 52, kFormInk);
    }
}

void DesktopConsentModule::dumpState(JsonOut slot) const {
    nlohmann::json& dump = jsonOf(slot);
    dump["consent"] = {{"status", consentStatusName(status_)},
                       {"formShown", formShown()},
                       {"answer", answer_ ? nlohmann::json(consentChoiceName(*answer_)) : nlohmann::json()}};
}

}  // namespace hotel
