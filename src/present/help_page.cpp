/*
 * Holds the how-to-play page as one constant table: two groups of sections, each a title and its
 * rows of picture and text. Rows carry text identifiers instead of wording, so the same table
 * serves whichever language the page is painted in.
 */
#include "present/help_page.h"

namespace pekorin {

namespace {

using P = HelpPicture;
using T = Text;

// Filled by position, so the order of groups, sections and rows here is the order a reader of the
// table meets; P::None marks a row without a picture.
const HelpPage kPage{
    {
        {T::HelpControls,
         {
             {P::Catcher, T::HelpPlayer2},
             {P::None, T::HelpPlayer1},
             {P::None, T::HelpBackToTitle},
             {P::None, T::HelpKeys},
             {P::None, T::HelpKeyboardPlay},
         }},
        {T::HelpModes,
         {
             {P::None, T::HelpSolo},
             {P::None, T::HelpHundred},
             {P::None, T::HelpVersus},
             {P::None, T::HelpScores},
         }},
    },
    {
        {T::HelpRules,
         {
             {P::Critter, T::HelpCatching},
             {P::Meadow, T::HelpMeadow},
             {P::Wall, T::HelpWalls},
             {P::Fire, T::HelpFire},
             {P::Net, T::HelpNet},
             {P::None, T::HelpHurry},
         }},
        {T::HelpPad,
         {
             {P::PadStick, T::HelpPadStick},
             {P::PadSouth, T::HelpPadSouth},
             {P::PadWest, T::HelpPadWest},
             {P::PadEast, T::HelpPadEast},
             {P::PadNorth, T::HelpPadNorth},
             {P::PadStart, T::HelpPadStart},
             {P::PadShoulders, T::HelpPadShoulders},
         }},
    },
};

}  // namespace

const HelpPage& TheHelpPage() {
    return kPage;
}

}  // namespace pekorin
