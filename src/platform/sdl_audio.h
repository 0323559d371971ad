// Sound effects and background music through SDL2_mixer. Whatever is missing (the sound
// device, the soundfont, a file) is reported once on standard error and then stays
// silent: sound never stops the game.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "os/background.h"
#include "present/sdl_owned.h"

namespace pekorin {

using MusicPtr = std::unique_ptr<Mix_Music, SdlDeleter<Mix_Music, Mix_FreeMusic>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_Chunk, Mix_FreeChunk>>;

inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Where a build that carries its tunes rendered (a browser has no synthesizer of ours) finds
// them: the tune asked for as <name>.mid plays from <name>.ogg in this folder, or beside the
// .mid when it is empty. The game itself goes on reading the .mid for the tune's length and
// position. No value: the MIDI files are synthesized.
using RenderedTunes = std::optional<std::string>;
#if defined(PEKORIN_RENDERED_TUNES)
inline const RenderedTunes kRenderedTunes = std::string();
#else
inline const RenderedTunes kRenderedTunes = std::nullopt;
#endif

// The tunes are rendered at FluidSynth's gain 0.6, half of what the mixer gives FluidSynth at
// its full volume (1.2 × volume / 128), so that the loudest tune peaks below full scale in its
// file (at about 0.86); played at twice the mixer volume of a synthesized tune, a rendered one
// sounds as loud, and the mix keeps the headroom worked out for the synthesized tunes.
inline constexpr int kRenderedTuneBoost = 2;

// The file a tune asked for by the path of its MIDI file plays from.
std::string RenderedTunePath(const std::string& midiPath, const std::string& folder);

class SdlAudio {
  public:
    // Opens the sound device and loads the effects of the catalogue under appDir. With
    // rendered tunes no soundfont is needed.
    explicit SdlAudio(const std::string& appDir, const char* soundFont = kSoundFontPath,
                      RenderedTunes renderedTunes = kRenderedTunes);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return open_; }
    // Starts the effect from its beginning on its own channel: a copy still sounding starts
    // over, other effects go on.
    void PlayWave(std::string_view name);
    // Stops the tune there was and has this one loaded beside the game (loading a MIDI tune
    // loads the whole soundfont, long enough for several frames); false when the file is
    // missing (with rendered tunes, the rendered one). A tune that turns out unplayable is
    // reported and stays silent.
    bool MusicOpen(const std::string& midiPath);
    // Plays the tune, at once or as soon as it is loaded.
    void MusicPlay();
    // Back to the start; a playing tune plays on from there, so each screen's tune loops.
    void MusicRewind();
    // Silences the effects (they go on playing, unheard) and holds the music, whose
    // synthesizer then rests, or lets them be heard again.
    void SetMuted(bool muted);
    // The music's and the effects' share, 0 to 100 %, of the loudest the mix allows.
    void SetVolumes(int musicPercent, int effectPercent);
    // Holds the tune and every sounding effect where they are, or lets them go on.
    void SetPaused(bool paused);

  private:
    void ReportOnce(const std::string& what);
    void ApplyVolumes();
    // With tunesMutex_ held: the music held while paused or muted, or let go on.
    void HoldMusicOrLetItGo();
    void StartTune();
    // Whether the tune asked for still lacks a loaded copy or its spare.
    bool TuneWanted() const;
    void Drop(MusicPtr music);
    // Loads what the tune asked for lacks, or frees copies no longer wanted; with the lock
    // held, let go while it works. Until stopping when `untilStopped`, else until nothing
    // is left to do.
    void LoadTunes(std::unique_lock<std::mutex>& lock, bool untilStopped);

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
    bool tunesPlayable_ = false;  // synthesized, or decoded when rendered
    RenderedTunes rendered_;
    std::vector<Effect> chunks_;
    int musicPercent_ = 100;
    int effectPercent_ = 100;

    // The tunes are loaded, and the copies done with freed, on a thread of their own; the
    // mixer's music is played, halted, held and let go only with this lock held.
    std::mutex tunesMutex_;
    std::condition_variable tunesToLoad_;
    std::string musicPath_;       // the tune asked for; empty for none
    uint64_t tuneAskedFor_ = 0;   // counts the tunes asked for: an older one's copy is dropped
    MusicPtr music_;              // the copy that plays or is to play, once loaded
    MusicPtr spare_;              // a fresh copy, for the next rewind
    std::vector<MusicPtr> done_;  // copies to free
    bool loadFailed_ = false;
    bool playing_ = false;  // asked to play
    bool started_ = false;  // music_ was handed to the mixer to play
    bool muted_ = false;
    bool paused_ = false;
    bool stopping_ = false;
    bool loaderStarted_ = false;
    std::set<std::string> reported_;
    BackgroundWork tuneLoader_;
};

}  // namespace pekorin
