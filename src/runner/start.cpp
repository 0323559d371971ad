#include "runner/start.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "os/folder.h"
#include "os/report.h"
#include "runner/command_line.h"
#include "runner/player_folders.h"
#include "runner/recording.h"

namespace pekorin {

int StartProgram(int argc, char** argv, bool withWindow, const RunGame& run) {
    const std::string program = argc > 0 ? argv[0] : withWindow ? "pekorin" : "pekorin-headless";
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    Options options;
    options.headless = !withWindow;
    const Result<Command> command = ParseCommandLine(args, options);
    if (!command) {
        Report(command.error());
        std::fputs(UsageText(program, withWindow).c_str(), stderr);
        return 2;
    }
    switch (*command) {
        case Command::Help:
            std::fputs(UsageText(program, withWindow).c_str(), stdout);
            return 0;
        case Command::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case Command::Run:
            break;
    }
    if (!withWindow && !options.screenshots.empty()) {
        Report("this build has no pictures: no --screenshot");
        return 2;
    }
    const PlayerFolders folders = FindPlayerFolders(FolderSourcesFromSystem());
    // A submission needs the settings alone: no data folder, no score file.
    if (options.submit) {
        if (!withWindow) {
            Report("pekorin-headless reaches no record board: pekorin --submit sends a replay");
            return 2;
        }
        return run(options, DataLocation{}, folders);
    }
    const std::string exeDir = ExecutableFolder();
    const DataLocation where = LocateData(options.dataDir, exeDir.empty() ? "./" : exeDir,
                                          folders.data, CanWriteDirectory);
    if (options.where) {
        // The replays live beside the scores: the records' and the last sessions'.
        const std::string replays = where.rankFile.empty() ? "none" : ReplayFolder(where.rankFile);
        std::printf("data folder: %s\nscore file: %s\nreplays folder: %s\n", where.dataDir.c_str(),
                    where.rankFile.empty() ? "none" : where.rankFile.c_str(), replays.c_str());
        return 0;
    }
    // An installed game never keeps scores in its own folder, which an upgrade replaces.
    if (where.rankFile.empty()) {
        Report(
            "nowhere to keep the scores: set HOME or XDG_DATA_HOME, or name a folder with "
            "--data-dir");
        return 1;
    }
    // The game still runs; saving then tells what is wrong in its own message.
    if (const Result<> prepared = PrepareScoreFile(where); !prepared) Report(prepared.error());
    // A replay's game keeps away from the player's folder altogether.
    if (!options.replay) RemoveInterruptedReplaySaves(where.rankFile);
    if (options.record) RemoveInterruptedRecordSave(*options.record);
    // Whatever runs out of memory ends with a line and a status, never an abort.
    try {
        return run(options, where, folders);
    } catch (const std::bad_alloc&) {
        Report("out of memory");
        return 1;
    }
}

}  // namespace pekorin
