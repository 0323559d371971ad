/*
 * Builds the game's fixed set of controls and menu items, and gives access to the controls by
 * list, by name or by score place. The constructor stores folder and language, then BuildControls
 * fills each control through small factories that preset shared properties. FindControl searches
 * the list from AllControls, while PlaceLabel goes through tables of member pointers that are
 * checked against kScoreTables at compile time.
 */
#include "game/game.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <utility>

#include "texts/texts.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

// Colours, visibility and the bar range keep Control's defaults until the caller changes them.
Control Make(std::string name, ControlKind kind, int left, int top, int width, int height,
             std::string caption, int fontHeight) {
    Control c;
    c.name = std::move(name);
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.caption = std::move(caption);
    c.fontHeight = fontHeight;
    return c;
}

Control AutoLabel(std::string name, int left, int top, int width, int height, std::string caption,
                  int fontHeight) {
    Control c =
        Make(std::move(name), ControlKind::Label, left, top, width, height, caption, fontHeight);
    // Width and height are only a starting size from here on, since the label is refitted to its
    // text.
    c.autoSize = true;
    return c;
}

Control Heading(std::string name, int left, int top, int width, int height, std::string caption) {
    Control c = AutoLabel(std::move(name), left, top, width, height, std::move(caption), 21);
    c.bold = true;
    c.textColor = clBlue;
    return c;
}

Control TrackBar(std::string name, int left, int top, int min, int max, int position) {
    Control c = Make(std::move(name), ControlKind::TrackBar, left, top, 150, 30, "", 12);
    c.min = min;
    c.max = max;
    // Stored as given, without the clamp of SetPosition, so position must already lie between min
    // and max.
    c.position = position;
    return c;
}

}  // namespace

Game::Game(std::string dataDir, Language language) : dataDir_(std::move(dataDir)) {
    // Taken from the member, because the parameter was moved from in the initialiser.
    BGM1.Folder = dataDir_;
    // Must precede BuildControls, which looks up its captions in state.TextLanguage; set later,
    // they would come out in whatever language the state started with.
    state.TextLanguage = language;
    BuildControls();
}

void Game::BuildControls() {
    using K = ControlKind;
    const auto say = [this](Text text) { return std::string(Say(state.TextLanguage, text)); };
    Label2 = Make("Label2", K::Label, 0, 0, 649, 41, say(Text::FieldTitle), 32);
    Label2.color = clBtnFace;
    DXDraw1 = Make("DXDraw1", K::Surface, 0, 40, kSurfaceWidth, kSurfaceHeight, "", 12);
    Label3 = Make("Label3", K::Label, 216, 496, 505, 24, say(Text::TitleInstruction), 24);
    Label3.bold = true;
    Label3.color = clBtnFace;
    SpeedButton1 =
        Make("SpeedButton1", K::FlatButton, 24, 496, 177, 33, say(Text::BackToTitle), 24);
    SpeedButton1.bold = true;
    SpeedButton1.color = clBtnFace;
    Label4 = Make("Label4", K::Label, 56, 576, 4, 25, "", 12);
    Label4.color = clAqua;
    nowranking = AutoLabel("nowranking", 96, 544, 110, 24, "nowranking", 24);
    // Both bars start from the state's values, so the two agree before the first frame. From then
    // on RunFrameSteps copies the other way, from bar to state.
    hand2 = TrackBar("hand2", 48, 408, kSpeedBarMin, kSpeedBarMax, state.SpeedBar);
    Text1 = Make("Text1", K::StaticText, 32, 440, 185, 20, say(Text::SpeedScale), 16);
    Hand1 = TrackBar("Hand1", 272, 408, kCritterBarMin, kCritterBarMax, state.CritterBar);
    Text2 = Make("Text2", K::StaticText, 272, 440, 161, 20, say(Text::CritterScale), 16);
    joyButton2 = Make("joyButton2", K::FlatButton, 48, 608, 129, 22, say(Text::P2Keyboard), 12);
    joyButton2.color = clBtnFace;
    joybutton1 = Make("joybutton1", K::FlatButton, 184, 608, 129, 22, say(Text::P1Mouse), 12);
    joybutton1.color = clBtnFace;
    Label11 = Heading("Label11", 666, 16, 101, 21, say(Text::LifetimeHeading));
    allranking1 = AutoLabel("allranking1", 688, 56, 102, 19, say(Text::LifetimeGreeting), 19);
    allranking1.italic = true;
    Label7 = Heading("Label7", 666, 96, 123, 21, say(Text::SoloHeading));
    alranking1 = AutoLabel("alranking1", 680, 128, 44, 29, say(Text::Place1), 29);
    alranking2 = AutoLabel("alranking2", 696, 168, 36, 24, say(Text::Place2), 24);
    alranking3 = AutoLabel("alranking3", 704, 208, 32, 21, say(Text::Place3), 21);
    Label6 = Heading("Label6", 664, 240, 180, 21, say(Text::HundredHeading));
    ranking1 = AutoLabel("ranking1", 688, 264, 53, 29, say(Text::Place1) + " ", 29);
    ranking2 = AutoLabel("ranking2", 696, 312, 36, 24, say(Text::Place2), 24);
    ranking3 = AutoLabel("ranking3", 704, 352, 32, 21, say(Text::Place3), 21);
    ranking4 = AutoLabel("ranking4", 720, 384, 29, 19, say(Text::Place4), 19);
    ranking5 = AutoLabel("ranking5", 720, 416, 29, 19, say(Text::Place5), 19);
    ranking6 = AutoLabel("ranking6", 720, 440, 29, 19, say(Text::Place6), 19);
    ranking7 = AutoLabel("ranking7", 728, 472, 29, 19, say(Text::Place7), 19);
    ranking8 = AutoLabel("ranking8", 736, 496, 24, 16, say(Text::Place8), 16);
    ranking9 = AutoLabel("ranking9", 744, 520, 24, 16, say(Text::Place9), 16);
    ranking10 = AutoLabel("ranking10", 744, 544, 32, 16, say(Text::Place10), 16);

    N1.name = "N1";
    N1.separator = true;
    N2.name = "N2";
    N2.caption = say(Text::ToTitleMenu);
    N2.shortcut = "Ctrl+Z";
}

// A control left out here cannot be found by name. The pointers lead into this Game, so they must
// not outlive it, and a copy of the game needs its own list.
std::vector<Control*> Game::AllControls() {
    return {&Label2,   &DXDraw1,     &Label3,   &SpeedButton1, &Label4,     &nowranking,
            &hand2,    &Text1,       &Hand1,    &Text2,        &joyButton2, &joybutton1,
            &Label11,  &allranking1, &Label7,   &alranking1,   &alranking2, &alranking3,
            &Label6,   &ranking1,    &ranking2, &ranking3,     &ranking4,   &ranking5,
            &ranking6, &ranking7,    &ranking8, &ranking9,     &ranking10};
}

std::vector<const Control*> Game::AllControls() const {
    // The cast only reuses the list above, which takes addresses and changes nothing; callers get
    // pointers to const.
    std::vector<Control*> all = const_cast<Game*>(this)->AllControls();
    return {all.begin(), all.end()};
}

// Gives null for a name that is not in the list, which includes the menu items N1 and N2.
Control* Game::FindControl(std::string_view name) {
    for (Control* c : AllControls())
        if (c->name == name) return c;
    return nullptr;
}

namespace {

using Label = Control Game::*;
// Pointers to members rather than to objects, so one constant table serves every Game; PlaceLabel
// applies them to its own.
constexpr Label kSoloLabels[] = {&Game::alranking1, &Game::alranking2, &Game::alranking3};
constexpr Label kHundredLabels[] = {
    &Game::ranking1, &Game::ranking2, &Game::ranking3, &Game::ranking4, &Game::ranking5,
    &Game::ranking6, &Game::ranking7, &Game::ranking8, &Game::ranking9, &Game::ranking10};
// Each table's place labels, in the order of kScoreTables.
constexpr std::span<const Label> kPlaceLabels[] = {kSoloLabels, kHundredLabels};

constexpr bool EveryPlaceLabelled() {
    // Compared first, so that the loop does not index past a table that is too short. Each row
    // must then match in size: 3 places for the solo labels, 10 for the hundred labels.
    if (std::size(kPlaceLabels) != kScoreTableCount) return false;
    for (const ScoreTableRow& row : kScoreTables)
        if (kPlaceLabels[IndexOf(row.table)].size() != row.places) return false;
    return true;
}
static_assert(EveryPlaceLabelled(), "kPlaceLabels: a table without a label for each place");

}  // namespace

// place counts from 0 and must be below the table's number of places: among the hundred labels 0
// is ranking1 and 9 is ranking10.
Control& Game::PlaceLabel(ScoreTable table, size_t place) {
    return this->*kPlaceLabels[IndexOf(table)][place];
}

}  // namespace pekorin
