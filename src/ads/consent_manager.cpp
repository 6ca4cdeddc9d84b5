/*
 * Walks the consent module through update, load and show, each step started from the callback of
 * the one before. After a form has been shown without error it is loaded again, and the round ends
 * when the status is no longer Required. An error at any step is logged and ends the flow.
 */
#include "ads/consent_manager.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"

namespace hotel {

void ConsentManager::reflect(ClassBuilder<ConsentManager>&) {}
HOTEL_REGISTER(ConsentManager, "ConsentManager");

ConsentModule& ConsentManager::module() {
    auto* m = engine().module<ConsentModule>();
    if (!m) throw std::runtime_error("this build has no consent module");
    return *m;
}

// The handler runs through the engine's invoke, and only if the Ref still resolves. Defined ahead
// of its first use because the return type is deduced from the body.
template <class... A>
auto ConsentManager::callback(void (ConsentManager::*handler)(A...), const char* name) {
    return [self = Ref<ConsentManager>(this), handler, name](A... args) {
        if (auto* manager = self.get())
            manager->engine().invoke(*manager, name, [&] { (manager->*handler)(std::move(args)...); });
    };
}

void ConsentManager::onStart() {
    ConsentDebugSettings debugSettings;
    debugSettings.geography = DebugGeography::Eea;
    debugSettings.testDeviceHashedIds = {""};
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = true;
    request.debugSettings = debugSettings;
    module().update(request, callback(&ConsentManager::OnConsentInfoUpdated, "OnConsentInfoUpdated"));
}

void ConsentManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) {
        engine().log().error(error->text());
        return;
    }
    if (module().isConsentFormAvailable()) LoadForm();
}

void ConsentManager::LoadForm() {
    module().loadForm(callback(&ConsentManager::OnLoadConsentForm, "OnLoadConsentForm"));
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    if (error) {
        engine().log().error(error->text());
        return;
    }
    if (!form) throw std::runtime_error("the consent module loaded no form");
    // Held in the member so that the form outlives this call while it is on screen; the next load
    // replaces it.
    _consentForm = std::move(form);
    if (module().consentStatus() == ConsentStatus::Required)
        _consentForm->show(callback(&ConsentManager::OnShowForm, "OnShowForm"));
}

// If consent is still Required after this, the reloaded form is shown again; otherwise it is
// loaded and only kept.
void ConsentManager::OnShowForm(std::optional<FormError> error) {
    if (error) {
        engine().log().error(error->text());
        return;
    }
    LoadForm();
}

}  // namespace hotel
