/*
 * Runs the page that lists the kept replays. Handle takes the window's events: mouse presses and
 * the wheel work on the rows directly, while keys and pads pass through ReplaysActionOf, which
 * turns them into actions for Act. A replay to watch or send is not started here: its path is left
 * in watch_ or send_, and TakeWatch hands over the first. Content rebuilds what is to be drawn
 * from the list, the choice and the message. Open must come first, since Handle refuses events
 * while the page is closed.
 */
#include "window/replays_page.h"

#include <algorithm>
#include <cstdio>

#include "machine/frame_input.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

// Where the cover draws the rows (present/cover.cpp).
constexpr int kRowsTop = 58;
constexpr int kRowHeight = 22;

// Only the length is checked: any 15 characters are cut at these offsets, skipping the one at
// offset 8. A stamp of another length is shown as it is, so substr never starts past its end.
std::string DateOf(const std::string& stamp) {
    // YYYYMMDD-HHMMSS
    if (stamp.size() != 15) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// Whole seconds, rounded down; multiplying before dividing keeps the ticks that make up part of a
// second. Minutes do not roll over into hours: 3725 seconds read 62:05.
std::string LengthOf(int64_t frames) {
    const int64_t seconds = frames * static_cast<int64_t>(kTickMs) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

// The cells keep fixed places: date, kind, mode, points, length. A replay without a score
// therefore gets an empty cell rather than a shorter row, and a damaged one has the word for it
// where its length would be. A record counts as a record even when it is also marked as a session.
std::vector<std::string> ReplayRowOf(const KeptReplay& r, Language language) {
    const Text kind = r.record    ? Text::ReplaysRecord
                      : r.session ? Text::ReplaysSession
                                  : Text::ReplaysOther;
    const Text mode = r.mode == "solo"      ? Text::ReplaysSolo
                      : r.mode == "hundred" ? Text::ReplaysHundred
                      : r.mode == "versus"  ? Text::ReplaysVersus
                                            : Text::ReplaysOther;
    return {DateOf(r.madeAt), std::string(Say(language, kind)), std::string(Say(language, mode)),
            r.score ? Say(language, Text::ReplaysPoints, {std::to_string(*r.score)}) : "",
            r.Damaged() ? std::string(Say(language, Text::ReplaysDamaged)) : LengthOf(r.frames)};
}

void ReplaysPage::Open() {
    open_ = true;
    stick_ = {};
    confirming_ = false;
    message_.clear();
    // Read comes before Choose, which clamps against the size of the list just read.
    Read();
    Choose(0);
}

void ReplaysPage::Read() {
    replays_ = folder_.empty() ? std::vector<KeptReplay>{} : ListKeptReplays(folder_);
}

// Takes any index, so callers may step past either end. An empty list leaves chosen_ at 0, which
// is no valid row: test for an empty list before indexing with it. The view scrolls only as far as
// needed: with 10 rows to a page, first_ at 0 and index 12, first_ becomes 3 and rows 3 to 12
// show.
void ReplaysPage::Choose(int index) {
    const int count = static_cast<int>(replays_.size());
    chosen_ = std::clamp(index, 0, std::max(0, count - 1));
    if (chosen_ < first_) first_ = chosen_;
    if (chosen_ >= first_ + kReplaysPageRows) first_ = chosen_ - kReplaysPageRows + 1;
    // After a deletion the list may be too short for the old first_; this pulls the view back so
    // that the page stays filled where it can.
    first_ = std::clamp(first_, 0, std::max(0, count - kReplaysPageRows));
}

void ReplaysPage::Watch() {
    if (replays_.empty()) return;
    const KeptReplay& r = replays_[static_cast<size_t>(chosen_)];
    if (r.Damaged()) {
        WatchFailed(r.damage);
        return;
    }
    message_.clear();
    watch_ = r.path;
}

void ReplaysPage::WatchFailed(const std::string& why) {
    message_ = Say(language_, Text::ReplaysCannotWatch, {why});
}

void ReplaysPage::Delete() {
    confirming_ = false;
    if (replays_.empty()) return;
    const KeptReplay& r = replays_[static_cast<size_t>(chosen_)];
    if (const Result<> deleted = DeleteKeptReplay(folder_, r.fileName); !deleted)
        message_ = Say(language_, Text::ReplaysCannotDelete, {deleted.error()});
    else
        message_ = Say(language_, Text::ReplaysDeleted);
    // The list is read again even after a failure, to show what the folder holds now. This must
    // follow the last use of r, which refers into the old list. Choose then keeps the same row, or
    // the new last one if that row is gone.
    Read();
    Choose(chosen_);
}

std::optional<std::string> ReplaysPage::TakeWatch() {
    std::optional<std::string> watch = std::move(watch_);
    // Moving from an optional leaves it engaged, so without the reset the next call would hand
    // over a request again.
    watch_.reset();
    return watch;
}

// None and nullopt differ: None is a press the page takes without acting on it, though it still
// calls off a pending deletion in Act; nullopt is an event that means nothing here and leaves the
// question standing.
std::optional<ReplaysPage::Action> ReplaysActionOf(const SDL_Event& event, StickLatch& stick) {
    using A = ReplaysPage::Action;
    switch (event.type) {
        case SDL_KEYDOWN: {
            const bool repeat = event.key.repeat != 0;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_F9:
                    return repeat ? A::None : A::Close;
                case SDLK_UP:
                    return A::Up;
                case SDLK_DOWN:
                    return A::Down;
                case SDLK_PAGEUP:
                    return A::PageUp;
                case SDLK_PAGEDOWN:
                    return A::PageDown;
                case SDLK_HOME:
                    return A::First;
                case SDLK_END:
                    return A::Last;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    // A held key must not count twice, as Enter also confirms a deletion.
                    return repeat ? A::None : A::Watch;
                case SDLK_DELETE:
                case SDLK_BACKSPACE:
                    return repeat ? A::None : A::Delete;
                // Repeats need no filter: Yes acts only while a deletion waits for its answer, and
                // the first one settles that.
                case SDLK_y:
                    return A::Yes;
                case SDLK_u:
                    return repeat ? A::None : A::Send;
                default:
                    return A::None;
            }
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    return A::Up;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    return A::Down;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    return A::PageUp;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    return A::PageDown;
                case SDL_CONTROLLER_BUTTON_A:
                    return A::Watch;
                case SDL_CONTROLLER_BUTTON_Y:
                    return A::Delete;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    return A::Close;
                default:
                    return A::None;
            }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
            switch (StickPushed(stick, 1, event.caxis.value)) {
                case -1:
                    return A::Up;
                case 1:
                    return A::Down;
                default:
                    return std::nullopt;
            }
        default:
            break;
    }
    // A pad without SDL's mapping, numbered as on the settings page: button 2 watches, 3 closes,
    // 4 deletes. A mapped pad sends these too, alongside its own.
    const auto mapped = [](SDL_JoystickID id) {
        // SDL finds only controllers that are open. The raw events of such a pad are dropped
        // below, or one press would act twice.
        return SDL_GameControllerFromInstanceID(id) != nullptr;
    };
    switch (event.type) {
        case SDL_JOYHATMOTION:
            if (mapped(event.jhat.which)) return std::nullopt;
            // Compared for equality, so diagonals, which combine two direction bits, choose
            // nothing.
            if (event.jhat.value == SDL_HAT_UP) return A::Up;
            if (event.jhat.value == SDL_HAT_DOWN) return A::Down;
            return std::nullopt;
        case SDL_JOYBUTTONDOWN:
            if (mapped(event.jbutton.which)) return std::nullopt;
            // SDL counts buttons from 0, so 1 here is the pad's button 2.
            if (event.jbutton.button == 1) return A::Watch;
            if (event.jbutton.button == 2) return A::Close;
            if (event.jbutton.button == 3) return A::Delete;
            return A::None;
        case SDL_JOYAXISMOTION:
            if (mapped(event.jaxis.which) || event.jaxis.axis != 1) return std::nullopt;
            switch (StickPushed(stick, 1, event.jaxis.value)) {
                case -1:
                    return A::Up;
                case 1:
                    return A::Down;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

// True means the page has taken the event.
bool ReplaysPage::Handle(const SDL_Event& event) {
    if (!open_) return false;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        confirming_ = false;
        if (event.button.button != SDL_BUTTON_LEFT) return true;
        const int row = (event.button.y - kRowsTop) / kRowHeight;
        // The test against kRowsTop is needed because division rounds towards zero: a y of 40
        // gives -18 / 22, which is row 0. A y of 103 gives 45 / 22, row 2 of those in view.
        if (event.button.y < kRowsTop || row >= kReplaysPageRows) return true;
        const int index = first_ + row;
        if (index >= static_cast<int>(replays_.size())) return true;
        // A click chooses; a click on the row already chosen watches it.
        if (index == chosen_)
            Watch();
        else
            Choose(index);
        return true;
    }
    if (event.type == SDL_MOUSEWHEEL) {
        // SDL's wheel.y is positive when scrolling up, hence the minus; the choice moves and the
        // view follows it.
        Choose(chosen_ - event.wheel.y);
        return true;
    }
    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYUP) return true;
    const std::optional<Action> action = ReplaysActionOf(event, stick_);
    if (!action) return event.type == SDL_KEYDOWN;
    Act(*action);
    return true;
}

void ReplaysPage::Act(Action action) {
    using A = Action;
    // While the question stands every action ends here, so Close only answers no and leaves the
    // page open.
    if (confirming_) {
        // Y, Enter or the pad's south button deletes; anything else keeps the replay.
        if (action == A::Yes || action == A::Watch)
            Delete();
        else
            confirming_ = false;
        return;
    }
    switch (action) {
        case A::Close:
            Close();
            break;
        case A::Up:
            Choose(chosen_ - 1);
            break;
        case A::Down:
            Choose(chosen_ + 1);
            break;
        case A::PageUp:
            Choose(chosen_ - kReplaysPageRows);
            break;
        case A::PageDown:
            Choose(chosen_ + kReplaysPageRows);
            break;
        case A::First:
            Choose(0);
            break;
        case A::Last:
            Choose(static_cast<int>(replays_.size()) - 1);
            break;
        case A::Watch:
            Watch();
            break;
        case A::Send:
            if (replays_.empty()) break;
            if (const KeptReplay& r = replays_[static_cast<size_t>(chosen_)];
                r.record && !r.Damaged())
                send_ = r.path;
            else
                message_ = Say(language_, Text::ReplaysOnlyRecords);
            break;
        case A::Delete:
            // Only asks; the file goes when the next action confirms it. The old message is
            // cleared so that it does not come back if the answer is no.
            if (!replays_.empty()) {
                confirming_ = true;
                message_.clear();
            }
            break;
        case A::Yes:
        case A::None:
            break;
    }
}

ReplaysPageContent ReplaysPage::Content() const {
    ReplaysPageContent c;
    for (const KeptReplay& r : replays_) {
        // rows and damaged run in parallel, one entry in each per replay. The whole list is passed
        // on, with first telling where the view starts.
        c.rows.push_back(ReplayRowOf(r, language_));
        c.damaged.push_back(r.Damaged());
    }
    c.chosen = chosen_;
    c.first = first_;
    c.empty = Say(language_, Text::ReplaysNone);
    c.footer.push_back(Say(language_, Text::ReplaysFolder, {folder_}));
    c.footer.emplace_back(Say(language_, Text::ReplaysKeys));
    c.footer.emplace_back(Say(language_, Text::ReplaysPadKeys));
    if (!replays_.empty() && replays_[static_cast<size_t>(chosen_)].record &&
        !replays_[static_cast<size_t>(chosen_)].Damaged())
        c.footer.emplace_back(Say(language_, Text::ReplaysSendHint));
    // The question takes the place of the message, and names the chosen replay by its date.
    if (confirming_ && !replays_.empty()) {
        c.confirming = true;
        c.footer.push_back(Say(language_, Text::ReplaysConfirm,
                               {DateOf(replays_[static_cast<size_t>(chosen_)].madeAt)}));
    } else if (!message_.empty()) {
        c.footer.push_back(message_);
    }
    return c;
}

}  // namespace pekorin
