/*
 * Sets the resolution when the scene starts and leads back to the outdoor scene, with a click
 * sound, when its button is pressed.
 */
#include "scene_flow/hall_placeholder.h"

#include "audio/sound_manager.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "scene_flow/selected_control.h"

namespace hotel {

void HallPlaceholder::reflect(ClassBuilder<HallPlaceholder>& c) { c.method("onfuncbtn", &HallPlaceholder::onfuncbtn); }
HOTEL_REGISTER(HallPlaceholder, "HallPlaceholder");

void HallPlaceholder::onStart() { engine().app().setResolution(1440, 720, true); }

void HallPlaceholder::onfuncbtn() {
    // The handler gets no argument, so the selected control's name decides.
    if (selectedIs("outdoorButton")) {
        SoundManager::Instance()->PlayClickSound();
        engine().loadScene("outdoorScene");
    }
}

}  // namespace hotel
