#include "platform/sdl_audio.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "catalogue/catalogue_lookup.h"
#include "os/folder.h"
#include "os/midi_output.h"
#include "os/report.h"

namespace pekorin {

namespace {

// Headroom. At the mixer's full volume the tune of the hurry phase alone reaches 1.64 times
// full scale (SDL_mixer sets FluidSynth to six times its default gain there), the other tunes up
// to 0.84, and each effect 0.70 to 0.72. At 30/128 of full volume each, the loudest tune with
// every effect started at once is 0.23 × (1.64 + 2.12) ≈ 0.88 of full scale, so the mix never
// clips, and music and effects keep the balance they have at full volume.
// The player's volumes are shares of these, so no setting can make the mix clip.
constexpr int kMusicVolume = 30;
constexpr int kEffectVolume = 30;

int MixerVolume(int full, int percent) {
    return (full * std::clamp(percent, 0, 100) + 50) / 100;
}

bool FileExists(const char* path) {
    return KindOf(path, true) == PathKind::RegularFile;
}

std::string TunePath(const RenderedTunes& rendered, const std::string& midiPath) {
    return rendered ? RenderedTunePath(midiPath, *rendered) : midiPath;
}

// ALSA writes its whole search for a sound card on standard error when there is none, before
// SDL can answer; the game says it in its own line. Quieting ALSA needs the same library
// SDL opens, so it is opened here first and kept until SDL is done with it.
#if defined(_WIN32)
void* QuietAlsa() {
    return nullptr;  // no ALSA on Windows
}
#else
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void* QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return nullptr;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsaError);
    return alsa;
}
#endif

// FluidSynth checks the samples of the soundfont it loads for every tune with OpenMP, whose
// threads, one per processor, then spin for some time waiting for more: about 0.2 s of CPU
// time at every load, for no gain (one thread loads the soundfont as fast). The waiting
// policy cannot be set from here: OpenMP reads the environment when it is loaded, with the
// mixer, before main. But the thread that loads a tune may still ask OpenMP for a team of one,
// which starts no threads at all. A player's own OMP_NUM_THREADS is left to decide.
void LoadTunesOnOneThread() {
#if !defined(_WIN32)
    thread_local bool asked = false;
    if (asked) return;
    asked = true;
    if (SDL_getenv("OMP_NUM_THREADS")) return;
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
#endif
}

}  // namespace

std::string RenderedTunePath(const std::string& midiPath, const std::string& folder) {
    const size_t slash = midiPath.find_last_of("/\\");
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = midiPath.rfind('.');
    const size_t stemEnd = dot == std::string::npos || dot < nameAt ? midiPath.size() : dot;
    const std::string stem = midiPath.substr(nameAt, stemEnd - nameAt);
    return (folder.empty() ? midiPath.substr(0, nameAt) : folder) + stem + ".ogg";
}

void SdlAudio::LibraryCloser::operator()([[maybe_unused]] void* library) const {
#if !defined(_WIN32)
    dlclose(library);
#endif
}

SdlAudio::SdlAudio(const std::string& appDir, const char* soundFont, RenderedTunes renderedTunes)
    : alsa_(QuietAlsa()), rendered_(std::move(renderedTunes)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportOnce(std::string("no sound device: ") + SDL_GetError());
        return;
    }
    if (rendered_) {
        // Decoded, not synthesized: neither a soundfont nor a MIDI output takes part.
        static_cast<void>(soundFont);
        tunesPlayable_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
        if (!tunesPlayable_) ReportOnce(std::string("no OGG playback: ") + Mix_GetError());
    } else {
#if defined(_WIN32)
        // Windows' own MIDI synthesizer plays the tunes: every Windows has one, so nothing is
        // shipped for it and no soundfont is looked for. Where it does not answer, no tune is
        // tried: the mixer would not say that a tune failed to start, and Wine's MIDI library
        // is left corrupted for the next tune by one that failed.
        static_cast<void>(soundFont);
        if (!SystemMidiOutputOpens()) {
            ReportOnce("no MIDI output, music stays silent");
        } else {
            tunesPlayable_ = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
            if (!tunesPlayable_) ReportOnce(std::string("no MIDI playback: ") + Mix_GetError());
        }
#else
        // FluidSynth finds its soundfont only when the mixer is told before the tunes load.
        if (soundFont && FileExists(soundFont)) {
            Mix_SetSoundFonts(soundFont);
            tunesPlayable_ = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
            if (!tunesPlayable_) ReportOnce(std::string("no MIDI playback: ") + Mix_GetError());
        } else {
            ReportOnce(std::string("no soundfont at ") + (soundFont ? soundFont : "(none)") +
                       ", music stays silent");
        }
#endif
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ReportOnce(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // One channel for each effect: started again, it starts over there instead of sounding
    // twice over itself, while different effects overlap.
    Mix_AllocateChannels(static_cast<int>(std::size(kSounds)));
    ApplyVolumes();
    for (const SoundEntry& sound : kSounds) {
        const std::string path = SoundPath(appDir, sound);
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) {
            ReportOnce("cannot load sound " + path + ": " + Mix_GetError());
            continue;
        }
        const int channel = static_cast<int>(&sound - kSounds);
        chunks_.push_back({std::string(sound.name), channel, std::move(chunk)});
    }
}

SdlAudio::~SdlAudio() {
    {
        const std::lock_guard lock(tunesMutex_);
        stopping_ = true;
    }
    tunesToLoad_.notify_all();
    tuneLoader_.Wait();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Freed while the mixer still runs, before it closes.
    done_.clear();
    spare_.reset();
    music_.reset();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ReportOnce(const std::string& what) {
    if (reported_.insert(what).second) Report(what);
}

void SdlAudio::PlayWave(std::string_view name) {
    if (!open_) return;
    for (const Effect& effect : chunks_) {
        if (effect.name != name) continue;
        Mix_PlayChannel(effect.channel, effect.chunk.get(), 0);
        return;
    }
}

void SdlAudio::Drop(MusicPtr music) {
    // Freeing a tune frees its synthesizer and soundfont, which takes a while: beside the
    // game, where there is a loader.
    if (music && loaderStarted_) done_.push_back(std::move(music));
}

bool SdlAudio::TuneWanted() const {
    return !musicPath_.empty() && !loadFailed_ && (!music_ || !spare_);
}

void SdlAudio::LoadTunes(std::unique_lock<std::mutex>& lock, bool untilStopped) {
    for (;;) {
        if (untilStopped)
            tunesToLoad_.wait(lock, [&] { return stopping_ || !done_.empty() || TuneWanted(); });
        if (stopping_) return;
        if (!done_.empty()) {
            std::vector<MusicPtr> gone = std::move(done_);
            done_.clear();
            lock.unlock();
            gone.clear();
            lock.lock();
            continue;
        }
        if (!TuneWanted()) return;
        const std::string path = musicPath_;
        const uint64_t tune = tuneAskedFor_;
        lock.unlock();
        MusicPtr loaded(Mix_LoadMUS(path.c_str()));
        const std::string error = loaded ? "" : Mix_GetError();
        lock.lock();
        if (tune != tuneAskedFor_) {
            Drop(std::move(loaded));
        } else if (!loaded) {
            loadFailed_ = true;
            ReportOnce("cannot play tune " + path + ": " + error);
        } else if (!music_) {
            music_ = std::move(loaded);
            if (playing_) StartTune();
        } else {
            spare_ = std::move(loaded);
        }
    }
}

void SdlAudio::StartTune() {
    // While paused or muted the tune waits: not even its first moment may sound, and a tune
    // that is not played is not synthesized.
    if (paused_ || muted_) return;
    started_ = true;
    if (Mix_PlayMusic(music_.get(), -1) != 0) {
        ReportOnce(std::string("cannot play tune: ") + Mix_GetError());
        playing_ = false;
    }
}

void SdlAudio::HoldMusicOrLetItGo() {
    // A held tune is not synthesized at all, which a silent one would still be.
    if (paused_ || muted_) {
        Mix_PauseMusic();
        return;
    }
    Mix_ResumeMusic();
    if (playing_ && music_ && !started_) StartTune();
}

bool SdlAudio::MusicOpen(const std::string& midiPath) {
    const std::string path = TunePath(rendered_, midiPath);
    const bool exists = FileExists(path.c_str());
    std::unique_lock lock(tunesMutex_);
    if (music_) Mix_HaltMusic();
    Drop(std::move(music_));
    Drop(std::move(spare_));
    started_ = false;
    ++tuneAskedFor_;
    playing_ = false;
    loadFailed_ = false;
    // Without a device or a soundfont the tune plays unheard, as headless: that was said
    // once already, and the game's music goes on as it would.
    musicPath_ = open_ && tunesPlayable_ && exists ? path : "";
    if (!musicPath_.empty() && !loaderStarted_ && SystemHasThreads()) {
        loaderStarted_ = true;
        tuneLoader_.Run([this] {
            LoadTunesOnOneThread();
            std::unique_lock loaderLock(tunesMutex_);
            LoadTunes(loaderLock, true);
            loaderLock.unlock();
            // SDL keeps its error text for each thread, freed with its own threads only.
            SDL_TLSCleanup();
        });
    }
    if (SystemHasThreads())
        tunesToLoad_.notify_one();
    else
        LoadTunes(lock, false);
    return exists;
}

void SdlAudio::MusicPlay() {
    const std::lock_guard lock(tunesMutex_);
    if (musicPath_.empty() || playing_) return;
    playing_ = true;
    started_ = false;
    if (music_) StartTune();
}

void SdlAudio::MusicRewind() {
    std::unique_lock lock(tunesMutex_);
    // A tune that has not started yet (not loaded, or held since) is at its beginning.
    if (!music_ || !started_) return;
    // The MIDI player of SDL_mixer 2.6 can neither seek nor restart: halting and playing
    // again only pauses and resumes. A fresh copy of the tune is the way to its start; until
    // the next one is loaded (it was not, if rewinds come quicker than loads) it is silent.
    Mix_HaltMusic();
    Drop(std::move(music_));
    music_ = std::move(spare_);
    started_ = false;
    if (music_ && playing_) StartTune();
    if (SystemHasThreads())
        tunesToLoad_.notify_one();
    else
        LoadTunes(lock, false);
}

void SdlAudio::SetMuted(bool muted) {
    const std::lock_guard lock(tunesMutex_);
    muted_ = muted;
    ApplyVolumes();
    if (open_) HoldMusicOrLetItGo();
}

void SdlAudio::SetVolumes(int musicPercent, int effectPercent) {
    musicPercent_ = musicPercent;
    effectPercent_ = effectPercent;
    ApplyVolumes();
}

void SdlAudio::ApplyVolumes() {
    if (!open_) return;
    Mix_Volume(-1, muted_ ? 0 : MixerVolume(kEffectVolume, effectPercent_));
    const int boost = rendered_ ? kRenderedTuneBoost : 1;
    Mix_VolumeMusic(muted_ ? 0 : boost * MixerVolume(kMusicVolume, musicPercent_));
}

void SdlAudio::SetPaused(bool paused) {
    const std::lock_guard lock(tunesMutex_);
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    HoldMusicOrLetItGo();
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace pekorin
