// The main block: reads the command line and hands over to the window or to the scripted
// headless runner.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_app.h"
#include "app/sdl_app.h"

namespace {

// Where Rank.txt, level.txt and the assets are: the data directory when one is given,
// else the executable's own directory.
std::string FindAppDir(const pekorin::Options& options) {
    std::string dir;
    if (options.dataDir) {
        dir = *options.dataDir;
    } else if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    } else {
        dir = "./";
    }
    if (dir.empty()) dir = "./";
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "pekorin";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pekorin::Options options;
    std::string error;
    switch (pekorin::ParseCommandLine(args, options, error)) {
        case pekorin::CommandLineResult::Help:
            std::fputs(pekorin::UsageText(program).c_str(), stdout);
            return 0;
        case pekorin::CommandLineResult::Error:
            std::fprintf(stderr, "pekorin: %s\n%s", error.c_str(),
                         pekorin::UsageText(program).c_str());
            return 2;
        case pekorin::CommandLineResult::Run:
            break;
    }
    const std::string appDir = FindAppDir(options);
    if (options.headless) {
        // Nothing headless may reach for a display or a sound device, whatever SDL
        // subsystem some part of the game starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        return pekorin::RunHeadless(options, appDir);
    }
    return pekorin::RunWindow(options, appDir);
}
