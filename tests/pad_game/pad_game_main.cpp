// The game in its window with virtual pads, for the real-window tests of pads: as the game's
// own executable, but each turn of the loop first carries out the pad commands that the test
// appended to the file PEKORIN_PAD_COMMANDS names (see pad_feeder.h).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "pad_feeder.h"
#include "runner/player_folders.h"
#include "runner/start.h"
#include "window/window_app.h"

namespace {

class FedApp : public pekorin::SteppedApp {
  public:
    FedApp(pekorin::WindowApp& app, pekorin::PadFeeder& feeder) : app_(app), feeder_(feeder) {}
    bool Step(uint64_t now) override {
        feeder_.Poll(now);
        return app_.Step(now);
    }
    uint64_t NextDue() const override { return app_.NextDue(); }

  private:
    pekorin::WindowApp& app_;
    pekorin::PadFeeder& feeder_;
};

}  // namespace

int main(int argc, char** argv) {
    const char* commands = std::getenv("PEKORIN_PAD_COMMANDS");
    if (!commands || !*commands) {
        std::fprintf(stderr, "PEKORIN_PAD_COMMANDS names no file of pad commands\n");
        return 2;
    }
    return pekorin::StartProgram(
        argc, argv, true,
        [commands](const pekorin::Options& options, const pekorin::DataLocation& where,
                   const pekorin::PlayerFolders& folders) {
            pekorin::WindowApp::Opened opened =
                pekorin::WindowApp::Open(options, where.dataDir, where.rankFile, folders);
            if (!opened.app) return opened.status;
            int status = 0;
            {
                pekorin::PadFeeder feeder(commands);
                FedApp fed(*opened.app, feeder);
                pekorin::RunFrameLoop(fed);
                feeder.DetachAll();
                status = opened.app->Finish();
            }
            return status;
        });
}
