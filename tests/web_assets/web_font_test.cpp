// The browser build's font: the character list holds every text the game can show, and the
// subset made from it draws each of those texts, through the game's own font code, exactly as
// the full font does.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "present/fonts.h"
#include "present/sdl_owned.h"
#include "store/rank_files.h"
#include "text_chars.h"
#include "texts/languages.h"
#include "world/game_state.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- The tool's parts ----

TEST(FontChars, StringLiteralsAreFoundPastCommentsAndCharacterLiterals) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string_view> literals;
    };
    const Case cases[] = {
        {"plain", R"(f("ぺこ", "x");)", {"ぺこ", "x"}},
        {"line comment", "// \"注\"\ng(\"字\");", {"字"}},
        {"block comment", "/* \"注\" */ g(\"字\"); /* \"注\"\n */", {"字"}},
        {"escaped quote", R"(h("a\"語"); i("b");)", {R"(a\"語)", "b"}},
        {"character literals", R"(c = '"'; d = '\''; e("字");)", {"字"}},
        {"digit separators", R"(n = 1'000'000; e("字");)", {"字"}},
        {"raw string", "r(R\"x(「)\"」)x\");", {"「)\"」"}},
        {"comment marks inside a string", R"(s("// 字 /*");)", {"// 字 /*"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> found = StringLiterals(c.source);
        EXPECT_EQ(found, c.literals) << c.what;
    }
}

TEST(FontChars, CodePointsOfUtf8AndBack) {
    const std::string text = "a×ぺ😀";
    const std::vector<char32_t> points = CodePoints(text);
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'×', U'ぺ', U'😀'}));
    std::string back;
    for (const char32_t c : points) back += Utf8(c);
    EXPECT_EQ(back, text);
    for (const char* bad : {"\x80", "\xE3\x81", "a\xE3(b", "\xF8\x80\x80\x80\x80"})
        EXPECT_THROW(CodePoints(bad), std::invalid_argument) << bad;
}

// ---- The list and the subset the build made ----

// The list pekorin-font-chars gives for the game's sources, as tools/subset-font.sh asks it.
std::set<char32_t> ListedCharacters() {
    std::string command = std::string(FONT_CHARS_EXE);
    for (const auto& entry : fs::recursive_directory_iterator(PEKORIN_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") command += " '" + entry.path().string() + "'";
    }
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        if (pclose(pipe) != 0) out.clear();
    }
    const std::vector<char32_t> points = CodePoints(out);
    return {points.begin(), points.end()};
}

const std::set<char32_t>& Listed() {
    static const std::set<char32_t> listed = ListedCharacters();
    return listed;
}

struct ShownText {
    std::string where;
    std::string text;
};

// Every text the game can show, gathered here apart from the tool, which must hold them all.
std::vector<ShownText> TextsShown() {
    std::vector<ShownText> shown;
    for (const LanguageRow& row : kLanguages) {
        const std::string code(row.code);
        for (const TextEntry& entry : *row.texts)
            shown.push_back({code + " text " + std::to_string(static_cast<int>(entry.id)),
                             std::string(entry.text)});
        for (const auto& [shipped, name] : row.rankTitles) {
            shown.push_back({code + " rank title", std::string(shipped)});
            shown.push_back({code + " rank title's name", std::string(name)});
        }
    }
    // The shipped level.txt's titles, shown as written in Japanese.
    GameState s;
    EXPECT_TRUE(ReadLevelText(ReadAll(PEKORIN_SOURCE_DIR "/assets/level.txt"), s));
    EXPECT_FALSE(s.RankNames.empty());
    for (const std::string& title : s.RankNames) shown.push_back({"level.txt title", title});
    // Drawn outside the tables: the languages' own names on the settings page, the replay's
    // speed, the ellipsis of a shortened name, and the marks the notes wrap at.
    for (const char* text : {"日本語", "English", " ×0.5", "…", "。、）」・％)", "「（("})
        shown.push_back({"drawn outside the tables", text});
    // Names, paths, numbers, key and pad names, the system's messages.
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c) ascii += c;
    shown.push_back({"printable ASCII", ascii});
    return shown;
}

TEST(WebFont, TheListHoldsEveryCharacterOfEveryTextShown) {
    ASSERT_FALSE(Listed().empty()) << FONT_CHARS_EXE << " gave no list";
    for (const ShownText& shown : TextsShown()) {
        std::string missing;
        for (const char32_t c : Missing(shown.text, Listed())) missing += Utf8(c);
        EXPECT_EQ(missing, "") << shown.where << ": " << shown.text;
    }
    // The same check on a text the list was never given.
    const std::vector<char32_t> notListed = Missing("つかみ手☃1", Listed());
    EXPECT_EQ(notListed, std::vector<char32_t>{U'☃'});
}

// The sizes and styles the game draws its texts in lie within these: the controls (12 to 32
// pixels, some bold, one italic), the pages, the notes, the pause box, the replay's sign and
// the context menu (12 to 30, titles bold). Every size in between, regular and bold, so that
// a size added later is already covered.
struct Style {
    int pixels;
    bool bold, italic;
};
std::vector<Style> Styles() {
    std::vector<Style> styles;
    for (int pixels = 12; pixels <= 32; ++pixels)
        for (const bool bold : {false, true}) styles.push_back({pixels, bold, false});
    styles.push_back({19, false, true});
    return styles;
}

class FontFolder {
  public:
    explicit FontFolder(const std::string& folder) { UseFontFolder(folder); }
    ~FontFolder() { UseFontFolder(""); }
};

// The text drawn by the game's font code: ControlFont, as the controls and pages use it.
SurfacePtr Drawn(const std::string& folder, const Style& style, const std::string& text) {
    const FontFolder in(folder);
    TTF_Font* font = ControlFont(style.pixels, style.bold, style.italic);
    if (!font) return nullptr;
    return SurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255}));
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
        return false;
    const size_t row = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, row) != 0)
            return false;
    return true;
}

class WebFontPixels : public testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kSubset)) GTEST_SKIP() << "no subset made at " << kSubset;
        ASSERT_TRUE(fs::exists(kIpaPGothic.knownPath)) << "the full font is missing";
    }
    const std::string kFolder = WEB_FONT_DIR "/";
    const std::string kSubset = kFolder + std::string(kIpaPGothic.subset);
    FontLibrary library_;
};

TEST_F(WebFontPixels, TheSubsetIsTheSmallCopyBesideItsLicence) {
    {
        const FontFolder in(kFolder);
        EXPECT_EQ(ControlFontPath(), kSubset);
    }
    EXPECT_NE(ControlFontPath(), kSubset) << "the system's font once the folder is let go";
    EXPECT_LT(fs::file_size(kSubset) * 10, fs::file_size(kIpaPGothic.knownPath));
    EXPECT_TRUE(fs::exists(kFolder + "IPA_Font_License_Agreement_v1.0.txt"));
    // Its licence lets no font made from it bear the original's name.
    const FontFolder in(kFolder);
    TTF_Font* font = ControlFont(12, false, false);
    ASSERT_NE(font, nullptr);
    const std::string family = TTF_FontFaceFamilyName(font);
    EXPECT_EQ(family.find("IPA"), std::string::npos) << family;
}

TEST_F(WebFontPixels, EveryTextShownDrawsTheSameWithTheSubset) {
    for (const ShownText& shown : TextsShown()) {
        for (const Style& style : Styles()) {
            const SurfacePtr full = Drawn("", style, shown.text);
            const SurfacePtr subset = Drawn(kFolder, style, shown.text);
            ASSERT_NE(full, nullptr) << SDL_GetError();
            ASSERT_NE(subset, nullptr) << SDL_GetError();
            EXPECT_TRUE(SamePixels(full.get(), subset.get()))
                << shown.where << " at " << style.pixels << " px" << (style.bold ? " bold" : "")
                << (style.italic ? " italic" : "") << ": " << shown.text;
        }
    }
}

TEST_F(WebFontPixels, ACharacterLeftOutDrawsOtherwise) {
    // 鬱 is in the full font and in no text of the game: the comparison above would see it.
    ASSERT_EQ(Missing("鬱", Listed()), std::vector<char32_t>{U'鬱'});
    const Style style{24, false, false};
    const SurfacePtr full = Drawn("", style, "ぺこ鬱");
    const SurfacePtr subset = Drawn(kFolder, style, "ぺこ鬱");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(subset, nullptr);
    EXPECT_FALSE(SamePixels(full.get(), subset.get()));
}

}  // namespace
}  // namespace pekorin
