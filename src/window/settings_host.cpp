/*
 * Runs the settings page while it is open: an event becomes an action or a key name, the page
 * answers with an outcome, and Took applies a change through the chrome before the page is closed
 * or redrawn. The page object exists only between Open and Close, so its presence is the open
 * state. Each redraw copies the chrome's settings back into the page, which keeps the chrome's
 * copy the one that counts.
 */
#include "window/settings_host.h"

#include <string>

#include "platform/sdl_pads.h"
#include "texts/texts.h"
#include "window/window_chrome.h"
#include "window/window_overlay.h"

namespace pekorin {

SettingsHost::SettingsHost(WindowChrome& chrome, WindowOverlay& overlay, PadReader& pads,
                           Language running)
    : chrome_(chrome), overlay_(overlay), pads_(pads), running_(running) {}

// Calling it again while open keeps the page with its chosen row and only redraws. The latch is
// emptied, so a stick already held over counts as a new push at its next movement event.
void SettingsHost::Open() {
    if (!page_) page_.emplace(chrome_.Settings(), running_);
    if (!overlay_.SettingsShown()) overlay_.OpenSettings();
    stick_ = {};
    Refresh();
}

void SettingsHost::Close() {
    page_.reset();
    overlay_.CloseSettings();
}

void SettingsHost::Refresh() {
    if (!page_) return;
    page_->Refresh(chrome_.Settings());
    overlay_.ShowSettings(
        page_->View(overlay_.Speaks(), [this](int position) { return pads_.NameAt(position); }));
}

void SettingsHost::Took(SettingsPage::Outcome outcome) {
    if (outcome.changed) {
        // A copy, taken before Apply, so that the old volumes are still there to compare.
        const WindowSettings before = chrome_.Settings();
        chrome_.Apply(page_->Settings());
        const WindowSettings& now = chrome_.Settings();
        // Said on standard error at once, and over the field once the page is left.
        if (now.musicVolume != before.musicVolume || now.effectVolume != before.effectVolume)
            overlay_.Note(Say(overlay_.Speaks(), now.mute ? Text::VolumesMuted : Text::Volumes,
                              {std::to_string(now.musicVolume), std::to_string(now.effectVolume)}));
    }
    // Closing destroys the page, so this comes after its settings were applied.
    if (outcome.close)
        Close();
    else
        Refresh();
}

void SettingsHost::Act(SettingsPage::Action action) {
    Took(page_->Take(action));
}

bool SettingsHost::HandleKeyOrPad(const SDL_Event& event) {
    if (!page_) return false;
    if (event.type == SDL_KEYDOWN && page_->WaitingForKey()) {
        // Repeats are swallowed: the held Enter that began the waiting would otherwise arrive here
        // as the key chosen.
        if (!event.key.repeat) Took(page_->TakeKey(SDL_GetScancodeName(event.key.keysym.scancode)));
        return true;
    }
    const std::optional<SettingsPage::Action> action = SettingsActionOf(event, stick_);
    if (!action) return false;
    Act(*action);
    return true;
}

void SettingsHost::HandleMouse(const SDL_Event& event) {
    if (!page_) return;
    if (event.type == SDL_MOUSEMOTION) {
        const int row = SettingsRowAt(event.motion.x, event.motion.y, kSettingsEntries);
        // Redraws only when the pointer reaches another row, not at each pixel of movement.
        if (row >= 0 && row != static_cast<int>(page_->Selected())) {
            page_->Select(row);
            Refresh();
        }
        return;
    }
    if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return;
    const int x = event.button.x;
    const int y = event.button.y;
    const int row = SettingsRowAt(x, y, kSettingsEntries);
    if (row < 0) return;
    // While the page waits for a key, Select and the actions below leave the row and its value
    // alone.
    page_->Select(row);
    const auto inside = [x, y](const SDL_Rect& r) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    };
    if (inside(SettingsLessBox(row)))
        Act(SettingsPage::Action::Less);
    else if (inside(SettingsMoreBox(row)))
        Act(SettingsPage::Action::More);
    else
        Act(SettingsPage::Action::Choose);
}

}  // namespace pekorin
