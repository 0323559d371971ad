// A rendered tune, played by the platform where the game asks for the MIDI file, sounds as
// loud as the same tune synthesized by the desktop game: the mixer's final mix, through SDL's
// disk audio driver run as fast as it goes, compared over the same stretch of the tune.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl_audio.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kSeconds = 20;

struct Level {
    double rmsDb = -999;
    int clipped = 0;
};

// The mix of the tune's first kSeconds from its first sound, as the disk driver wrote it.
Level Mixed(const std::string& rendered, const std::string& midi) {
    const std::string file =
        (fs::temp_directory_path() / ("pekorin_mix_" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    EXPECT_EQ(SDL_Init(0), 0);
    {
        RenderedTunes tunes;
        if (!rendered.empty()) tunes = rendered;
        SdlAudio audio("/nonexistent/", kSoundFontPath, tunes);
        EXPECT_TRUE(audio.HasDevice());
        EXPECT_TRUE(audio.MusicOpen(midi));
        audio.MusicPlay();
        // Long enough for the soundfont to load while silence is written, and the stretch.
        for (int i = 0; i < 12000; ++i) {
            std::error_code ec;
            const auto size = fs::file_size(file, ec);
            if (!ec && size > static_cast<uintmax_t>(kRate) * 4 * (kSeconds + 60)) break;
            SDL_Delay(10);
        }
    }
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    fs::remove(file);

    Level level;
    size_t from = 0;
    while (from < samples.size() && std::abs(samples[from]) < 8) ++from;
    const size_t count = static_cast<size_t>(kRate) * 2 * kSeconds;
    EXPECT_GE(samples.size(), from + count) << "the tune was not heard long enough";
    if (samples.size() < from + count) return level;
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (samples[i] >= 32767 || samples[i] <= -32768) ++level.clipped;
    }
    level.rmsDb = 20 * std::log10(std::sqrt(sum / count) / 32768);
    return level;
}

TEST(RenderedTuneLevel, EachRenderedTuneIsAsLoudAsItsSynthesizedSelf) {
    const std::string rendered = WEB_TUNES_DIR "/";
    if (!fs::exists(rendered + "vs.ogg")) GTEST_SKIP() << "no rendered tunes at " << rendered;
    if (!fs::exists(kSoundFontPath)) GTEST_SKIP() << "no soundfont";
    for (const char* name : {"menu", "vs", "non"}) {
        const std::string midi = PEKORIN_SOURCE_DIR "/assets/bgm/" + std::string(name) + ".mid";
        const Level synthesized = Mixed("", midi);
        const Level played = Mixed(rendered, midi);
        // 1.2 against 1.0 as the mixer's gain would be 1.6 dB apart.
        EXPECT_NEAR(played.rmsDb, synthesized.rmsDb, 0.5) << name;
        EXPECT_EQ(played.clipped, 0) << name;
        std::printf("%s: synthesized %.2f dBFS, rendered %.2f dBFS RMS\n", name, synthesized.rmsDb,
                    played.rmsDb);
    }
}

}  // namespace
}  // namespace pekorin
