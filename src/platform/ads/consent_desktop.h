// The desktop consent module: a small test form drawn above the game with two big choices. It keeps the
// answer in a file of its own; status, form availability and an error at each step come from its settings.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/consent_answer_file.h"
#include "platform/ads/consent_module.h"
#include "platform/render/overlay.h"

namespace hotel {

class Engine;

struct DesktopConsentConfig {
    // The status every update and answer reports; none: worked out from the debug geography and the answer.
    std::optional<ConsentStatus> status;
    bool formAvailable = true;
    std::optional<FormError> updateError, loadError, showError;
    // Where the answer is kept; empty: in memory only, which is a fault said once when `keepAnswer`
    // (the window, whose user's data folder could not be had).
    std::filesystem::path answerFile;
    bool keepAnswer = false;

    // From the game's settings ("consentStatus", "consentFormAvailable", "consentUpdateError",
    // "consentLoadError", "consentShowError"); a value that does not fit is an error line and left unset.
    static DesktopConsentConfig fromSettings(Engine& engine);
};

class DesktopConsentModule final : public ConsentModule, private Overlay {
public:
    DesktopConsentModule(Engine& engine, DesktopConsentConfig config);
    ~DesktopConsentModule() override;
    DesktopConsentModule(const DesktopConsentModule&) = delete;
    DesktopConsentModule& operator=(const DesktopConsentModule&) = delete;

    // Callbacks come on the game thread, at the start of the next frame.
    void update(const ConsentRequestParameters& parameters, FormErrorCallback done) override;
    bool isConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override { return status_; }
    void loadForm(FormLoadCallback done) override;

    bool formShown() const { return pendingAnswer_ != nullptr; }
    std::optional<ConsentChoice> answer() const { return answer_; }
    // Where the choices are, in reference pixels (for a finger in tests and scripted runs).
    static Rect choiceBox(ConsentChoice choice);
    int formsLoaded() const { return formsLoaded_; }
    int formsShown() const { return formsShown_; }
    const std::optional<ConsentRequestParameters>& lastRequest() const { return request_; }

    void dumpState(JsonOut dump) const override;

private:
    class Form;
    void showForm(FormErrorCallback dismissed);
    void choose(ConsentChoice choice);
    ConsentStatus workedOutStatus() const;

    void draw(OverlayPainter& painter) const override;
    bool takeInput(InputKind kind, Vec2 at) override;

    Engine& engine_;
    OverlayStack& overlays_;
    DesktopConsentConfig config_;
    ConsentAnswerFile answerFile_;
    std::optional<ConsentRequestParameters> request_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<ConsentChoice> answer_;
    std::unique_ptr<FormErrorCallback> pendingAnswer_;
    std::optional<ConsentChoice> pressed_;
    int formsLoaded_ = 0;
    int formsShown_ = 0;
};

// "consent.json" beside the game's preferences in the user's data folder; empty when there is none.
std::filesystem::path defaultConsentFile();

}  // namespace hotel
