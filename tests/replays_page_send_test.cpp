// U on the replays page: a record's replay is given to send to the board, anything else is
// refused on the page, and the page names the key only under a record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "window/replays_page.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

bool Says(const ReplaysPageContent& page, const std::string& line) {
    return std::find(page.footer.begin(), page.footer.end(), line) != page.footer.end();
}

TEST(ReplaysPageSend, UGivesARecordsReplayAndRefusesAnyOther) {
    std::string pattern = (fs::temp_directory_path() / "pekorin_send_XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const fs::path replay = PEKORIN_SOURCE_DIR "/bench/hundred-41s.pkreplay";
    // Newest first: a session, a record, a damaged record.
    fs::copy(replay, dir / "20240103-000000-hundred-900-session.pkreplay");
    fs::copy(replay, dir / "20240102-000000-hundred-900.pkreplay");
    std::ofstream(dir / "20240101-000000-solo-99.pkreplay") << "not a replay";
    const std::string hint = "U: send this record to the board";
    const std::string refused = "Only a record's replay goes to the board";

    ReplaysPage page(dir.string(), Language::English);
    page.Open();
    ASSERT_EQ(page.Replays().size(), 3u);
    EXPECT_FALSE(Says(page.Content(), hint));
    EXPECT_TRUE(page.Handle(Key(SDLK_u)));
    EXPECT_FALSE(page.TakeSend());
    EXPECT_TRUE(Says(page.Content(), refused));

    page.Handle(Key(SDLK_DOWN));
    EXPECT_TRUE(Says(page.Content(), hint));
    page.Handle(Key(SDLK_u));
    EXPECT_EQ(page.TakeSend(), (dir / "20240102-000000-hundred-900.pkreplay").string());
    EXPECT_FALSE(page.TakeSend()) << "one press, one submission";

    page.Handle(Key(SDLK_DOWN));
    EXPECT_FALSE(Says(page.Content(), hint)) << "a damaged record cannot be sent";
    page.Handle(Key(SDLK_u));
    EXPECT_FALSE(page.TakeSend());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pekorin
