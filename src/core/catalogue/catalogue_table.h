// The fixed list of every picture and sound the game ships with. Both the game's
// catalogue and the asset generator read this table, so a renamed or resized item
// cannot drift apart between the two.
#pragma once

#include <cstdint>
#include <string_view>

namespace pekorin {

struct PictureEntry {
    std::string_view list;  // DXMENU, DXyaku, DXbig, DXImageList5, DXTama
    int index;
    std::string_view name;  // may be empty
    int width;
    int height;
    int bitsPerPixel;  // 4, 8 or 24
    bool transparent;
    uint32_t transparentRgb;  // 0xRRGGBB
};

struct SoundEntry {
    std::string_view list;  // DXoto1
    int index;
    std::string_view name;
    int sampleRate;
    int samples;
};

inline constexpr PictureEntry kPictures[] = {
    {"DXMENU", 0, "メニュー1", 280, 97, 8, true, 0xFFFFFF},
    {"DXMENU", 1, "メニュー2", 280, 97, 4, true, 0xFFFFFF},
    {"DXMENU", 2, "メニュー3", 280, 97, 4, true, 0xFFFFFF},
    {"DXMENU", 3, "メニュー影1", 220, 100, 4, true, 0xFFFFFF},
    {"DXMENU", 4, "メニュー影2", 200, 100, 8, true, 0x16590B},
    {"DXMENU", 5, "メニュー影3", 220, 100, 8, true, 0xFFFFFF},
    {"DXyaku", 0, "壁小", 50, 53, 8, false, 0xF0F0F0},
    {"DXyaku", 1, "壁大", 50, 198, 8, false, 0xF0F0F0},
    {"DXyaku", 2, "火1", 79, 98, 24, true, 0xFFFFFF},
    {"DXyaku", 3, "火2", 84, 105, 24, true, 0xFEFEFE},
    {"DXyaku", 4, "火3", 79, 105, 24, true, 0xFEFEFE},
    {"DXyaku", 5, "草原", 150, 150, 8, true, 0x6FCD6E},
    {"DXyaku", 6, "網", 80, 80, 4, true, 0xFFFFFF},
    {"DXbig", 0, "クリア", 650, 440, 8, true, 0xFEFEFE},
    {"DXbig", 1, "背景", 999, 498, 8, false, 0x6FCD6E},
    {"DXbig", 2, "ゲームオーバー", 660, 440, 8, true, 0xFFFFFF},
    {"DXbig", 3, "ハイスコア", 650, 440, 8, false, 0xFEF9F8},
    {"DXImageList5", 0, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 1, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 2, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 3, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 4, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 5, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 6, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 7, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 8, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 9, "", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 10, "へんなの影", 31, 32, 24, true, 0xFFFFFF},
    {"DXImageList5", 11, "へんなの死体", 31, 32, 24, true, 0xFFFFFF},
    {"DXTama", 0, "たまちゃん1", 32, 32, 24, true, 0xFFFFFF},
    {"DXTama", 1, "たまちゃん2", 32, 32, 8, true, 0xFFFFFF},
};

inline constexpr SoundEntry kSounds[] = {
    {"DXoto1", 0, "死亡1", 11025, 5828},
    {"DXoto1", 1, "死亡2", 11025, 4818},
    {"DXoto1", 2, "復活1", 22050, 24515},
};

// Where an item lives under the asset directory, e.g. "img/DXyaku/3.bmp".
inline constexpr std::string_view kPictureDir = "img/";
inline constexpr std::string_view kSoundDir = "snd/";

// The pictures with words painted on them (the menu, the end-of-match banners) come in
// each language; a language's own live under its folder of kPictureDir, e.g.
// "img/en/DXMENU/0.bmp" (texts/languages.h).
constexpr bool HasLettering(const PictureEntry& e) {
    return e.list == "DXMENU" || (e.list == "DXbig" && e.index != 1);
}

}  // namespace pekorin
