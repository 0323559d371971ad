// The machine under the game when it runs in a real window: keyboard and mouse state,
// game pads, sound, music, message boxes and the picture on the screen.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "base/language.h"
#include "machine/platform.h"
#include "os/result.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_pads.h"
#include "platform/sdl_popup.h"
#include "platform/window_scale.h"
#include "present/cover.h"
#include "present/covered_area.h"
#include "present/field_painter.h"
#include "present/render_window.h"
#include "present/sdl_owned.h"

namespace pekorin {

class TForm1;

class SdlPlatform : public Platform {
  public:
    SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, const std::string& appDir);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The form whose client area Flip shows, the painter of its play field, and the
    // context menu drawn over it.
    void Attach(TForm1* form, FieldPainter* painter, const PopupMenu* popup) {
        form_ = form;
        painter_ = painter;
        popup_ = popup;
    }
    // The language of the message boxes' title.
    void UseLanguage(Language language) { language_ = language; }
    // How to save and end at once when a stop signal comes while a message box waits.
    void OnStopWhileModal(std::function<void()> endNow) { endNow_ = std::move(endNow); }
    PadReader& Pads() { return pads_; }
    // Shows the last frame again, with the menu as it is now (after the menu changed, the
    // window was uncovered or resized while no frames run).
    void Present();
    // The Enter of an Alt+Enter is the window's: the game does not see it until it is let
    // go, whichever key is let go first.
    void SwallowEnter() { enterSwallowed_ = true; }
    // Only whole multiples of the client area, or any size that fits; and the same for full
    // screen alone (see WholeMultiples), with whether the window fills the screen now.
    void SetIntegerScale(bool always, bool inFullscreen) {
        integerScale_ = always;
        fullscreenIntegerScale_ = inFullscreen;
    }
    void SetFullscreen(bool on) { fullscreen_ = on; }
    // A window point (the pointer's, an event's) in client-area pixels.
    ClientPoint PointerAt(int x, int y) const;
    // Music and sound effects on or off; the game goes on asking for them either way.
    void SetMuted(bool muted) { audio_.SetMuted(muted); }
    // The share of the loudest mix for music and for effects, 0 to 100 %.
    void SetVolumes(int musicPercent, int effectPercent) {
        audio_.SetVolumes(musicPercent, effectPercent);
    }
    // Keys that the game reads as the arrows Up, Down, Left and Right, as well as the arrows.
    void SetWalkKeys(const std::array<SDL_Scancode, 4>& keys) { walkKeys_ = keys; }
    // The keys that steer the herd, up, down, left and right; SDL_SCANCODE_UNKNOWN for none.
    // A key that is also a walking key walks.
    void SetHerdKeys(const std::array<SDL_Scancode, 4>& keys) { herdKeys_ = keys; }
    // While paused the music and the effects hold, and the game's clock (NowMs) stands.
    void SetPaused(bool paused);
    // A picture of the client area's size drawn over it, its alpha blended (a page, a
    // note); none shows the game alone. Kept by the caller while it is shown, and given
    // again whenever its pixels change.
    void SetCover(const CoverPicture& cover);
    // A line of text shown over the picture's top-left corner (never in screenshots);
    // empty hides it.
    void SetOverlay(const std::string& text);
    // Writes the client area as last drawn, 845 × 637, as a PNG; an empty result means
    // success, else the reason.
    Result<> SaveScreenshot(const std::string& path);

    bool KeyDown(Key key) override;
    // A key of play beyond the window's controls: held, and neither a walking key nor part of a
    // shortcut.
    bool PlayKey(const Uint8* keys, SDL_Scancode code) const;
    TPoint Cursor() override;
    bool ReadPad(int pad, TJoyInfo& out) override;
    void PlayWave(std::string_view name) override { audio_.PlayWave(name); }
    bool MusicOpen(const std::string& path) override { return audio_.MusicOpen(path); }
    void MusicPlay() override { audio_.MusicPlay(); }
    void MusicRewind() override { audio_.MusicRewind(); }
    void ShowMessage(const std::string& text) override;
    void Flip() override;
    uint64_t NowMs() override;

  private:
    SDL_Rect Shown(int outW, int outH) const;
    bool Walks(const Uint8* keys, size_t way, SDL_Scancode arrow) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    TexturePtr texture_;
    ClientAreaPainter client_;  // the last client area the game drew
    SurfacePtr composed_;       // the client area with the cover and the menu on top
    CoveredClientArea covered_;
    // What the texture holds: the client area as last drawn, alone or under the cover
    // (as the cover's changes were last taken in), or something else (the menu).
    enum class Holds { Other, Client, Covered } holds_ = Holds::Other;
    SDL_Rect coverArea_{0, 0, 0, 0};
    SDL_Rect coverChanged_{0, 0, 0, 0};  // since the texture last took the cover in
    TexturePtr overlay_;                 // the figures of --stats, when shown
    SDL_Rect overlaySize_{0, 0, 0, 0};
    TTF_Font* menuFont_ = nullptr;  // owned by the font cache
    bool integerScale_ = false;
    bool fullscreenIntegerScale_ = true;
    bool fullscreen_ = false;
    bool enterSwallowed_ = false;
    std::array<SDL_Scancode, 4> walkKeys_{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                          SDL_SCANCODE_RIGHT};
    std::array<SDL_Scancode, 4> herdKeys_{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,
                                          SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    bool Walks(SDL_Scancode code) const;
    bool HerdKey(const Uint8* keys, size_t way) const;
    SDL_Surface* cover_ = nullptr;
    bool paused_ = false;
    uint64_t pausedAt_ = 0;     // when the pause began
    uint64_t pausedTotal_ = 0;  // the length of every pause before
    TForm1* form_ = nullptr;
    Language language_ = Language::Japanese;
    FieldPainter* painter_ = nullptr;
    const PopupMenu* popup_ = nullptr;
    PadReader pads_;
    SdlAudio audio_;
    std::function<void()> endNow_;
    std::atomic<bool> ending_{false};  // endNow_ runs: messages go to standard error
};

}  // namespace pekorin
