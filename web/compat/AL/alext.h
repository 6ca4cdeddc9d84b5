/* The one OpenAL extension the game asks for (ALC_SOFT_pause_device), which emscripten's OpenAL has
   but declares in no header of its own. */
#pragma once

#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
