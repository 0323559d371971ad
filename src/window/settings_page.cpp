/*
 * Turns actions and key names into changes of a private copy of the settings, and builds the rows
 * and messages to draw from that copy. SettingsActionOf translates an event into an action, Take
 * carries it out on the chosen row, and Change does the stepping. Choosing a key row starts a wait
 * that TakeKey ends by storing the key or recording a refusal, which View words for the player.
 * The outcome tells the caller whether to apply the copy or close; nothing is applied here.
 */
#include "window/settings_page.h"

#include <algorithm>

#include "base/printable.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

constexpr int kVolumeStep = 10;
// SDL's key names, in the order of the Walk and Herd entries; WayOf indexes this table and the
// next, so the orders must agree.
constexpr const char* kArrows[] = {"Up", "Down", "Left", "Right"};
constexpr Text kWays[] = {Text::SettingUp, Text::SettingDown, Text::SettingLeft,
                          Text::SettingRight};
// The keys of play beyond the window's own (going on, again, the two bars): a key chosen
// here would take them away.
constexpr const char* kKeysOfPlay[] = {"Space", "R", "Z", "X", "C", "V", "Return", "Keypad Enter"};

// Relies on the four Walk entries standing together in the enum, Up first and Right last; IsHerd
// needs the same of its own.
bool IsWalk(SettingsEntry e) {
    return e >= SettingsEntry::WalkUp && e <= SettingsEntry::WalkRight;
}

bool IsHerd(SettingsEntry e) {
    return e >= SettingsEntry::HerdUp && e <= SettingsEntry::HerdRight;
}

// The place of a key row within its four: HerdLeft is entry 12 and HerdUp 10, giving 2. Meant for
// Walk and Herd rows only; Pad1, entry 14, would give 4, past the end of the tables.
size_t WayOf(SettingsEntry e) {
    const int first = IsWalk(e) ? static_cast<int>(SettingsEntry::WalkUp)
                                : static_cast<int>(SettingsEntry::HerdUp);
    return static_cast<size_t>(static_cast<int>(e) - first);
}

std::string LanguageName(Language language) {
    return language == Language::English ? "English" : "日本語";
}

// A pad's choice steps through none and the pads that may be plugged in, round.
int NextPad(int pad, int step) {
    const int choices = kMostPadsChosen + 1;
    // The remainder of a negative number is negative in C++, hence the second round. With five
    // choices, stepping back from 0 gives -1, then 4, the last pad.
    return ((pad + step) % choices + choices) % choices;
}

std::string Label(SettingsEntry e, Language language) {
    switch (e) {
        case SettingsEntry::MusicVolume:
            return std::string(Say(language, Text::SettingMusic));
        case SettingsEntry::EffectVolume:
            return std::string(Say(language, Text::SettingEffects));
        case SettingsEntry::Mute:
            return std::string(Say(language, Text::SettingMute));
        case SettingsEntry::Fullscreen:
            return std::string(Say(language, Text::SettingFullscreen));
        case SettingsEntry::IntegerScale:
            return std::string(Say(language, Text::SettingIntegerScale));
        case SettingsEntry::Language:
            return std::string(Say(language, Text::SettingLanguage));
        case SettingsEntry::Pad1:
            return std::string(Say(language, Text::SettingPad1));
        case SettingsEntry::Pad2:
            return std::string(Say(language, Text::SettingPad2));
        case SettingsEntry::Defaults:
            return std::string(Say(language, Text::SettingDefaults));
        case SettingsEntry::Close:
            return std::string(Say(language, Text::SettingClose));
        // What is left is the key rows, whose label is put together from the way and the player's
        // wording. Count must not come here, as it has no way.
        default:
            break;
    }
    const std::string way(Say(language, kWays[WayOf(e)]));
    return Say(language, IsWalk(e) ? Text::SettingWalk : Text::SettingHerd, {way});
}

std::string OnOff(bool on, Language language) {
    return std::string(Say(language, on ? Text::SettingOn : Text::SettingOff));
}

}  // namespace

SettingsPage::SettingsPage(const WindowSettings& settings, Language running)
    : settings_(settings), running_(running) {}

// Points into settings_, so writing through it changes the page's copy. Null also serves as the
// test for a row that sets no key.
std::string* SettingsPage::KeyOf(SettingsEntry e) {
    if (IsWalk(e)) return &settings_.walkKeys[WayOf(e)];
    if (IsHerd(e)) return &settings_.herdKeys[WayOf(e)];
    return nullptr;
}

void SettingsPage::Select(int row) {
    // The row stays put while waiting, so the key pressed goes to the row that asked for it.
    // Pointing at the same row again returns early and so keeps a refusal on show.
    if (waiting_ || row < 0 || row >= kSettingsEntries || row == selected_) return;
    selected_ = row;
    refusal_ = Refusal::None;
}

SettingsPage::Outcome SettingsPage::Take(Action action) {
    const SettingsEntry e = Selected();
    if (waiting_) {
        // Keys come as keys; from a pad only the way back.
        if (action == Action::Back) waiting_ = false;
        return {};
    }
    // A refusal is shown until the next action, whatever that action is.
    refusal_ = Refusal::None;
    switch (action) {
        case Action::Up:
            // Adding one less than the count steps back without going below zero: from row 0 of
            // 18, 17 % 18 is 17, the last row.
            selected_ = (selected_ + kSettingsEntries - 1) % kSettingsEntries;
            return {};
        case Action::Down:
            selected_ = (selected_ + 1) % kSettingsEntries;
            return {};
        case Action::Less:
            return Change(-1);
        case Action::More:
            return Change(1);
        case Action::Choose:
            // Nothing changes yet; the outcome of the key itself comes from TakeKey.
            if (KeyOf(e)) {
                waiting_ = true;
                return {};
            }
            if (e == SettingsEntry::Close) return {false, true};
            if (e == SettingsEntry::Defaults) {
                // Starts from the defaults and carries over what must survive, so a new setting is
                // reset here unless it is copied below.
                WindowSettings fresh;
                // What the page does not show stays, and so does the language: a player
                // who cannot read the other must not be left with it.
                fresh.width = settings_.width;
                fresh.height = settings_.height;
                fresh.x = settings_.x;
                fresh.y = settings_.y;
                fresh.renderer = settings_.renderer;
                fresh.language = settings_.language;
                // Compared before the assignment; settings already at their defaults report no
                // change and are not applied again.
                const bool changed = !(fresh == settings_);
                settings_ = fresh;
                return {changed, false};
            }
            // A volume is set with the arrows; anything else steps on.
            if (e == SettingsEntry::MusicVolume || e == SettingsEntry::EffectVolume) return {};
            // Flags switch, the language changes over, and a pad row goes on to the next pad,
            // coming round to none after the last.
            return Change(1);
        case Action::Clear: {
            std::string* key = KeyOf(e);
            if (!key) return {};
            // A walk row without a key of its own holds its arrow's name, a herd row an empty
            // string. Clearing WalkLeft set to "A" stores "Left" and reports a change; clearing it
            // again reports none.
            const std::string none = IsWalk(e) ? kArrows[WayOf(e)] : "";
            const bool changed = *key != none;
            *key = none;
            return {changed, false};
        }
        case Action::Back:
            return {false, true};
    }
    return {};
}

// Steps the chosen row's value and finds out whether anything changed by comparing the whole
// settings with a copy. A volume of 100 raised again is clamped to 100, so the outcome is
// unchanged.
SettingsPage::Outcome SettingsPage::Change(int step) {
    WindowSettings& s = settings_;
    const WindowSettings before = s;
    switch (Selected()) {
        case SettingsEntry::MusicVolume:
            s.musicVolume = std::clamp(s.musicVolume + step * kVolumeStep, 0, 100);
            break;
        case SettingsEntry::EffectVolume:
            s.effectVolume = std::clamp(s.effectVolume + step * kVolumeStep, 0, 100);
            break;
        case SettingsEntry::Mute:
            // The step's sign plays no part for a flag: with two values, either direction leads to
            // the other one.
            s.mute = !s.mute;
            break;
        case SettingsEntry::Fullscreen:
            s.fullscreen = !s.fullscreen;
            break;
        case SettingsEntry::IntegerScale:
            s.integerScale = !s.integerScale;
            break;
        case SettingsEntry::Language:
            // With no language chosen yet, the running one counts as the present value. In an
            // English run the first step stores Japanese and the second stores English, not the
            // unset state.
            s.language = s.language.value_or(running_) == Language::English ? Language::Japanese
                                                                            : Language::English;
            break;
        case SettingsEntry::Pad1:
        case SettingsEntry::Pad2: {
            const bool first = Selected() == SettingsEntry::Pad1;
            int& pad = first ? s.pad1 : s.pad2;
            int& other = first ? s.pad2 : s.pad1;
            // Kept for the swap below: with pads 1 and 2 set, stepping the first player's to 2
            // gives the second player 1. Both may be 0, as none is not a pad to share.
            const int was = pad;
            pad = NextPad(pad, step);
            // One pad is never both players': the other takes this one's old pad.
            if (pad != 0 && pad == other) other = was;
            break;
        }
        // Key rows, Defaults and Close have no value to step, so the arrows leave them unchanged.
        default:
            break;
    }
    return {!(s == before), false};
}

// Checks the key against the window's uses, the keys of play, the arrows and then the other rows;
// the first that objects decides the message. The row keeps its old key when one is refused.
SettingsPage::Outcome SettingsPage::TakeKey(const std::string& sdlKeyName) {
    if (!waiting_) return {};
    const SDL_Scancode code = SDL_GetScancodeFromName(sdlKeyName.c_str());
    // An unknown key leaves the page waiting for another.
    if (code == SDL_SCANCODE_UNKNOWN) return {};
    if (code == SDL_SCANCODE_ESCAPE) {
        waiting_ = false;
        return {};
    }
    // SDL finds names without regard to case, while the comparisons below are exact; going through
    // the code gives SDL's own spelling.
    const std::string name = SDL_GetScancodeName(code);
    const SettingsEntry e = Selected();
    // The wait is over whether the key is accepted or refused; after a refusal the player has to
    // choose the row again.
    waiting_ = false;
    // Stored ahead of the checks for their messages; View reads it only when a refusal is set.
    refusedKey_ = name;
    if (WindowUseOfKey(name)) {
        refusal_ = Refusal::Windows;
        return {};
    }
    for (const char* play : kKeysOfPlay) {
        if (name != play) continue;
        refusal_ = Refusal::OfPlay;
        return {};
    }
    // An arrow is player 2's own way: for the row of that way it means the arrow only.
    for (size_t way = 0; way < 4; ++way) {
        // The arrows need a check of their own: with WalkLeft set to "A", no row holds "Left", and
        // the search below would let HerdLeft take it.
        if (name != kArrows[way]) continue;
        const auto arrowRow = static_cast<SettingsEntry>(static_cast<int>(SettingsEntry::WalkUp) +
                                                         static_cast<int>(way));
        // The row's own arrow is let through to the search below, and storing it means no extra
        // key.
        if (arrowRow == e) break;
        refusal_ = Refusal::Taken;
        refusedFor_ = arrowRow;
        return {};
    }
    for (int row = 0; row < kSettingsEntries; ++row) {
        const auto other = static_cast<SettingsEntry>(row);
        const std::string* key = KeyOf(other);
        // The row itself is skipped, so pressing the key it already has is accepted and reported
        // as no change.
        if (other == e || !key || *key != name) continue;
        refusal_ = Refusal::Taken;
        refusedFor_ = other;
        return {};
    }
    refusal_ = Refusal::None;
    // Not null here: waiting begins only on a row with a key, and neither Take nor Select moves
    // the choice during the wait.
    std::string& key = *KeyOf(e);
    const bool changed = key != name;
    key = name;
    return {changed, false};
}

// For key rows only, since WayOf is used as an index at once. A walk row holding its own arrow is
// worded as the arrow only, an empty herd row as no key.
std::string SettingsPage::KeyText(SettingsEntry e, Language language) const {
    const size_t way = WayOf(e);
    if (IsWalk(e)) {
        const std::string& key = settings_.walkKeys[way];
        return key == kArrows[way] ? std::string(Say(language, Text::SettingArrowOnly)) : key;
    }
    const std::string& key = settings_.herdKeys[way];
    return key.empty() ? std::string(Say(language, Text::SettingNoKey)) : key;
}

// Builds the whole view anew from the page's state and changes nothing, so it can be called at any
// time. The rows come in the enum's order, which lets a row's index stand for its entry.
SettingsView SettingsPage::View(Language language,
                                const std::function<std::string(int)>& padName) const {
    SettingsView view;
    view.title = Say(language, Text::SettingsTitle);
    view.hints = {std::string(Say(language, Text::SettingsHint)),
                  std::string(Say(language, Text::SettingsPadHint))};
    view.selected = selected_;
    view.waitingForKey = waiting_;
    const WindowSettings& s = settings_;
    // Typed into settings.ini, shown as text only: nothing of it may steer the page.
    view.footer = s.boardUrl.empty() || s.boardName.empty()
                      ? std::string(Say(language, Text::SettingNoBoard))
                      : Say(language, Text::SettingBoard,
                            {ShownText(s.boardUrl, 60), ShownText(s.boardName, 16)});
    // Position 0 is no pad. A chosen pad that is not plugged in, or a missing padName, still shows
    // its number, so the player sees what is set.
    const auto padText = [&](int position) {
        if (position == 0) return std::string(Say(language, Text::SettingPadNone));
        const std::string number = std::to_string(position);
        const std::string name = padName ? padName(position) : std::string();
        if (name.empty()) return Say(language, Text::SettingPadAbsent, {number});
        return Say(language, Text::SettingPadAt, {number, name});
    };
    for (int row = 0; row < kSettingsEntries; ++row) {
        const auto e = static_cast<SettingsEntry>(row);
        SettingsRow r;
        r.label = Label(e, language);
        r.adjustable = true;
        switch (e) {
            case SettingsEntry::MusicVolume:
                r.value = std::to_string(s.musicVolume) + " %";
                break;
            case SettingsEntry::EffectVolume:
                r.value = std::to_string(s.effectVolume) + " %";
                break;
            case SettingsEntry::Mute:
                r.value = OnOff(s.mute, language);
                break;
            case SettingsEntry::Fullscreen:
                r.value = OnOff(s.fullscreen, language);
                break;
            case SettingsEntry::IntegerScale:
                r.value = OnOff(s.integerScale, language);
                break;
            case SettingsEntry::Language: {
                const Language shown = s.language.value_or(running_);
                r.value = LanguageName(shown);
                // A language other than the running one is marked as coming with the next start.
                if (shown != running_) r.value = Say(language, Text::SettingNextStart, {r.value});
                break;
            }
            case SettingsEntry::Pad1:
                r.value = padText(s.pad1);
                break;
            case SettingsEntry::Pad2:
                r.value = padText(s.pad2);
                break;
            case SettingsEntry::Defaults:
            case SettingsEntry::Close:
            // Count is not reached by the loop; it is named here to keep it from the default
            // below, which takes the entry for a key row.
            case SettingsEntry::Count:
                r.adjustable = false;
                break;
            default:
                r.adjustable = false;
                // Only the chosen row asks for a key; the others go on showing theirs during the
                // wait.
                r.value = waiting_ && row == selected_
                              ? std::string(Say(language, Text::SettingPressKey))
                              : KeyText(e, language);
                break;
        }
        view.rows.push_back(std::move(r));
    }
    switch (refusal_) {
        case Refusal::None:
            break;
        case Refusal::Taken:
            view.message =
                Say(language, Text::SettingKeyTaken, {refusedKey_, Label(refusedFor_, language)});
            // refusedFor_ is set together with Taken and means nothing for the other refusals.
            break;
        case Refusal::Windows:
            view.message = Say(language, Text::SettingKeyWindows, {refusedKey_});
            break;
        case Refusal::OfPlay:
            view.message = Say(language, Text::SettingKeyOfPlay, {refusedKey_});
            break;
    }
    return view;
}

namespace {

// SDL's axis values run from -32768 to 32767, so a push begins a little short of halfway.
constexpr int kStickPushed = 16000;

// Sideways changes the value and up or down moves the choice; SDL gives negative values for left
// and up.
std::optional<SettingsPage::Action> StickMoved(StickLatch& stick, int axis, int value) {
    using A = SettingsPage::Action;
    const int way = StickPushed(stick, axis, value);
    if (way == 0) return std::nullopt;
    if (axis == 0) return way < 0 ? A::Less : A::More;
    return way < 0 ? A::Up : A::Down;
}

}  // namespace

// Reports changes of direction, not positions. Readings of 20000, 25000, 5000 and 20000 give 1, 0,
// 0 and 1: the third empties the latch, so the fourth is a new push. Going straight from right to
// left gives -1 without a stop in the middle.
int StickPushed(StickLatch& stick, int axis, int value) {
    // Raw pads may report more axes than two; those are dropped before they can index the latch.
    if (axis < 0 || axis > 1) return 0;
    const int way = value < -kStickPushed ? -1 : value > kStickPushed ? 1 : 0;
    int& was = stick.way[static_cast<size_t>(axis)];
    if (way == was) return 0;
    was = way;
    return way;
}

// Nothing returned means the event is not the page's, which lets the caller pass it on. The first
// switch deals with keys and mapped pads, the second with raw joystick events.
std::optional<SettingsPage::Action> SettingsActionOf(const SDL_Event& event, StickLatch& stick) {
    using A = SettingsPage::Action;
    switch (event.type) {
        case SDL_KEYDOWN: {
            // Combinations such as Alt+Enter are left to others; Shift is not among the modifiers
            // tested, so it makes no difference.
            if (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
            const bool repeat = event.key.repeat != 0;
            switch (event.key.keysym.sym) {
                case SDLK_UP:
                case SDLK_KP_8:
                    return A::Up;
                case SDLK_DOWN:
                case SDLK_KP_2:
                    return A::Down;
                case SDLK_LEFT:
                case SDLK_KP_4:
                    return A::Less;
                case SDLK_RIGHT:
                case SDLK_KP_6:
                    return A::More;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    // A held key chooses once, or a flag would flip at each repeat. The arrows
                    // above do repeat, which lets a held one run through rows or volumes.
                    if (repeat) return std::nullopt;
                    return A::Choose;
                case SDLK_DELETE:
                case SDLK_BACKSPACE:
                    return A::Clear;
                case SDLK_ESCAPE:
                case SDLK_F2:
                    // Likewise for going back: the press that ends one thing should not go on to
                    // close the next while held.
                    if (repeat) return std::nullopt;
                    return A::Back;
                default:
                    return std::nullopt;
            }
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    return A::Up;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    return A::Down;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    return A::Less;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    return A::More;
                case SDL_CONTROLLER_BUTTON_A:
                    return A::Choose;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    return A::Back;
                default:
                    return std::nullopt;
            }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                return StickMoved(stick, 0, event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                return StickMoved(stick, 1, event.caxis.value);
            return std::nullopt;
        default:
            break;
    }
    // A pad without SDL's mapping: read raw, as the game reads it. A mapped pad sends these
    // too, alongside its own.
    const auto mapped = [](SDL_JoystickID id) {
        // SDL finds a controller here only if it has been opened as one. Without this test a
        // mapped pad's press would act twice, once for each kind of event.
        return SDL_GameControllerFromInstanceID(id) != nullptr;
    };
    switch (event.type) {
        case SDL_JOYHATMOTION:
            if (mapped(event.jhat.which)) return std::nullopt;
            // Compared for equality, so a diagonal, which SDL reports as two directions combined,
            // does nothing.
            if (event.jhat.value == SDL_HAT_UP) return A::Up;
            if (event.jhat.value == SDL_HAT_DOWN) return A::Down;
            if (event.jhat.value == SDL_HAT_LEFT) return A::Less;
            if (event.jhat.value == SDL_HAT_RIGHT) return A::More;
            return std::nullopt;
        case SDL_JOYBUTTONDOWN:
            if (mapped(event.jbutton.which)) return std::nullopt;
            // Button 2 chooses, as on the title; button 3 goes back.
            if (event.jbutton.button == 1) return A::Choose;
            // Raw buttons are numbered from 0, so index 2 is the pad's third button.
            if (event.jbutton.button == 2) return A::Back;
            return std::nullopt;
        case SDL_JOYAXISMOTION:
            if (mapped(event.jaxis.which)) return std::nullopt;
            // The raw axis number is passed on as it is; StickPushed uses 0 and 1 and ignores the
            // others.
            return StickMoved(stick, event.jaxis.axis, event.jaxis.value);
        default:
            return std::nullopt;
    }
}

}  // namespace pekorin
