// The game: the window, or the scripted headless runner with fonts and pictures.
#include <SDL.h>

#include "platform/http_client.h"
#include "runner/headless_app.h"
#include "runner/player_folders.h"
#include "runner/start.h"
#include "window/board_submit.h"
#include "window/headless_pictures.h"
#include "window/window_app.h"

int main(int argc, char** argv) {
    return pekorin::StartProgram(
        argc, argv, true,
        [](const pekorin::Options& options, const pekorin::DataLocation& where,
           const pekorin::PlayerFolders& folders) {
            if (options.submit) {
                const auto http = pekorin::MakeSystemHttpClient();
                return pekorin::RunSubmit(*options.submit, options, folders, *http);
            }
            if (options.headless) {
                // Nothing headless may reach for a display or a sound device, whatever SDL
                // subsystem some part of the game starts.
                SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
                const auto pictures = pekorin::MakeSdlPictures();
                return pekorin::RunHeadless(options, where.dataDir, where.rankFile, pictures.get());
            }
            return pekorin::RunWindow(options, where.dataDir, where.rankFile, folders);
        });
}
