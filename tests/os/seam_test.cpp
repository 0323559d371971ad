// The seam to the operating system, tested through its interface alone, so that the same
// tests hold each system's implementation to the same behaviour (they run natively and,
// cross-built, under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "os/cp932.h"
#include "os/folder.h"
#include "os/path_text.h"
#include "os/safe_write.h"
#include "os/whole_file.h"
#include "test_folder.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// Adds a way to look at the test's folder afterwards, so that a test can compare both the contents
// of a file and the full list of names left behind.
class Folder : public TestFolder {
  protected:
    // A failed read comes back as text in angle brackets rather than stopping the test, so the
    // EXPECT_EQ that compares it prints the reason. The limit of 1 MiB leaves room for the largest
    // file read this way, 200000 bytes.
    std::string Read(const std::string& name) const {
        const Result<std::string> bytes = ReadWholeFile(Path(name), 1 << 20);
        return bytes ? *bytes : "<unreadable: " + bytes.error() + ">";
    }
    // Sorted, because a folder listing has no promised order and the tests compare it with fixed
    // lists. Sorting is by byte: a dot comes before letters, and capitals before small letters.
    std::vector<std::string> Names() const {
        std::vector<std::string> names = FolderEntries(Path(""));
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The characters where CP932 differs from plain Shift_JIS, both ways.
TEST(Cp932, ConvertsTheWindowsMappingsBothWays) {
    struct Case {
        const char* utf8;
        const char* cp932;
    } cases[] = {
        {"ペコリン", "\x83\x79\x83\x52\x83\x8a\x83\x93"},
        {"～", "\x81\x60"},  // U+FF5E, not the wave dash U+301C
        {"∥", "\x81\x61"},   // U+2225
        {"－", "\x81\x7c"},  // U+FF0D
        {"￠", "\x81\x91"},  // U+FFE0
        {"①", "\x87\x40"},   // NEC special characters
        {"A1 ", "A1 "},
        {"", ""},
    };
    // Each row has to hold in both directions. The empty row asks for an optional that holds an
    // empty string, which is not the same as nullopt, the answer for text that cannot be
    // converted.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), std::optional<std::string>(c.cp932)) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), std::optional<std::string>(c.utf8)) << c.utf8;
    }
}

// One character or byte that cannot be converted refuses the whole text: the good part before it,
// such as "price ", is not handed back, and no substitute character is put in.
TEST(Cp932, RefusesWhatItCannotConvert) {
    EXPECT_EQ(Cp932ToUtf8("ab\x83"), std::nullopt);              // a lead byte cut off
    EXPECT_EQ(Utf8ToCp932("price \xe2\x82\xac"), std::nullopt);  // no euro sign in CP932
    EXPECT_EQ(Utf8ToCp932("\xf0\x9f\x98\x80"), std::nullopt);    // outside the BMP
    EXPECT_EQ(Utf8ToCp932("a\xff"), std::nullopt);               // not UTF-8 at all
}

TEST(Paths, SplitIntoFolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"Rank.txt", ".", "Rank.txt"},
        {"/Rank.txt", "/", "Rank.txt"},
        {"data/Rank.txt", "data", "Rank.txt"},
        {"/home/さくら/.local/Rank.txt", "/home/さくら/.local", "Rank.txt"},
    };
    // A bare name lies in ".", so the folder part can be used as a path as it stands. A file
    // directly under the root keeps "/" as its folder instead of an empty string.
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryOf(c.path), c.folder) << c.path;
        EXPECT_EQ(BaseName(c.path), c.name) << c.path;
    }
}

TEST_F(Folder, ReplaceFileWritesAndReplacesLeavingNothingElse) {
    // An empty error text stands for success here; comparing the text rather than the truth of the
    // result makes a failure print its reason.
    EXPECT_EQ(ReplaceFile(Path("Rank.txt"), "first").error(), "");
    EXPECT_EQ(Read("Rank.txt"), "first");
    EXPECT_EQ(ReplaceFile(Path("Rank.txt"), std::string(200000, 'x')).error(), "");
    EXPECT_EQ(Read("Rank.txt"), std::string(200000, 'x'));
    // The listing would also show a temporary file that a save had left beside its target.
    EXPECT_EQ(Names(), std::vector<std::string>{"Rank.txt"});
}

TEST_F(Folder, ReplaceFileIntoAMissingFolderFailsAndSaysSo) {
    const std::string error = ReplaceFile(Path("missing/Rank.txt"), "x").error();
    EXPECT_NE(error, "");
    // The failed save neither creates the missing folder nor leaves anything in the one above it.
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(Folder, CreateNewFileNeverWritesOverAName) {
    // Starts as true so that the first call has to clear it; a call that left the flag alone would
    // fail the check below.
    bool taken = true;
    EXPECT_EQ(CreateNewFile(Path("replay.pkreplay"), "one", taken).error(), "");
    EXPECT_FALSE(taken);
    // The flag tells a name already in use from other failures, so a caller can try another name.
    // The first contents must survive the attempt.
    EXPECT_NE(CreateNewFile(Path("replay.pkreplay"), "two", taken).error(), "");
    EXPECT_TRUE(taken);
    EXPECT_EQ(Read("replay.pkreplay"), "one");
    fs::create_directory(root_ / "folder");
    // A folder at the name counts as taken too, although it is no file.
    EXPECT_NE(CreateNewFile(Path("folder"), "three", taken).error(), "");
    EXPECT_TRUE(taken);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "replay.pkreplay"}));
}

TEST_F(Folder, ReadWholeFileSaysWhyItCannot) {
    ASSERT_EQ(ReplaceFile(Path("level.txt"), "0123456789").error(), "");
    fs::create_directory(root_ / "folder");
    struct Case {
        std::string name;
        size_t limit;
        const char* why;
    } cases[] = {
        {"missing.txt", 100, "cannot open"},
        {"folder", 100, ""},  // what the system calls it differs; only that it fails counts
        {"level.txt", 9, "larger than 9 bytes"},
    };
    // An empty reason is found in any text at position 0, so for the folder the last check passes
    // by itself and the one for a non-empty error does the work.
    for (const Case& c : cases) {
        const Result<std::string> read = ReadWholeFile(Path(c.name), c.limit);
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.error(), "") << c.name;
        EXPECT_NE(read.error().find(c.why), std::string::npos) << c.name << ": " << read.error();
    }
    // The limit is inclusive: ten bytes are read with a limit of 10, and refused above with a
    // limit of 9.
    const Result<std::string> whole = ReadWholeFile(Path("level.txt"), 10);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole, "0123456789");
}

TEST_F(Folder, ReadFileInPiecesHandsOverEveryByteOrSaysWhyNot) {
    std::string bytes;
    // As 7 and 256 share no factor, each run of 256 bytes holds every byte value once: 0, 7, 14
    // and so on. Zeros, line ends and bytes above 127 are therefore among them, and a read that
    // stopped at or translated any of these would show.
    for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i * 7 % 256);
    ASSERT_EQ(ReplaceFile(Path("big.bin"), bytes).error(), "");
    fs::create_directory(root_ / "folder");

    std::string got;
    int pieces = 0;
    // Returning true asks for the next piece. The view is copied into the string at once, so the
    // test does not depend on how long the piece stays valid.
    const auto keep = [&](std::string_view piece) {
        got.append(piece);
        ++pieces;
        return true;
    };
    // The limit is exactly the size of the file, the largest size it still has to accept.
    const Result<PieceReading> whole = ReadFileInPieces(Path("big.bin"), bytes.size(), keep);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole, PieceReading::Done);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 200000 bytes.
    EXPECT_TRUE(got == bytes);
    EXPECT_GT(pieces, 1) << "read whole, not in pieces";

    // Stopping after the first piece, and refusals, of which nothing may be handed over.
    const auto first = [&](std::string_view) {
        ++pieces;
        return false;
    };
    // Both callbacks count in the same variable, so it is set back before each reading whose
    // pieces are checked.
    pieces = 0;
    const Result<PieceReading> stopped = ReadFileInPieces(Path("big.bin"), bytes.size(), first);
    ASSERT_TRUE(stopped) << stopped.error();
    // Being stopped by the callback is a successful result with a value of its own, not an error.
    EXPECT_EQ(*stopped, PieceReading::Stopped);
    EXPECT_EQ(pieces, 1);
    struct Case {
        std::string name;
        size_t limit;
        std::string why;
    } cases[] = {
        {"missing.bin", 100, "cannot open"},
        {"folder", 100, ""},
        {"big.bin", bytes.size() - 1,
         "it holds 200000 bytes, more than " + std::to_string(bytes.size() - 1)},
    };
    for (const Case& c : cases) {
        pieces = 0;
        const Result<PieceReading> refused = ReadFileInPieces(Path(c.name), c.limit, first);
        EXPECT_FALSE(refused) << c.name;
        const std::string& why = refused.error();
        // For the file one byte over its limit, this means that the size is refused before the
        // first piece is handed over, not after 199999 bytes have gone out.
        EXPECT_EQ(pieces, 0) << c.name;
        EXPECT_NE(why, "") << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

// A leftover is a regular file named by a dot, the file's name, ".saving-" and six characters. Of
// the names below only the first two are that and also accepted by the callback. The others each
// miss one condition: another file's name, a suffix of two characters, or no leading dot.
TEST_F(Folder, LeftoversOfOurOwnSavesGoAndNothingElse) {
    for (const char* name :
         {".Rank.txt.saving-a1B2c3", ".Rank.txt.saving-zzzzzz", ".other.txt.saving-a1B2c3",
          "Rank.txt", ".Rank.txt.saving-ab", "Rank.txt.saving-a1B2c3"})
        std::ofstream(root_ / name) << "x";
    // The word "folder" has six letters, so this name fits the pattern in full and only its being
    // a folder spares it.
    fs::create_directory(root_ / ".Rank.txt.saving-folder");
    // The callback is asked about the name of the file that was being saved, without the dot and
    // the suffix: "Rank.txt", not ".Rank.txt.saving-a1B2c3".
    EXPECT_EQ(RemoveLeftoverTemporaries(Path(""),
                                        [](const std::string& name) { return name == "Rank.txt"; }),
              2);
    EXPECT_EQ(Names(), (std::vector<std::string>{".Rank.txt.saving-ab", ".Rank.txt.saving-folder",
                                                 ".other.txt.saving-a1B2c3", "Rank.txt",
                                                 "Rank.txt.saving-a1B2c3"}));
}

// Games starting while another saves remove the leftovers beside the file, and the save going
// on is none of them: not even when a starting game looks at its temporary file in the moment
// it is made, before the saving game holds it.
TEST_F(Folder, ASaveGoesThroughWhileGamesStartingBesideItRemoveLeftovers) {
    // The clash is a matter of timing, so one save would rarely meet it; many saves against three
    // removing threads give it many chances.
    constexpr int kSaves = 1000;
    std::atomic<bool> saving{true};
    const auto removeLeftovers = [&] {
        while (saving.load())
            RemoveLeftoverTemporaries(
                Path(""), [](const std::string& name) { return name == "session.pkreplay"; });
    };
    std::vector<std::thread> starting;
    for (int k = 0; k < 3; ++k) starting.emplace_back(removeLeftovers);
    int failed = 0;
    std::string firstFailure;
    for (int k = 0; k < kSaves; ++k) {
        const Result<> saved = ReplaceFile(Path("session.pkreplay"), std::to_string(k));
        // The counter goes up for each failure, but only the first one's text is kept, since the
        // old value is 0 just once. A save that succeeds never reaches the increment.
        if (!saved && failed++ == 0) firstFailure = saved.error();
    }
    // Has to come before the joins: the threads loop until they see the flag cleared, and joining
    // first would wait for ever.
    saving.store(false);
    for (std::thread& t : starting) t.join();
    EXPECT_EQ(failed, 0) << "first: " << firstFailure;
    // The last save wrote "999"; finding it shows that the final replacement took effect and was
    // not merely reported as done.
    EXPECT_EQ(Read("session.pkreplay"), std::to_string(kSaves - 1));
    EXPECT_EQ(Names(), std::vector<std::string>{"session.pkreplay"});
}

// For a plain file the second argument of KindOf makes no difference. Removing a name that is
// already gone returns false, so the result tells whether this call removed something.
TEST_F(Folder, KindsOfPathsAndRemoval) {
    ASSERT_EQ(ReplaceFile(Path("Rank.txt"), "x").error(), "");
    fs::create_directory(root_ / "folder");
    EXPECT_EQ(KindOf(Path("Rank.txt"), true), PathKind::RegularFile);
    EXPECT_EQ(KindOf(Path("Rank.txt"), false), PathKind::RegularFile);
    EXPECT_EQ(KindOf(Path("folder"), true), PathKind::Other);
    EXPECT_EQ(KindOf(Path("missing"), true), PathKind::Missing);
    EXPECT_TRUE(RemoveFile(Path("Rank.txt")));
    EXPECT_FALSE(RemoveFile(Path("Rank.txt")));
    EXPECT_EQ(KindOf(Path("Rank.txt"), true), PathKind::Missing);
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

// Asking must have no effect of its own: no probe file stays in the folder, and a missing folder
// is not created.
TEST_F(Folder, AWritableFolderIsToldFromAMissingOneAndLeftAsItWas) {
    EXPECT_TRUE(CanWriteFolder(Path("")));
    EXPECT_FALSE(CanWriteFolder(Path("missing")));
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST(SystemFolders, TheSystemNamesTheHomeAndWindowsItsOwnFolders) {
    EXPECT_NE(SystemFolderPath(SystemFolder::Home), "");
#ifdef _WIN32
    EXPECT_NE(SystemFolderPath(SystemFolder::AppData), "");
    EXPECT_NE(SystemFolderPath(SystemFolder::Pictures), "");
#else
    // Elsewhere the environment names them.
    EXPECT_EQ(SystemFolderPath(SystemFolder::AppData), "");
    EXPECT_EQ(SystemFolderPath(SystemFolder::Pictures), "");
#endif
}

TEST(SystemFolders, TheExecutablesFolderHoldsThisTest) {
    const std::string folder = ExecutableFolder();
    ASSERT_NE(folder, "");
    // The folder comes with its separator at the end, so a file name can be appended directly.
    EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
    const std::vector<std::string> names = FolderEntries(folder);
    // Relies on the build giving the test program a name that starts this way; renaming the
    // program means changing this prefix too.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with("pekorin_os_tests");
    })) << folder;
}

// Sets a variable from UTF-8 text on each system. Windows gets it in wide characters, because its
// narrow functions would read the bytes in the current code page; the cast to char8_t tells the
// path class that they are UTF-8.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    const auto wide = [](const char* text) {
        return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text))).wstring();
    };
    _wputenv_s(wide(name).c_str(), wide(value).c_str());
#else
    setenv(name, value, 1);
#endif
}

TEST(SystemFolders, EnvironmentValuesComeInUtf8) {
    SetEnvironment("PEKORIN_SEAM_VALUE", "/home/さくら");
    EXPECT_EQ(EnvironmentValue("PEKORIN_SEAM_VALUE"), "/home/さくら");
    // A variable that is not set reads as an empty string, not as an error.
    EXPECT_EQ(EnvironmentValue("PEKORIN_SEAM_NEVER_SET"), "");
}

TEST_F(Folder, NamesOutsideAsciiWorkEverywhere) {
    // Made through std::filesystem from a u8 literal, so the calls below have to find a folder
    // they did not name themselves.
    fs::create_directory(root_ / fs::path(u8"さくら"));
    EXPECT_EQ(ReplaceFile(Path("さくら/Rank.txt"), "さくら").error(), "");
    EXPECT_EQ(Read("さくら/Rank.txt"), "さくら");
    EXPECT_EQ(FolderEntries(Path("さくら")), std::vector<std::string>{"Rank.txt"});

    // std::filesystem, handed the same text across the border, works on the same folders.
    const fs::path sakura = PathFromText(Path("さくら"));
    EXPECT_TRUE(fs::is_regular_file(sakura / "Rank.txt"));
    // The way back must give the same text, forward slashes included, on Windows as well.
    EXPECT_EQ(TextFromPath(sakura), Path("さくら"));
    // Makes both levels at once; the upper name also has a space in it.
    fs::create_directories(PathFromText(Path("ペコリン 記録/replays")));
    EXPECT_TRUE(CanWriteFolder(Path("ペコリン 記録/replays")));
}

}  // namespace
}  // namespace pekorin
