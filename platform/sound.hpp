#pragma once
// Makes the engine's audio sources heard. After each frame it compares what every live
// SoundSource says is sounding (its play sound and its one-shots, each with its start time)
// with the mixer's channels: a new voice starts on a channel of its own, a voice the source
// no longer lists (stopped, replaced by a new play, ended at its clip's declared length,
// source switched off or gone) is cut, and volume, mute and pause follow the source. It
// keeps no game state of its own.
//
// A clip plays `NAME.wav` or `NAME.ogg` from the sounds folder when there is one, else a
// tone made for it: a pitch from its name, as long as the clip (at most kMaxToneSeconds),
// and for a looping clip (music) a soft note repeating once a second.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "platform/sdl_handles.hpp"

namespace eng {
class Engine;
}

namespace platform {

class SoundPlayer {
public:
    static constexpr float kMaxToneSeconds = 3.0f;
    static constexpr int kToneRate = 44100;

    // Opens the audio device; without one (or with `enabled` false) the game runs silent, and
    // a missing device is told in one log line.
    SoundPlayer(eng::Engine& engine, std::filesystem::path soundsDir, bool enabled = true);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool hasDevice() const { return open_; }

    // Follows the state of every audio source (after each frame).
    void update();

    // How many voices are on the mixer's channels now.
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // The sound a clip plays (its file, else its tone); null without a device.
    Mix_Chunk* chunkFor(const eng::SoundClip& clip);
    // The tone made for a clip without a file: 16-bit mono samples at kToneRate.
    static std::vector<std::int16_t> toneSamples(const eng::SoundClip& clip);

private:
    struct Voice {
        eng::Ref<eng::SoundSource> source;
        const eng::SoundClip* clip = nullptr;
        double start = 0.0;
        bool oneShot = false;
        bool paused = false;
        int channel = -1;
        unsigned long long token = 0;
        bool seen = false;
    };
    void startVoice(eng::SoundSource& source, const eng::SoundSource::SoundingVoice& v);
    void cut(Voice& v);
    static int mixVolume(const eng::SoundSource& s, float scale);

    eng::Engine& engine_;
    std::filesystem::path soundsDir_;
    bool open_ = false;
    bool audioStarted_ = false;
    std::map<std::string, ChunkPtr, std::less<>> chunks_;
    std::vector<Voice> voices_;
    std::vector<unsigned long long> channelOwner_;  // the voice token each channel plays
    unsigned long long nextToken_ = 1;
};

}  // namespace platform
