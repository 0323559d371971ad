#include "platform/headless_app.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/form.h"
#include "app/trace.h"
#include "platform/frame_runner.h"
#include "platform/script.h"
#include "platform/scripted_platform.h"
#include "present/fonts.h"

namespace pekorin {

namespace {

// The cached fonts go first: the font library frees nothing of theirs when it stops.
void StopFonts() {
    CloseControlFonts();
    TTF_Quit();
}

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
    // A signal that comes just before the pipe is read again would otherwise wait for the
    // next line for ever: from now on standard input is at its end.
    const int saved = errno;
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = saved;
}

// Without SA_RESTART, so that a read from a pipe that waits for the next line gives up.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pekorin: %s\n", text.c_str());
}

uint32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

constexpr const char* kStandardInputName = "<standard input>";

// The last tick of the run when the script does not end it first.
int64_t LastTick(const Options& options, int64_t lastScriptFrame) {
    if (options.frames) return *options.frames;
    return std::max<int64_t>(lastScriptFrame, 1);
}

// Reads the events of a pipe as they come, running the frames before each one first.
// Returns false after a malformed line.
bool PlayFromPipe(std::istream& in, const Options& options, FrameRunner& runner,
                  std::ostream* trace) {
    ScriptParser parser(kStandardInputName);
    const auto limit = [&](int64_t frame) {
        return options.frames ? std::min(frame, *options.frames) : frame;
    };
    std::string line;
    while (!runner.Ended() && !stopRequested) {
        if (trace) trace->flush();
        if (!std::getline(in, line)) break;
        ScriptParser::Result r = parser.Next(line);
        if (!r.error.empty()) {
            PrintError(r.error);
            return false;
        }
        if (!r.event) continue;
        runner.RunThrough(limit(r.event->frame - 1));
        if (options.frames && r.event->frame > *options.frames) break;
        runner.Queue(std::move(*r.event));
    }
    if (!stopRequested) runner.RunThrough(LastTick(options, parser.LastFrame()));
    return true;
}

}  // namespace

int RunHeadless(const Options& options, const std::string& appDir) {
    const bool fromPipe = options.script && *options.script == "-";

    // A whole script file is read before anything runs, so that a bad line stops the run
    // before the first frame.
    std::vector<ScriptEvent> events;
    if (options.script && !fromPipe) {
        std::ifstream file(*options.script);
        if (!file) {
            PrintError("cannot open the script " + *options.script + ": " + std::strerror(errno));
            return 2;
        }
        std::string error;
        if (!ReadScript(file, *options.script, events, error)) {
            PrintError(error);
            return 2;
        }
    }

    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.trace && *options.trace == "-") {
        trace = &std::cout;
    } else if (options.trace) {
        traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            PrintError("cannot write the trace " + *options.trace + ": " + std::strerror(errno));
            return 2;
        }
        trace = &traceFile;
    }

    const bool screenshots = !options.screenshots.empty();
    if (screenshots && TTF_Init() != 0) {
        PrintError(std::string("cannot start the font renderer: ") + TTF_GetError());
        return 1;
    }

    ScriptedPlatform platform;
    auto form = std::make_unique<TForm1>(platform, appDir);
    try {
        form->FormCreate(options.seed ? *options.seed : ClockSeed());
    } catch (const std::exception& e) {
        PrintError(e.what());
        if (screenshots) StopFonts();
        return 1;
    }

    CatchStopSignals();
    std::unique_ptr<TraceWriter> writer;
    if (trace) writer = std::make_unique<TraceWriter>(*trace);
    FrameRunner runner(*form, platform, writer.get(), options.screenshots, &stopRequested);

    int status = 0;
    if (fromPipe) {
        if (!PlayFromPipe(std::cin, options, runner, trace)) status = 2;
    } else {
        const int64_t last = LastTick(options, events.empty() ? 0 : events.back().frame);
        for (ScriptEvent& e : events)
            if (e.frame <= last) runner.Queue(std::move(e));
        runner.RunThrough(last);
    }

    form->FormDestroy();
    if (status == 0) runner.ReportMissedScreenshots();
    for (const std::string& failure : runner.Failures()) {
        PrintError(failure);
        status = std::max(status, 1);
    }
    if (trace) {
        trace->flush();
        if (!*trace) {
            PrintError("writing the trace failed");
            status = std::max(status, 1);
        }
    }
    form.reset();
    if (screenshots) StopFonts();
    return status;
}

}  // namespace pekorin
