// How a board is run: the command line's flags and the configuration file's settings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/verify.h"
#include "os/result.h"

namespace pekorin {

struct BoardConfig {
    // The board's own folder: the SQLite database, unless --database names another.
    std::string folder;
    // Empty for SQLite in the folder; "postgresql://…" when shared.
    std::string database;
    // Where to listen; port 0 takes a free one (the address printed says which).
    std::string host = "127.0.0.1";
    int port = 8734;
    // Verifying workers in this process (each runs one worker process at a time).
    int workers = 1;
    VerifyLimits limits;
    // Replays waiting beyond this many: new ones are refused with 503 and Retry-After.
    int64_t queueBound = 1000;
    int retryAfterSeconds = 30;
    // A client that sends nothing for this long is dropped.
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    // The program and first arguments that start a worker; WorkerArguments follow. Empty: this
    // program itself (/proc/self/exe).
    std::vector<std::string> workerCommand;
    // The administrator's token for moderation; empty: no moderation over HTTP.
    std::string adminToken;
    // Origins (scheme://host[:port]) whose pages may call the API across origins.
    std::vector<std::string> allowedOrigins;
    // The browser build's page: a board links each entry to PAGE?replay=URL; empty: no link.
    std::string browserPage;
    // Every key = value of the configuration file, for the parts that read their own.
    std::map<std::string, std::string> settings;
};

// Reads a configuration file's text into `config`: lines of `key = value`, `#` comments,
// blank lines. Known keys: admin_token, allowed_origins (separated by spaces or commas),
// browser_page, queue_bound, retry_after, workers, max_frames, max_bytes, cpu_seconds,
// memory_mb, wall_seconds, read_timeout, write_timeout. Fails naming the line that is wrong.
Result<> ReadBoardConfig(const std::string& text, const std::string& source, BoardConfig& config);

}  // namespace pekorin
