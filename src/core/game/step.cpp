#include "game/step.h"

#include <exception>
#include <string>

#include "game/labels.h"
#include "input/devices.h"
#include "input/menu.h"
#include "music/music.h"
#include "world/reset_match.h"

namespace pekorin {

namespace {

// Runs a handler or a frame; an error ends it and is shown in a message box.
template <typename Handler>
void Guarded(Services& io, Handler handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        io.out.messages.push_back(e.what());
    }
}

void ReportFrameFault(Game& game, Services& io, const std::string& what) {
    if (game.reportedFaults.insert(what).second) io.out.messages.push_back(what);
}

// A score-file value changed by the player's hand is saved at once, as a record is.
void ToggleDevice(GameState& s, Services& io, void (*toggle)(GameState&)) {
    const int32_t p1 = s.P1Device;
    const int32_t p2 = s.P2Device;
    toggle(s);
    if (s.P1Device != p1 || s.P2Device != p2) io.out.scoresChanged = true;
}

void BackToTitleGuarded(GameState& s, Services& io) {
    Guarded(io, [&] { BackToTitle(s, io); });
}

// A click on a flat button or the menu item by name: its handler runs when the control is
// visible and enabled (N2: when enabled).
void Click(Game& game, Services& io, const std::string& name) {
    GameState& s = game.state;
    if (name == game.N2.name) {
        if (game.N2.enabled) BackToTitleGuarded(s, io);
        return;
    }
    const auto clickable = [](const Control& c) { return c.visible && c.enabled; };
    if (name == game.SpeedButton1.name && clickable(game.SpeedButton1)) BackToTitleGuarded(s, io);
    if (name == game.joybutton1.name && clickable(game.joybutton1))
        Guarded(io, [&] { ToggleDevice(s, io, ToggleP1Device); });
    if (name == game.joyButton2.name && clickable(game.joyButton2))
        Guarded(io, [&] { ToggleDevice(s, io, ToggleP2Device); });
}

// A drag moves only a track bar that is on screen, clamped to its range as a drag would be.
void Track(Game& game, Services& io, const InputEvent& e) {
    Control* c = game.FindControl(e.target);
    if (!c || !c->visible || !c->enabled) return;
    c->SetPosition(e.position);
    io.out.taken.push_back(InputEvent::TrackTo(e.target, c->position));
}

void Take(Game& game, Services& io, const InputEvent& e) {
    HeldInput& held = game.held;
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Key:
            held.keys[static_cast<size_t>(e.key)] = e.down;
            break;
        case K::Cursor:
            held.cursor = {e.x, e.y};
            break;
        case K::Pad:
        case K::PadOff:
            if (e.pad != 1 && e.pad != 2) return;
            held.pads[static_cast<size_t>(e.pad - 1)] = {e.kind == K::Pad, e.info};
            if (e.kind == K::PadOff) held.pads[static_cast<size_t>(e.pad - 1)].info = {};
            break;
        case K::Press:
            Guarded(io, [&] { ClickMenu(game.state, io, e.x, e.y); });
            break;
        case K::Click:
            Click(game, io, e.target);
            break;
        case K::Shortcut:
            if (game.N2.enabled) BackToTitleGuarded(game.state, io);
            break;
        case K::Track:
            return Track(game, io, e);
    }
    io.out.taken.push_back(e);
}

}  // namespace

void StartGame(Game& game, uint32_t seed) {
    GameState& s = game.state;
    game.random.Seed(seed);
    s.Pad1X = 0;
    s.Pad1Y = 0;
    s.SpeedBar = game.hand2.position;
    s.CritterBar = game.Hand1.position;
    ResetMatch(s, game.random);
    s.CritterSetting = s.CritterBar;
    s.SpeedSetting = s.SpeedBar;
    // Frames a second, rounded to the nearest whole number.
    s.FramesPerSecond = static_cast<int32_t>((1000 + kTickMs / 2) / kTickMs);
    game.BGM1.LearnTunes({kTuneFiles.begin(), kTuneFiles.end()});
}

FrameOutput Step(Game& game, const FrameInput& input) {
    FrameOutput out;
    Step(game, input, out);
    return out;
}

void Step(Game& game, const FrameInput& input, FrameOutput& out) {
    out.Clear();
    Services io{game.held, game.random, out};
    for (const InputEvent& e : input.events) Take(game, io, e);
    if (!input.runFrame) return;
    try {
        RunFrameSteps(game, io, input.nowMs);
    } catch (const std::exception& e) {
        ReportFrameFault(game, io, e.what());
        try {
            BackToTitle(game.state, io);
        } catch (const std::exception& again) {
            ReportFrameFault(game, io, again.what());
        }
    }
}

}  // namespace pekorin
