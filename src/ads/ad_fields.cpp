/*
 * Reads and writes ad sizes and positions as JSON; a value that does not fit is reported at its
 * path and leaves the field as it was.
 */
#include "ads/ad_fields.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_slot_access.h"

namespace hotel {

void loadField(JsonIn in, AdSize& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    // [320, 50] is taken, while [320, 0], [320.5, 50] and a list of three numbers go to the error.
    if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer() && j[0].get<int>() > 0 &&
        j[1].get<int>() > 0)
        v = {j[0].get<int>(), j[1].get<int>()};
    else
        ctx.error(ptr, "expected [width, height], two whole numbers above 0");
}

void loadField(JsonIn in, AdPosition& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    const nlohmann::json& j = jsonOf(in);
    // Stays empty both for a value that is not a string and for an unknown name, so the two share
    // one error.
    std::optional<AdPosition> p;
    if (j.is_string()) p = positionFromName(j.get<std::string>());
    if (p) v = *p;
    else ctx.error(ptr, "expected one of top, bottom, topLeft, topRight, bottomLeft, bottomRight, center");
}

void dumpField(const AdSize& v, JsonOut out) { jsonOf(out) = {v.width, v.height}; }
void dumpField(const AdPosition& v, JsonOut out) { jsonOf(out) = positionName(v); }

}  // namespace hotel
