#pragma once
// Named assets that scenes refer to: sprites, audio clips, animation clips. They live as
// long as the engine, so scripts may keep plain pointers to them.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Sprite {
    std::string name;
    glm::vec2 pixelSize{100.0f, 100.0f};
    float pixelsPerUnit = 100.0f;
    // Size in scene units.
    glm::vec2 boundsSize() const {
        return pixelsPerUnit > 0.0f ? pixelSize / pixelsPerUnit : glm::vec2(0.0f);
    }
};

struct SoundClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    std::string stringArg;
    int intArg = 0;
    float floatArg = 0.0f;
    bool hasIntArg = false;
    bool hasFloatArg = false;
    bool hasStringArg = false;
};

struct MotionClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

class AssetLibrary {
public:
    // Returns the asset of that name, making it with defaults on first use.
    Sprite& sprite(const std::string& name) { return get(sprites_, name); }
    SoundClip& audioClip(const std::string& name) { return get(clips_, name); }
    MotionClip& animationClip(const std::string& name) { return get(animations_, name); }
    const Sprite* findSprite(const std::string& name) const { return find(sprites_, name); }
    const SoundClip* findAudioClip(const std::string& name) const { return find(clips_, name); }
    const MotionClip* findAnimationClip(const std::string& name) const { return find(animations_, name); }

private:
    template <class T>
    static T& get(std::map<std::string, std::unique_ptr<T>>& m, const std::string& name) {
        auto& slot = m[name];
        if (!slot) {
            slot = std::make_unique<T>();
            slot->name = name;
        }
        return *slot;
    }
    template <class T>
    static const T* find(const std::map<std::string, std::unique_ptr<T>>& m, const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? nullptr : it->second.get();
    }
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::unique_ptr<MotionClip>> animations_;
};

}  // namespace eng
