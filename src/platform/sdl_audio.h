// Sound effects and background music through SDL2_mixer. Whatever is missing (the sound
// device, the soundfont, a file) is reported once on standard error and then stays
// silent: sound never stops the game.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "present/sdl_owned.h"

namespace pekorin {

using MusicPtr = std::unique_ptr<Mix_Music, SdlDeleter<Mix_Music, Mix_FreeMusic>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_Chunk, Mix_FreeChunk>>;

inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SdlAudio {
  public:
    // Opens the sound device and loads the effects of the catalogue under appDir.
    explicit SdlAudio(const std::string& appDir, const char* soundFont = kSoundFontPath);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return open_; }
    // Starts the effect from its beginning on its own channel: a copy still sounding starts
    // over, other effects go on.
    void PlayWave(std::string_view name);
    // Replaces the loaded tune; false when it cannot be played (without a sound device or a
    // soundfont, only when the file is missing: the tune plays unheard).
    bool MusicOpen(const std::string& path);
    void MusicPlay();
    // Back to the start; a playing tune plays on from there, so each screen's tune loops.
    void MusicRewind();
    // Silences effects and music (they go on playing, unheard) or lets them be heard.
    void SetMuted(bool muted);
    // The music's and the effects' share, 0 to 100 %, of the loudest the mix allows.
    void SetVolumes(int musicPercent, int effectPercent);
    // Holds the tune and every sounding effect where they are, or lets them go on.
    void SetPaused(bool paused);

  private:
    void ReportOnce(const std::string& what);
    void ApplyVolumes();
    struct SpareLoad {
        std::string path;
        MusicPtr music;
    };
    static int LoadSpareThread(void* data);
    void LoadSpare();
    MusicPtr TakeSpare();
    void DropSpare();

    struct LibraryCloser {
        void operator()(void* library) const;
    };
    struct Effect {
        std::string name;
        int channel = 0;
        ChunkPtr chunk;
    };

    std::unique_ptr<void, LibraryCloser> alsa_;  // first made, last gone
    bool open_ = false;
    bool midi_ = false;
    std::vector<Effect> chunks_;
    MusicPtr music_;
    std::string musicPath_;
    SpareLoad spare_;  // the next rewind's copy, loading in the background
    SDL_Thread* spareThread_ = nullptr;
    bool playing_ = false;
    bool muted_ = false;
    bool paused_ = false;
    int musicPercent_ = 100;
    int effectPercent_ = 100;
    std::set<std::string> reported_;
};

}  // namespace pekorin
