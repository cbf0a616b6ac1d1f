#include "core/core.hpp"
#include "core/obj_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/motion.hpp"

namespace game {

void registerCoreScripts() {
    // One line per group of scripts.
    registerHelperScripts();
    registerSoundScripts();
    registerBehaviourScripts();
}

}  // namespace game
