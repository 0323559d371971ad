#include "platform/sdl_input.h"

#include "present/control_geometry.h"

namespace pekorin {

namespace {

// Any button other than right and middle, the side buttons included, counts as left.
int ButtonOf(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_RIGHT) return kMouseRight;
    if (sdlButton == SDL_BUTTON_MIDDLE) return kMouseMiddle;
    return kMouseLeft;
}

// Accepts nullptr, which ControlAt returns where no visible control lies.
bool IsFlatButton(const Control* c) {
    return c && c->kind == ControlKind::FlatButton;
}

}  // namespace

std::vector<InputCommand> InputRouter::Route(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            return Press(event.button);
        case SDL_MOUSEBUTTONUP:
            return Release(event.button);
        case SDL_MOUSEMOTION:
            popup_.Hover(event.motion.x, event.motion.y);
            // Only x matters, so the drag goes on when the pointer slips above or below the bar;
            // it rests while the bar is hidden.
            if (dragging_ && dragging_->visible) MoveTrackBar(*dragging_, event.motion.x);
            return {};
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) popup_.Close();
            // Exactly Ctrl+Z: with Shift, Alt or the system key as well it is another chord.
            if (event.key.keysym.sym == SDLK_z && (event.key.keysym.mod & KMOD_CTRL) &&
                !(event.key.keysym.mod & (KMOD_SHIFT | KMOD_ALT | KMOD_GUI))) {
                popup_.Close();
                return {{InputCommand::Kind::CtrlZ, "", kMouseLeft, 0, 0}};
            }
            return {};
        default:
            return {};
    }
}

std::vector<InputCommand> InputRouter::Press(const SDL_MouseButtonEvent& e) {
    const int button = ButtonOf(e.button);
    if (popup_.IsOpen()) {
        // An open menu takes the press, whatever it lands on.
        const PopupMenu::Hit hit = popup_.HitTest(e.x, e.y);
        const bool chosen =
            button == kMouseLeft && hit == PopupMenu::Hit::Item && form_.game.N2.enabled;
        // The window's own item: the game never sees it, nor does the replay.
        if (button == kMouseLeft && hit == PopupMenu::Hit::HelpItem) helpRequested_ = true;
        if (button == kMouseLeft && hit == PopupMenu::Hit::SettingsItem) settingsRequested_ = true;
        if (button == kMouseLeft && hit == PopupMenu::Hit::ReplaysItem) replaysRequested_ = true;
        popup_.Close();
        if (chosen) return {{InputCommand::Kind::Click, form_.game.N2.name, button, 0, 0}};
        return {};
    }

    std::vector<InputCommand> out;
    Control* c = ControlAt(form_.game.AllControls(), e.x, e.y);
    // Any button chooses a title-menu item, the right one too, so a right press over the
    // surface both reaches the surface and opens the context menu.
    if (c == &form_.game.DXDraw1)
        out.push_back({InputCommand::Kind::SurfacePress, "", button, e.x - form_.game.DXDraw1.left,
                       e.y - form_.game.DXDraw1.top});
    if (button == kMouseRight) {
        popup_.Open(e.x, e.y, kClientWidth, kClientHeight);
        return out;
    }
    if (button != kMouseLeft) return out;
    if (IsFlatButton(c) && c->enabled) pressed_ = c;
    if (c && c->kind == ControlKind::TrackBar && c->enabled) {
        dragging_ = c;
        MoveTrackBar(*c, e.x);
    }
    return out;
}

std::vector<InputCommand> InputRouter::Release(const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT) return {};
    dragging_ = nullptr;
    Control* was = pressed_;
    pressed_ = nullptr;
    // Like a push button: it acts only when let go over itself, still usable.
    if (!was || !was->visible || !was->enabled ||
        ControlAt(form_.game.AllControls(), e.x, e.y) != was)
        return {};
    return {{InputCommand::Kind::Click, was->name, kMouseLeft, 0, 0}};
}

void InputRouter::MoveTrackBar(Control& bar, int x) {
    Control moved = bar;
    moved.SetPosition(TrackBarValueAt(bar, x));
    if (moved.position != bar.position) form_.DragTrackBar(bar.name, moved.position);
}

void InputRouter::Run(const std::vector<InputCommand>& commands) {
    for (const InputCommand& c : commands) {
        switch (c.kind) {
            case InputCommand::Kind::SurfacePress:
                form_.DXDraw1MouseDown(c.button, c.x, c.y);
                break;
            case InputCommand::Kind::CtrlZ:
                form_.ShortcutCtrlZ();
                break;
            case InputCommand::Kind::Click:
                form_.ClickByName(c.target);
                break;
        }
    }
}

bool InputRouter::OverSurface(int x, int y) {
    return ControlAt(form_.game.AllControls(), x, y) == &form_.game.DXDraw1;
}

// Forgets a half-finished click or drag, so a later button release clicks nothing.
void InputRouter::Reset() {
    pressed_ = nullptr;
    dragging_ = nullptr;
    popup_.Close();
}

}  // namespace pekorin
