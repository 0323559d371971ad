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

std::string DateOf(const std::string& stamp) {
    // YYYYMMDD-HHMMSS
    if (stamp.size() != 15) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

std::string LengthOf(int64_t frames) {
    const int64_t seconds = frames * static_cast<int64_t>(kTickMs) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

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
    confirming_ = false;
    message_.clear();
    Read();
    Choose(0);
}

void ReplaysPage::Read() {
    replays_ = folder_.empty() ? std::vector<KeptReplay>{} : ListKeptReplays(folder_);
}

void ReplaysPage::Choose(int index) {
    const int count = static_cast<int>(replays_.size());
    chosen_ = std::clamp(index, 0, std::max(0, count - 1));
    if (chosen_ < first_) first_ = chosen_;
    if (chosen_ >= first_ + kReplaysPageRows) first_ = chosen_ - kReplaysPageRows + 1;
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
    Read();
    Choose(chosen_);
}

std::optional<std::string> ReplaysPage::TakeWatch() {
    std::optional<std::string> watch = std::move(watch_);
    watch_.reset();
    return watch;
}

bool ReplaysPage::Handle(const SDL_Event& event) {
    if (!open_) return false;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        confirming_ = false;
        if (event.button.button != SDL_BUTTON_LEFT) return true;
        const int row = (event.button.y - kRowsTop) / kRowHeight;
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
        Choose(chosen_ - event.wheel.y);
        return true;
    }
    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYUP) return true;
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    if (confirming_) {
        if (key == SDLK_y || key == SDLK_RETURN || key == SDLK_KP_ENTER)
            Delete();
        else
            confirming_ = false;
        return true;
    }
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_F9:
            if (!event.key.repeat) Close();
            break;
        case SDLK_UP:
            Choose(chosen_ - 1);
            break;
        case SDLK_DOWN:
            Choose(chosen_ + 1);
            break;
        case SDLK_PAGEUP:
            Choose(chosen_ - kReplaysPageRows);
            break;
        case SDLK_PAGEDOWN:
            Choose(chosen_ + kReplaysPageRows);
            break;
        case SDLK_HOME:
            Choose(0);
            break;
        case SDLK_END:
            Choose(static_cast<int>(replays_.size()) - 1);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (!event.key.repeat) Watch();
            break;
        case SDLK_u:
            if (replays_.empty() || event.key.repeat) break;
            if (const KeptReplay& r = replays_[static_cast<size_t>(chosen_)];
                r.record && !r.Damaged())
                send_ = r.path;
            else
                message_ = Say(language_, Text::ReplaysOnlyRecords);
            break;
        case SDLK_DELETE:
        case SDLK_BACKSPACE:
            if (!replays_.empty() && !event.key.repeat) {
                confirming_ = true;
                message_.clear();
            }
            break;
        default:
            break;
    }
    return true;
}

ReplaysPageContent ReplaysPage::Content() const {
    ReplaysPageContent c;
    for (const KeptReplay& r : replays_) {
        c.rows.push_back(ReplayRowOf(r, language_));
        c.damaged.push_back(r.Damaged());
    }
    c.chosen = chosen_;
    c.first = first_;
    c.empty = Say(language_, Text::ReplaysNone);
    c.footer.push_back(Say(language_, Text::ReplaysFolder, {folder_}));
    c.footer.emplace_back(Say(language_, Text::ReplaysKeys));
    if (!replays_.empty() && replays_[static_cast<size_t>(chosen_)].record &&
        !replays_[static_cast<size_t>(chosen_)].Damaged())
        c.footer.emplace_back(Say(language_, Text::ReplaysSendHint));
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
