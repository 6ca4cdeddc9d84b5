// The look of the hotel's switchable pictures: never hidden, "off" is white at alpha 5/255, "on" opaque white.
#pragma once

#include "audio/sound_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace hotel {

constexpr Color kSwitchedOn{1, 1, 1, 1};
constexpr Color kSwitchedOff{1, 1, 1, 5.0f / 255.0f};

inline void showSwitchedOn(SceneObject& picture) { picture.ref<Image>().label("image")->setColor(kSwitchedOn); }
inline void showSwitchedOff(SceneObject& picture) { picture.ref<Image>().label("image")->setColor(kSwitchedOff); }

// A lamp or spotlight press: the switch sound, then the picture dimmed if it was lit, lit if it was dim.
inline void toggleLight(Ref<SceneObject>& picture, bool& lit) {
    SoundManager::Instance()->PlaylightSwitchSound();
    if (lit) showSwitchedOff(*picture);
    else showSwitchedOn(*picture);
    lit = !lit;
}

}  // namespace hotel
