#include "ads/ad_fields.h"

#include <nlohmann/json.hpp>

namespace hotel {

void loadField(const nlohmann::json& j, AdSize& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer() && j[0].get<int>() > 0 &&
        j[1].get<int>() > 0)
        v = {j[0].get<int>(), j[1].get<int>()};
    else
        ctx.error(ptr, "expected [width, height], two whole numbers above 0");
}

void loadField(const nlohmann::json& j, AdPosition& v, LoadContext& ctx, const std::string& ptr, SceneObject&) {
    std::optional<AdPosition> p;
    if (j.is_string()) p = positionFromName(j.get<std::string>());
    if (p) v = *p;
    else ctx.error(ptr, "expected one of top, bottom, topLeft, topRight, bottomLeft, bottomRight, center");
}

void dumpField(const AdSize& v, nlohmann::json& out) { out = {v.width, v.height}; }
void dumpField(const AdPosition& v, nlohmann::json& out) { out = positionName(v); }

}  // namespace hotel
