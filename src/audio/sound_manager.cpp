/*
 * Plays the game's sound effects through one shared instance that is kept across scene loads. The
 * Play methods hand their clip to oneShot, which sends it to the AudioSource on the instance's own
 * object; the microphone methods first pick a clip by random index, and PlayFartingSound goes on
 * with a timed sequence. Background music has a source of its own, of which only volume and pitch
 * are set here. Instance() hands out the shared copy, while onCreate settles which copy that is.
 */
#include "audio/sound_manager.h"

#include "platform/core/engine.h"
#include "platform/core/single_instance.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace hotel {

// The strings are the names by which members are found from outside C++, so they must stay as they
// are, mixed case included, when a member is renamed. The Play methods for towelHung, plateFilled,
// landing, duck, teddy and trampoline and the two background-music setters are not bound, so a
// lookup by name does not find them, although those six clips are bound as fields.
void SoundManager::reflect(ClassBuilder<SoundManager>& c) {
    c.field("isTesting", &SoundManager::isTesting)
        .field("showDebugLogs", &SoundManager::showDebugLogs)
        .field("beep", &SoundManager::beep)
        .field("doorOpen", &SoundManager::doorOpen)
        .field("doorClose", &SoundManager::doorClose)
        .field("lockerdoorOpen", &SoundManager::lockerdoorOpen)
        .field("lockerdoorClose", &SoundManager::lockerdoorClose)
        .field("cabindoorOpen", &SoundManager::cabindoorOpen)
        .field("cabindoorClose", &SoundManager::cabindoorClose)
        .field("pickupPhone", &SoundManager::pickupPhone)
        .field("pickdownPhone", &SoundManager::pickdownPhone)
        .field("play", &SoundManager::play)
        .field("fart", &SoundManager::fart)
        .field("fart1", &SoundManager::fart1)
        .field("flushing", &SoundManager::flushing)
        .field("smash", &SoundManager::smash)
        .field("lightSwitch", &SoundManager::lightSwitch)
        .field("grid", &SoundManager::grid)
        .field("ball", &SoundManager::ball)
        .field("eating", &SoundManager::eating)
        .field("ATM", &SoundManager::ATM)
        .field("Snoring", &SoundManager::Snoring)
        .field("withdraw", &SoundManager::withdraw)
        .field("shower", &SoundManager::shower)
        .field("piano1", &SoundManager::piano1)
        .field("piano2", &SoundManager::piano2)
        .field("piano3", &SoundManager::piano3)
        .field("piano4", &SoundManager::piano4)
        .field("drum", &SoundManager::drum)
        .field("towelHung", &SoundManager::towelHung)
        .field("plateFilled", &SoundManager::plateFilled)
        .field("landing", &SoundManager::landing)
        .field("duck", &SoundManager::duck)
        .field("teddy", &SoundManager::teddy)
        .field("trampoline", &SoundManager::trampoline)
        .field("verbal", &SoundManager::verbal)
        .field("mic", &SoundManager::mic)
        .field("Background", &SoundManager::Background)
        .method("PlaybeepSound", &SoundManager::PlaybeepSound)
        .method("PlayOpenDoorSound", &SoundManager::PlayOpenDoorSound)
        .method("PlayCloseDoorSound", &SoundManager::PlayCloseDoorSound)
        .method("PlaylockerOpenDoorSound", &SoundManager::PlaylockerOpenDoorSound)
        .method("PlaylockerCloseDoorSound", &SoundManager::PlaylockerCloseDoorSound)
        .method("PlayOpenCabinSound", &SoundManager::PlayOpenCabinSound)
        .method("PlayCloseCabinSound", &SoundManager::PlayCloseCabinSound)
        .method("PlayPickUpPhoneSound", &SoundManager::PlayPickUpPhoneSound)
        .method("PlayPickDownPhoneSound", &SoundManager::PlayPickDownPhoneSound)
        .method("PlayClickSound", &SoundManager::PlayClickSound)
        .method("PlayFartingSound", &SoundManager::PlayFartingSound)
        .method("PlaySmashSound", &SoundManager::PlaySmashSound)
        .method("PlaylightSwitchSound", &SoundManager::PlaylightSwitchSound)
        .method("PlaygridSound", &SoundManager::PlaygridSound)
        .method("PlayballSound", &SoundManager::PlayballSound)
        .method("PlayeatingSound", &SoundManager::PlayeatingSound)
        .method("PlayATMSound", &SoundManager::PlayATMSound)
        .method("PlaySnoringSound", &SoundManager::PlaySnoringSound)
        .method("PlayCashWithdrawSound", &SoundManager::PlayCashWithdrawSound)
        .method("PlayShowerSound", &SoundManager::PlayShowerSound)
        .method("PlayPiano1Sound", &SoundManager::PlayPiano1Sound)
        .method("PlayPiano2Sound", &SoundManager::PlayPiano2Sound)
        .method("PlayPiano3Sound", &SoundManager::PlayPiano3Sound)
        .method("PlayPiano4Sound", &SoundManager::PlayPiano4Sound)
        .method("PlayDrumBeatSound", &SoundManager::PlayDrumBeatSound)
        .method("PlayMicSound", &SoundManager::PlayMicSound)
        .method("PlayMic1Sound", &SoundManager::PlayMic1Sound);
}
HOTEL_REGISTER(SoundManager, "SoundManager");

Ref<SoundManager> SoundManager::Instance() {
    // Asks for keeping here too, because a copy found by this search may not have been through
    // onCreate yet.
    return SingleInstance<SoundManager>::get("SoundManager instance", /*keep=*/true);
}

// The whole object is kept, not this component alone: oneShot needs the AudioSource that sits on
// the same object.
void SoundManager::onCreate() {
    // A later copy leaves: the first instance keeps playing with its own clips.
    if (SingleInstance<SoundManager>::claimOrLeave(*this)) engine().keepAcrossLoads(object());
}

void SoundManager::oneShot(const ClipId& clip) {
    // Looked up on every call, as the effects source may be swapped in the scene.
    object().ref<AudioSource>().label("effects source")->playOneShot(clip);
}

void SoundManager::PlayFartingSound() {
    oneShot(fart);
    start(wait());
}

Sequence SoundManager::wait() {
    // The hotel:: prefix is needed: inside the class, plain wait names this member, which takes no
    // argument, and would not compile.
    co_await hotel::wait(1.0);
    // The clip fields are read when their turn comes, so a clip replaced during the pause is the
    // one heard.
    oneShot(fart1);
    co_await hotel::wait(1.5);
    oneShot(flushing);
}

// Serves both PlayMicSound and PlayMic1Sound. The index is drawn without regard to how many voices
// mic holds, so the size check must come before the element is read. With 5 voices, index 3 plays,
// while index 5 is logged and plays nothing; with an empty mic every call ends in the log.
void SoundManager::micVoice() {
    const int index = engine().random().range(0, 7);
    if (index >= static_cast<int>(mic.size())) {
        // Content with fewer than seven voices: say so and stay quiet rather than play something else.
        engine().log().error("SoundManager: no microphone voice " + std::to_string(index) + " (mic holds " +
                             std::to_string(mic.size()) + ")");
        return;
    }
    oneShot(mic[static_cast<std::size_t>(index)]);
}

// Acts on the Background source alone, so the effects sent through oneShot keep their own volume.
// Background must refer to a source before this is called.
void SoundManager::SetBackgroundMusicVolume(float value) { Background->setVolume(value); }

// Needs Background set, as the volume does; the value is passed on as it comes, with no range
// applied here.
void SoundManager::SetBackgroundMusicPitch(float value) { Background->setPitch(value); }

}  // namespace hotel
