// The game without SDL: the script and replay runner with its trace, built from the game
// core and the session code alone, so that any C++ compiler for any CPU can build it. It
// has no fonts and no pictures: the trace gives the labels that size themselves the width
// they were given, and it takes no screenshots.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_app.h"
#include "app/player_folders.h"
#include "app/recording.h"
#include "os/folder.h"

namespace {

std::string ExecutableDir() {
    const std::string folder = pekorin::ExecutableFolder();
    return folder.empty() ? "./" : folder;
}

std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [--frames N] [--seed S] [--data-dir DIR] [--script FILE] [--trace FILE]\n"
           "       [--record FILE] [--replay FILE] [--where] [--version]\n"
           "\n"
           "The game run headless as 'pekorin --headless' runs it, without fonts or pictures:\n"
           "self-sizing labels keep their given width in the trace, and there are no\n"
           "screenshots. The options mean what they mean there (pekorin --help).\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "pekorin-headless";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pekorin::Options options;
    options.headless = true;
    std::string error;
    switch (pekorin::ParseCommandLine(args, options, error)) {
        case pekorin::CommandLineResult::Help:
            std::fputs(Usage(program).c_str(), stdout);
            return 0;
        case pekorin::CommandLineResult::Version:
            std::fputs(pekorin::VersionText().c_str(), stdout);
            return 0;
        case pekorin::CommandLineResult::Error:
            std::fprintf(stderr, "pekorin: %s\n%s", error.c_str(), Usage(program).c_str());
            return 2;
        case pekorin::CommandLineResult::Run:
            break;
    }
    if (!options.screenshots.empty()) {
        std::fprintf(stderr, "pekorin: this build has no pictures: no --screenshot\n");
        return 2;
    }
    const pekorin::DataLocation where =
        pekorin::LocateData(options.dataDir, ExecutableDir(),
                            pekorin::FindPlayerFolders(pekorin::FolderSourcesFromSystem()).data,
                            pekorin::CanWriteDirectory);
    if (options.where) {
        std::printf("data folder: %s\nscore file: %s\n", where.dataDir.c_str(),
                    where.rankFile.c_str());
        return 0;
    }
    if (const std::string why = pekorin::PrepareScoreFile(where); !why.empty())
        std::fprintf(stderr, "pekorin: %s\n", why.c_str());
    if (!options.replay) pekorin::RemoveInterruptedReplaySaves(where.rankFile);
    try {
        return pekorin::RunHeadless(options, where.dataDir, where.rankFile, nullptr);
    } catch (const std::bad_alloc&) {
        std::fputs("pekorin: out of memory\n", stderr);
        return 1;
    }
}
