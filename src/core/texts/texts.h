// Every text a player sees, one table per language. A text with "{}" in it has the
// values the caller fills in, in order. The words the game's files rely on (the score
// file's heading, the direction words, the names of pictures and sounds) are no texts:
// they are the same in every language.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/language.h"

namespace pekorin {

enum class Text {
    ApplicationTitle,  // the message boxes' title
    WindowCaption,
    FieldTitle,        // the line above the play field
    TitleInstruction,  // the instruction line on the title screen
    BackToTitle,       // the button
    SpeedScale,        // under the player's speed bar
    CritterScale,      // under the critter count's bar
    P1Mouse,
    P1Pad,
    P2Keyboard,
    P2Pad,
    LifetimeHeading,
    LifetimeGreeting,  // the lifetime count before the score file is read
    LifetimeCount,     // {} the critters caught over all games
    SoloHeading,
    HundredHeading,
    Place1,  // the places of the tables, before the scores are read
    Place2,
    Place3,
    Place4,
    Place5,
    Place6,
    Place7,
    Place8,
    Place9,
    Place10,
    HundredPlace,  // {} a place, {} its score
    SoloPlace1,    // {} the score
    SoloPlace2,
    SoloPlace3,
    RunningScore,  // {} the score of a hundred-critter match so far
    TimeLeft,      // {} whole seconds
    RankTitle,     // {} the title's name
    GoroTitle,     // the name for a lifetime count that reads as "Goro"
    FourTitle,     // the name for a lifetime count of nothing but fours
    ToTitleMenu,   // the right-click menu's item
    FilesDamaged,
    RankLinesRearranged,
    RankLeftOut,          // {} the lines left out
    RankLeftOutMore,      // {} how many more lines were left out than are shown
    RankKeptAs,           // {} the backup's name
    RankNotBackedUp,      // {} why
    RankNotWrittenOver,   // {} why it could not be read
    RankUnwritableChars,  //
    RankNotSaved,         // {} why
    ReplayCaption,        // {} the window caption, {} the frames shown
    ReplayEnded,
    ReplayPaused,
    // The window's own, which the game never draws: the how-to-play page (its headings and
    // paragraphs in the page's order), the pause indicator and the notes over the field.
    HelpTitle,
    HelpClose,  // how the page is left
    HelpControls,
    HelpPlayer2,
    HelpPlayer1,
    HelpBackToTitle,
    HelpKeys,
    HelpKeyboardPlay,  // the keys and pad buttons that go on after a match and move the bars
    HelpModes,
    HelpSolo,
    HelpHundred,
    HelpVersus,
    HelpScores,
    HelpRules,
    HelpCatching,
    HelpMeadow,
    HelpWalls,
    HelpFire,
    HelpNet,
    HelpHurry,
    // The game pad's buttons by their places, each beside its picture.
    HelpPad,
    HelpPadStick,
    HelpPadSouth,
    HelpPadWest,
    HelpPadEast,
    HelpPadNorth,
    HelpPadStart,
    HelpPadShoulders,
    Paused,
    PausedHint,       // paused with a key
    PausedFocusHint,  // paused because the window lost the focus
    HelpItem,         // the context menu's item
    // The notes about the game pads each name the button that switches the device back.
    PadMissing1,       // player 1 set to pad 1, which is not connected
    PadMissing2,       // player 2 set to pad 2, which is not connected
    PadConnected,      // {} the number of pads connected now
    PadRemoved,        // {} the number of pads connected now
    VersusWithoutPad,  // a two-player match starts without pad 1
    // Under the note of a pad connected, beside the pictures of its buttons.
    PadLegendConfirm,
    PadLegendBack,
    PadLegendPause,
    PadLegendStick,
    Volumes,  // {} the music's volume, {} the effects', in per cent
    // The line over the field once a match has ended.
    ResultPlace,       // {} the score, {} its place (1st …) in the table
    ResultNoPlace,     // {} the score: the table had no room for it
    ResultTooFew,      // {} the score: fewer than six critters score nothing
    ResultOutOfTime,   // {} critters caught, {} the match's critters
    ResultCatcherWon,  // a two-player match, every critter caught
    ResultHerdWon,     // a two-player match, out of time
    ResultKeys,        // how to go on
    // The notes that answer the window's own keys, and the caption's pointer to the page.
    SoundOff,          // M muted
    SoundOn,           // M unmuted
    VolumesMuted,      // {} the music's volume, {} the effects', in per cent, while muted
    ScreenshotSaved,   // {} the file's path
    ScreenshotFailed,  // {} why
    FullScreenOn,
    FullScreenOff,
    CaptionHelpHint,  // after the window's caption
    // The settings page: its title, how it is used, its items and their values.
    SettingsTitle,
    SettingsHint,
    SettingsPadHint,
    SettingsItem,  // the context menu's item
    SettingMusic,
    SettingEffects,
    SettingMute,
    SettingFullscreen,
    SettingIntegerScale,
    SettingLanguage,
    SettingWalk,  // {} a direction
    SettingHerd,  // {} a direction
    SettingPad1,
    SettingPad2,
    SettingDefaults,
    SettingClose,
    SettingUp,
    SettingDown,
    SettingLeft,
    SettingRight,
    SettingOn,
    SettingOff,
    SettingNoKey,
    SettingArrowOnly,
    SettingPadNone,
    SettingPadAt,      // {} the pad's number among those plugged in, {} its name
    SettingPadAbsent,  // {} the pad's number among those plugged in
    SettingNextStart,  // after a language other than the one shown now
    SettingPressKey,
    SettingKeyTaken,    // {} a key, {} what it already does
    SettingKeyWindows,  // {} a key
    SettingKeyOfPlay,   // {} a key
    // The replays page and the sign over a replay being watched.
    ReplaysItem,  // the context menu's item that opens the replays page
    ReplaysTitle,
    ReplaysKeys,
    ReplaysPadKeys,
    ReplaysNone,
    ReplaysFolder,  // {} the folder
    ReplaysDamaged,
    ReplaysRecord,
    ReplaysSession,
    ReplaysSolo,
    ReplaysHundred,
    ReplaysVersus,
    ReplaysOther,    // a replay named otherwise
    ReplaysPoints,   // {} the score
    ReplaysConfirm,  // {} the replay's date
    ReplaysDeleted,
    ReplaysCannotDelete,  // {} why
    ReplaysCannotWatch,   // {} why
    ReplaySign,           // {} the frame shown, {} the replay's frames
    ReplaySignPaused,
    ReplaySignEnded,
    ReplaySignKeys,
    ReplaySignBack,
    ReplayKeysTitle,
    ReplayKeyPause,
    ReplayKeyStep,
    ReplayKeyBack,
    ReplayKeyPage,
    ReplayKeyEnds,
    ReplayKeySpeed,
    ReplayKeyPad,
    ReplayKeyClose,
    // The record board: the key after a record, and what the board answered.
    BoardKeyHint,  // after a record's result line
    BoardSending,
    BoardStillSending,
    BoardNoAddress,  // {} the settings file
    BoardNoName,     // {} the settings file
    BoardAccepted,   // {} the places taken
    BoardAcceptedNoPlace,
    BoardPlaceWeek,  // {} the place
    BoardPlaceAll,   // {} the place
    BoardPlaceOn,    // {} the board's name, {} its places
    BoardSolo,
    BoardHundred,
    BoardRejected,       // {} the board's reason
    BoardPending,        // {} the submission's id
    BoardFailed,         // {} why
    ReplaysSendHint,     // under a record chosen on the replays page
    ReplaysOnlyRecords,  // U on a replay that is no record's
    SettingBoard,        // the settings page's foot: {} the board's address, {} the name
    SettingNoBoard,
    Count
};

inline constexpr size_t kTextCount = static_cast<size_t>(Text::Count);

struct TextEntry {
    Text id;
    std::string_view text;
};
using TextTable = std::array<TextEntry, kTextCount>;

// Whether every text has its own row, in the order of Text.
constexpr bool EveryTextInOrder(const TextTable& table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id != static_cast<Text>(i) || table[i].text.empty()) return false;
    return true;
}

// A rank title of the shipped level.txt and what it is called in a language.
using RankTitleName = std::pair<std::string_view, std::string_view>;

extern const TextTable kJapaneseTexts;
extern const TextTable kEnglishTexts;
extern const std::array<RankTitleName, 10> kEnglishRankTitles;

const TextTable& TextsOf(Language language);
std::string_view Say(Language language, Text text);
// The text with each "{}" replaced by the next of `values`.
std::string Say(Language language, Text text, std::initializer_list<std::string_view> values);
// The same into `out`, which keeps its room: what a caption written every frame uses.
void SayInto(std::string& out, Language language, Text text,
             std::initializer_list<std::string_view> values);
// A title of the shipped level.txt in the language; a title of the player's own as written.
std::string_view RankTitleIn(Language language, std::string_view title);

}  // namespace pekorin
