/*
 * Binds the sound bank's source fields to names and publishes the bank through a static reference.
 * Callers reach a source through Instance and work on it directly, so no playback logic runs here.
 */
#include "core/sound_manager23.hpp"

namespace game {

// The strings repeat the member spellings exactly, including LiquadSound and the lower-case
// Rubsound. Scene data refers to these strings, so correcting a spelling here would break the
// match with it.
void SoundManager23::describe(eng::Describe<SoundManager23>& d) {
    d.field("LiquadSound", &SoundManager23::LiquadSound)
        .field("DoorSound", &SoundManager23::DoorSound)
        .field("OvenSound", &SoundManager23::OvenSound)
        .field("ApplySound", &SoundManager23::ApplySound)
        .field("CreamSound", &SoundManager23::CreamSound)
        .field("LeaveSound", &SoundManager23::LeaveSound)
        .field("EatingSound", &SoundManager23::EatingSound)
        .field("SpeakingSound", &SoundManager23::SpeakingSound)
        .field("OopsSound", &SoundManager23::OopsSound)
        .field("ExplosionSound", &SoundManager23::ExplosionSound)
        .field("TouchSound", &SoundManager23::TouchSound)
        .field("PourSound", &SoundManager23::PourSound)
        .field("CompletionSound", &SoundManager23::CompletionSound)
        .field("EggSound", &SoundManager23::EggSound)
        .field("MixingSound", &SoundManager23::MixingSound)
        .field("FireSound", &SoundManager23::FireSound)
        .field("CrusherSound", &SoundManager23::CrusherSound)
        .field("Rubsound", &SoundManager23::Rubsound)
        .field("Dragsound", &SoundManager23::Dragsound)
        .field("Dropsound", &SoundManager23::Dropsound)
        .field("CompletionSound2", &SoundManager23::CompletionSound2)
        .field("FireWork", &SoundManager23::FireWork)
        .field("knife", &SoundManager23::knife)
        .field("stoveSound", &SoundManager23::stoveSound);
}

// The latest bank created takes over the reference, so with two banks in one scene the second is
// the one callers get.
void SoundManager23::OnCreated() { Instance = this; }

}  // namespace game
