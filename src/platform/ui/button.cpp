/*
 * Registers the button with its click targets as a scene field and writes its enabled state to the
 * dump.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_slot_access.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void Button::reflect(ClassBuilder<Button>& c) { c.field("onClick", &Button::onClick); }
HOTEL_REGISTER(Button, "Button");

void Button::dump(JsonOut entry) const { jsonOf(entry)["button"] = {{"enabled", enabled()}}; }

}  // namespace hotel
