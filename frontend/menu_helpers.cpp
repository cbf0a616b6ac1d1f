/*
 * Small helpers for menus that turn a progress string into level flags, switch a level between
 * locked and open, and open links whose addresses come from the configuration.
 */
#include "frontend/menu_helpers.hpp"

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"

namespace game {

void readProgress(const std::string& str, std::vector<bool>& flags) {
    // Sized to one false flag per character before CheckLevels() sees it, so old contents are gone
    // and an empty string leaves no flags.
    flags.assign(str.size(), false);
    ExtensionMethods::CheckLevels(flags, str);
}

void applyLock(eng::SceneObject& lock, eng::SceneObject& button, bool open) {
    lock.setActive(!open);
    ExtensionMethods::EnableDrag(button, open);
}

void logMissingConfig(eng::Engine& engine, const char* key) {
    engine.log(std::string("Link not opened: no \"") + key + "\" in the configuration");
}

void openConfiguredLink(eng::Engine& engine, const char* key) {
    const std::string value = engine.services().config().getString(key);
    if (value.empty()) {
        logMissingConfig(engine, key);
        return;
    }
    engine.services().openURL(value);
}

}  // namespace game
