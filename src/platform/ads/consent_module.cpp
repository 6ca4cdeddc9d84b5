/*
 * Gives form errors and consent statuses their text; a value outside the enum reads as "unknown".
 * The desktop settings are matched against these same status names.
 */
#include "platform/ads/consent_module.h"

namespace hotel {

std::string FormError::text() const { return "consent form error " + std::to_string(code) + ": " + message; }

const char* consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "not required";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "unknown";
}

}  // namespace hotel
