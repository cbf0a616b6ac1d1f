// Audio sources heard through SDL's disk audio driver, which writes what the device would play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "platform/sound.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Sound, AClipWithoutAFilePlaysAToneOfItsDeclaredLengthAndSourcesDecideWhatSounds) {
    const fs::path dir = fs::temp_directory_path() / ("sound_test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    test::Harness h;
    eng::SoundSource* beeper = nullptr;
    eng::SoundSource* music = nullptr;
    h.loadScene("sounds", [&](eng::Engine& e) {
        eng::SoundClip& beep = e.assets().audioClip("Beep");
        beep.length = 0.25f;
        beeper = &e.createObject("Beeper").add<eng::SoundSource>();
        beeper->clip = &beep;
        eng::SoundClip& tune = e.assets().audioClip("Tune");
        tune.length = 60.0f;
        tune.loop = true;
        music = &e.createObject("Music").add<eng::SoundSource>();
        music->clip = &tune;
    });
    {
        platform::SoundPlayer player(h.engine(), dir / "no-sounds");
        ASSERT_TRUE(player.hasDevice()) << h.log().back();

        // What sounds follows the sources: overlapping one-shots, a switched-off source. Muted,
        // so that only the beep below reaches the device.
        music->mute = true;
        music->play();
        music->playOnce(h.engine().assets().findAudioClip("Beep"));
        music->playOnce(h.engine().assets().findAudioClip("Beep"), 0.5f);
        player.update();
        EXPECT_EQ(player.voiceCount(), 3);
        music->object().setActive(false);
        player.update();
        EXPECT_EQ(player.voiceCount(), 0) << "a source that goes off falls silent";
        SDL_Delay(100);  // the device's silence, before the beep

        beeper->play();
        player.update();
        EXPECT_EQ(player.voiceCount(), 1);
        SDL_Delay(600);  // the whole beep reaches the device
        const double seconds = static_cast<double>(player.toneSamples(*beeper->clip).size()) / platform::SoundPlayer::kToneRate;
        EXPECT_NEAR(seconds, 0.25, 1e-3);
    }

    // The device's stream (16-bit stereo): the beep is the one stretch of sound in it.
    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 8) {
            first = std::min(first, i);
            last = i;
        }
    fs::remove_all(dir);
    ASSERT_LT(first, last) << "the device heard nothing";
    const double heard = static_cast<double>(last - first) / 2.0 / 44100.0;
    EXPECT_NEAR(heard, 0.25, 0.02) << "the tone lasts the clip's declared length";
}

}  // namespace
