/*
 * Draws the game window off screen and checks it pixel by pixel, with no stored pictures to
 * compare against. The fixture fills a play field with colours computed from their coordinates and
 * hands it to the renderer with a form, so a pixel that departs from the formula was painted by
 * something else. The tests change the form or the field, draw again and read the result; one also
 * holds an incremental painter to the same pixels. The rest check fonts, control geometry and PNG
 * files. A fixture test must draw before it reads a pixel, since the picture pointer starts out
 * null.
 */
#include "present/render_window.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "present/control_geometry.h"
#include "present/fonts.h"
#include "texts/languages.h"

namespace pekorin {
namespace {

// Rows are found through pitch, which counts bytes and may exceed 4 * width. The top byte of an
// XRGB pixel carries no colour, so it is masked off and results compare directly with 0xRRGGBB
// values.
uint32_t At(SDL_Surface* s, int x, int y) {
    uint32_t value = 0;
    SDL_memcpy(&value, static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x, 4);
    return value & 0xFFFFFF;
}

// A window on the title screen whose play field holds a pattern no control paints.
struct RenderWindowTest : ::testing::Test {
    void SetUp() override {
        for (int y = 0; y < kSurfaceHeight; ++y)
            for (int x = 0; x < kSurfaceWidth; ++x) {
                SDL_Rect r{x, y, 1, 1};
                SDL_FillRect(field.get(), &r, Field(x, y));
            }
    }

    // Red follows the column and green the row, while blue is fixed at 0x31, so white never
    // occurs. Field(252, 3) is 0x010331: 252 % 251 = 1 in red, 3 in green. The pattern repeats
    // every 251 columns and 241 rows.
    static uint32_t Field(int x, int y) {
        return uint32_t(x % 251) << 16 | uint32_t(y % 241) << 8 | 0x31;
    }

    // The fixture owns the new picture through `owned`, and `shot` only points into it. Each call
    // frees the picture before it, so a pointer saved from an earlier call must not be used after
    // the next one.
    SDL_Surface* Render() {
        owned = RenderClientArea(form, field.get());
        shot = owned.get();
        EXPECT_NE(shot, nullptr) << SDL_GetError();
        return shot;
    }
    // Pixels of a client rectangle that differ from the play field beneath them.
    int Covered(const Control& c) {
        int n = 0;
        // Controls are placed in client coordinates, but the field starts at (kSurfaceLeft,
        // kSurfaceTop) within the client area, so the offset is taken away before the formula is
        // asked. The count means something only for a control that lies wholly over the field.
        for (int y = c.top; y < c.top + c.height; ++y)
            for (int x = c.left; x < c.left + c.width; ++x)
                n += At(shot, x, y) != Field(x - kSurfaceLeft, y - kSurfaceTop);
        return n;
    }

    testing::TestForm t;
    // Bound to a member of `t`, so `t` has to stay declared before it.
    TForm1& form = t.form;
    SurfacePtr field = NewXrgbSurface(kSurfaceWidth, kSurfaceHeight);
    SurfacePtr owned;
    SDL_Surface* shot = nullptr;
};

TEST_F(RenderWindowTest, PlayFieldShowsUnchangedWhereNoControlLiesOverIt) {
    // These four lie over the field; left visible, they would be counted as wrong pixels below.
    for (Control* c : {&form.game.Hand1, &form.game.hand2, &form.game.Text1, &form.game.Text2})
        c->visible = false;
    Render();
    ASSERT_EQ(shot->w, 845);
    ASSERT_EQ(shot->h, 637);
    int wrong = 0;
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x)
            wrong += At(shot, x + kSurfaceLeft, y + kSurfaceTop) != Field(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(At(shot, 844, 636), 0xFFFFFFu);  // the window's own white
}

TEST_F(RenderWindowTest, WithoutADrawingSurfaceTheFieldIsWhite) {
    // The renderer now receives a null field, and the place where the field would show must come
    // out white.
    field.reset();
    Render();
    EXPECT_EQ(At(shot, 600, 300), 0xFFFFFFu);
}

TEST_F(RenderWindowTest, TrackBarsAndCaptionsCoverTheFieldOnlyWhileShown) {
    // The first pass shows the controls one after another, the second hides them in the same
    // order. When Hand1 has just been hidden the other three are still drawn, so a count of 0 also
    // proves that none of them reaches into its rectangle.
    for (bool shown : {true, false}) {
        for (Control* c :
             {&form.game.Hand1, &form.game.hand2, &form.game.Text1, &form.game.Text2}) {
            c->visible = shown;
            Render();
            const int covered = Covered(*c);
            if (shown) {
                // A control need not paint its whole rectangle, and one of its pixels might match
                // the pattern by chance, so more than half is enough.
                EXPECT_GT(covered, c->width * c->height / 2) << c->name;
            } else {
                EXPECT_EQ(covered, 0) << c->name;
            }
        }
    }
}

TEST_F(RenderWindowTest, TimeBarShowsItsWidthAndColour) {
    struct Case {
        int width;
        uint32_t colour;
    };
    // The bar's edges are exact: with width 4 the columns left to left + 3 are coloured and left +
    // 4 is white again. Width 1 makes the first and last column the same pixel. The row just below
    // the bar must be white too.
    for (const Case& c : {Case{4, clAqua}, Case{300, clRed}, Case{1, clYellow}}) {
        form.game.Label4.width = c.width;
        form.game.Label4.color = c.colour;
        Render();
        const int middle = form.game.Label4.top + form.game.Label4.height / 2;
        EXPECT_EQ(At(shot, form.game.Label4.left, middle), c.colour) << c.width;
        EXPECT_EQ(At(shot, form.game.Label4.left + c.width - 1, form.game.Label4.top), c.colour)
            << c.width;
        EXPECT_EQ(At(shot, form.game.Label4.left + c.width - 1,
                     form.game.Label4.top + form.game.Label4.height - 1),
                  c.colour);
        EXPECT_EQ(At(shot, form.game.Label4.left + c.width, middle), 0xFFFFFFu) << c.width;
        EXPECT_EQ(At(shot, form.game.Label4.left, form.game.Label4.top + form.game.Label4.height),
                  0xFFFFFFu);
    }
}

TEST_F(RenderWindowTest, AutoSizedLabelFitsItsText) {
    Control& label = form.game.nowranking;  // nominally 110 wide
    label.color = clYellow;
    struct Case {
        const char* caption;
        int yellowAt;
        bool yellow;
    };
    // The background must end with the text and not with the nominal width. The long caption is
    // yellow at 200, far past 110; "ab" is no longer yellow at 100, although that is inside 110;
    // an empty caption paints nothing, even in its first column.
    const Case cases[] = {
        {"ただいまのスコア800", 200, true},  // longer than 110
        {"ただいまのスコア800", 20, true},
        {"ab", 100, false},  // shorter
        {"", 0, false},
    };
    for (const Case& c : cases) {
        label.caption = c.caption;
        Render();
        EXPECT_EQ(At(shot, label.left + c.yellowAt, label.top + 1) == clYellow, c.yellow)
            << c.caption << " at " << c.yellowAt;
    }
}

TEST_F(RenderWindowTest, CaptionsAreDrawnAndDisabledButtonsGreyed) {
    // Looks for the darkest pixel by its lowest byte, blue, which is enough for black and grey
    // text. The outermost columns are left out, so a dark edge there is not taken for a caption.
    const auto darkest = [&](const Control& c) {
        int dark = 255;
        for (int y = c.top; y < c.top + c.height; ++y)
            for (int x = c.left + 1; x < c.left + c.width - 1; ++x)
                dark = std::min(dark, int(At(shot, x, y) & 0xFF));
        return dark;
    };
    Render();
    EXPECT_LT(darkest(form.game.SpeedButton1), 0x40);
    EXPECT_LT(darkest(form.game.Label3), 0x40);
    form.game.SpeedButton1.enabled = false;
    Render();
    // No pixel may be darker than 0x80 once the button is disabled, so the black caption has gone;
    // the upper bound below shows that it turned grey and did not vanish.
    EXPECT_GE(darkest(form.game.SpeedButton1), 0x80);
    EXPECT_LT(darkest(form.game.SpeedButton1), 0xC0);  // the grey caption is still there
}

TEST_F(RenderWindowTest, ThumbSitsAtThePositionThatAClickThereSelects) {
    Control& bar = form.game.Hand1;
    // Drawing and mouse handling must agree at each position: the x that a value maps to has to
    // map back to that value, and the thumb has to be painted at that x.
    for (int position = bar.min; position <= bar.max; ++position) {
        bar.position = position;
        Render();
        const int y = bar.top + kTrackThumbTop + kTrackThumbHeight / 2;
        const int x = TrackBarValueX(bar, position);
        EXPECT_EQ(TrackBarValueAt(bar, x), position);
        const uint32_t thumb = At(shot, x, y);
        // The same row at the other end of the bar shows what the track looks like without the
        // thumb. At the lowest position the far end is the highest value, otherwise it is the
        // lowest, so the two points never coincide.
        EXPECT_NE(thumb, At(shot, TrackBarValueX(bar, position == bar.min ? bar.max : bar.min), y));
        EXPECT_NE(thumb, 0xFFFFFFu);
    }
}

// The window keeps its picture and redraws only what changed; after every kind of change it
// must hold exactly the pixels of a whole new drawing, and report every pixel it changed.
TEST_F(RenderWindowTest, KeptPictureEqualsAWholeDrawingAfterEveryChange) {
    ClientAreaPainter kept;
    SurfacePtr before = NewXrgbSurface(kClientWidth, kClientHeight);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    int pattern = 0;
    // A spot of the field with a pattern of its own, and whether the window is told that
    // only the spot changed.
    SDL_Rect spot{0, 0, 0, 0};
    int spotPattern = 0;
    bool toldSpot = false;
    SDL_Rect told{0, 0, 0, 0};  // where the spot was and where it is now
    // Moving the spot changes two places: the new one gets the spot's pattern and the old one
    // falls back to the field's. The painter must therefore be told the union of both. The first
    // spot has no old place, so its own rectangle is enough.
    const auto changeSpot = [&](SDL_Rect where) {
        told = where;
        if (!SDL_RectEmpty(&spot)) SDL_UnionRect(&spot, &where, &told);
        spot = where;
        // A new number gives the spot new colours even where it overlaps its old place.
        ++spotPattern;
        toldSpot = true;
    };
    const Control& bar = form.game.Hand1;
    // The steps build on each other and cannot be reordered freely: the bar is shown after it was
    // hidden, Label3 goes back the 30 pixels it moved, and the field goes last because no later
    // step could change it.
    const Step steps[] = {
        {"the first picture", [] {}},
        {"nothing but the field changes", [&] { pattern = 1; }},
        {"an auto-sized label grows",
         [&] { form.game.nowranking.caption = "ただいまのスコア12345"; }},
        {"and shrinks, uncovering what was beside it",
         [&] { form.game.nowranking.caption.assign(1, '7'); }},
        {"the time bar narrows", [&] { form.game.Label4.width = 40; }},
        {"and changes colour", [&] { form.game.Label4.color = clRed; }},
        {"a track bar over the field hides", [&] { form.game.Hand1.visible = false; }},
        {"and shows again, moved",
         [&] {
             form.game.Hand1.visible = true;
             form.game.Hand1.SetPosition(form.game.Hand1.max);
         }},
        {"a caption over the field changes", [&] { form.game.Text1.caption = "ほかのそうさ"; }},
        {"a button is greyed", [&] { form.game.SpeedButton1.enabled = false; }},
        {"a label moves", [&] { form.game.Label3.left += 30; }},
        {"the field and a label at once",
         [&] {
             pattern = 2;
             form.game.Label2.caption = "べつのタイトル";
         }},
        {"a spot of the field changes, the window told where",
         [&] {
             changeSpot({5, 7, 40, 30});
         }},
        {"a spot under the track bar over the field changes",
         [&] {
             // The spot begins four rows above the bar and reaches eight rows into it, so the
             // painter has to restore both bare field and the control above it.
             changeSpot({bar.left - kSurfaceLeft + 10, bar.top - kSurfaceTop - 4, 50, 12});
         }},
        {"a spot changes while a label moves",
         [&] {
             changeSpot({300, 200, 31, 32});
             form.game.Label3.left -= 30;
         }},
        {"the field goes", [&] { field.reset(); }},
    };
    for (const Step& step : steps) {
        // Without this, a step that changes the whole field or none of it would still pass on the
        // rectangle of an earlier spot.
        toldSpot = false;
        step.change();
        if (field) {
            for (int y = 0; y < kSurfaceHeight; ++y)
                for (int x = 0; x < kSurfaceWidth; ++x) {
                    SDL_Rect r{x, y, 1, 1};
                    const SDL_Point p{x, y};
                    SDL_FillRect(field.get(), &r,
                                 SDL_PointInRect(&p, &spot)
                                     ? Field(x * 3 + spotPattern, y + spotPattern * 11)
                                     : Field(x + pattern * 7, y + pattern * 3));
                }
        }
        // The old picture has to be copied before Update paints over it, or there would be nothing
        // to tell changed pixels by.
        SDL_BlitSurface(kept.Surface(), nullptr, before.get(), nullptr);
        ASSERT_TRUE(kept.Update(form, field.get(), toldSpot ? &told : nullptr))
            << step.what << ": " << SDL_GetError();
        // TakeChanged hands over the rectangle and clears it; the second call at the end of the
        // loop must find it empty.
        const SDL_Rect changed = kept.TakeChanged();
        Render();
        int wrong = 0;
        int unreported = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const uint32_t now = At(kept.Surface(), x, y);
                wrong += now != At(shot, x, y);
                const SDL_Point p{x, y};
                // A pixel may be reported without having changed, but a changed one outside the
                // rectangle would never reach the screen.
                unreported += now != At(before.get(), x, y) && !SDL_PointInRect(&p, &changed);
            }
        EXPECT_EQ(wrong, 0) << step.what;
        EXPECT_EQ(unreported, 0) << step.what;
        const SDL_Rect again = kept.TakeChanged();
        EXPECT_TRUE(SDL_RectEmpty(&again)) << step.what;
    }
    // With nothing changed, the field alone is redrawn.
    field = NewXrgbSurface(kSurfaceWidth, kSurfaceHeight);
    ASSERT_TRUE(kept.Update(form, field.get()));
    // The first update with the new field reports its own changes. They are discarded here, so the
    // next rectangle belongs to an update before which nothing changed.
    kept.TakeChanged();
    ASSERT_TRUE(kept.Update(form, field.get()));
    const SDL_Rect changed = kept.TakeChanged();
    EXPECT_LE(changed.w * changed.h, kSurfaceWidth * kSurfaceHeight);
}

// Each language draws in its own row's typeface, and that typeface has a letter for every
// character the language says: a missing one would be drawn as an empty box.
TEST(ControlFonts, EachLanguageDrawsInItsRowsFontWhichHasEveryLetterItSays) {
    // Decodes UTF-8 into code points. The lead byte gives the length and its low bits start the
    // code, then each further byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042. The
    // bound on i + k keeps a cut-off last character from reading past the text.
    const auto characters = [](std::string_view text) {
        std::vector<uint32_t> codes;
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < text.size(); ++k)
                code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            codes.push_back(code);
            i += length;
        }
        return codes;
    };
    for (const LanguageRow& row : kLanguages) {
        SCOPED_TRACE(std::string(row.code));
        UseFontOf(row.language);
        TTF_Font* font = ControlFont(12, false, false);
        ASSERT_NE(font, nullptr) << ControlFontPath() << ": " << SDL_GetError();
        // Comparing the family name shows that the row's own font was opened and not another one
        // that happens to have the letters.
        EXPECT_EQ(std::string_view(TTF_FontFaceFamilyName(font)), row.font.family);
        std::vector<std::string_view> said;
        for (const TextEntry& entry : *row.texts) said.push_back(entry.text);
        for (const RankTitleName& title : row.rankTitles) said.push_back(title.second);
        for (const std::string_view text : said)
            for (const uint32_t code : characters(text))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, code))
                    << "U+" << std::hex << code << " in \"" << text << "\"";
    }
    // The chosen font outlives this test, so the first language's is put back for whatever runs
    // next in the process.
    UseFontOf(kLanguages.front().language);
}

TEST(ControlGeometry, TrackBarValueUnderTheMouse) {
    Control bar;
    bar.kind = ControlKind::TrackBar;
    bar.left = 272;
    bar.width = 150;
    bar.min = 2;
    bar.max = 10;
    const int step = TrackBarValueX(bar, 3) - TrackBarValueX(bar, 2);
    ASSERT_GT(step, 5);
    struct Case {
        int x, value;
    };
    const int at6 = TrackBarValueX(bar, 6);
    // Values change halfway between two thumb places: just under half a step right of 6 is still
    // 6, just over it is 7. An x beyond either end, such as 0 or 2000, is held to 2 or 10. The
    // bar's last column is 272 + 150 - 1 = 421.
    const Case cases[] = {
        {0, 2},
        {272, 2},
        {at6, 6},
        {at6 + step / 2 - 1, 6},
        {at6 + step / 2 + 1, 7},
        {at6 - step / 2 + 1, 6},
        {TrackBarValueX(bar, 10), 10},
        {421, 10},
        {2000, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackBarValueAt(bar, c.x), c.value) << c.x;
    EXPECT_GT(TrackBarValueX(bar, 2), bar.left);
    EXPECT_LT(TrackBarValueX(bar, 10), bar.left + bar.width - 1);
}

TEST(ControlGeometry, ContainsIsInclusiveAtTheTopLeftOnly) {
    Control c;
    c.left = 24;
    c.top = 496;
    c.width = 177;
    c.height = 33;
    struct Case {
        int x, y;
        bool inside;
    };
    // The last column inside is 24 + 177 - 1 = 200 and the last row 496 + 33 - 1 = 528; 201 and
    // 529 are already outside.
    const Case cases[] = {{24, 496, true},   {200, 528, true}, {23, 500, false},
                          {201, 500, false}, {30, 495, false}, {30, 529, false}};
    for (const Case& k : cases) EXPECT_EQ(Contains(c, k.x, k.y), k.inside) << k.x << "," << k.y;
}

TEST_F(RenderWindowTest, PngHoldsTheSamePixels) {
    Render();
    const std::string path =
        ::testing::TempDir() + "pekorin_render_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(SavePng(shot, path.c_str()));
    png_image image{};
    // libpng's simplified reader wants the version set before it opens the file. The output format
    // is chosen between the two read calls, because the first one fills in the header fields.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 845u);
    ASSERT_EQ(image.height, 637u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    int wrong = 0;
    for (int y = 0; y < 637; ++y)
        for (int x = 0; x < 845; ++x) {
            const uint8_t* p = &rgb[(y * 845 + x) * 3];
            wrong += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) != At(shot, x, y);
        }
    EXPECT_EQ(wrong, 0);
    std::remove(path.c_str());
    EXPECT_FALSE(SavePng(shot, "/nonexistent-dir/shot.png"));
}

TEST_F(RenderWindowTest, APngThatCannotBeWrittenSaysTheSystemsReason) {
    Render();
    const std::string file =
        ::testing::TempDir() + "pekorin_not_a_folder_" + std::to_string(getpid());
    // Leaves an empty ordinary file, so that using it as a folder in the second path fails with
    // "Not a directory".
    std::fclose(std::fopen(file.c_str(), "w"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent-dir/shot.png", "No such file or directory"},
        {file + "/shot.png", "Not a directory"},
    };
    for (const Case& c : cases) {
        // An older error of some other part must not be taken for this one's.
        SDL_SetError("Couldn't open timidity.cfg");
        std::string why;
        EXPECT_FALSE(SavePng(shot, c.path.c_str(), &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
        EXPECT_EQ(why.find("timidity"), std::string::npos) << c.path << ": " << why;
    }
    std::remove(file.c_str());
}

}  // namespace
}  // namespace pekorin
