// The lock that games sharing a score file save under, on each system: one holder at a time,
// nothing to wait for where no lock file can be had, and a holder that dies holds nothing.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "os/file_lock.h"
#include "os/folder.h"
#include "test_folder.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

#ifdef _WIN32
// A copy of this program that the test of a dying holder starts: it takes the lock named in
// the environment, says so with a file beside it, and waits to be killed, before any test.
const bool kHoldingForTheTest = [] {
    const std::string path = EnvironmentValue("PEKORIN_TEST_HOLD_LOCK");
    if (path.empty()) return false;
    Result<FileLock> lock = LockFile(path, std::chrono::seconds(60));
    if (!lock || !lock->Held()) ExitProcess(2);
    std::ofstream(fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.c_str()))) +=
                  ".held")
        << "held";
    for (;;) Sleep(1000);
}();
#endif

class Lock : public TestFolder {
  protected:
    // Whether the lock can be had at once, letting go of it again.
    bool Free(const std::string& name) const {
        const Result<FileLock> lock = LockFile(Path(name), milliseconds(0));
        return lock && lock->Held();
    }
};

TEST_F(Lock, OneHolderAtATimeAndTheFileStaysForTheNext) {
    Result<FileLock> first = LockFile(Path("Rank.txt.lock"), milliseconds(0));
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(first->Held());
    EXPECT_TRUE(fs::is_regular_file(root_ / "Rank.txt.lock"));
    EXPECT_EQ(fs::file_size(root_ / "Rank.txt.lock"), 0u);

    // Another, even in this process, waits as long as it is told and then fails, saying why.
    const Result<FileLock> second = LockFile(Path("Rank.txt.lock"), milliseconds(30));
    EXPECT_FALSE(second);
    EXPECT_NE(second.error().find("held"), std::string::npos) << second.error();
    EXPECT_TRUE(Free("other.lock"));

    // Moved, the lock is still held once; the one it left holds nothing and lets go of nothing.
    FileLock moved = std::move(*first);
    EXPECT_FALSE(first->Held());
    *first = FileLock();
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(Free("Rank.txt.lock"));
    moved = FileLock();
    EXPECT_TRUE(Free("Rank.txt.lock"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "Rank.txt.lock"));
}

// A lock that waits gets it as soon as the holder lets go.
TEST_F(Lock, AWaitingLockGetsItWhenTheHolderLetsGo) {
    Result<FileLock> holder = LockFile(Path("Rank.txt.lock"), milliseconds(0));
    ASSERT_TRUE(holder && holder->Held());
    std::thread lettingGo([&] {
        std::this_thread::sleep_for(milliseconds(50));
        *holder = FileLock();
    });
    const Result<FileLock> waiting = LockFile(Path("Rank.txt.lock"), std::chrono::seconds(60));
    lettingGo.join();
    ASSERT_TRUE(waiting) << waiting.error();
    EXPECT_TRUE(waiting->Held());
}

// Where no lock file can be had, nothing is held and nothing waited for; what is at the name
// stays as it was.
TEST_F(Lock, WhereNoLockFileCanBeHadThereIsNothingToWaitFor) {
    fs::create_directory(root_ / "Rank.txt.lock");
    for (const char* name : {"missing/Rank.txt.lock", "Rank.txt.lock"}) {
        const Result<FileLock> lock = LockFile(Path(name), std::chrono::seconds(60));
        ASSERT_TRUE(lock) << name << ": " << lock.error();
        EXPECT_FALSE(lock->Held()) << name;
    }
    EXPECT_TRUE(fs::is_directory(root_ / "Rank.txt.lock"));
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

// A process that holds the lock and is killed: the system lets go of it.
TEST_F(Lock, TheSystemLetsGoOfTheLockOfAProcessKilledHoldingIt) {
    const std::string lock = Path("Rank.txt.lock");
#ifdef _WIN32
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::wstring wideLock =
        fs::path(std::u8string(reinterpret_cast<const char8_t*>(lock.c_str()))).wstring();
    SetEnvironmentVariableW(L"PEKORIN_TEST_HOLD_LOCK", wideLock.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION holder{};
    std::wstring command = L"\"" + std::wstring(self) + L"\"";
    const bool started = CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &holder);
    SetEnvironmentVariableW(L"PEKORIN_TEST_HOLD_LOCK", nullptr);
    ASSERT_TRUE(started);
    // Two minutes at most for it to start: a hang fails rather than blocking the suite.
    for (int k = 0; k < 12000 && !fs::exists(root_ / "Rank.txt.lock.held"); ++k) {
        if (WaitForSingleObject(holder.hProcess, 10) == WAIT_OBJECT_0) break;
    }
    ASSERT_TRUE(fs::exists(root_ / "Rank.txt.lock.held")) << "the holder never took the lock";
    EXPECT_FALSE(Free("Rank.txt.lock"));
    TerminateProcess(holder.hProcess, 9);
    WaitForSingleObject(holder.hProcess, INFINITE);
    CloseHandle(holder.hThread);
    CloseHandle(holder.hProcess);
#else
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        Result<FileLock> held = LockFile(lock, std::chrono::seconds(60));
        if (held && held->Held()) (void)!write(told[1], "h", 1);
        pause();
        _exit(0);
    }
    close(told[1]);
    char byte = 0;
    ASSERT_EQ(read(told[0], &byte, 1), 1) << "the holder never took the lock";
    close(told[0]);
    EXPECT_FALSE(Free("Rank.txt.lock"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
#endif
    // The system may take a moment to let go; a minute at most.
    const Result<FileLock> after = LockFile(lock, std::chrono::seconds(60));
    ASSERT_TRUE(after) << after.error();
    EXPECT_TRUE(after->Held());
}

}  // namespace
}  // namespace pekorin
