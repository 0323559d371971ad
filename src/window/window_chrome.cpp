#include "window/window_chrome.h"

#include <algorithm>
#include <filesystem>

#include "os/path_text.h"
#include "os/report.h"
#include "os/safe_write.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_window.h"
#include "runner/file_names.h"
#include "texts/texts.h"
#include "window/web_host.h"

namespace pekorin {

namespace {

constexpr uint64_t kSettleMs = 500;
// While the window switches to or from full screen, the sizes it reports are the switch's,
// not the player's.
constexpr uint64_t kSwitchMs = 1000;
constexpr int kVolumeStep = 10;

// A key by SDL's name, or `otherwise` for a name SDL does not know.
SDL_Scancode WalkKey(const std::string& name, SDL_Scancode otherwise) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? otherwise : code;
}

// A page's canvas takes the whole browser window, as full screen takes the display: the
// picture is scaled as there, sharp in whole multiples where it fits twice.
bool ScaledAsFullscreen(const GameWindow& window) {
#if defined(__EMSCRIPTEN__)
    static_cast<void>(window);
    return true;
#else
    return window.Fullscreen();
#endif
}

}  // namespace

WindowChrome::WindowChrome(GameWindow& window, SdlPlatform& platform, WindowSettings settings,
                           std::string settingsPath, std::string screenshotFolder,
                           Language language)
    : window_(window),
      platform_(platform),
      settings_(settings),
      kept_(settings),
      settingsPath_(std::move(settingsPath)),
      screenshotFolder_(std::move(screenshotFolder)),
      language_(language) {
    platform_.SetIntegerScale(settings_.integerScale, settings_.fullscreenIntegerScale);
    platform_.SetFullscreen(ScaledAsFullscreen(window_));
    platform_.SetMuted(settings_.mute);
    platform_.SetVolumes(settings_.musicVolume, settings_.effectVolume);
    UseKeysAndPads();
}

void WindowChrome::UseKeysAndPads() {
    const auto& k = settings_.walkKeys;
    platform_.SetWalkKeys({WalkKey(k[0], SDL_SCANCODE_UP), WalkKey(k[1], SDL_SCANCODE_DOWN),
                           WalkKey(k[2], SDL_SCANCODE_LEFT), WalkKey(k[3], SDL_SCANCODE_RIGHT)});
    const auto& h = settings_.herdKeys;
    const auto herd = [](const std::string& name) {
        return name.empty() ? SDL_SCANCODE_UNKNOWN : WalkKey(name, SDL_SCANCODE_UNKNOWN);
    };
    platform_.SetHerdKeys({herd(h[0]), herd(h[1]), herd(h[2]), herd(h[3])});
    platform_.Pads().Assign(settings_.pad1, settings_.pad2);
}

void WindowChrome::SwitchFullscreen() {
    window_.ToggleFullscreen();
#if defined(__EMSCRIPTEN__)
    // A page enters full screen only on the player's own key or tap, never by itself at the
    // next visit: it is not kept. The page's size is the browser's, not the player's choice.
    note_ = Say(language_, window_.Fullscreen() ? Text::FullScreenOn : Text::FullScreenOff);
    return;
#endif
    settings_.fullscreen = window_.Fullscreen();
    platform_.SetFullscreen(settings_.fullscreen);
    switchedAt_ = SDL_GetTicks64();
    // Back in a window: the size and place the player had before.
    if (!settings_.fullscreen && settings_.width && settings_.height) {
        SDL_SetWindowSize(window_.window.get(), *settings_.width, *settings_.height);
        if (settings_.x && settings_.y) window_.PlaceFrame({*settings_.x, *settings_.y});
    }
    note_ = Say(language_, settings_.fullscreen ? Text::FullScreenOn : Text::FullScreenOff);
    Changed();
}

void WindowChrome::Apply(const WindowSettings& wanted) {
    WindowSettings next = wanted;
    next.width = settings_.width;
    next.height = settings_.height;
    next.x = settings_.x;
    next.y = settings_.y;
    next.fullscreen = settings_.fullscreen;
    if (next == settings_ && wanted.fullscreen == settings_.fullscreen) return;
    settings_ = next;
    platform_.SetIntegerScale(settings_.integerScale, settings_.fullscreenIntegerScale);
    platform_.SetMuted(settings_.mute);
    platform_.SetVolumes(settings_.musicVolume, settings_.effectVolume);
    UseKeysAndPads();
    Changed();
    if (wanted.fullscreen != window_.Fullscreen()) SwitchFullscreen();
    platform_.Present();
}

bool WindowChrome::Handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_MOVED) {
            NoteWindowPlace();
            platform_.Present();
        }
        return false;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    const bool alt = mod & KMOD_ALT;
    const bool other = mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI);
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (key != SDLK_F11) platform_.SwallowEnter();
        SwitchFullscreen();
        return true;
    }
    if (key == SDLK_F12) {
        Screenshot();
        return true;
    }
    if (key == SDLK_F3) {
        statsShown_ = !statsShown_;
        statsShownAt_ = 0;
        if (!statsShown_) platform_.SetOverlay("");
        return true;
    }
    if (key >= SDLK_F5 && key <= SDLK_F8) {
        int& volume = key <= SDLK_F6 ? settings_.musicVolume : settings_.effectVolume;
        const int step = key == SDLK_F5 || key == SDLK_F7 ? -kVolumeStep : kVolumeStep;
        volume = std::clamp(volume + step, 0, 100);
        platform_.SetVolumes(settings_.musicVolume, settings_.effectVolume);
        // A volume heard nothing of says why.
        note_ =
            Say(language_, settings_.mute ? Text::VolumesMuted : Text::Volumes,
                {std::to_string(settings_.musicVolume), std::to_string(settings_.effectVolume)});
        Changed();
        return true;
    }
    if (key == SDLK_m && !alt && !other) {
        settings_.mute = !settings_.mute;
        platform_.SetMuted(settings_.mute);
        note_ = Say(language_, settings_.mute ? Text::SoundOff : Text::SoundOn);
        Changed();
        return true;
    }
    return false;
}

void WindowChrome::NoteWindowPlace() {
#if defined(__EMSCRIPTEN__)
    return;  // a page's canvas has the size of the browser's window, which is not ours to keep
#endif
    // The window's own size and place; full screen is a setting of its own.
    const bool switching = switchedAt_ != 0 && SDL_GetTicks64() - switchedAt_ < kSwitchMs;
    if (window_.Fullscreen() || switching) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.window.get(), &w, &h);
    const SDL_Point place = window_.FramePlace();
    if (settings_.width == w && settings_.height == h && settings_.x == place.x &&
        settings_.y == place.y)
        return;
    settings_.width = w;
    settings_.height = h;
    settings_.x = place.x;
    settings_.y = place.y;
    Changed();
}

void WindowChrome::FrameStarted() {
    stats_.FrameStarted();
    // Twice a second is enough to read, and keeps the text's own cost out of the figures.
    constexpr uint64_t kRefreshMs = 500;
    const uint64_t now = SDL_GetTicks64();
    if (!statsShown_ || (statsShownAt_ != 0 && now - statsShownAt_ < kRefreshMs)) return;
    statsShownAt_ = now;
    platform_.SetOverlay(Describe(stats_.Summary()));
}

void WindowChrome::Changed() {
    dirty_ = true;
    changedAt_ = SDL_GetTicks64();
}

void WindowChrome::KeepSettings(bool now) {
    // At the end the window manager's frame is surely known, which it may not have been
    // when the window was last moved.
    if (now) NoteWindowPlace();
    if (!dirty_ || settingsPath_.empty()) return;
    if (!now && SDL_GetTicks64() - changedAt_ < kSettleMs) return;
    dirty_ = false;
    if (const Result<> saved = SaveSettings(settingsPath_, kept_, settings_); !saved)
        Report("cannot keep the settings: " + saved.error());
    else
        kept_ = settings_;
}

void WindowChrome::Screenshot() {
    namespace fs = std::filesystem;
    // Said on the field in the player's words, and on standard error in the same words as
    // ever, which scripts look for.
    const auto failed = [&](const std::string& why) {
        note_ = Say(language_, Text::ScreenshotFailed, {why});
        Report("cannot save a screenshot: " + why);
    };
    if (screenshotFolder_.empty()) {
        failed("no pictures folder");
        return;
    }
    const fs::path folder = PathFromText(screenshotFolder_);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        failed("cannot make the folder " + screenshotFolder_ + ": " + ec.message());
        return;
    }
    // Never over an earlier one, also within the same second.
    const std::string path =
        TextFromPath(FreeFileName(folder, "pekorin-" + FileTimeStamp(), ".png"));
    if (const Result<> saved = platform_.SaveScreenshot(path); saved) {
#if defined(__EMSCRIPTEN__)
        // A page has no pictures folder the player can open: the browser downloads it.
        note_ = Say(language_, Text::ScreenshotSaved, {BaseName(path)});
        OfferAsDownload(path);
        return;
#endif
        note_ = Say(language_, Text::ScreenshotSaved, {path});
        Report("screenshot saved as " + path);
    } else {
        failed(BaseName(path) + " in " + screenshotFolder_ + ": " + saved.error());
    }
}

}  // namespace pekorin
