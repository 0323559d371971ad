// pekorin-board: the record board's server, and (with --verify-worker) the process it plays
// each submitted replay in.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "board/board_server.h"
#include "board/verify_worker.h"
#include "os/whole_file.h"
#include "runner/player_folders.h"

namespace {

constexpr const char* kUsage =
    "usage: pekorin-board [--folder DIR] [--database URL] [--listen HOST:PORT] [--workers N]\n"
    "                     [--config FILE] [--data-dir DIR]\n"
    "  --folder DIR       the board's own folder (SQLite database); default\n"
    "                     $XDG_DATA_HOME/pekorin-board\n"
    "  --database URL     postgresql://… to share one database between boards;\n"
    "                     sqlite:PATH for another SQLite file\n"
    "  --listen HOST:PORT default 127.0.0.1:8734; port 0 takes a free one\n"
    "  --workers N        replays checked at once by this process (default 1)\n"
    "  --config FILE      key = value settings (docs/board.md)\n"
    "  --data-dir DIR     the game's data folder (default: found as the game finds it)\n";

// Set by the signal handler or by main after Serve returns, and polled by the watcher thread in
// main.
std::atomic<bool> stopAsked{false};

// Runs as a signal handler, where very little may be called, so it only sets the flag and leaves
// stopping the server to the watcher thread.
void AskStop(int) {
    stopAsked = true;
}

// True only when the whole text is one number: "12x" stops before the end and fails, though `out`
// then already holds 12. A minus sign is taken, so callers check the range themselves.
bool Number(const std::string& text, int64_t& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Returns the exit status 2, so that main can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "pekorin-board: %s\n", why.c_str());
    return 2;
}

// The folder of the running executable, ending in a slash so that a file name can be appended
// directly; "./" when the link cannot be read.
std::string ExeDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : exe.parent_path().string() + "/";
}

// Only absolute values count: with XDG_DATA_HOME unset or relative and HOME=/home/p, this gives
// /home/p/.local/share/pekorin-board. Without either, the folder is relative to the working
// directory.
std::string DefaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/pekorin-board";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/pekorin-board";
    return "pekorin-board";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pekorin;
    BoardConfig config;
    std::optional<std::string> dataDir, configFile, claimText;
    bool worker = false;
    std::optional<int> workersFlag;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // Takes the next argument and moves `k` past it, so the loop does not read it as an
        // option. It must stay behind the `&&` of the name test, or other options would use up
        // arguments. With none left it gives nothing, the test fails and the final else reports
        // the option.
        const auto value = [&]() -> std::optional<std::string> {
            if (k + 1 >= argc) return std::nullopt;
            return std::string(argv[++k]);
        };
        std::optional<std::string> v;
        int64_t n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--verify-worker") {
            worker = true;
        } else if (arg == "--folder" && (v = value())) {
            config.folder = *v;
        } else if (arg == "--database" && (v = value())) {
            config.database = *v;
        } else if (arg == "--listen" && (v = value())) {
            // The last colon splits host from port, so "[::1]:8734" gives the host "[::1]" and the
            // port 8734.
            const size_t colon = v->rfind(':');
            if (colon == std::string::npos || !Number(v->substr(colon + 1), n) || n < 0 ||
                n > 65535)
                return Fail("--listen takes HOST:PORT, e.g. 127.0.0.1:8734");
            config.host = v->substr(0, colon);
            config.port = static_cast<int>(n);
        } else if (arg == "--workers" && (v = value())) {
            if (!Number(*v, n) || n < 0 || n > 256) return Fail("--workers takes 0 to 256");
            workersFlag = static_cast<int>(n);
        } else if (arg == "--config" && (v = value())) {
            configFile = v;
        } else if (arg == "--data-dir" && (v = value())) {
            // For this option and --max-bytes a value that is not a positive number also fails the
            // condition, and so ends in the final else.
            dataDir = *v;
        } else if (arg == "--max-frames" && (v = value()) && Number(*v, n) && n > 0) {
            config.limits.maxFrames = n;
        } else if (arg == "--max-bytes" && (v = value()) && Number(*v, n) && n > 0) {
            config.limits.maxBytes = static_cast<size_t>(n);
        } else if (arg == "--claim" && (v = value())) {
            claimText = v;
        } else {
            std::fputs(kUsage, stderr);
            return Fail("unknown or incomplete option " + arg);
        }
    }

    if (dataDir) {
        config.limits.dataDir = *dataDir;
        // The folder gets its closing slash here; an empty one stays empty, since adding a slash
        // would turn it into the root.
        if (!config.limits.dataDir.empty() && config.limits.dataDir.back() != '/')
            config.limits.dataDir += '/';
    } else {
        config.limits.dataDir = LocateData(std::nullopt, ExeDir(), "", [](const std::string&) {
                                    return false;
                                }).dataDir;
    }

    // A worker leaves here, before any settings file, database or port is touched; it needs only
    // the limits and, when given, the claim.
    if (worker) {
        std::optional<Claim> claim;
        if (claimText) {
            Result<Claim> parsed = ParseClaim(*claimText);
            if (!parsed) return Fail(parsed.error());
            claim = *parsed;
        }
        return RunVerifyWorker(config.limits, claim);
    }

    if (configFile) {
        const Result<std::string> text = ReadWholeFile(*configFile, 1 << 20);
        if (!text) return Fail("cannot read " + *configFile + ": " + text.error());
        if (Result<> read = ReadBoardConfig(*text, *configFile, config); !read)
            return Fail(read.error());
    }
    // Applied after the settings file has been read, so the command line wins, even with --workers
    // 0.
    if (workersFlag) config.workers = *workersFlag;
    if (config.folder.empty()) config.folder = DefaultFolder();
    // The workers are this program; they find the same data.
    if (config.workerCommand.empty()) {
        config.workerCommand = {ExeDir() + "pekorin-board"};
    }

    ::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<BoardStore> store;
    try {
        store = OpenBoardStore(config.database, config.folder);
    } catch (const StoreError& e) {
        return Fail(e.what());
    }
    // Copied now, because the store is moved into the server on the next line; `config` is moved
    // too, so later code asks server.Config().
    const std::string kind(store->Kind());
    BoardServer server(std::move(config), std::move(store));
    int port = 0;
    try {
        // Bound before the line below is printed, so that line shows the port Bind returned, not
        // the one asked for, which may be 0.
        port = server.Bind();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    std::printf("pekorin-board: listening on http://%s:%d/ (%s)\n", server.Config().host.c_str(),
                port, kind.c_str());
    // Output to a pipe or file is buffered, and Serve may run for a long time: without this, a
    // program waiting for the address would not see it.
    std::fflush(stdout);

    struct sigaction stop {};
    stop.sa_handler = AskStop;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    // Looks at the flag every 100 ms and calls Stop from an ordinary thread, outside the signal
    // handler.
    std::thread watcher([&server] {
        while (!stopAsked) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Stop();
    });
    server.Serve();
    // Serve may also return without a signal; setting the flag lets the watcher leave its loop, or
    // join would wait forever. The join also keeps `server` alive until the watcher's Stop call is
    // done.
    stopAsked = true;
    watcher.join();
    return 0;
}
