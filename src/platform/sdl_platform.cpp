#include "platform/sdl_platform.h"

#include <cstdio>

#include "game/form.h"
#include "os/report.h"
#include "os/stop_signals.h"
#include "present/blend.h"
#include "present/fonts.h"
#include "present/render_window.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

constexpr Uint32 kClientFormat = SDL_PIXELFORMAT_XRGB8888;
constexpr int kMenuFontPixels = 12;

SurfacePtr WhiteClientArea() {
    SurfacePtr s = NewXrgbSurface(kClientWidth, kClientHeight);
    if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    return s;
}

}  // namespace

SdlPlatform::SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, const std::string& appDir)
    : window_(window), renderer_(renderer), audio_(appDir) {
    if (renderer_)
        texture_.reset(SDL_CreateTexture(renderer_, kClientFormat, SDL_TEXTUREACCESS_STREAMING,
                                         kClientWidth, kClientHeight));
    composed_ = WhiteClientArea();
    menuFont_ = ControlFont(kMenuFontPixels, false, false);
    if (!menuFont_) Report("no font for the context menu");
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Walks(SDL_Scancode code) const {
    for (const SDL_Scancode walk : walkKeys_)
        if (walk == code) return true;
    return false;
}

bool SdlPlatform::HerdKey(const Uint8* keys, size_t way) const {
    const SDL_Scancode code = herdKeys_[way];
    return code != SDL_SCANCODE_UNKNOWN && keys[code] && !Walks(code) &&
           !(SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
}

// A key the player chose to walk with or to steer the herd with does that, and nothing else.
bool SdlPlatform::PlayKey(const Uint8* keys, SDL_Scancode code) const {
    if (Walks(code)) return false;
    for (const SDL_Scancode herd : herdKeys_)
        if (herd == code) return false;
    // With Ctrl, Alt or the system key it is a shortcut of the window's.
    return keys[code] && !(SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
}

SDL_Rect SdlPlatform::Shown(int outW, int outH) const {
    return FitClientArea(
        outW, outH,
        WholeMultiples(integerScale_, fullscreenIntegerScale_ && fullscreen_, outW, outH));
}

bool SdlPlatform::KeyDown(Key key) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    switch (key) {
        case Key::Up:
            return keys[SDL_SCANCODE_UP] || keys[walkKeys_[0]];
        case Key::Down:
            return keys[SDL_SCANCODE_DOWN] || keys[walkKeys_[1]];
        case Key::Left:
            return keys[SDL_SCANCODE_LEFT] || keys[walkKeys_[2]];
        case Key::Right:
            return keys[SDL_SCANCODE_RIGHT] || keys[walkKeys_[3]];
        case Key::Enter: {
            const bool held = keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_KP_ENTER];
            if (!held) enterSwallowed_ = false;
            // Alt+Enter switches full screen; it is no Enter of the game's.
            return held && !enterSwallowed_ && !(SDL_GetModState() & KMOD_ALT);
        }
        case Key::LButton:
            return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        case Key::Space:
            return PlayKey(keys, SDL_SCANCODE_SPACE);
        case Key::Restart:
            return PlayKey(keys, SDL_SCANCODE_R);
        case Key::SpeedDown:
            return PlayKey(keys, SDL_SCANCODE_Z);
        case Key::SpeedUp:
            return PlayKey(keys, SDL_SCANCODE_X);
        case Key::FewerCritters:
            return PlayKey(keys, SDL_SCANCODE_C);
        case Key::MoreCritters:
            return PlayKey(keys, SDL_SCANCODE_V);
        case Key::HerdUp:
            return HerdKey(keys, 0);
        case Key::HerdDown:
            return HerdKey(keys, 1);
        case Key::HerdLeft:
            return HerdKey(keys, 2);
        case Key::HerdRight:
            return HerdKey(keys, 3);
    }
    return false;
}

TPoint SdlPlatform::Cursor() {
    // A pointer outside the window is over no part of the game; SDL would go on giving the
    // last place it saw inside, which would keep a menu item highlighted.
    if (SDL_GetMouseFocus() != window_) return {-1000, -1000};
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    // Over the black bars beside the picture is outside the client area too.
    const ClientPoint p = PointerAt(x, y);
    if (!p.inside) return {-1000, -1000};
    return {p.x, p.y};
}

bool SdlPlatform::ReadPad(int pad, TJoyInfo& out) {
    return pads_.Read(pad, out);
}

void SdlPlatform::ShowMessage(const std::string& text) {
    bool shown = false;
    // While the game saves on its way out no box is waited for, nor once a stop was asked
    // for: start-up may still show a message after one came.
    if (!ending_.load() && StopRequests() == 0) {
        RunModal(
            [&] {
                const std::string title(Say(language_, Text::ApplicationTitle));
                shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                                 text.c_str(), window_) == 0;
            },
            StopRequests,
            [&] {
                if (!endNow_) return;
                ending_.store(true);
                endNow_();
            });
    }
    if (!shown) Report(text);
}

void SdlPlatform::Flip() {
    if (form_ && painter_) {
        painter_->Paint(form_->log.pictures);
        const SDL_Rect fieldChanged = painter_->TakeChanged();
        // A picture that cannot be drawn (a font gone) leaves the last one showing.
        client_.Update(*form_, painter_->Surface(), &fieldChanged);
    }
    Present();
}

void SdlPlatform::SetCover(const CoverPicture& cover) {
    const SDL_Rect area = cover.picture ? cover.area : SDL_Rect{0, 0, 0, 0};
    // The pixels the old cover showed on and those the new one shows on.
    for (const SDL_Rect& r : {coverArea_, area}) {
        if (SDL_RectEmpty(&r)) continue;
        if (SDL_RectEmpty(&coverChanged_))
            coverChanged_ = r;
        else
            SDL_UnionRect(&coverChanged_, &r, &coverChanged_);
    }
    cover_ = cover.picture;
    coverArea_ = area;
}

void SdlPlatform::Present() {
    SDL_Surface* client = client_.Surface();
    if (!renderer_ || !texture_ || !client || !composed_) return;
    // Only what changed goes to the texture, unless the menu lies over the picture.
    const SDL_Rect changed = client_.TakeChanged();
    const bool menuOpen = popup_ && popup_->IsOpen() && form_;
    const auto send = [&](SDL_Surface* from, SDL_Rect r) {
        if (SDL_RectEmpty(&r)) return;
        const auto* pixels = static_cast<const Uint8*>(from->pixels) + r.y * from->pitch +
                             r.x * from->format->BytesPerPixel;
        SDL_UpdateTexture(texture_.get(), &r, pixels, from->pitch);
    };
    if (menuOpen) {
        SDL_BlitSurface(client, nullptr, composed_.get(), nullptr);
        if (cover_) BlendSurface(cover_, composed_.get(), nullptr);
        popup_->Draw(composed_.get(), form_->game.N1, form_->game.N2, menuFont_);
        SDL_UpdateTexture(texture_.get(), nullptr, composed_->pixels, composed_->pitch);
        holds_ = Holds::Other;
    } else if (cover_) {
        // The covered picture is kept apart from the client area, and the texture was last
        // sent all of it or what changed of it.
        if (holds_ != Holds::Covered) covered_.Forget();
        send(covered_.Surface(),
             covered_.Update(client, changed, {cover_, coverArea_, coverChanged_}));
        holds_ = Holds::Covered;
    } else if (holds_ == Holds::Client) {
        send(client, changed);
    } else if (holds_ == Holds::Covered) {
        // Outside where the cover showed, the texture holds the client area already.
        SDL_Rect r = changed;
        if (SDL_RectEmpty(&r))
            r = coverChanged_;
        else if (!SDL_RectEmpty(&coverChanged_))
            SDL_UnionRect(&r, &coverChanged_, &r);
        send(client, r);
        holds_ = Holds::Client;
    } else {
        send(client, {0, 0, kClientWidth, kClientHeight});
        holds_ = Holds::Client;
    }
    coverChanged_ = {0, 0, 0, 0};
    int outW = kClientWidth;
    int outH = kClientHeight;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect shown = Shown(outW, outH);
    // Only bars beside the picture need the black; a picture over the whole window hides it
    // (on the CPU, clearing the window costs as much as copying the picture).
    const bool bars =
        shown.x > 0 || shown.y > 0 || shown.x + shown.w < outW || shown.y + shown.h < outH;
    if (bars) SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, &shown);
    if (overlay_) {
        const SDL_Rect at{shown.x, shown.y, overlaySize_.w, overlaySize_.h};
        SDL_RenderCopy(renderer_, overlay_.get(), nullptr, &at);
    }
    SDL_RenderPresent(renderer_);
}

void SdlPlatform::SetOverlay(const std::string& text) {
    overlay_.reset();
    if (text.empty() || !renderer_ || !menuFont_) return;
    const SurfacePtr line(TTF_RenderUTF8_Shaded(
        menuFont_, text.c_str(), SDL_Color{255, 255, 0, 255}, SDL_Color{0, 0, 0, 255}));
    if (!line) return;
    overlay_.reset(SDL_CreateTextureFromSurface(renderer_, line.get()));
    overlaySize_ = {0, 0, line->w, line->h};
}

void SdlPlatform::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    audio_.SetPaused(paused);
    const uint64_t now = SDL_GetTicks64();
    if (paused)
        pausedAt_ = now;
    else
        pausedTotal_ += now - pausedAt_;
}

uint64_t SdlPlatform::NowMs() {
    // The tune's place is reckoned from this clock: a pause must not move it on.
    return (paused_ ? pausedAt_ : SDL_GetTicks64()) - pausedTotal_;
}

ClientPoint SdlPlatform::PointerAt(int x, int y) const {
    int windowW = kClientWidth;
    int windowH = kClientHeight;
    int outW = kClientWidth;
    int outH = kClientHeight;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return ToClientArea(x, y, windowW, windowH, outW, outH, Shown(outW, outH));
}

Result<> SdlPlatform::SaveScreenshot(const std::string& path) {
    std::string why;
    if (!SavePng(client_.Surface(), path.c_str(), &why)) return Failure{why};
    return {};
}

}  // namespace pekorin
