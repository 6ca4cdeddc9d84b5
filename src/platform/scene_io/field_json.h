// Helpers for the sources that read field kinds from scene JSON (field_codecs.cpp and its siblings).
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/json_slot_access.h"
#include "platform/scene_io/reflect.h"

namespace hotel::detail {

inline std::string typeOf(const nlohmann::json& j) { return j.type_name(); }
// Reads `n` numbers of a JSON list into `out`; on a problem reports "expected <what>" and returns false.
bool loadNumbers(const nlohmann::json& j, float* out, std::size_t n, LoadContext& ctx, const std::string& ptr,
                 const char* what);

}  // namespace hotel::detail
