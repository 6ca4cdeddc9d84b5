// The state dump of a run: scene, time, log, sounds, prefs and every object with its components.
#pragma once

#include <nlohmann/json.hpp>

namespace hotel {

class Engine;

nlohmann::json stateDump(Engine& engine);

}  // namespace hotel
