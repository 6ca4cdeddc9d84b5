// The consent flow: when its object starts, it updates the consent information and, while consent is
// required, loads and shows the consent form until it has been answered. The ads do not wait for it.
#pragma once

#include <memory>
#include <optional>

#include "platform/ads/consent_module.h"
#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class ConsentManager : public Behaviour {
public:
    static void reflect(ClassBuilder<ConsentManager>& c);

    void onStart() override;

private:
    void OnConsentInfoUpdated(std::optional<FormError> error);
    void LoadForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error);
    void OnShowForm(std::optional<FormError> error);

    // A module callback that reaches this manager only while it still exists.
    template <class... A>
    auto callback(void (ConsentManager::*handler)(A...), const char* name);
    ConsentModule& module();

    std::shared_ptr<ConsentForm> _consentForm;
};

}  // namespace hotel
