#include "window/board_submit.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/printable.h"
#include "os/report.h"
#include "os/whole_file.h"
#include "runner/player_folders.h"
#include "runner/session.h"
#include "tape/replay_file.h"
#include "texts/texts.h"

namespace pekorin {

Result<BoardPlayer> BoardPlayerOf(WindowSettings& settings, const std::string& settingsPath,
                                  Language language) {
    const std::string file = settingsPath.empty() ? std::string("settings.ini") : settingsPath;
    if (settings.boardUrl.empty()) return Failure{Say(language, Text::BoardNoAddress, {file})};
    if (settings.boardName.empty()) return Failure{Say(language, Text::BoardNoName, {file})};
    if (settings.boardKey.empty()) {
        const Result<std::string> key = NewPlayerKey();
        if (!key) return Failure{Say(language, Text::BoardFailed, {key.error()})};
        settings.boardKey = *key;
    }
    return BoardPlayer{settings.boardUrl, settings.boardName, settings.boardKey};
}

int RunSubmit(const std::string& replayPath, const Options& options, const PlayerFolders& folders,
              HttpClient& http, const BoardPacing& pacing) {
    const std::string settingsPath = folders.SettingsFile();
    WindowSettings settings;
    if (!settingsPath.empty()) {
        const Result<SettingsRead> kept = LoadSettings(settingsPath);
        if (!kept) {
            Report(kept.error());
        } else {
            settings = kept->settings;
            for (const std::string& problem : kept->problems) Report(problem);
        }
    }
    const Language language = SessionLanguage(options, settings.language);
    const Result<std::string> bytes = ReadWholeFile(replayPath, kLargestReplay);
    if (!bytes) {
        Report("cannot read " + replayPath + " (" + bytes.error() + "); nothing was sent");
        return 1;
    }
    // The board is the judge of what a replay proves; a file that is no replay at all is
    // a mistake the player should hear of before anything leaves the machine.
    if (const Result<Replay> read = ReadReplay(*bytes, replayPath); !read) {
        Report(read.error() + "; nothing was sent");
        return 1;
    }
    const WindowSettings before = settings;
    const Result<BoardPlayer> player = BoardPlayerOf(settings, settingsPath, language);
    if (!player) {
        Report(player.error());
        return 1;
    }
    // A key that is not kept would make every submission another player's.
    if (settings.boardKey != before.boardKey) {
        if (settingsPath.empty()) {
            Report("nowhere to keep the player key (no settings folder); nothing was sent");
            return 1;
        }
        if (const Result<> saved = SaveSettings(settingsPath, before, settings); !saved) {
            Report("cannot keep the player key: " + saved.error() + "; nothing was sent");
            return 1;
        }
    }
    std::fprintf(stderr, "%s\n", std::string(Say(language, Text::BoardSending)).c_str());
    const BoardVerdict verdict = SubmitToBoard(http, *player, *bytes, pacing, [](int64_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    });
    std::printf("%s\n", DescribeVerdict(verdict, language).c_str());
    switch (verdict.kind) {
        case BoardVerdict::Kind::Accepted:
            return 0;
        case BoardVerdict::Kind::Rejected:
            return 3;
        case BoardVerdict::Kind::Pending:
            return 5;
        case BoardVerdict::Kind::Failed:
            break;
    }
    return 1;
}

BoardSender::BoardSender(MakeHttpClient makeClient, BoardPacing pacing, Language language)
    : makeClient_(std::move(makeClient)), pacing_(pacing), language_(language) {}

BoardSender::~BoardSender() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    work_.Wait();
    // A verdict that came as the window closed (or the id of one still being checked) is
    // still the player's to know: on standard error, as every note goes.
    for (const std::string& note : notes_) Report(note);
}

bool BoardSender::Send(const BoardPlayer& player, const Replay& replay, const std::string& claim) {
    // The replay's text is made beside the game: an hour's session is megabytes.
    return Start(
        player, [replay]() -> Result<std::string> { return ReplayText(replay); }, claim);
}

bool BoardSender::SendFile(const BoardPlayer& player, const std::string& path,
                           const std::string& claim) {
    return Start(
        player,
        [path]() -> Result<std::string> {
            Result<std::string> bytes = ReadWholeFile(path, kLargestReplay);
            if (!bytes) return Failure{"cannot read " + path + " (" + bytes.error() + ")"};
            return bytes;
        },
        claim);
}

bool BoardSender::Start(const BoardPlayer& player, std::function<Result<std::string>()> bytes,
                        const std::string& claim) {
    if (busy_.exchange(true)) return false;
    work_.Run([this, player, bytes = std::move(bytes), claim] {
        std::string note;
        try {
            const Result<std::string> replay = bytes();
            if (!replay) {
                note = Say(language_, Text::BoardFailed, {replay.error()});
            } else {
                const std::unique_ptr<HttpClient> http = makeClient_();
                const BoardVerdict verdict = SubmitToBoard(
                    *http, player, *replay, pacing_,
                    [this](int64_t ms) {
                        std::unique_lock<std::mutex> lock(mutex_);
                        return !wake_.wait_for(lock, std::chrono::milliseconds(ms),
                                               [this] { return ending_; });
                    },
                    claim);
                note = DescribeVerdict(verdict, language_);
            }
        } catch (const std::exception& e) {
            note = Say(language_, Text::BoardFailed, {e.what()});
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            notes_.push_back(std::move(note));
        }
        busy_.store(false);
    });
    return true;
}

std::vector<std::string> BoardSender::TakeNotes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(notes_, {});
}

}  // namespace pekorin
