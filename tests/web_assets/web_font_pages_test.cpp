// The window's own pages and signs, painted by the game's cover painter in each language with
// the full font and with the browser build's subset: the same pixels, wrapping and all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "present/catalogue.h"
#include "present/cover.h"
#include "present/fonts.h"
#include "texts/languages.h"
#include "texts/texts.h"
#include "window/settings_page.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// A name for the failure message, and the content the painter is given.
struct Page {
    std::string what;
    CoverContent content;
};

std::vector<Page> PagesOf(Language language) {
    // Makes a std::string of the plain form of Say, because the braced lists looped over below
    // need all their elements to be of one type.
    const auto say = [language](Text text) { return std::string(Say(language, text)); };
    std::vector<Page> pages;
    CoverContent help;
    help.help = true;
    pages.push_back({"the how-to-play page", help});
    for (const bool byFocus : {false, true}) {
        CoverContent paused;
        paused.paused = true;
        paused.byFocus = byFocus;
        pages.push_back({byFocus ? "paused by the focus" : "paused", paused});
    }
    // These notes mix plain texts with ones that have values filled in, so digits and Latin paths
    // are drawn beside the language's own characters.
    for (const std::string& note :
         {say(Text::PadMissing1), Say(language, Text::PadConnected, {"2"}),
          Say(language, Text::Volumes, {"70", "100"}), say(Text::VersusWithoutPad),
          Say(language, Text::ScreenshotSaved, {"/home/web_user/Pictures/pekorin-0001.png"}),
          say(Text::FilesDamaged) + " " + Say(language, Text::RankKeptAs, {"Rank.txt.bak"})}) {
        CoverContent c;
        c.note = note;
        pages.push_back({"a note", c});
    }
    for (const std::string& result :
         {Say(language, Text::ResultPlace, {"1234", say(Text::Place1)}) + " " +
              say(Text::ResultKeys),
          Say(language, Text::ResultOutOfTime, {"87", "100"}), say(Text::ResultHerdWon)}) {
        CoverContent c;
        c.result = result;
        pages.push_back({"a result", c});
    }
    CoverContent watched;
    watched.replaySign = Say(language, Text::ReplaySign, {"1200", "4800"});
    watched.replaySignHint = say(Text::ReplaySignKeys);
    // Agrees with the sign above: 1200 of 4800 is a quarter of the way.
    watched.replayPosition = 0.25;
    for (const Text key :
         {Text::ReplayKeysTitle, Text::ReplayKeyPause, Text::ReplayKeyStep, Text::ReplayKeyBack,
          Text::ReplayKeyPage, Text::ReplayKeyEnds, Text::ReplayKeySpeed, Text::ReplayKeyClose})
        watched.replayKeys.push_back(say(key));
    pages.push_back({"a replay watched", watched});

    CoverContent settings;
    // Default settings, with a pad named at position 1 and an empty name at any other, so the page
    // is painted with both cases.
    settings.settings = SettingsPage(WindowSettings{}, language).View(language, [](int position) {
        return position == 1 ? std::string("Xbox 360 Controller") : std::string();
    });
    pages.push_back({"the settings page", settings});

    CoverContent replays;
    ReplaysPageContent list;
    list.rows = {{"2027-01-01 12:34", say(Text::ReplaysRecord), say(Text::ReplaysSolo),
                  Say(language, Text::ReplaysPoints, {"1234"}), "1:23"},
                 {"2026-12-31 23:59", say(Text::ReplaysSession), say(Text::ReplaysHundred),
                  Say(language, Text::ReplaysPoints, {"87"}), "0:41"},
                 {"2026-12-30 08:00", say(Text::ReplaysDamaged), say(Text::ReplaysOther), "", ""}};
    // One flag for each row, in the same order: the third row is the damaged one, and its last two
    // cells are empty.
    list.damaged = {false, false, true};
    list.footer = {say(Text::ReplaysKeys),
                   Say(language, Text::ReplaysFolder, {"/home/web_user/.local/share/pekorin"}),
                   Say(language, Text::ReplaysConfirm, {"2027-01-01 12:34"})};
    // Goes with the last footer line, which asks about the first row by its time.
    list.confirming = true;
    replays.replays = list;
    pages.push_back({"the replays page", replays});
    CoverContent none;
    ReplaysPageContent empty;
    empty.empty = say(Text::ReplaysNone);
    none.replays = empty;
    pages.push_back({"the replays page with none", none});
    return pages;
}

// A missing picture counts as different, even when both are missing, so two failed paintings
// cannot pass as equal. Size and pixel format must match before any bytes are compared.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
        return false;
    // Only the visible part of a row is compared: at 4 bytes a pixel, a width of 10 means 40
    // bytes, while the pitch may be larger and its padding may hold anything.
    const size_t row = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, row) != 0)
            return false;
    return true;
}

TEST(WebFontPages, EveryPageAndSignPaintsTheSameWithTheSubset) {
    const std::string folder = WEB_FONT_DIR "/";
    if (!fs::exists(folder + std::string(kIpaPGothic.subset)))
        GTEST_SKIP() << "no subset made in " << folder;
    const FontLibrary library;
    for (const LanguageRow& row : kLanguages) {
        Catalogue catalogue;
        catalogue.Load(PEKORIN_SOURCE_DIR "/assets/", row.language);
        UseFontOf(row.language);
        for (const Page& page : PagesOf(row.language)) {
            // Each font gets a painter of its own, made anew for every page, so nothing kept from
            // painting with the full font can end up in the subset's picture.
            CoverPainter full(catalogue), subset(catalogue);
            UseFontFolder("");
            const SDL_Surface* withFull = full.Paint(page.content, row.language).picture;
            // The folder is a setting shared by the whole process, so it must be switched before
            // the Paint it is meant for.
            UseFontFolder(folder);
            const SDL_Surface* withSubset = subset.Paint(page.content, row.language).picture;
            // Put back before the checks: a failing ASSERT_NE leaves the test at once, and the
            // tests after it would go on using the subset's folder.
            UseFontFolder("");
            ASSERT_NE(withFull, nullptr) << page.what;
            // A null picture from the subset fails here too, as SamePixels returns false for it.
            EXPECT_TRUE(SamePixels(withFull, withSubset)) << row.code << ": " << page.what;
        }
    }
}

}  // namespace
}  // namespace pekorin
