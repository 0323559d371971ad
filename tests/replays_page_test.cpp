// The replays page worked from the keyboard and from a pad: which event asks for what, and
// what a pad's presses do to a folder of kept replays.
#include "window/replays_page.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using A = ReplaysPage::Action;

// Everything but the type, the key and the repeat flag stays zero, so the event carries no
// modifier keys.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Button(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

// SDL's vertical axis grows downwards, so on it a positive value is a push down and a negative one
// a push up. Values run from -32768 to 32767.
SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Raw buttons count from zero, so RawButton(1) is the one the cases below call button 2.
SDL_Event RawButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 12345;  // no pad SDL maps
    e.jbutton.button = button;
    return e;
}

// Two quiet answers are kept apart: Action::None means the page takes the event but does nothing
// with it, while nullopt means the event is not one the page acts on at all.
TEST(ReplaysPage, TheKeysAndThePadsButtonsAskForTheSameThings) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<A> action;
    };
    // Press and release share the cbutton member, so changing the type alone gives the release of
    // the same button.
    SDL_Event released = Button(SDL_CONTROLLER_BUTTON_A);
    released.type = SDL_CONTROLLERBUTTONUP;
    const Case cases[] = {
        {"Down", Key(SDLK_DOWN), A::Down},
        {"Enter", Key(SDLK_RETURN), A::Watch},
        {"Enter held", Key(SDLK_RETURN, true), A::None},
        {"Delete", Key(SDLK_DELETE), A::Delete},
        {"Y", Key(SDLK_y), A::Yes},
        {"Esc", Key(SDLK_ESCAPE), A::Close},
        {"another key is the page's all the same", Key(SDLK_q), A::None},
        {"D-pad up", Button(SDL_CONTROLLER_BUTTON_DPAD_UP), A::Up},
        {"D-pad down", Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), A::Down},
        {"south", Button(SDL_CONTROLLER_BUTTON_A), A::Watch},
        {"north", Button(SDL_CONTROLLER_BUTTON_Y), A::Delete},
        {"east", Button(SDL_CONTROLLER_BUTTON_B), A::Close},
        {"start", Button(SDL_CONTROLLER_BUTTON_START), A::Close},
        {"right shoulder", Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), A::PageDown},
        {"west does nothing here", Button(SDL_CONTROLLER_BUTTON_X), A::None},
        {"a button let go", released, std::nullopt},
        {"an unknown pad's button 2", RawButton(1), A::Watch},
        {"an unknown pad's button 3", RawButton(2), A::Close},
        {"an unknown pad's button 4", RawButton(3), A::Delete},
        {"the stick sideways", Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), std::nullopt},
    };
    // A new latch for each case keeps a stick push in one from swallowing a push in another.
    for (const Case& c : cases) {
        StickLatch stick;
        EXPECT_EQ(ReplaysActionOf(c.event, stick), c.action) << c.what;
    }
    // A held push moves once; back in the middle and pushed again, once more.
    StickLatch stick;
    // The order matters, as one latch sees all six: 30000 moves down, 32767 is the same push still
    // held, 0 releases it. After the push up, -1000 is near enough to the middle to count as let
    // go, so the last 30000 moves again.
    const std::pair<Sint16, std::optional<A>> pushes[] = {
        {30000, A::Down}, {32767, std::nullopt}, {0, std::nullopt},
        {-30000, A::Up},  {-1000, std::nullopt}, {30000, A::Down},
    };
    for (const auto& [value, action] : pushes)
        EXPECT_EQ(ReplaysActionOf(Stick(SDL_CONTROLLER_AXIS_LEFTY, value), stick), action) << value;
}

class ReplaysByPad : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pekorin-replays-page-" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared first;
        // a stray replay would upset the row counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path replay = fs::path(PEKORIN_SOURCE_DIR) / "bench" / "hundred-41s.pkreplay";
        // The three copies differ in name alone. The list runs newest first, so row 0 is the
        // session and row 1 the record of 20240102.
        for (const char* name :
             {"20240101-000000-hundred-100.pkreplay", "20240102-000000-hundred-200.pkreplay",
              "20240103-000000-hundred-session.pkreplay"})
            fs::copy_file(replay, folder / name);
    }
    // Runs even when an ASSERT ends the test early, so the folder goes either way.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ReplaysByPad, ThePadChoosesDeletesOnlyOnceConfirmedAndWatches) {
    ReplaysPage page(folder.string(), Language::English);
    page.Open();
    ASSERT_EQ(page.Replays().size(), 3u);
    // Every press made through this must be taken by the page, so it serves only while the page is
    // open.
    const auto press = [&](Uint8 button) { EXPECT_TRUE(page.Handle(Button(button))); };

    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(page.Chosen(), 1);
    // A copy, since the list no longer holds this path once the file is deleted.
    const std::string second = page.Replays()[1].path;

    // Asked, then kept with the east button.
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(page.Content().confirming);
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(page.Content().confirming);
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(page.IsOpen()) << "the east button answered the question, it did not close";

    // Asked again, and deleted with the south button: the chosen row stays in the list.
    press(SDL_CONTROLLER_BUTTON_Y);
    // The same button that watches a replay means yes while the question stands. With row 1 gone,
    // index 1 is now the replay that was row 2.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(fs::exists(second));
    ASSERT_EQ(page.Replays().size(), 2u);
    EXPECT_EQ(page.Chosen(), 1);
    EXPECT_FALSE(page.TakeWatch()) << "the press that confirmed watches nothing";

    // Past the last row the choice stays on it; the south button watches it.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(page.Chosen(), 1);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(page.TakeWatch(), page.Replays()[1].path);

    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(page.IsOpen());
    EXPECT_FALSE(page.Handle(Button(SDL_CONTROLLER_BUTTON_A))) << "closed, it takes nothing";
}

}  // namespace
}  // namespace pekorin
