#include "present/field_painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "present/catalogue.h"

namespace pekorin {
namespace {

using testing::EntryNamed;

// The painter copies keyed pictures from their run-length encoded copies and leaves out
// the black under an opaque background; whatever it does, the field must show exactly what
// a plain pixel-by-pixel keyed copy of the shipped pictures over black shows.
struct FieldPainterPixels : ::testing::Test {
    static void SetUpTestSuite() {
        catalogue = new Catalogue;
        catalogue->Load(PEKORIN_ASSET_DIR);
    }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }

    static uint32_t& At(SDL_Surface* s, int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    }

    // The field as the plain copy paints it.
    void PaintPlainly(const DrawList& pictures, const Catalogue& from = *catalogue) {
        SDL_FillRect(plain.get(), nullptr, 0);
        for (const DrawCommand& c : pictures) {
            const Picture& p = from.Of(*c.picture);
            if (c.turned) {
                Catalogue::DrawRotated(plain.get(), p, c.x, c.y, c.width, c.height, c.cx, c.cy,
                                       c.angle);
                continue;
            }
            SDL_Surface* src = p.surface.get();
            SDL_LockSurface(src);
            for (int y = 0; y < src->h; ++y)
                for (int x = 0; x < src->w; ++x) {
                    const int fx = c.x + x, fy = c.y + y;
                    if (fx < 0 || fy < 0 || fx >= plain->w || fy >= plain->h) continue;
                    const uint32_t pixel = At(src, x, y) & 0xFFFFFF;
                    if (c.picture->transparent && pixel == c.picture->transparentRgb) continue;
                    At(plain.get(), fx, fy) = pixel;
                }
            SDL_UnlockSurface(src);
        }
    }

    // Paints with both and counts the pixels that differ.
    int Differences(const DrawList& pictures) { return DifferencesWith(painter, pictures); }

    int DifferencesWith(FieldPainter& with, const DrawList& pictures,
                        const Catalogue& from = *catalogue) {
        with.Paint(pictures);
        PaintPlainly(pictures, from);
        return ApartFromPlain(with.Surface());
    }

    int ApartFromPlain(SDL_Surface* field) {
        int wrong = 0;
        for (int y = 0; y < field->h; ++y)
            for (int x = 0; x < field->w; ++x)
                wrong += (At(field, x, y) & 0xFFFFFF) != (At(plain.get(), x, y) & 0xFFFFFF);
        return wrong;
    }

    // The pixels that a paint changed and the rectangle the painter says it changed does
    // not hold.
    int ChangedOutside(const DrawList& pictures) {
        SDL_Surface* field = painter.Surface();
        const SurfacePtr before = NewXrgbSurface(field->w, field->h);
        SDL_BlitSurface(field, nullptr, before.get(), nullptr);
        painter.Paint(pictures);
        const SDL_Rect changed = painter.TakeChanged();
        int outside = 0;
        for (int y = 0; y < field->h; ++y)
            for (int x = 0; x < field->w; ++x) {
                const SDL_Point p{x, y};
                outside +=
                    At(field, x, y) != At(before.get(), x, y) && !SDL_PointInRect(&p, &changed);
            }
        return outside;
    }

    static DrawCommand Turned(const PictureEntry& e, int x, int y, int angle) {
        DrawCommand c{&e, x, y};
        c.turned = true;
        c.width = 32;
        c.height = 32;
        c.angle = angle;
        return c;
    }

    static inline Catalogue* catalogue = nullptr;
    FieldPainter painter{*catalogue};
    SurfacePtr plain = NewXrgbSurface(painter.Surface()->w, painter.Surface()->h);
    const PictureEntry& background = EntryNamed("DXbig", "背景");
    const PictureEntry& shadow = EntryNamed("DXImageList5", "へんなの影");
};

// Each picture inside the field and cut at each of its edges, over the background and over
// nothing; between the two the field is left full of pictures, so a missing black shows.
TEST_F(FieldPainterPixels, EveryPictureEverywhereIsTheKeyedCopy) {
    const int fieldW = painter.Surface()->w, fieldH = painter.Surface()->h;
    for (const PictureEntry& e : kPictures) {
        const int w = e.width, h = e.height;
        const int places[][2] = {{10, 20},      {-w / 2, -h / 3},  {fieldW - w / 2, fieldH - h / 2},
                                 {-w + 3, 100}, {200, fieldH - 2}, {fieldW - 1, -h + 1}};
        DrawList over{{&background, 0, 0}};
        DrawList alone;
        for (const auto& p : places) {
            over.push_back({&e, p[0], p[1]});
            alone.push_back({&e, p[0], p[1]});
        }
        EXPECT_EQ(Differences(over), 0) << e.list << "[" << e.index << "] over the background";
        EXPECT_EQ(Differences(alone), 0) << e.list << "[" << e.index << "] over nothing";
    }
}

TEST_F(FieldPainterPixels, OnlyAnOpaquePictureOverTheWholeFieldHidesTheBlack) {
    const DrawList full{{&background, 0, 0}};
    const struct Case {
        const char* what;
        DrawList pictures;
    } cases[] = {
        {"nothing", {}},
        {"background one pixel right", {{&background, 1, 0}}},
        {"background one pixel down", {{&background, 0, 1}}},
        {"background far up left", {{&background, -300, -50}}},
        {"opaque wall in the corner", {{&EntryNamed("DXyaku", "壁大"), 0, 0}}},
        {"keyed banner over the field", {{&EntryNamed("DXbig", "クリア"), 0, 0}}},
        {"background turned", {Turned(background, 300, 200, 0)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Differences(full), 0);  // the field full of the background again
        EXPECT_EQ(Differences(c.pictures), 0) << c.what;
    }
}

// The turned corpse reads its picture's pixels; it is drawn at every angle the game turns it
// to, cut at the edges, and the same picture drawn plainly before and after must not suffer.
TEST_F(FieldPainterPixels, TurnedCorpsesAtEveryAngleAndThePlainCopiesAroundThem) {
    const PictureEntry& corpse = EntryNamed("DXImageList5", "へんなの死体");
    DrawList pictures{{&background, 0, 0}, {&shadow, 30, 30}, {&corpse, 60, 30}};
    int x = 0;
    for (int angle = 0; angle <= 256; angle += 20) {
        pictures.push_back(Turned(shadow, x, 100, angle));
        pictures.push_back(Turned(shadow, -4 + angle / 20, 436 + angle / 64, angle));
        pictures.push_back(Turned(corpse, 640 + angle / 64, 200 + x / 3, angle));
        x += 45;
    }
    pictures.push_back({&shadow, 30, 60});
    pictures.push_back({&EntryNamed("DXImageList5", ""), 90, 60});
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(Differences(pictures), 0) << "round " << round;
}

// The painter paints again only where this frame's list differs from the last one's; every
// frame of each sequence must still be the plain copy of its own list, and the rectangle
// it reports as changed must hold every pixel that changed.
TEST_F(FieldPainterPixels, EachFrameIsItsOwnListWhateverCameBefore) {
    const PictureEntry& critter = EntryNamed("DXImageList5", "");
    const PictureEntry& meadow = EntryNamed("DXyaku", "草原");
    const PictureEntry& wall = EntryNamed("DXyaku", "壁大");
    const PictureEntry& player = EntryNamed("DXTama", "たまちゃん1");
    const PictureEntry& banner = EntryNamed("DXbig", "クリア");
    const PictureEntry& menu = EntryNamed("DXMENU", "メニュー1");
    const DrawCommand back{&background, 0, 0};
    // A field of a meadow, two critters side by side, the player and a wall over them.
    const auto field = [&](int critterX, int playerX) {
        return DrawList{back,
                        {&meadow, 100, 100},
                        {&critter, critterX, 120},
                        {&critter, critterX + 20, 130},
                        {&player, playerX, 140},
                        {&wall, 300, 50}};
    };
    const DrawList still = field(110, 200);
    DrawList critterGone = still;
    critterGone.erase(critterGone.begin() + 2);
    DrawList swapped = still;
    std::swap(swapped[2], swapped[3]);
    DrawList bannerOver = still;
    bannerOver.push_back({&banner, 0, 0});
    DrawList corpse = still;
    corpse.push_back(Turned(shadow, 150, 150, 20));
    DrawList corpseTurned = still;
    corpseTurned.push_back(Turned(shadow, 150, 150, 40));
    DrawList noBackground(still.begin() + 1, still.end());

    const struct Case {
        const char* what;
        std::vector<DrawList> frames;
    } cases[] = {
        {"the first frame", {still}},
        {"nothing moves", {still, still}},
        {"a critter steps and the player walks under the wall",
         {still, field(112, 290), field(113, 295)}},
        {"a critter leaves the list and comes back", {still, critterGone, still}},
        {"two overlapping critters change places in the list", {still, swapped, still}},
        {"a picture walks off the field and back", {field(-40, 200), field(640, 660), still}},
        {"a banner over the whole field comes and goes", {still, bannerOver, still}},
        {"a corpse turns where it lies", {still, corpse, corpseTurned, still}},
        {"the background goes and comes back", {still, noBackground, still}},
        {"a critter steps over black",
         {{{&critter, 10, 10}, {&critter, 300, 10}}, {{&critter, 14, 12}, {&critter, 300, 10}}}},
        {"the list empties", {still, {}, still}},
        {"a menu page instead of the field and back", {still, {{&menu, 180, 120}}, still}},
    };
    for (const Case& c : cases) {
        painter.Paint({});  // a field of black between cases, whatever the last case left
        for (size_t f = 0; f < c.frames.size(); ++f) {
            EXPECT_EQ(ChangedOutside(c.frames[f]), 0) << c.what << ", frame " << f;
            EXPECT_EQ(DifferencesWith(painter, c.frames[f]), 0) << c.what << ", frame " << f;
        }
    }
    // The same list again changes nothing: the window then sends nothing of the field on.
    painter.Paint(still);
    painter.TakeChanged();
    painter.Paint(still);
    const SDL_Rect changed = painter.TakeChanged();
    EXPECT_TRUE(SDL_RectEmpty(&changed));
    // Told to forget, it paints the whole field again, even for the same list.
    painter.Forget();
    painter.Paint(still);
    const SDL_Rect all = painter.TakeChanged();
    EXPECT_EQ(all.w * all.h, painter.Surface()->w * painter.Surface()->h);
}

// Pictures loaded again (another language's lettering) under the same list: the painter
// must not keep the old pictures' pixels.
TEST_F(FieldPainterPixels, PicturesLoadedAgainArePaintedAgain) {
    Catalogue local;
    local.Load(PEKORIN_ASSET_DIR, Language::Japanese);
    FieldPainter own{local};
    const DrawList pictures{{&background, 0, 0}, {&EntryNamed("DXbig", "クリア"), 0, 0}};
    EXPECT_EQ(DifferencesWith(own, pictures, local), 0);
    local.Load(PEKORIN_ASSET_DIR, Language::English);
    PaintPlainly(pictures, local);
    ASSERT_GT(ApartFromPlain(own.Surface()), 0) << "the two languages' banners are alike";
    EXPECT_EQ(DifferencesWith(own, pictures, local), 0);
}

}  // namespace
}  // namespace pekorin
