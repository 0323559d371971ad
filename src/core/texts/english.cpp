// The texts in English. Kept to the widths of the Japanese ones: the controls do not grow.
#include "texts/texts.h"

namespace pekorin {

namespace {

// Supplies the game's wording in English as constant data: one table pairs a Text key with its
// string, the other pairs ten Japanese rank titles with English names. The first table is built as
// a constant private to this file, is checked while compiling, and only then is copied into the
// constant that the rest of the program can name. No code here runs to choose or fill in a text. A
// string with {} is a pattern whose values have to come from whoever shows it, so the wording and
// the values given to it must be changed together.
constexpr TextTable kEnglish = {{
    {Text::ApplicationTitle, "Pekorin's Expedition 2 (working title)"},
    {Text::WindowCaption, "  Pekorin's Expedition ~Afternoon Hill~ "},
    {Text::FieldTitle, "Pekorin's Expedition ~Afternoon Hill~"},
    {Text::TitleInstruction, "Skip the manual and your termites all die"},
    {Text::BackToTitle, "Back to title"},
    {Text::SpeedScale, "(slow)←its speed→(fast)"},
    {Text::CritterScale, "(few)←herd→(many)"},
    {Text::P1Mouse, "(´Д`) : Mouse"},
    {Text::P1Pad, "(´Д`) : Game pad"},
    {Text::P2Keyboard, "(·ω·) : Keyboard"},
    {Text::P2Pad, "(·ω·) : Game pad"},
    {Text::LifetimeHeading, "Dedication"},
    {Text::LifetimeGreeting, "Woo-hoo!"},
    {Text::LifetimeCount, "{} Pekorins"},
    {Text::SoloHeading, "1P ranking"},
    {Text::HundredHeading, "100 Critters"},
    {Text::Place1, "1st"},
    {Text::Place2, "2nd"},
    {Text::Place3, "3rd"},
    {Text::Place4, "4th"},
    {Text::Place5, "5th"},
    {Text::Place6, "6th"},
    {Text::Place7, "7th"},
    {Text::Place8, "8th"},
    {Text::Place9, "9th"},
    {Text::Place10, "10th"},
    {Text::HundredPlace, "{}: {}"},
    {Text::SoloPlace1, "1st: {}"},
    {Text::SoloPlace2, "2nd: {}"},
    {Text::SoloPlace3, "3rd: {}"},
    {Text::RunningScore, "Score now: {}"},
    {Text::TimeLeft, "              Time's up in {} seconds, hey!"},
    {Text::RankTitle, "Rank: {}"},
    {Text::GoroTitle, "Mr. Goro"},
    {Text::FourTitle, "Mr. Number Four"},
    {Text::ToTitleMenu, "To the title"},
    {Text::FilesDamaged, "Errorr errored errorringly (you fiddled with something, didn't you?)"},
    {Text::RankLinesRearranged,
     "The lines of Rank.txt were damaged, so each value whose place was sure was put back in "
     "its table."},
    {Text::RankLeftOut, " Left out, as their places were not sure: {}."},
    {Text::RankLeftOutMore, " and {} more"},
    {Text::RankKeptAs, " The old file is kept as {}."},
    {Text::RankNotBackedUp, "Rank.txt is not saved: it cannot be kept as a backup first ({})"},
    {Text::RankNotWrittenOver, "Rank.txt could not be read, so it is not written over ({})"},
    {Text::RankUnwritableChars, "Rank.txt is not saved: it holds characters it cannot keep"},
    {Text::RankNotSaved, "Rank.txt cannot be saved ({})"},
    {Text::ReplayCaption, "{} - replay, frame {}"},
    {Text::ReplayEnded, " (end)"},
    {Text::ReplayPaused, " (paused)"},
    {Text::HelpTitle, "How to play"},
    {Text::HelpClose, "F1, Esc or a click closes this page (the game waits while it is open)"},
    {Text::HelpControls, "Controls"},
    {Text::HelpPlayer2,
     "(·ω·) Player 2: the arrow keys (or game pad 2) walk the catcher. On the title "
     "screen Up and Down choose and Enter starts; a click on an item starts it too."},
    {Text::HelpPlayer1,
     "(´Д`) Player 1: the mouse. Set to game pad 1, player 1 steers the whole herd in "
     "a two-player match. The buttons under the field switch each player's device."},
    {Text::HelpBackToTitle,
     "The \"back to the title\" button, the right-click menu or Ctrl+Z return to the "
     "title."},
    {Text::HelpKeys,
     "P, Esc or Pause pause and resume; F1 opens how to play, F2 the settings. M mutes, F5/F6 set "
     "the "
     "music volume, F7/F8 the effects. F11 full screen, F12 a screenshot, F3 the frame "
     "figures."},
    {Text::HelpKeyboardPlay,
     "After a match: Enter, Space or pad button 2 go back to the title, R or button 3 "
     "plays the same mode again. On the title Z/X set the speed, C/V the critters (pad "
     "buttons 5/6 and 7/8). In a two-player match player 1 can steer the herd with W, S, A "
     "and D."},
    {Text::HelpModes, "Modes and scores"},
    {Text::HelpSolo,
     "One player (2 to 10 critters): the critters flee and rescue each other. The score "
     "is half the frames left (40 a second), but 0 with fewer than 6 critters. The best "
     "3 are kept."},
    {Text::HelpHundred,
     "Hundred critters (100 critters, 20 seconds): they only flee and never come back. "
     "The score is the frames left. The best 10 are kept."},
    {Text::HelpVersus,
     "Two players: player 1 steers the herd with game pad 1 to bring the caught back to "
     "life in the meadow; player 2 hunts. No score."},
    {Text::HelpScores,
     "Every score adds to the lifetime total and its rank title. The two bars set the "
     "catcher's speed (1 to 5) and the number of critters."},
    {Text::HelpRules, "Rules"},
    {Text::HelpCatching,
     "Run right into a critter to catch it. The match is cleared when every critter is "
     "caught at the same moment, within 41 seconds (20 with a hundred critters)."},
    {Text::HelpMeadow,
     "Caught critters are carried to the meadow. A live critter that touches one lying "
     "there brings it back to life (not with a hundred critters) unless you stand on "
     "it: stand on a caught critter to block its revival."},
    {Text::HelpWalls, "Walls stop the catcher and the critters."},
    {Text::HelpFire,
     "The fire burns critters that touch it. In the fire the catcher is slowed and the "
     "clock runs twice as fast."},
    {Text::HelpNet, "The net slows the catcher (there is none with a hundred critters)."},
    {Text::HelpHurry,
     "In the last 7 seconds (10 with a hundred critters) the hurry phase begins: the "
     "time bar turns red, the catcher may run faster and another tune plays. Once the "
     "time is up nothing more can be caught."},
    {Text::Paused, "PAUSED"},
    {Text::PausedHint, "P, Esc or Pause resumes"},
    {Text::PausedFocusHint, "Click the window to resume"},
    {Text::HelpItem, "How to play"},
    {Text::PadMissing1,
     "Player 1 is set to game pad 1, which is not connected. The (´Д`) button under the field "
     "switches back to the mouse."},
    {Text::PadMissing2,
     "Player 2 is set to game pad 2, which is not connected. The (·ω·) button under the field "
     "switches back to the keyboard."},
    {Text::PadConnected, "A game pad was connected ({} connected now)."},
    {Text::PadRemoved,
     "A game pad was removed ({} connected now). The (´Д`) and (·ω·) buttons under the field "
     "switch the devices."},
    {Text::VersusWithoutPad,
     "A two-player match without game pad 1: the herd cannot be steered. Connect a pad and "
     "choose it with the (´Д`) button under the field."},
    {Text::Volumes, "Volume: music {} %, effects {} %"},
    {Text::ResultPlace, "{} points: {} place in the table!"},
    {Text::ResultNoPlace, "{} points: not enough for the table"},
    {Text::ResultTooFew, "{} points: fewer than 6 critters score nothing"},
    {Text::ResultOutOfTime, "Out of time: {} of {} caught"},
    {Text::ResultCatcherWon, "Player 2 (·ω·) wins: every critter caught"},
    {Text::ResultHerdWon, "Player 1 (´Д`) wins: the herd held out"},
    {Text::ResultKeys, "Enter: title   R: again"},
    {Text::SoundOff, "Sound off (M turns it on again)"},
    {Text::SoundOn, "Sound on"},
    {Text::VolumesMuted, "Volume: music {} %, effects {} % (muted: M turns the sound on)"},
    {Text::ScreenshotSaved, "Screenshot saved as {}"},
    {Text::ScreenshotFailed, "No screenshot: {}"},
    {Text::FullScreenOn, "Full screen (F11 or Alt+Enter goes back to a window)"},
    {Text::FullScreenOff, "In a window (F11 or Alt+Enter for full screen)"},
    {Text::CaptionHelpHint, "- F1: how to play"},
    {Text::SettingsTitle, "Settings"},
    {Text::SettingsHint,
     "Up/Down: choose   Left/Right: change   Enter: set   Del: clear   Esc or F2: close"},
    {Text::SettingsPadHint,
     "Pad: stick or D-pad to choose and change, south button (A) to set, east button (B) to close"},
    {Text::SettingsItem, "Settings"},
    {Text::SettingMusic, "Music volume"},
    {Text::SettingEffects, "Effects volume"},
    {Text::SettingMute, "Mute (M)"},
    {Text::SettingFullscreen, "Full screen (F11)"},
    {Text::SettingIntegerScale, "Whole-number scaling (sharp)"},
    {Text::SettingLanguage, "Language"},
    {Text::SettingWalk, "Player 2 {} (with the arrow)"},
    {Text::SettingHerd, "Player 1's herd {} (two players)"},
    {Text::SettingPad1, "Pad 1 (player 1)"},
    {Text::SettingPad2, "Pad 2 (player 2)"},
    {Text::SettingDefaults, "Back to defaults (the language stays)"},
    {Text::SettingClose, "Back to the game"},
    {Text::SettingUp, "up"},
    {Text::SettingDown, "down"},
    {Text::SettingLeft, "left"},
    {Text::SettingRight, "right"},
    {Text::SettingOn, "on"},
    {Text::SettingOff, "off"},
    {Text::SettingNoKey, "none"},
    {Text::SettingArrowOnly, "the arrow only"},
    {Text::SettingPadNone, "none"},
    {Text::SettingPadAt, "pad {} plugged in: {}"},
    {Text::SettingPadAbsent, "pad {} (not plugged in)"},
    {Text::SettingNextStart, "{} (from the next start)"},
    {Text::SettingPressKey, "Press a key (Esc: cancel)"},
    {Text::SettingKeyTaken, "{} is already {}"},
    {Text::SettingKeyWindows, "{} is one of the window's own keys"},
    {Text::SettingKeyOfPlay, "{} is one of the game's keys of play"},
    {Text::ReplaysItem, "Replays"},
    {Text::ReplaysTitle, "Replays"},
    {Text::ReplaysKeys, "Up/Down: choose   Enter: watch   Delete: delete   Esc or F9: close"},
    {Text::ReplaysNone,
     "No replays yet. Every record keeps its replay here, and so do the last 10 sessions that "
     "played a match."},
    {Text::ReplaysFolder, "Folder: {}"},
    {Text::ReplaysDamaged, "damaged"},
    {Text::ReplaysRecord, "record"},
    {Text::ReplaysSession, "session"},
    {Text::ReplaysSolo, "1 player"},
    {Text::ReplaysHundred, "100 critters"},
    {Text::ReplaysVersus, "2 players"},
    {Text::ReplaysOther, "other"},
    {Text::ReplaysPoints, "{} points"},
    {Text::ReplaysConfirm, "Delete the replay of {}?   Y: delete   N: keep"},
    {Text::ReplaysDeleted, "Replay deleted."},
    {Text::ReplaysCannotDelete, "Cannot delete the replay: {}"},
    {Text::ReplaysCannotWatch, "Cannot watch this replay: {}"},
    {Text::ReplaySign, "REPLAY   frame {} of {}"},
    {Text::ReplaySignPaused, "paused"},
    {Text::ReplaySignEnded, "ended"},
    {Text::ReplaySignKeys, "F1: replay keys"},
    {Text::ReplaySignBack, "F9: back to the replays"},
    {Text::ReplayKeysTitle, "Replay keys"},
    {Text::ReplayKeyPause, "Space, P or Esc: pause and go on"},
    {Text::ReplayKeyStep, "Right: one frame on (while paused)"},
    {Text::ReplayKeyBack, "Left: one frame back"},
    {Text::ReplayKeyPage, "Page Up / Page Down: 10 seconds back / on"},
    {Text::ReplayKeyEnds, "Home / End: the start / the end"},
    {Text::ReplayKeySpeed, "+ / -: faster / slower (×0.5 to ×4)"},
    {Text::ReplayKeyClose, "F1: close this list"},
}};
// The table has to be constexpr for this check, which stops the build when EveryTextInOrder does
// not accept it. A mistake in the table therefore shows up while compiling and not as a wrong
// label on the screen. The check is given the whole table, keys and strings together, but it
// cannot tell whether a string suits its key, or whether its {} marks match the values it will
// get. Those two still have to be read through by hand after an edit.
static_assert(EveryTextInOrder(kEnglish));

}  // namespace

// kEnglish sits in the unnamed namespace, so no other source file can name it; this copy is what
// they can use. A const object at namespace scope is also private to its file unless a declaration
// with extern comes before it, so the include of the header at the top matters for the linkage as
// well as for the types. The same holds for the table of rank titles below. That one has its size
// fixed at ten: an eleventh pair would not compile, while a missing one would leave an empty last
// entry without an error.
const TextTable kEnglishTexts = kEnglish;

// The titles of the level.txt the game ships, highest first. A player's own titles are
// shown as written.
const std::array<RankTitleName, 10> kEnglishRankTitles = {{
    {"ペコリン神", "Pekorin Deity"},
    {"伝説のつかみ手", "Legendary Catcher"},
    {"むれの王様", "King of the Herd"},
    {"名人ハンター", "Master Hunter"},
    {"つかみの達人", "Expert Grabber"},
    {"一人前ハンター", "Full-Fledged Hunter"},
    {"すばやい手", "Quick Hands"},
    {"草原の新星", "Rising Star of the Meadow"},
    {"かけだしハンター", "Rookie Hunter"},
    {"見習いハンター", "Apprentice Hunter"},
}};

}  // namespace pekorin
