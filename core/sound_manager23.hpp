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

    eng::Ref<eng::SoundSource> LiquadSound;
    eng::Ref<eng::SoundSource> DoorSound;
    eng::Ref<eng::SoundSource> OvenSound;
    eng::Ref<eng::SoundSource> ApplySound;
    eng::Ref<eng::SoundSource> CreamSound;
    eng::Ref<eng::SoundSource> LeaveSound;
    eng::Ref<eng::SoundSource> EatingSound;
    eng::Ref<eng::SoundSource> SpeakingSound;
    eng::Ref<eng::SoundSource> OopsSound;
    eng::Ref<eng::SoundSource> ExplosionSound;
    eng::Ref<eng::SoundSource> TouchSound;
    eng::Ref<eng::SoundSource> PourSound;
    eng::Ref<eng::SoundSource> CompletionSound;
    eng::Ref<eng::SoundSource> EggSound;
    eng::Ref<eng::SoundSource> MixingSound;
    eng::Ref<eng::SoundSource> FireSound;
    eng::Ref<eng::SoundSource> CrusherSound;
    eng::Ref<eng::SoundSource> Rubsound;
    eng::Ref<eng::SoundSource> Dragsound;
    eng::Ref<eng::SoundSource> Dropsound;
    eng::Ref<eng::SoundSource> CompletionSound2;
    eng::Ref<eng::SoundSource> FireWork;
    eng::Ref<eng::SoundSource> knife;
    eng::Ref<eng::SoundSource> stoveSound;

    void OnCreated() override;

    static void describe(eng::Describe<SoundManager23>& d);
};

}  // namespace game
