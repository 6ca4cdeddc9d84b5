/*
 * Keeps the process's one scene reader in a function-local static, so static initialisers can
 * install it in any order.
 */
#include "platform/core/scene_reader.h"

namespace hotel {

namespace {
SceneReader& slot() {
    static SceneReader reader = nullptr;
    return reader;
}
}  // namespace

bool installSceneReader(SceneReader reader) {
    slot() = reader;
    return true;
}

SceneReader installedSceneReader() { return slot(); }

}  // namespace hotel
