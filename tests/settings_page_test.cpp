// The settings page's logic: moving through its items, what each change does to the
// settings, the keys it takes and refuses, back to defaults, what it shows in either
// language, the keyboard's and the pads' events it reads, and what reaches settings.ini.
#include "window/settings_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings.h"
#include "window/pad_notes.h"
#include "window/pause.h"

namespace pekorin {
namespace {

using A = SettingsPage::Action;
using E = SettingsEntry;

// Reaches an item by Down alone, so it relies on the selection going round: Pad1 is found from
// HerdUp, and an item further up by way of the last one. The page ignores Down while it waits for
// a key, so a wait has to be ended before this is called, or the loop never ends.
void Go(SettingsPage& page, E entry) {
    while (page.Selected() != entry) page.Take(A::Down);
}

std::string Value(const SettingsPage& page, E entry, Language language = Language::English,
                  const std::function<std::string(int)>& pads = {}) {
    // The entry's number is the row's index, so the rows have to stand in the order of
    // SettingsEntry. View builds the pads' rows on each call, even when another row is read, and
    // so has to bear the empty `pads` most callers pass.
    return page.View(language, pads).rows[static_cast<size_t>(entry)].value;
}

TEST(SettingsPage, UpAndDownGoRoundEveryItem) {
    SettingsPage page({}, Language::Japanese);
    EXPECT_EQ(page.Selected(), E::MusicVolume);
    page.Take(A::Up);
    EXPECT_EQ(page.Selected(), E::Close) << "from the first to the last";
    page.Take(A::Down);
    EXPECT_EQ(page.Selected(), E::MusicVolume);
    // As many steps as there are entries end on the starting item only if none is skipped or
    // visited twice on the way round.
    for (int i = 0; i < kSettingsEntries; ++i) page.Take(A::Down);
    EXPECT_EQ(page.Selected(), E::MusicVolume) << "once round";
    EXPECT_EQ(page.View(Language::English, {}).rows.size(), static_cast<size_t>(kSettingsEntries));
}

// Each case compares the whole WindowSettings, so a change that also touched a neighbouring
// setting fails, not just one that missed its own.
TEST(SettingsPage, EachChangeSetsItsOwnSettingAndSaysWhetherAnythingChanged) {
    struct Case {
        const char* what;
        E entry;
        std::vector<A> actions;
        std::function<void(WindowSettings&)> before;
        std::function<void(WindowSettings&)> expected;  // from `before`'s
        bool changed;                                   // by the last action
    };
    // Serves in both places: as `before` it leaves the defaults, as `expected` it says the actions
    // end where they began.
    const auto none = [](WindowSettings&) {};
    // Volumes move by 10 and stop at 0 and 100: effects at 10 go to 0 with the first Less, and the
    // second reports no change. Mute goes on with Less and off with Choose, so the settings match
    // the start although the last action did change something. Pads 1 and 2 start as 1 and 2;
    // moving pad 2 to 1 hands 2 to pad 1, but a pad 1 of 0 has nothing to swap and stays. Clear
    // puts the arrow's name back in a walk key and leaves a herd key empty.
    const Case cases[] = {
        {"music quieter",
         E::MusicVolume,
         {A::Less},
         none,
         [](WindowSettings& s) { s.musicVolume = 90; },
         true},
        {"music no louder than 100", E::MusicVolume, {A::More}, none, none, false},
        {"effects to silence and no further",
         E::EffectVolume,
         {A::Less, A::Less},
         [](WindowSettings& s) { s.effectVolume = 10; },
         [](WindowSettings& s) { s.effectVolume = 0; },
         false},
        {"Enter leaves a volume alone", E::MusicVolume, {A::Choose}, none, none, false},
        {"mute with either arrow",
         E::Mute,
         {A::More},
         none,
         [](WindowSettings& s) { s.mute = true; },
         true},
        {"mute back with Enter", E::Mute, {A::Less, A::Choose}, none, none, true},
        {"full screen",
         E::Fullscreen,
         {A::Choose},
         none,
         [](WindowSettings& s) { s.fullscreen = true; },
         true},
        {"whole-number scaling",
         E::IntegerScale,
         {A::Less},
         none,
         [](WindowSettings& s) { s.integerScale = true; },
         true},
        {"language chosen from the running one",
         E::Language,
         {A::More},
         none,
         [](WindowSettings& s) { s.language = Language::English; },
         true},
        {"language back",
         E::Language,
         {A::More, A::Less},
         none,
         [](WindowSettings& s) { s.language = Language::Japanese; },
         true},
        {"pad 1 to none, round from 4",
         E::Pad1,
         {A::More},
         [](WindowSettings& s) { s.pad1 = 4; },
         [](WindowSettings& s) { s.pad1 = 0; },
         true},
        {"pad 2 to the first pad: pad 1 takes pad 2's",
         E::Pad2,
         {A::Less},
         none,
         [](WindowSettings& s) { s.pad1 = 2, s.pad2 = 1; },
         true},
        {"pad 1 to none and then pad 2 to the first pad",
         E::Pad2,
         {A::Less},
         [](WindowSettings& s) { s.pad1 = 0; },
         [](WindowSettings& s) { s.pad2 = 1; },
         true},
        {"Del: player 2's key back to the arrow alone",
         E::WalkLeft,
         {A::Clear},
         [](WindowSettings& s) { s.walkKeys[2] = "J"; },
         [](WindowSettings& s) { s.walkKeys[2] = "Left"; },
         true},
        {"Del: no herd key",
         E::HerdDown,
         {A::Clear},
         none,
         [](WindowSettings& s) { s.herdKeys[1] = ""; },
         true},
        {"Del on a volume does nothing", E::MusicVolume, {A::Clear}, none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings start;
        c.before(start);
        // Copied after `before` has run, so `expected` has to state only what the actions
        // themselves alter.
        WindowSettings expected = start;
        c.expected(expected);
        // Japanese is the running language here, the one the two language cases step from: More
        // gives English, More and then Less gives Japanese.
        SettingsPage page(start, Language::Japanese);
        Go(page, c.entry);
        SettingsPage::Outcome last;
        // Only the last outcome is kept, which is why a case can end with `changed` false although
        // an earlier action changed the settings.
        for (A a : c.actions) last = page.Take(a);
        EXPECT_EQ(page.Settings(), expected);
        EXPECT_EQ(last.changed, c.changed);
        EXPECT_FALSE(last.close);
    }
}

// A key that is taken, one that is refused and Escape all end the waiting. A refusal differs in
// leaving the old key in place and giving a message that names who has the key.
TEST(SettingsPage, KeysAreTakenUnlessAnotherItemOrTheWindowHasThem) {
    struct Case {
        const char* what;
        E entry;
        const char* key;
        // For a walk item the arrow's own name, such as "Up", stands for no extra key beside the
        // arrow.
        const char* set;      // the row's key afterwards
        const char* message;  // in English; empty for none
    };
    // The page starts with the defaults, so the herd has W, S, A and D, and the walk keys are the
    // bare arrows. W for WalkUp is therefore refused and the row stays "Up", while W for HerdUp is
    // the item's own key and passes without a message. A lower-case "j" is stored as "J", so the
    // spelling kept is SDL's and not the one handed in.
    const Case cases[] = {
        {"a free key for player 2", E::WalkUp, "I", "I", ""},
        {"SDL's own spelling", E::HerdLeft, "j", "J", ""},
        {"the herd's key for player 2", E::WalkUp, "W", "Up",
         "W is already Player 1's herd up (two players)"},
        {"another arrow", E::WalkUp, "Left", "Up",
         "Left is already Player 2 left (with the arrow)"},
        {"its own arrow: the arrow alone", E::WalkDown, "Down", "Down", ""},
        {"an arrow for the herd", E::HerdUp, "Up", "W",
         "Up is already Player 2 up (with the arrow)"},
        {"the herd's own key again", E::HerdUp, "W", "W", ""},
        {"one of the window's", E::HerdUp, "F2", "W", "F2 is one of the window's own keys"},
        {"mute", E::WalkRight, "M", "Right", "M is one of the window's own keys"},
        {"a key of play", E::HerdRight, "Z", "D", "Z is one of the game's keys of play"},
        {"Esc gives up", E::HerdRight, "Escape", "D", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsPage page({}, Language::English);
        Go(page, c.entry);
        page.Take(A::Choose);
        ASSERT_TRUE(page.WaitingForKey());
        // The prompt stands in the row's value while the page waits, in place of the key still
        // set.
        EXPECT_EQ(Value(page, c.entry), "Press a key (Esc: cancel)");
        const SettingsPage::Outcome out = page.TakeKey(c.key);
        EXPECT_FALSE(page.WaitingForKey());
        // Works for the eight key entries only: the walk entries have to come before the herd
        // ones, each group in the order up, down, left, right, as in the arrays. HerdLeft minus
        // HerdUp is 2, the herd's left key. An entry ahead of WalkUp would count as a walk key and
        // give an index outside the array.
        const bool walk = c.entry <= E::WalkRight;
        const size_t index = static_cast<size_t>(static_cast<int>(c.entry) -
                                                 static_cast<int>(walk ? E::WalkUp : E::HerdUp));
        const WindowSettings& s = page.Settings();
        EXPECT_EQ(walk ? s.walkKeys[index] : s.herdKeys[index], c.set);
        // The page began with the defaults, so any difference from them is this key's doing.
        // Giving HerdUp its own W again is accepted, yet must report no change.
        EXPECT_EQ(out.changed, WindowSettings{}.walkKeys != s.walkKeys ||
                                   WindowSettings{}.herdKeys != s.herdKeys);
        EXPECT_EQ(page.View(Language::English, {}).message, c.message);
    }
}

// A name SDL does not know leaves the page waiting, unlike a refused key, which ends the wait.
// Back works in two stages: the first ends the wait, and only the next closes the page.
TEST(SettingsPage, WhileWaitingForAKeyOnlyBackActsAndAnUnknownKeyIsPassedOver) {
    SettingsPage page({}, Language::English);
    Go(page, E::HerdUp);
    page.Take(A::Choose);
    EXPECT_FALSE(page.Take(A::Down).changed);
    EXPECT_FALSE(page.TakeKey("no such key").changed);
    EXPECT_TRUE(page.WaitingForKey());
    // Still on HerdUp, so the Down sent during the wait was dropped and not put off until later.
    EXPECT_EQ(page.Selected(), E::HerdUp);
    EXPECT_FALSE(page.Take(A::Back).close) << "Back stops the waiting, the page stays";
    EXPECT_FALSE(page.WaitingForKey());
    EXPECT_TRUE(page.Take(A::Back).close);
}

// Sound, full screen, keys and pads go back; the window's size and place, the renderer and the
// language stay. Each field set here differs from what a reset would give or has to survive it, so
// a field treated the wrong way shows up.
TEST(SettingsPage, BackToDefaultsKeepsTheLanguageAndWhatThePageDoesNotShow) {
    WindowSettings mine;
    mine.width = 1200;
    mine.height = 900;
    mine.x = 10;
    mine.y = 20;
    mine.renderer = "software";
    mine.language = Language::English;
    mine.musicVolume = 30;
    mine.mute = true;
    mine.fullscreen = true;
    mine.walkKeys = {"I", "K", "J", "L"};
    mine.herdKeys = {"", "", "", ""};
    mine.pad1 = 0;
    mine.pad2 = 1;
    SettingsPage page(mine, Language::Japanese);
    Go(page, E::Defaults);
    EXPECT_TRUE(page.Take(A::Choose).changed);
    // Starts from the defaults and takes over only the fields that are to survive, so a setting
    // the reset forgets makes the comparison fail.
    WindowSettings expected;
    expected.width = 1200;
    expected.height = 900;
    expected.x = 10;
    expected.y = 20;
    expected.renderer = "software";
    expected.language = Language::English;
    EXPECT_EQ(page.Settings(), expected);
    EXPECT_FALSE(page.Take(A::Choose).changed) << "defaults again change nothing";
    Go(page, E::Close);
    EXPECT_TRUE(page.Take(A::Choose).close);
}

// The language shown is the one given to View, neither the running one nor the one set, so a
// single page serves the cases in both.
TEST(SettingsPage, ShowsTheValuesInEitherLanguage) {
    WindowSettings s;
    s.musicVolume = 70;
    s.mute = true;
    s.walkKeys[0] = "I";
    s.herdKeys[3] = "";
    s.pad1 = 2;
    s.pad2 = 3;
    // An empty name means no pad at that position: pad 1 is set to 2 and shows "Pad X", pad 2 is
    // set to 3, gets "" and shows as not plugged in.
    const auto pads = [](int position) { return position == 2 ? std::string("Pad X") : ""; };
    SettingsPage page(s, Language::Japanese);
    struct Case {
        E entry;
        Language language;
        const char* value;
    };
    const Case cases[] = {
        {E::MusicVolume, Language::English, "70 %"},
        {E::Mute, Language::English, "on"},
        {E::Mute, Language::Japanese, "オン"},
        {E::Fullscreen, Language::Japanese, "オフ"},
        {E::Language, Language::English, "日本語"},
        {E::WalkUp, Language::English, "I"},
        {E::WalkDown, Language::English, "the arrow only"},
        {E::WalkDown, Language::Japanese, "矢印キーだけ"},
        {E::HerdRight, Language::English, "none"},
        {E::HerdUp, Language::English, "W"},
        {E::Pad1, Language::English, "pad 2 plugged in: Pad X"},
        {E::Pad2, Language::English, "pad 3 (not plugged in)"},
        {E::Pad2, Language::Japanese, "3番目のパッド（つながっていません）"},
        {E::Defaults, Language::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.entry));
        EXPECT_EQ(Value(page, c.entry, c.language, pads), c.value);
    }
    const SettingsView ja = page.View(Language::Japanese, pads);
    EXPECT_EQ(ja.title, "設定");
    EXPECT_EQ(ja.footer, "レコードボード：なし（settings.ini の [board] に url と name）");
    EXPECT_EQ(ja.rows[static_cast<size_t>(E::HerdLeft)].label,
              "プレイヤー1：群れを左へ（2人対戦）");
    // The running language stays Japanese after the change, so the row now says the choice waits
    // for the next start. The language's name is written in that language itself, and only the
    // remark follows the language of the view.
    Go(page, E::Language);
    page.Take(A::More);
    EXPECT_EQ(Value(page, E::Language), "English (from the next start)");
    EXPECT_EQ(Value(page, E::Language, Language::Japanese), "English（次の起動から）");

    // The record board is shown, its text as text only.
    WindowSettings board;
    board.boardUrl = "http://127.0.0.1:8080";
    // The name carries a real escape byte; the hex escape ends at "[", which is no hex digit. The
    // footer has to show it as the four characters \x1B, so that no control character gets into
    // the text.
    board.boardName = "ぺこ\x1b[2J";
    EXPECT_EQ(SettingsPage(board, Language::English).View(Language::English, pads).footer,
              "Record board: http://127.0.0.1:8080 as ぺこ\\x1B[2J (url and name under [board] in "
              "settings.ini)");
}

// Only settings that differ between `before` and the page are written. music_volume is changed
// where it stands, herd_up goes in after the last key of [keys] and ahead of the comment that
// follows, and [pads] is added at the end because the file has none. pad2 did not change and gets
// no line; loudness and the comments stay as they were.
TEST(SettingsPage, WhatItChoseReachesSettingsIniBesideThePlayersOwnLines) {
    const std::string file =
        "; my settings\n[sound]\nmusic_volume=100\nloudness=11\n[keys]\nup=Up\n; herd\n";
    // Has to be read from the same text that is edited below, so that the differences are the
    // page's changes alone.
    const WindowSettings before = ReadSettingsText(file, "settings.ini").settings;
    SettingsPage page(before, Language::Japanese);
    page.Take(A::Less);  // music 90
    Go(page, E::HerdUp);
    page.Take(A::Choose);
    page.TakeKey("I");
    Go(page, E::Pad1);
    page.Take(A::Less);  // none: pad 2 stays
    const std::string written = EditSettingsText(file, before, page.Settings());
    EXPECT_EQ(written,
              "; my settings\n[sound]\nmusic_volume=90\nloudness=11\n[keys]\nup=Up\n"
              "herd_up=I\n; herd\n[pads]\npad1=0\n");
    // Reading the result back shows that the edited text means the same settings as the page
    // holds, with nothing refused.
    const SettingsRead back = ReadSettingsText(written, "settings.ini");
    EXPECT_EQ(back.settings, page.Settings());
    EXPECT_EQ(back.problems.size(), 0u);
}

// A refused value costs only its own setting: herd_down falls back to S and pad2 to 2, while the
// good lines around them count. "none" is a valid herd key and is kept as an empty string. pad1 is
// 2 as well, and reading leaves both at 2, without the swap the page makes.
TEST(SettingsPage, SettingsIniRefusesHerdKeysAndPadsItCannotUse) {
    const SettingsRead read =
        ReadSettingsText("[keys]\nherd_up=none\nherd_down=F2\n[pads]\npad1=2\npad2=9\n", "s.ini");
    EXPECT_EQ(read.settings.herdKeys, (std::array<std::string, 4>{"", "S", "A", "D"}));
    EXPECT_EQ(read.settings.pad1, 2);
    EXPECT_EQ(read.settings.pad2, 2);
    ASSERT_EQ(read.problems.size(), 2u);
    // The message names the file and the line counted from 1, with section headings counted too:
    // herd_down is on the third line, pad2 on the sixth.
    EXPECT_NE(read.problems[0].find("s.ini:3: herd_down=F2: F2 is the window's key for the "
                                    "settings"),
              std::string::npos)
        << read.problems[0];
    EXPECT_NE(read.problems[1].find("s.ini:6: pad2=9: expected the number of a pad plugged in, 1 "
                                    "to 4, or 0 for none; using 2"),
              std::string::npos)
        << read.problems[1];
}

// SDL_Event is a union read according to its type, so the type set has to match the member filled
// in; the same goes for the two pad helpers below.
SDL_Event Key(SDL_Keycode key, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

// SDL gives a stick's position as a signed 16-bit number, with down and right positive, so 30000
// is almost fully pushed.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// An empty action means the event is not the page's. Held arrows go on acting, but a held Enter
// does not: each repeat would choose again and flip a switch such as mute back and forth.
TEST(SettingsPage, ReadsTheKeyboardAndThePads) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<A> action;
    };
    const Case cases[] = {
        {"Up", Key(SDLK_UP), A::Up},
        {"Down held", Key(SDLK_DOWN, 0, true), A::Down},
        {"Left", Key(SDLK_LEFT), A::Less},
        {"Right", Key(SDLK_RIGHT), A::More},
        {"Enter", Key(SDLK_RETURN), A::Choose},
        {"Enter held", Key(SDLK_RETURN, 0, true), std::nullopt},
        {"Alt+Enter is the window's", Key(SDLK_RETURN, KMOD_LALT), std::nullopt},
        {"Delete", Key(SDLK_DELETE), A::Clear},
        {"Esc", Key(SDLK_ESCAPE), A::Back},
        {"F2", Key(SDLK_F2), A::Back},
        {"F12 goes on to the window", Key(SDLK_F12), std::nullopt},
        {"pad's south button", PadButton(SDL_CONTROLLER_BUTTON_A), A::Choose},
        {"pad's east button", PadButton(SDL_CONTROLLER_BUTTON_B), A::Back},
        {"pad's D-pad", PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), A::Down},
        {"pad's north button", PadButton(SDL_CONTROLLER_BUTTON_Y), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh latch for each case keeps one event from affecting how the next is read.
        StickLatch stick;
        EXPECT_EQ(SettingsActionOf(c.event, stick), c.action);
    }
    // A stick acts once as it is pushed, again only after it came back.
    StickLatch stick;
    // One latch sees all of these, so the order matters. 32000 is still the same push and 100
    // releases it. The sideways push acts although the stick was last reported up, so each axis is
    // latched by itself. The jump from -30000 to 30000 acts as well, with no event from the middle
    // between them.
    const std::vector<std::pair<SDL_Event, std::optional<A>>> pushes = {
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000), A::Down},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 32000), std::nullopt},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 100), std::nullopt},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000), A::Up},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000), A::Less},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), A::More},
    };
    for (size_t i = 0; i < pushes.size(); ++i)
        EXPECT_EQ(SettingsActionOf(pushes[i].first, stick), pushes[i].second) << i;
}

// The settings page replaces the how-to-play page and does not lie over it: once it closes, the
// game runs on and the earlier page does not come back.
TEST(SettingsPage, PausesTheGameUntilLeftAndTakesOverFromTheHowToPlayPage) {
    PauseState pause;
    // F2 is read here as the key that opens the page, while SettingsActionOf reads it as Back, so
    // the same key opens and leaves it.
    EXPECT_EQ(PauseInputOf(Key(SDLK_F2), false), PauseState::Input::SettingsKey);
    pause.Take(PauseState::Input::HelpKey);
    EXPECT_TRUE(pause.Take(PauseState::Input::SettingsKey));
    EXPECT_TRUE(pause.SettingsShown());
    EXPECT_FALSE(pause.HelpShown());
    EXPECT_TRUE(pause.Paused());
    EXPECT_FALSE(pause.ShowsIndicator()) << "the page covers the window by itself";
    pause.Take(PauseState::Input::SettingsClosed);
    EXPECT_FALSE(pause.Paused());
}

TEST(SettingsPage, ThePadChosenIsTheOneWhoseAbsenceIsNoted) {
    struct Case {
        const char* what;
        PadFacts facts;
        std::vector<PadNote> notes;
    };
    // PadFacts is filled by position, so the numbers depend on the order of its fields. The first
    // two cases differ only in the last two numbers, 0 and 1 against 1 and 2, and that alone
    // brings the note about player 2's pad.
    const Case cases[] = {
        {"one pad, player 2's", {-1, 1, 1, false, 0, 1}, {}},
        {"one pad, player 2 on the second", {-1, 1, 1, false, 1, 2}, {PadNote::Missing2}},
        {"player 1 on no pad", {1, -1, 2, false, 0, 1}, {PadNote::Missing1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, so the notes come from a first look and not from what an
        // earlier case left behind.
        PadWatch watch;
        EXPECT_EQ(watch.Look(c.facts), c.notes);
    }
}

}  // namespace
}  // namespace pekorin
