// The main block: reads the command line, finds the data and the scores, and hands over to
// the window or to the scripted headless runner.
#include <SDL.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_app.h"
#include "app/headless_pictures.h"
#include "app/player_folders.h"
#include "app/recording.h"
#include "app/sdl_app.h"

namespace {

std::string ExecutableDir() {
    std::string dir = "./";
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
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
        case pekorin::CommandLineResult::Version:
            std::fputs(pekorin::VersionText().c_str(), stdout);
            return 0;
        case pekorin::CommandLineResult::Error:
            std::fprintf(stderr, "pekorin: %s\n%s", error.c_str(),
                         pekorin::UsageText(program).c_str());
            return 2;
        case pekorin::CommandLineResult::Run:
            break;
    }
    const pekorin::PlayerFolders folders =
        pekorin::FindPlayerFolders(pekorin::FolderSourcesFromSystem());
    const pekorin::DataLocation where = pekorin::LocateData(
        options.dataDir, ExecutableDir(), folders.data, pekorin::CanWriteDirectory);
    // An installed game never keeps scores in its own folder, which an upgrade replaces.
    constexpr const char* kNowhere =
        "nowhere to keep the scores: set HOME or XDG_DATA_HOME, or name a folder with "
        "--data-dir";
    if (options.where) {
        std::printf("data folder: %s\nscore file: %s\n", where.dataDir.c_str(),
                    where.rankFile.empty() ? "none" : where.rankFile.c_str());
        return 0;
    }
    if (where.rankFile.empty()) {
        std::fprintf(stderr, "pekorin: %s\n", kNowhere);
        return 1;
    }
    // The game still runs; saving then tells what is wrong in its own message.
    if (const std::string why = pekorin::PrepareScoreFile(where); !why.empty())
        std::fprintf(stderr, "pekorin: %s\n", why.c_str());
    // A replay's game keeps away from the player's folder altogether.
    if (!options.replay) pekorin::RemoveInterruptedReplaySaves(where.rankFile);
    const std::string& appDir = where.dataDir;
    // Whatever runs out of memory ends with a line and a status, never an abort.
    try {
        if (options.headless) {
            // Nothing headless may reach for a display or a sound device, whatever SDL
            // subsystem some part of the game starts.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            const auto pictures = pekorin::MakeSdlPictures();
            return pekorin::RunHeadless(options, appDir, where.rankFile, pictures.get());
        }
        return pekorin::RunWindow(options, appDir, where.rankFile, folders);
    } catch (const std::bad_alloc&) {
        std::fputs("pekorin: out of memory\n", stderr);
        return 1;
    }
}
