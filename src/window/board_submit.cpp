/*
 * Takes a replay's bytes to the record board and turns the verdict into a line for the player.
 * RunSubmit does it in one blocking call; BoardSender does it beside the game, where Start claims
 * busy_, a verdict or failure becomes a note, and TakeNotes hands the notes over. Under
 * Emscripten, TakeNotes itself moves the submission on through the page's fetch, so nothing
 * advances unless it keeps being called. Elsewhere a background task does the whole exchange and
 * shares notes_ and ending_ with the game under mutex_. In both builds the note is stored before
 * busy_ is released.
 */
#include "window/board_submit.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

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

// The key is made last, once address and name are known to be there, so a call that fails leaves
// `settings` as it was. On success boardKey is the one field that may have changed, which is how
// RunSubmit tells that there is something to save.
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

// Everything that can fail on this machine comes before the first request: reading the settings,
// reading and parsing the replay, naming the player, keeping a new key. Each of these that stops
// the run returns 1 with nothing sent.
int RunSubmit(const std::string& replayPath, const Options& options, const PlayerFolders& folders,
              HttpClient& http, const BoardPacing& pacing) {
    const std::string settingsPath = folders.SettingsFile();
    WindowSettings settings;
    if (!settingsPath.empty()) {
        // Settings that cannot be read do not end the run here: it goes on with the default ones,
        // and BoardPlayerOf decides whether they are enough.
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
    // Copied before BoardPlayerOf may add a key: the copy shows whether one was added, and
    // SaveSettings takes both states.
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
    // Progress goes to standard error, so that standard output carries the verdict alone.
    std::fprintf(stderr, "%s\n", std::string(Say(language, Text::BoardSending)).c_str());
    // The callback returns true because this sleep runs its full length; the threaded BoardSender
    // returns false from its own when the wait is cut short.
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

#if defined(__EMSCRIPTEN__)

namespace {

// The page's fetch, which answers later: the JS side keeps each request's outcome under a
// number until the game takes it. A board that does not allow this page's origin answers
// nothing the page may read, which fetch tells as a bare network error: the note says which
// origin the board must allow.
EM_JS(int, PageFetchStart,
      (const char* method, const char* url, const char* headers, const char* body, int size,
       int timeoutMs),
      {
          var list = Module.pekorinFetches || (Module.pekorinFetches = {next : 1});
          var id = list.next++;
          var entry = {state : 0};
          list[id] = entry;
          var bytes = function(text) {
              // Text is turned into UTF-8 bytes so that every part is a byte array, whose length
              // is the size to allocate and which can be set straight into the heap.
              return new TextEncoder().encode(text);
          };
          var said = new Headers();
          UTF8ToString(headers).split("\n").forEach(function(line) {
              // The first colon splits the line, so a value may hold colons itself. The empty
              // piece after the last newline has none and is dropped.
              var at = line.indexOf(':');
              if (at > 0) said.append(line.slice(0, at), line.slice(at + 1));
          });
          var how = UTF8ToString(method);
          var init = {method : how, headers : said, cache : "no-store", mode : "cors"};
          if (how != "GET") init.body = HEAPU8.slice(body, body + size);
          var stop = new AbortController();
          init.signal = stop.signal;
          var timer = setTimeout(
              function() { stop.abort(); }, timeoutMs);
          fetch(UTF8ToString(url), init)
              .then(function(r) {
                  // The body is awaited inside the chain, so the timer, cleared at its end, limits
                  // the whole answer and not just its headers.
                  return r.arrayBuffer().then(function(b) {
                      var lines = [];
                      r.headers.forEach(function(v, k) { lines.push(k + ":" + v); });
                      entry.status = r.status;
                      entry.parts = [ bytes(lines.join("\n")), new Uint8Array(b) ];
                      entry.state = 1;
                  });
              })
              .catch(function(e) {
                  var why =
                      stop.signal.aborted
                          ? "the board did not answer in " + timeoutMs / 1000 + " s"
                          : "no answer from the board (" + (e && e.message || e) +
                                "): it is down, or it does not allow the origin of this page, " +
                                location.origin;
                  // A failure has one part, the reason, at index 0; an answer has its headers
                  // there and its body at index 1.
                  entry.parts = [bytes(why)];
                  entry.state = 2;
              })
              .finally(function() { clearTimeout(timer); });
          return id;
      });

// 0 while under way, 1 answered, 2 failed.
EM_JS(int, PageFetchState, (int id), { return Module.pekorinFetches[id].state; });
EM_JS(int, PageFetchStatus, (int id), { return Module.pekorinFetches[id].status; });
// To be asked once the state is no longer 0: until then the entry has no parts.
EM_JS(int, PageFetchSize, (int id, int part),
      { return Module.pekorinFetches[id].parts[part].length; });
EM_JS(void, PageFetchCopy, (int id, int part, char* to),
      { HEAPU8.set(Module.pekorinFetches[id].parts[part], to); });
// The number must not be used afterwards. A fetch still under way is not aborted: its handlers
// hold the entry themselves and finish with no one reading it.
EM_JS(void, PageFetchEnd, (int id), { delete Module.pekorinFetches[id]; });

std::string FetchPart(int id, int part) {
    std::string text(static_cast<size_t>(PageFetchSize(id, part)), '\0');
    if (!text.empty()) PageFetchCopy(id, part, text.data());
    return text;
}

// The request as the page's fetch sends it: no Content-Length nor Host, which the browser
// sets itself and will not take from a script.
int StartFetch(const HttpRequest& request) {
    std::string headers;
    for (const HttpHeader& h : request.headers) headers += h.name + ":" + h.value + "\n";
    if (!request.contentType.empty()) headers += "Content-Type:" + request.contentType + "\n";
    constexpr int kTimeoutMs = 15000;
    // The body is copied out of the heap before this returns, so the request need not outlive the
    // call, though the fetch goes on.
    return PageFetchStart(request.method.c_str(), request.url.c_str(), headers.c_str(),
                          request.body.data(), static_cast<int>(request.body.size()), kTimeoutMs);
}

// For a fetch whose state is 1 or 2. Both branches end the entry, so an outcome can be taken once.
Result<HttpAnswer> TakeFetch(int id) {
    Result<HttpAnswer> taken = Failure{std::string()};
    if (PageFetchState(id) == 2) {
        taken = Failure{FetchPart(id, 0)};
    } else {
        HttpAnswer answer;
        answer.status = PageFetchStatus(id);
        const std::string headers = FetchPart(id, 0);
        size_t at = 0;
        // With "a:1\nb:2", the first line ends at 3 and `at` becomes 4; no newline follows, so the
        // second ends at the size, 7, and `at` becomes 8, which stops the loop.
        while (at < headers.size()) {
            size_t end = headers.find('\n', at);
            if (end == std::string::npos) end = headers.size();
            const std::string line = headers.substr(at, end - at);
            if (const size_t colon = line.find(':'); colon != std::string::npos)
                answer.headers.push_back({line.substr(0, colon), line.substr(colon + 1)});
            at = end + 1;
        }
        answer.body = FetchPart(id, 1);
        taken = std::move(answer);
    }
    PageFetchEnd(id);
    return taken;
}

}  // namespace

// What has to last from one TakeNotes to the next. Zero can mean "no fetch" because PageFetchStart
// numbers its requests from 1.
struct BoardSender::InPage {
    BoardExchange exchange;
    int fetch = 0;       // the request under way, 0 for none
    double waitEnd = 0;  // the page's clock when the wait under way ends, 0 for none
};

BoardSender::BoardSender(MakeHttpClient makeClient, BoardPacing pacing, Language language)
    : makeClient_(std::move(makeClient)), pacing_(pacing), language_(language) {}

// There is no thread to wait for here, so a submission under way is given up and the player is
// told that its verdict never came.
BoardSender::~BoardSender() {
    if (inPage_) {
        if (inPage_->fetch) PageFetchEnd(inPage_->fetch);
        Report(Say(language_, Text::BoardFailed, {"the page closed before the board answered"}));
    }
    for (const std::string& note : notes_) Report(note);
}

bool BoardSender::Send(const BoardPlayer& player, const Replay& replay, const std::string& claim) {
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

// The bytes are made during this call, but no request leaves yet: the first one starts at the next
// TakeNotes.
bool BoardSender::Start(const BoardPlayer& player, std::function<Result<std::string>()> bytes,
                        const std::string& claim) {
    // Claims the flag and learns its old value in one step; a second call gets false until the
    // first submission has left its note.
    if (busy_.exchange(true)) return false;
    Result<std::string> replay = Failure{std::string()};
    try {
        replay = bytes();
    } catch (const std::exception& e) {
        replay = Failure{std::string(e.what())};
    }
    // Still true, as false means "busy": the failure is told by the note. The flag is released
    // here because no InPage will exist to do it.
    if (!replay) {
        notes_.push_back(Say(language_, Text::BoardFailed, {replay.error()}));
        busy_.store(false);
        return true;
    }
    inPage_ = std::make_unique<InPage>(
        InPage{BoardExchange(player, std::move(*replay), pacing_, claim), 0, 0});
    return true;
}

// Goes through as many steps as are ready in one call and breaks at a fetch or wait that is not
// over. A verdict resets inPage_, which ends the loop.
std::vector<std::string> BoardSender::TakeNotes() {
    while (inPage_) {
        InPage& at = *inPage_;
        const BoardExchange::Step& step = at.exchange.Current();
        if (step.kind == BoardExchange::Step::Kind::Send) {
            if (at.fetch == 0) at.fetch = StartFetch(step.request);
            if (PageFetchState(at.fetch) == 0) break;
            const Result<HttpAnswer> answer = TakeFetch(at.fetch);
            // TakeFetch has dropped this number; were it kept, the next Send step would poll an
            // entry that is gone instead of starting its own request.
            at.fetch = 0;
            at.exchange.Answered(answer);
        } else if (step.kind == BoardExchange::Step::Kind::Wait) {
            const double now = emscripten_get_now();
            // The end is fixed at the first look. A wait of 2000 ms first seen at 10000 ends at
            // 12000: a call at 11990 breaks, one at 12010 goes on and clears it for the next wait.
            if (at.waitEnd == 0) at.waitEnd = now + static_cast<double>(step.waitMs);
            if (now < at.waitEnd) break;
            at.waitEnd = 0;
            at.exchange.Waited(true);
        } else {
            // The verdict is put into words before the reset, which destroys the exchange it came
            // from.
            notes_.push_back(DescribeVerdict(step.verdict, language_));
            inPage_.reset();
            busy_.store(false);
        }
    }
    return std::exchange(notes_, {});
}

#else

// Threads wait for the board themselves.
struct BoardSender::InPage {};

BoardSender::BoardSender(MakeHttpClient makeClient, BoardPacing pacing, Language language)
    : makeClient_(std::move(makeClient)), pacing_(pacing), language_(language) {}

BoardSender::~BoardSender() {
    {
        // Set under the lock so that a waiting task either sees it in its check or is already
        // asleep when the notification comes. Otherwise the signal could fall between the two and
        // the wait would run to its end.
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    // Once this returns no task touches notes_ any more, so the loop below reads it without the
    // lock.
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

// The path is copied into the callback, which runs on the background task after this call may have
// returned.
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
    // The task owns copies of the player, the callback and the claim; `this` stays valid because
    // the destructor waits for it.
    work_.Run([this, player, bytes = std::move(bytes), claim] {
        std::string note;
        // An exception from reading, from making the client or from sending becomes a note too, so
        // the lines that store it and release busy_ are still reached.
        try {
            const Result<std::string> replay = bytes();
            if (!replay) {
                note = Say(language_, Text::BoardFailed, {replay.error()});
            } else {
                const std::unique_ptr<HttpClient> http = makeClient_();
                const BoardVerdict verdict = SubmitToBoard(
                    *http, player, *replay, pacing_,
                    [this](int64_t ms) {
                        // True when the full time passed, false as soon as ending_ is set: a 2000
                        // ms wait with the window closed after 300 returns false then. The mutex
                        // is free while it sleeps, so TakeNotes is not held up.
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
        // Released after the note is stored: whoever sees Busy() turn false will find the verdict
        // at the next TakeNotes.
        busy_.store(false);
    });
    return true;
}

// Swaps the list for an empty one under the lock, so a note is handed over once and the game never
// waits for the network here.
std::vector<std::string> BoardSender::TakeNotes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(notes_, {});
}

#endif

}  // namespace pekorin
