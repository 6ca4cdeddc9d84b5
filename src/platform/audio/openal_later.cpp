// OpenAL is opened with the sound device, after the first frame, rather than by the loader at every start.
// The game calls OpenAL's own functions; these definitions stand in for the library's and pass each call
// on to it, the library opened by the first call. Without the library, opening a device finds none and
// every other call does nothing. The browser build links its OpenAL in.
#include "platform/audio/openal_later.h"

#ifdef __EMSCRIPTEN__

bool hotel::openalOpened(std::string&) { return true; }

#else

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/services/later_library.h"

namespace {

hotel::LaterLibrary& openal() {
    static hotel::LaterLibrary library(HOTEL_OPENAL_LIBRARY);
    return library;
}

template <class F>
F* found(const char* name) {
    return openal().ok() ? openal().find<F>(name) : nullptr;
}

}  // namespace

bool hotel::openalOpened(std::string& why) {
    if (!openal().ok()) why = openal().error();
    return openal().ok();
}

// Each function's address is looked up once, by its first call.
#define HOTEL_PASS_ON(name, params, args)                                  \
    void AL_APIENTRY name params {                                         \
        static auto* const real = found<decltype(name)>(#name);            \
        if (real) real args;                                               \
    }
#define HOTEL_PASS_ON_OR(result, name, params, args, otherwise)            \
    result AL_APIENTRY name params {                                       \
        static auto* const real = found<decltype(name)>(#name);            \
        return real ? real args : (otherwise);                             \
    }

HOTEL_PASS_ON_OR(ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
HOTEL_PASS_ON(alListenerf, (ALenum param, ALfloat value), (param, value))
HOTEL_PASS_ON(alGenSources, (ALsizei n, ALuint* sources), (n, sources))
HOTEL_PASS_ON(alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
HOTEL_PASS_ON(alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
HOTEL_PASS_ON(alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
HOTEL_PASS_ON(alGetSourcef, (ALuint source, ALenum param, ALfloat* value), (source, param, value))
HOTEL_PASS_ON(alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
HOTEL_PASS_ON(alSourcePlay, (ALuint source), (source))
HOTEL_PASS_ON(alSourceStop, (ALuint source), (source))
HOTEL_PASS_ON(alSourceQueueBuffers, (ALuint source, ALsizei n, const ALuint* buffers), (source, n, buffers))
HOTEL_PASS_ON(alSourceUnqueueBuffers, (ALuint source, ALsizei n, ALuint* buffers), (source, n, buffers))
HOTEL_PASS_ON(alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
HOTEL_PASS_ON(alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
HOTEL_PASS_ON(alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
              (buffer, format, data, size, freq))

HOTEL_PASS_ON_OR(ALCcontext*, alcCreateContext, (ALCdevice* device, const ALCint* attributes), (device, attributes),
                 nullptr)
HOTEL_PASS_ON_OR(ALCboolean, alcMakeContextCurrent, (ALCcontext* context), (context), ALC_FALSE)
HOTEL_PASS_ON(alcDestroyContext, (ALCcontext* context), (context))
HOTEL_PASS_ON_OR(ALCcontext*, alcGetCurrentContext, (void), (), nullptr)
HOTEL_PASS_ON_OR(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name), nullptr)
HOTEL_PASS_ON_OR(ALCboolean, alcCloseDevice, (ALCdevice* device), (device), ALC_FALSE)
HOTEL_PASS_ON_OR(ALCboolean, alcIsExtensionPresent, (ALCdevice* device, const ALCchar* name), (device, name),
                 ALC_FALSE)
HOTEL_PASS_ON_OR(void*, alcGetProcAddress, (ALCdevice* device, const ALCchar* name), (device, name), nullptr)
HOTEL_PASS_ON_OR(const ALCchar*, alcGetString, (ALCdevice* device, ALCenum param), (device, param), nullptr)

#endif
