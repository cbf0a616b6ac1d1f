#pragma once
// The cooking scenes' bank of named audio sources. Callers play, stop and test the sources
// directly; the bank applies no volume or mute, and the settings panel does not reach it.
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class SoundManager23 : public eng::SceneScript {
    ENGINE_COMPONENT(SoundManager23)
public:
    // The bank of the current scene; one of an earlier scene reads as null.
    static inline eng::Ref<SoundManager23> Instance;

    eng::Ref<eng::AudioSource> LiquadSound;
    eng::Ref<eng::AudioSource> DoorSound;
    eng::Ref<eng::AudioSource> OvenSound;
    eng::Ref<eng::AudioSource> ApplySound;
    eng::Ref<eng::AudioSource> CreamSound;
    eng::Ref<eng::AudioSource> LeaveSound;
    eng::Ref<eng::AudioSource> EatingSound;
    eng::Ref<eng::AudioSource> SpeakingSound;
    eng::Ref<eng::AudioSource> OopsSound;
    eng::Ref<eng::AudioSource> ExplosionSound;
    eng::Ref<eng::AudioSource> TouchSound;
    eng::Ref<eng::AudioSource> PourSound;
    eng::Ref<eng::AudioSource> CompletionSound;
    eng::Ref<eng::AudioSource> EggSound;
    eng::Ref<eng::AudioSource> MixingSound;
    eng::Ref<eng::AudioSource> FireSound;
    eng::Ref<eng::AudioSource> CrusherSound;
    eng::Ref<eng::AudioSource> Rubsound;
    eng::Ref<eng::AudioSource> Dragsound;
    eng::Ref<eng::AudioSource> Dropsound;
    eng::Ref<eng::AudioSource> CompletionSound2;
    eng::Ref<eng::AudioSource> FireWork;
    eng::Ref<eng::AudioSource> knife;
    eng::Ref<eng::AudioSource> stoveSound;

    void OnCreated() override;

    static void describe(eng::Describe<SoundManager23>& d);
};

}  // namespace game
