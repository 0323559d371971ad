// The pause and its page, the notes about game pads, the wrapping of the page's and the
// notes' text, and where the notes go.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "present/catalogue.h"
#include "present/cover.h"
#include "present/fonts.h"
#include "texts/texts.h"
#include "window/pad_notes.h"
#include "window/pause.h"

namespace pekorin {
namespace {

using In = PauseState::Input;

// Each row feeds its inputs in order and checks only where the state ends up. P, the lost focus
// and the page hold the game separately, so undoing one leaves the others standing: after
// FocusLost, P, P the second P has taken back the first, yet the game stays paused for the focus.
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

// Take answers whether the pause used the input up. The lines share one state and depend on their
// order: the click is refused at first because nothing is paused yet, and the same click is taken
// two lines on because P has paused the game in between.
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
    // SDL marks the presses it makes up while a key is held with a repeat that is not zero. They
    // must not count, or holding P would pause and resume over and over.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// PauseInputOf turns one SDL event into the input for Take, or into nothing when the event is not
// the pause's. Rows that differ in one thing, such as P with and without Ctrl, show which field
// decides.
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
    SDL_Event padStart{};
    padStart.type = SDL_CONTROLLERBUTTONDOWN;
    padStart.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_Event padSouth = padStart;
    padSouth.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // The same button, let go instead of pressed. If the release counted as well, one push of the
    // button would pause and at once resume.
    SDL_Event padStartUp = padStart;
    padStartUp.type = SDL_CONTROLLERBUTTONUP;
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
        {"a pad's start button", padStart, false, In::PauseKey},
        {"a pad's start button let go", padStartUp, false, std::nullopt},
        {"a pad's south button is the game's", padSouth, false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PauseInputOf(c.event, c.menuOpen), c.input) << c.what;
}

// PadWatch compares each look with the one before. Player 1 is content with one pad while player 2
// needs a second: {-1, 1, 1, false} is a missing pad, {1, -1, 1, false} is not. The more exact
// note replaces the general one, so when the count drops from 2 to 1 with player 2 on a pad, the
// row wants Missing2 and no Removed.
TEST(PadNotes, MissingPadsPadsComingAndGoingAndATwoPlayerMatchWithoutPadOne) {
    using N = PadNote;
    struct Case {
        const char* what;
        std::vector<PadFacts> looks;  // the notes of the last look count
        std::vector<PadNote> notes;
    };
    // -1 is a player with no pad set; here that is both, with no pad plugged in and no two-player
    // match.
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
        // One watch for all looks of a row, since it has to remember the earlier ones, and a new
        // one for the next row, whose first look must count as a start.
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

// A line may be exactly as wide as the limit: "run into a" is 10 of 10. In "あい。う" at width 6, あい
// would fit, but 。 would then begin the next line, so い moves down with it. What has no place to
// break stays whole even when too wide, as 「い」 does with 9 in a width of 6.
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
        {"an opening mark stays with what it opens", "あ「い」う", 6, {"あ", "「い」", "う"}},
        {"a face is one word", "ab (·ω·) cd", 9, {"ab", "(·ω·)", "cd"}},
        {"a bracket of Latin letters is no face", "(ab)", 3, {"(ab)"}},
        {"a path too long for a line breaks after its slashes",
         "saved as /a/bb/ccc.png",
         8,
         {"saved as", "/a/bb/", "ccc.png"}},
        {"a path that fits stays whole", "at /a/b", 20, {"at /a/b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, Bytes, nullptr), c.lines) << c.what;
}

// Every character one unit wide, whatever its bytes.
int Characters(const std::string& line, void*) {
    int n = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, which the mask finds;
    // leaving them out counts each character once. あ is E3 81 82, so only E3 adds to n.
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(Notes, NoWidthSplitsAFaceOfTheNotesOverTwoLines) {
    // The faces looked for, written out by hand. A face that a note gains later is not tested
    // until it is added here, because the loop below skips what it does not find in the text.
    const char* faces[] = {"(´Д`)", "(·ω·)", "(´皿`)", "(･ω･)"};
    for (const Language language : {Language::Japanese, Language::English}) {
        for (const Text text : {Text::PadMissing1, Text::PadMissing2, Text::PadRemoved,
                                Text::VersusWithoutPad, Text::ResultCatcherWon}) {
            const std::string said(Say(language, text));
            for (int width = 1; width <= Characters(said, nullptr); ++width) {
                const std::vector<std::string> lines = WrapText(said, width, Characters, nullptr);
                for (const char* face : faces) {
                    if (said.find(face) == std::string::npos) continue;
                    int whole = 0;
                    for (const std::string& line : lines)
                        for (size_t at = line.find(face); at != std::string::npos;
                             at = line.find(face, at + 1))
                            ++whole;
                    int inText = 0;
                    for (size_t at = said.find(face); at != std::string::npos;
                         at = said.find(face, at + 1))
                        ++inText;
                    // Comparing counts, not just looking for one whole face, also catches a text
                    // that has the same face twice and loses one of the two.
                    EXPECT_EQ(whole, inText)
                        << face << " split at width " << width << " in " << said;
                }
            }
        }
    }
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    // The right and bottom edges lie outside a rectangle, so neighbours that only touch do not
    // overlap: with a from 0 to 10 and b starting at 10, b.x < a.x + a.w fails. The note area may
    // therefore begin right where a control ends.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The notes cover no control: none of the form's as built, nor the time bar at its longest,
// nor the score now at its widest, which grow to the right.
TEST(Notes, TheNoteAreaCoversNoControl) {
    const SDL_Rect area = NoteArea();
    for (const Language language : {Language::Japanese, Language::English}) {
        Game game("", language);
        for (const Control* c : game.AllControls()) {
            SDL_Rect at{c->left, c->top, c->width, c->height};
            // The control is as built, before any game has run, so its longest width is put in by
            // hand: 41 * 40 / 6 = 273 in whole numbers.
            if (c == &game.Label4) at.w = 41 * 40 / 6;
            if (c == &game.nowranking) {
                // The width of a text depends on its font, so the language's font is chosen before
                // ControlFont is asked for one.
                UseFontOf(language);
                TTF_Font* font = ControlFont(c->fontHeight, true, false);
                ASSERT_NE(font, nullptr);
                const std::string widest = Say(language, Text::RunningScore, {"9999"});
                int h = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, widest.c_str(), &at.w, &h), 0);
            }
            EXPECT_FALSE(Overlap(area, at)) << c->name;
        }
    }
    // The loop ended with English, so the font is set back to Japanese for what runs next.
    UseFontOf(Language::Japanese);
    // Below the field and inside the client area.
    EXPECT_GE(area.y, kSurfaceTop + kSurfaceHeight);
    EXPECT_LE(area.y + area.h, kClientHeight);
}

// The rows of a painted cover that show anything: its first and one past its last.
std::pair<int, int> ShownRows(const SDL_Surface* cover) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < cover->h; ++y) {
        // pitch counts bytes, not pixels, and may be more than w * 4, so the row's start is
        // reckoned in bytes and only then read as 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(cover->pixels) + y * cover->pitch);
        for (int x = 0; x < cover->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            if (first < 0) first = y;
            last = y + 1;
            break;
        }
    }
    return {first, last};
}

// Each note is painted without and with padLegend, and the shown rows are compared. Where the
// words alone already begin above the area there is no room, and the flag must change nothing;
// otherwise the picture may grow downwards only, inside the area.
TEST(Notes, APadsPicturesComeUnderTheNoteOnlyWhereBothFitTheArea) {
    const SDL_Rect area = NoteArea();
    Catalogue catalogue;
    CoverPainter painter(catalogue);
    for (const Language language : {Language::Japanese, Language::English}) {
        UseFontOf(language);
        const std::string connected = Say(language, Text::PadConnected, {"1"});
        std::string crowded = connected;
        for (const Text t : {Text::PadMissing1, Text::PadMissing2, Text::VersusWithoutPad})
            crowded.append(" ").append(Say(language, t));
        for (const std::string& note : {connected, crowded}) {
            CoverContent content;
            content.note = note;
            // Asserted before ShownRows goes through the pointer. Each picture is then reduced to
            // its two rows before the next Paint, so the comparison does not need an earlier
            // picture to outlast it.
            ASSERT_NE(painter.Paint(content, language).picture, nullptr);
            const auto [plainTop, plainEnd] = ShownRows(painter.Paint(content, language).picture);
            content.padLegend = true;
            const auto [top, end] = ShownRows(painter.Paint(content, language).picture);
            SCOPED_TRACE(note);
            if (plainTop < area.y) {
                // No room for the pictures: the words alone, as they were.
                EXPECT_EQ(top, plainTop);
                EXPECT_EQ(end, plainEnd);
                continue;
            }
            EXPECT_EQ(top, plainTop) << "the pictures pushed the note over the controls";
            EXPECT_GT(end, plainEnd) << "no room made for the pictures";
            EXPECT_LE(end, area.y + area.h);
        }
        // Japanese or English, the note of a pad plugged in has room for its pictures.
        CoverContent content;
        content.note = connected;
        // The loop above would also pass if both notes had no room. This asks for the larger
        // picture without that way out.
        const int plainEnd = ShownRows(painter.Paint(content, language).picture).second;
        content.padLegend = true;
        EXPECT_GT(ShownRows(painter.Paint(content, language).picture).second, plainEnd);
    }
    UseFontOf(Language::Japanese);
}

}  // namespace
}  // namespace pekorin
