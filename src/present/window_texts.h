// The words the window adds around the game: the how-to-play page, the pause indicator and
// the notes about game pads, in each language the game speaks.
#pragma once

#include <string_view>
#include <vector>

namespace pekorin {

// The game's own picture shown beside a paragraph of the page.
enum class HelpPicture { None, Catcher, Critter, Corpse, Meadow, Wall, Fire, Net };

struct HelpParagraph {
    HelpPicture picture = HelpPicture::None;
    std::string_view text;
};

struct HelpSection {
    std::string_view heading;
    std::vector<HelpParagraph> paragraphs;
};

struct WindowTexts {
    std::string_view helpTitle;
    std::string_view helpClose;  // how the page is left
    std::vector<HelpSection> left;
    std::vector<HelpSection> right;
    std::string_view paused;
    std::string_view pausedHint;       // paused with a key
    std::string_view pausedFocusHint;  // paused because the window lost the focus
    std::string_view helpItem;         // the context menu's item
    // Pad notes; each names the button that switches the device back.
    std::string_view padMissing1;   // player 1 set to pad 1, which is not connected
    std::string_view padMissing2;   // player 2 set to pad 2, which is not connected
    std::string_view padConnected;  // followed by the number of pads now connected
    std::string_view padRemoved;
    std::string_view versusWithoutPad;  // a two-player match starts without pad 1
    std::string_view volumes;           // followed by "music N % / effects N %"
};

const WindowTexts& JapaneseWindowTexts();
const WindowTexts& EnglishWindowTexts();

}  // namespace pekorin
