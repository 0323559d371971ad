// The pause and its page, the notes about game pads, and the wrapping of the page's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/cover.h"
#include "window/pad_notes.h"
#include "window/pause.h"

namespace pekorin {
namespace {

using In = PauseState::Input;

TEST(Pause, KeysFocusAndThePageStopTheGameUntilEachIsUndone) {
    struct Case {
        const char* what;
        std::vector<In> inputs;
        bool paused;
        bool help;
        bool indicator;
    };
    const Case cases[] = {
        {"nothing yet", {}, false, false, false},
        {"P pauses", {In::PauseKey}, true, false, true},
        {"P again resumes", {In::PauseKey, In::PauseKey}, false, false, false},
        {"Esc pauses, P resumes", {In::Escape, In::PauseKey}, false, false, false},
        {"focus lost", {In::FocusLost}, true, false, true},
        {"focus back", {In::FocusLost, In::FocusGained}, false, false, false},
        {"paused by key stays paused when the focus comes back",
         {In::PauseKey, In::FocusLost, In::FocusGained},
         true,
         false,
         true},
        {"the focus still missing after P",
         {In::FocusLost, In::PauseKey, In::PauseKey},
         true,
         false,
         true},
        {"F1 opens the page, paused with no indicator over it", {In::HelpKey}, true, true, false},
        {"F1 again closes it", {In::HelpKey, In::HelpKey}, false, false, false},
        {"Esc closes the page", {In::HelpItem, In::Escape}, false, false, false},
        {"a click closes the page", {In::HelpItem, In::Click}, false, false, false},
        {"P on the page goes back to the game", {In::HelpKey, In::PauseKey}, false, false, false},
        {"a page opened while paused closes back to the pause",
         {In::PauseKey, In::HelpKey, In::Escape},
         true,
         false,
         true},
        {"the menu item opens, never closes", {In::HelpItem, In::HelpItem}, true, true, false},
        {"a click does not resume", {In::PauseKey, In::Click}, true, false, true},
    };
    for (const Case& c : cases) {
        PauseState p;
        for (In in : c.inputs) p.Take(in);
        EXPECT_EQ(p.Paused(), c.paused) << c.what;
        EXPECT_EQ(p.HelpShown(), c.help) << c.what;
        EXPECT_EQ(p.ShowsIndicator(), c.indicator) << c.what;
    }
}

TEST(Pause, WhatIsTakenReachesTheGameNoFurther) {
    // Clicks reach the game only while it runs; focus changes are the window's too.
    PauseState p;
    EXPECT_FALSE(p.Take(In::Click)) << "a click in a running game is the game's";
    EXPECT_TRUE(p.Take(In::PauseKey));
    EXPECT_TRUE(p.Take(In::Click)) << "a click on a paused game is dropped";
    EXPECT_FALSE(p.Take(In::FocusLost));
    EXPECT_FALSE(p.Take(In::FocusGained));
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(Pause, TheWindowsEventsThatAreThePauses) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool menuOpen;
        std::optional<In> input;
    };
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event moved = lost;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    SDL_Event keyUp = Key(SDLK_p);
    keyUp.type = SDL_KEYUP;
    const Case cases[] = {
        {"P", Key(SDLK_p), false, In::PauseKey},
        {"Shift+P", Key(SDLK_p, KMOD_LSHIFT), false, In::PauseKey},
        {"Ctrl+P is another chord", Key(SDLK_p, KMOD_LCTRL), false, std::nullopt},
        {"a held P repeating", Key(SDLK_p, KMOD_NONE, true), false, std::nullopt},
        {"P let go", keyUp, false, std::nullopt},
        {"Pause", Key(SDLK_PAUSE), false, In::PauseKey},
        {"Esc", Key(SDLK_ESCAPE), false, In::Escape},
        {"Esc over the open menu closes the menu only", Key(SDLK_ESCAPE), true, std::nullopt},
        {"F1", Key(SDLK_F1), false, In::HelpKey},
        {"an arrow is the game's", Key(SDLK_UP), false, std::nullopt},
        {"focus lost", lost, false, In::FocusLost},
        {"a window moved", moved, false, std::nullopt},
        {"a press", press, false, In::Click},
    };
    for (const Case& c : cases) EXPECT_EQ(PauseInputOf(c.event, c.menuOpen), c.input) << c.what;
}

TEST(PadNotes, MissingPadsPadsComingAndGoingAndATwoPlayerMatchWithoutPadOne) {
    using N = PadNote;
    struct Case {
        const char* what;
        std::vector<PadFacts> looks;  // the notes of the last look count
        std::vector<PadNote> notes;
    };
    const PadFacts keys{-1, -1, 0, false};
    const Case cases[] = {
        {"a start with mouse and keyboard", {keys}, {}},
        {"a start with both set to missing pads", {{1, 1, 0, false}}, {N::Missing1, N::Missing2}},
        {"a start with pad 2 set and one pad", {{-1, 1, 1, false}}, {N::Missing2}},
        {"player 1 switched to a missing pad", {keys, {1, -1, 0, false}}, {N::Missing1}},
        {"player 1 switched to a pad that is there", {{-1, -1, 1, false}, {1, -1, 1, false}}, {}},
        {"told once, not every frame", {{1, -1, 0, false}, {1, -1, 0, false}}, {}},
        {"a pad plugged in", {keys, {-1, -1, 1, false}}, {N::Connected}},
        {"a pad pulled out", {{-1, -1, 2, false}, {-1, -1, 1, false}}, {N::Removed}},
        {"the pad of player 2 pulled out", {{-1, 1, 2, false}, {-1, 1, 1, false}}, {N::Missing2}},
        {"a two-player match with the mouse", {keys, {-1, -1, 0, true}}, {N::VersusWithoutPad}},
        {"a two-player match with pad 1 set but missing",
         {{1, -1, 0, false}, {1, -1, 0, true}},
         {N::VersusWithoutPad}},
        {"a two-player match with pad 1", {{1, -1, 1, false}, {1, -1, 1, true}}, {}},
        {"a two-player match going on", {{-1, -1, 0, true}, {-1, -1, 0, true}}, {}},
    };
    for (const Case& c : cases) {
        PadWatch watch;
        std::vector<PadNote> got;
        for (const PadFacts& f : c.looks) got = watch.Look(f);
        EXPECT_EQ(got, c.notes) << c.what;
    }
}

// Every character of the fixture's text as wide as its bytes: Latin letters 1, Japanese 3.
int Bytes(const std::string& line, void*) {
    return static_cast<int>(line.size());
}

TEST(HelpPage, ParagraphsBreakAtSpacesOrBetweenJapaneseCharactersNeverBeforeAClosingMark) {
    struct Case {
        const char* what;
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"words", "run into a critter", 10, {"run into a", "critter"}},
        {"a word longer than the line stays whole", "meadow is", 4, {"meadow", "is"}},
        {"Japanese between characters", "あいうえお", 6, {"あい", "うえ", "お"}},
        {"a closing mark stays with the character before it", "あい。う", 6, {"あ", "い。", "う"}},
        {"Latin words inside Japanese", "F1でPage", 5, {"F1で", "Page"}},
        {"everything fits", "a b", 80, {"a b"}},
        {"nothing", "", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, Bytes, nullptr), c.lines) << c.what;
}

}  // namespace
}  // namespace pekorin
