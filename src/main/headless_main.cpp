// The game without SDL: the script and replay runner with its trace, built from the game
// core and the session code alone, so that any C++ compiler for any CPU can build it. It
// has no fonts and no pictures: the trace gives the labels that size themselves the width
// they were given, and it takes no screenshots.
#include "runner/headless_app.h"
#include "runner/player_folders.h"
#include "runner/start.h"

int main(int argc, char** argv) {
    return pekorin::StartProgram(
        argc, argv, false,
        [](const pekorin::Options& options, const pekorin::DataLocation& where,
           const pekorin::PlayerFolders&) {
            return pekorin::RunHeadless(options, where.dataDir, where.rankFile, nullptr);
        });
}
