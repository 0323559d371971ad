#include "window/pause.h"

namespace pekorin {

bool PauseState::Take(Input input) {
    switch (input) {
        case Input::PauseKey:
            // From the page straight back to the game: the key that resumes a pause.
            if (help_) {
                help_ = false;
                byPlayer_ = false;
            } else {
                byPlayer_ = !byPlayer_;
            }
            return true;
        case Input::Escape:
            if (help_)
                help_ = false;
            else
                byPlayer_ = !byPlayer_;
            return true;
        case Input::HelpKey:
            help_ = !help_;
            return true;
        case Input::HelpItem:
            help_ = true;
            return true;
        case Input::Click:
            // A click closes the page; over a paused game it does nothing at all, so that
            // nothing done while paused reaches the game.
            if (help_) {
                help_ = false;
                return true;
            }
            return Paused();
        case Input::SettingsKey:
            // From the how-to-play page straight to the settings.
            help_ = false;
            settings_ = true;
            return true;
        case Input::SettingsClosed:
            settings_ = false;
            return true;
        case Input::FocusLost:
            focused_ = false;
            return false;
        case Input::FocusGained:
            focused_ = true;
            return false;
    }
    return false;
}

std::optional<PauseState::Input> PauseInputOf(const SDL_Event& event, bool menuOpen) {
    using Input = PauseState::Input;
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return Input::FocusLost;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return Input::FocusGained;
        return std::nullopt;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) return Input::Click;
    // A pad's start button is its pause key.
    if (event.type == SDL_CONTROLLERBUTTONDOWN)
        return event.cbutton.button == SDL_CONTROLLER_BUTTON_START ? std::optional(Input::PauseKey)
                                                                   : std::nullopt;
    if (event.type != SDL_KEYDOWN || event.key.repeat) return std::nullopt;
    // With Ctrl, Alt or the system key it is another chord; Shift+P still pauses.
    if (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    switch (event.key.keysym.sym) {
        case SDLK_p:
        case SDLK_PAUSE:
            return Input::PauseKey;
        case SDLK_ESCAPE:
            if (menuOpen) return std::nullopt;
            return Input::Escape;
        case SDLK_F1:
            return Input::HelpKey;
        case SDLK_F2:
            return Input::SettingsKey;
        default:
            return std::nullopt;
    }
}

}  // namespace pekorin
