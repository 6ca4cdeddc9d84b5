// The one service that plays every sound effect of the game, and holds the background-music source.
#pragma once

#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace hotel {

template <class T>
class ClassBuilder;

class SoundManager : public Behaviour {
public:
    static void reflect(ClassBuilder<SoundManager>& c);

    // The single instance: the registered one while it lives, else the first active one in the loaded
    // scenes, which is then registered and kept across loads. Empty when there is none.
    static Ref<SoundManager> Instance();

    bool isTesting = false;
    bool showDebugLogs = false;
    ClipId beep, doorOpen, doorClose, lockerdoorOpen, lockerdoorClose, cabindoorOpen, cabindoorClose;
    ClipId pickupPhone, pickdownPhone, play, fart, fart1, flushing, smash, lightSwitch, grid, ball, eating;
    ClipId ATM, Snoring, withdraw, shower, piano1, piano2, piano3, piano4, drum;
    // Sounds of actions that show nothing new to hang a sound on; played only with childFixes on.
    ClipId towelHung, plateFilled, landing, duck, teddy, trampoline;
    std::vector<ClipId> verbal;
    std::vector<ClipId> mic;
    Ref<AudioSource> Background;

    void onCreate() override;

    void PlaybeepSound() { oneShot(beep); }
    void PlayOpenDoorSound() { oneShot(doorOpen); }
    void PlayCloseDoorSound() { oneShot(doorClose); }
    void PlaylockerOpenDoorSound() { oneShot(lockerdoorOpen); }
    void PlaylockerCloseDoorSound() { oneShot(lockerdoorClose); }
    void PlayOpenCabinSound() { oneShot(cabindoorOpen); }
    void PlayCloseCabinSound() { oneShot(cabindoorClose); }
    void PlayPickUpPhoneSound() { oneShot(pickupPhone); }
    void PlayPickDownPhoneSound() { oneShot(pickdownPhone); }
    void PlayClickSound() { oneShot(play); }
    void PlayFartingSound();
    void PlaySmashSound() { oneShot(smash); }
    void PlaylightSwitchSound() { oneShot(lightSwitch); }
    void PlaygridSound() { oneShot(grid); }
    void PlayballSound() { oneShot(ball); }
    void PlayeatingSound() { oneShot(eating); }
    void PlayATMSound() { oneShot(ATM); }
    void PlaySnoringSound() { oneShot(Snoring); }
    void PlayCashWithdrawSound() { oneShot(withdraw); }
    void PlayShowerSound() { oneShot(shower); }
    void PlayPiano1Sound() { oneShot(piano1); }
    void PlayPiano2Sound() { oneShot(piano2); }
    void PlayPiano3Sound() { oneShot(piano3); }
    void PlayPiano4Sound() { oneShot(piano4); }
    void PlayDrumBeatSound() { oneShot(drum); }
    void PlayTowelHungSound() { oneShot(towelHung); }
    void PlayPlateFilledSound() { oneShot(plateFilled); }
    void PlayLandingSound() { oneShot(landing); }
    void PlayDuckSound() { oneShot(duck); }
    void PlayTeddySound() { oneShot(teddy); }
    void PlayTrampolineSound() { oneShot(trampoline); }
    void PlayMicSound() { micVoice(); }
    void PlayMic1Sound() { micVoice(); }
    void SetBackgroundMusicVolume(float value);
    void SetBackgroundMusicPitch(float value);

private:
    // The toilet sequence: fart1 one second after the call, flushing 1.5 seconds after that.
    Sequence wait();
    void oneShot(const ClipId& clip);
    void micVoice();
};

}  // namespace hotel
