/*
 * Plays what the engine's sound sources report by keeping a list of voices in step with them. Each
 * update matches reported voices to known ones, starts the unknown and cuts those no longer
 * reported. A voice carries a unique token, and channelOwner_ keeps the token started on each
 * mixer channel, so a voice can tell whether the channel it remembers is still its own. Sounds are
 * made on first use and cached by clip name until the device closes.
 */
#include "platform/sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "engine/engine.hpp"
#include "platform/art.hpp"

namespace platform {

namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;
constexpr float kToneAmplitude = 0.28f;
constexpr float kLoopPeriod = 1.0f;  // a looping clip's tone: one note per period
constexpr float kLoopNote = 0.35f;

// FNV-1a over the name's bytes, so a name gives the same pitch on every run, which std::hash does
// not promise.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// A pentatonic note from the name, from C4 up two octaves.
float pitchOf(const std::string& name) {
    static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    const int step = kSteps[nameHash(name) % (sizeof kSteps / sizeof kSteps[0])];
    // Twelve steps double the frequency: step 0 gives 261.63 Hz, step 12 gives 523.26 Hz and step
    // 24 gives 1046.52 Hz.
    return 261.63f * std::pow(2.0f, static_cast<float>(step) / 12.0f);
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The samples as a WAV file in memory, so the mixer converts them to the device's format.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8, plus the
    // samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace

std::vector<std::int16_t> SoundPlayer::toneSamples(const eng::SoundClip& clip) {
    const bool loops = clip.loop;
    // A negative length becomes 0 and gives no samples. A looping clip of 30 s is cut to 1 s:
    // 44100 samples, with the note in the first 0.35 s and silence after it, so looping the chunk
    // repeats the note.
    const float length = std::min(std::max(clip.length, 0.0f), loops ? kLoopPeriod : kMaxToneSeconds);
    const float note = loops ? std::min(kLoopNote, length) : length;
    const auto count = static_cast<std::size_t>(std::lround(length * kToneRate));
    const float freq = pitchOf(clip.name);
    std::vector<std::int16_t> out(count, 0);
    const float attack = 0.008f, release = std::min(0.04f, note * 0.25f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kToneRate;
        if (t >= note) break;
        // The ramps bring the note up from zero and back down, which avoids clicks at its ends.
        float env = std::min({1.0f, t / attack, (note - t) / release});
        env *= loops ? 0.5f : 1.0f - 0.4f * t / note;
        const float w = 2.0f * 3.14159265f * freq * t;
        // Dividing by 1.25, the sum of both amplitudes, keeps v within -1 to 1, so samples stay
        // within about 9175 and fit 16 bits.
        const float v = (std::sin(w) + 0.25f * std::sin(2.0f * w)) / 1.25f;
        out[i] = static_cast<std::int16_t>(std::lround(v * env * kToneAmplitude * 32767.0f));
    }
    return out;
}

SoundPlayer::SoundPlayer(eng::Engine& engine, std::filesystem::path soundsDir, bool enabled)
    : engine_(engine), soundsDir_(std::move(soundsDir)) {
    if (!enabled) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log(std::string("Sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    // Kept apart from open_: if the mixer fails to open below, the destructor must still quit it,
    // but has no device to close.
    audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine_.log(std::string("Sound: no audio device (") + Mix_GetError() + "); the game runs silent");
        return;
    }
    open_ = true;
    // Sized by the channels the mixer really gave. 0 marks a channel without an owner, as tokens
    // start at 1.
    channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
}

SoundPlayer::~SoundPlayer() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes;
        // left to the member destructors, they would be freed after it.
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    // SDL's audio system stays up until the process ends (see sdl_handles.hpp).
    if (audioStarted_) Mix_Quit();
}

Mix_Chunk* SoundPlayer::chunkFor(const eng::SoundClip& clip) {
    if (!open_) return nullptr;
    // A null result is cached too, so a clip that gave no sound is not tried again. Clips with the
    // same name share the sound made for the first.
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) return it->second.get();
    ChunkPtr chunk;
    if (isPlainAssetName(clip.name))
        for (const char* ext : {".wav", ".ogg"}) {
            const std::filesystem::path file = soundsDir_ / (clip.name + ext);
            if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) continue;
            chunk.reset(Mix_LoadWAV(file.c_str()));
            if (chunk) break;
            engine_.log("Sound: cannot play " + file.string() + " (" + Mix_GetError() + "); a tone plays instead");
        }
    if (!chunk) {
        const std::vector<std::int16_t> samples = toneSamples(clip);
        if (!samples.empty()) {
            const std::vector<std::uint8_t> wav = wavFile(samples, kToneRate);
            chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
        }
    }
    return chunks_.emplace(clip.name, std::move(chunk)).first->second.get();
}

int SoundPlayer::mixVolume(const eng::SoundSource& s, float scale) {
    if (s.mute) return 0;
    const float v = std::clamp(s.volume, 0.0f, 1.0f) * std::clamp(scale, 0.0f, 1.0f);
    // MIX_MAX_VOLUME is 128, so volume 0.5 at scale 0.5 gives 32.
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void SoundPlayer::startVoice(eng::SoundSource& source, const eng::SoundSource::SoundingVoice& v) {
    Voice voice{&source, v.clip, v.start, v.oneShot, source.isPaused(), -1, nextToken_++, true};
    if (Mix_Chunk* chunk = v.clip ? chunkFor(*v.clip) : nullptr) {
        const int loops = v.loops ? -1 : 0;
        int ch = Mix_PlayChannel(-1, chunk, loops);
        // No channel was free. From 32 the count doubles to 64, 128 and 256, then stops growing; a
        // voice beyond that gets no channel.
        if (ch < 0 && channelOwner_.size() < kMaxChannels) {
            channelOwner_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channelOwner_.size() * 2))), 0);
            ch = Mix_PlayChannel(-1, chunk, loops);
        }
        if (ch >= 0 && static_cast<std::size_t>(ch) < channelOwner_.size()) {
            voice.channel = ch;
            channelOwner_[static_cast<std::size_t>(ch)] = voice.token;
            Mix_Volume(ch, mixVolume(source, v.volumeScale));
            if (voice.paused) Mix_Pause(ch);
        }
    }
    // Recorded even without a channel, so later updates find the voice instead of trying to start
    // it every frame.
    voices_.push_back(voice);
}

void SoundPlayer::cut(Voice& v) {
    // A finished sound frees its channel for others. If voice 5 ended on channel 3 and voice 9 now
    // plays there, the tokens differ and voice 9 is left alone.
    if (v.channel >= 0 && channelOwner_[static_cast<std::size_t>(v.channel)] == v.token) {
        Mix_HaltChannel(v.channel);
        channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
    }
    v.channel = -1;
}

void SoundPlayer::update() {
    if (!open_) return;
    for (Voice& v : voices_) v.seen = false;
    for (eng::Component* c : engine_.allComponents()) {
        auto* s = dynamic_cast<eng::SoundSource*>(c);
        if (!s || !s->isLive()) continue;
        const bool paused = s->isPaused();
        for (const eng::SoundSource::SoundingVoice& sv : s->soundingVoices()) {
            // The start moves when a paused source resumes; otherwise it names the voice.
            auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
                // Skipping voices already seen lets two equal one-shots with the same start each
                // match a voice of their own.
                return !v.seen && v.source.get() == s && v.clip == sv.clip && v.oneShot == sv.oneShot &&
                       (v.start == sv.start || v.paused);
            });
            if (it == voices_.end()) {
                startVoice(*s, sv);
                continue;
            }
            it->seen = true;
            it->start = sv.start;
            if (it->channel < 0 || channelOwner_[static_cast<std::size_t>(it->channel)] != it->token) continue;
            Mix_Volume(it->channel, mixVolume(*s, sv.volumeScale));
            if (paused != it->paused) paused ? Mix_Pause(it->channel) : Mix_Resume(it->channel);
            it->paused = paused;
        }
    }
    for (Voice& v : voices_)
        if (!v.seen) cut(v);
    std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
}

}  // namespace platform
