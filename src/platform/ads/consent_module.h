// The ad network's user-consent module as the game sees it: request parameters with debug settings,
// updating the consent information, the consent status, and loading and showing the consent form.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"

namespace hotel {

// Where the module pretends the device is, for testing; the module's own numbering.
enum class DebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
    int code = 0;
    std::string message;
    // Its text form, as error lines show it.
    std::string text() const;
    bool operator==(const FormError&) const = default;
};

using FormErrorCallback = std::function<void(std::optional<FormError>)>;

// A loaded consent form; showing it calls back once the user has answered it (or it could not be shown).
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void show(FormErrorCallback dismissed) = 0;
};

using FormLoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

class ConsentModule : public EngineModule {
public:
    virtual void update(const ConsentRequestParameters& parameters, FormErrorCallback done) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void loadForm(FormLoadCallback done) = 0;
};

const char* consentStatusName(ConsentStatus status);

}  // namespace hotel
