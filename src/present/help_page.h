// The how-to-play page's shape, the same in every language: two columns of sections, each a
// heading and its paragraphs, some with one of the game's own pictures beside them. The words
// are each language's texts.
#pragma once

#include <vector>

#include "texts/texts.h"

namespace pekorin {

// The game's own picture shown beside a paragraph of the page, or one of a pad's controls
// (present/pad_pictures.h), drawn smaller, beside a line.
enum class HelpPicture {
    None,
    Catcher,
    Critter,
    Corpse,
    Meadow,
    Wall,
    Fire,
    Net,
    PadStick,
    PadSouth,
    PadWest,
    PadEast,
    PadNorth,
    PadStart,
    PadShoulders,
};

struct HelpParagraph {
    HelpPicture picture = HelpPicture::None;
    Text text;
};

struct HelpSection {
    Text heading;
    std::vector<HelpParagraph> paragraphs;
};

struct HelpPage {
    std::vector<HelpSection> left;
    std::vector<HelpSection> right;
};

const HelpPage& TheHelpPage();

}  // namespace pekorin
