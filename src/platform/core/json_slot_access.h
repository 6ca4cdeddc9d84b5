// The JSON library's values behind JsonIn and JsonOut, for the sources that read and write them, and a
// field's value as the state dump shows it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/json_slot.h"

namespace hotel {

inline JsonIn jsonIn(const nlohmann::json& j) { return {&j}; }
inline JsonOut jsonOut(nlohmann::json& j) { return {&j}; }
inline const nlohmann::json& jsonOf(JsonIn in) { return *static_cast<const nlohmann::json*>(in.value); }
inline nlohmann::json& jsonOf(JsonOut out) { return *static_cast<nlohmann::json*>(out.value); }

class Component;
struct FieldInfo;
nlohmann::json fieldValue(const FieldInfo& field, const Component& c);  // registry.cpp

}  // namespace hotel
