// The worker process: the real one judges a replay as the library call does; one that
// crashes, hangs, spins, talks nonsense or never reads is a refusal with a reason, and the
// board goes on.
#include <gtest/gtest.h>

#include <chrono>

#include "board/verify_worker.h"
#include "board_fixture.h"

namespace pekorin {
namespace {

using namespace testing;

// The times are wide enough for an honest check on a slow machine. The tests of hanging and
// spinning workers set much shorter ones.
VerifyLimits Limits() {
    VerifyLimits limits;
    limits.dataDir = BuildDataDir();
    limits.wallSeconds = 20;
    limits.cpuSeconds = 10;
    return limits;
}

// Builds the command line of the real program. The claim reaches the worker only through these
// arguments, as VerifyInWorker is not given it; the limits go both ways and must be the same in
// both.
std::vector<std::string> RealWorker(const VerifyLimits& limits,
                                    const std::optional<Claim>& claim = {}) {
    std::vector<std::string> command = {PEKORIN_BOARD_EXE};
    for (const std::string& a : WorkerArguments(limits, claim)) command.push_back(a);
    return command;
}

TEST(VerifyInWorker, TheWorkerJudgesAsTheLibraryDoes) {
    const std::string solo = RecordGolden("solo_record");
    const VerifyLimits limits = Limits();
    const Verdict taken = VerifyInWorker(RealWorker(limits), solo, limits);
    ASSERT_TRUE(taken.Accepted()) << taken.reason;
    ASSERT_EQ(taken.proof.records.size(), 1u);
    EXPECT_EQ(taken.proof.records[0].score, 733);
    EXPECT_EQ(taken.proof.records[0].frame, 179);
    // The same replay is checked in this process too, and the digest that came through the
    // worker's verdict line must equal the one found here.
    EXPECT_EQ(taken.proof.rankSha256, VerifyReplay(solo, limits)->proof.rankSha256);

    struct Case {
        std::string bytes;
        std::optional<Claim> claim;
        Refusal refusal;
    };
    // One case for each stage: the first 300 bytes cannot be read as a whole replay, the claim of
    // 1 does not match the 733 made, and the bench replay plays through without a record.
    for (const Case& c : {Case{solo.substr(0, 300), std::nullopt, Refusal::Damaged},
                          Case{solo, Claim{"solo", 1}, Refusal::WrongClaim},
                          Case{BenchReplay(), std::nullopt, Refusal::NoRecord}}) {
        const Verdict v = VerifyInWorker(RealWorker(limits, c.claim), c.bytes, limits);
        ASSERT_FALSE(v.Accepted());
        EXPECT_EQ(*v.refusal, c.refusal) << v.reason;
    }
}

TEST(VerifyInWorker, AReplayLargerThanTheLimitIsRefusedUnread) {
    VerifyLimits limits = Limits();
    limits.maxBytes = 1000;
    // Five mebibytes against a limit of 1000 bytes. The content is no replay either, so TooLong
    // rather than Damaged shows that the size is judged first.
    const Verdict v = VerifyInWorker(RealWorker(limits), std::string(5 << 20, 'x'), limits);
    ASSERT_FALSE(v.Accepted());
    EXPECT_EQ(*v.refusal, Refusal::TooLong) << v.reason;
}

TEST(VerifyInWorker, AWorkerThatFailsIsARefusalWithAReason) {
    const std::string solo = RecordGolden("solo_record");
    struct Case {
        const char* what;
        std::string script;
        int wallSeconds;
        int cpuSeconds;
        Refusal refusal;
        const char* reasonHas;
    };
    // Small shell scripts stand in for the worker. The spinning one has 30 seconds on the clock
    // and 1 of processor time, so that only the second limit can end it; the sleeping ones use
    // hardly any processor time and must be ended by the clock.
    const std::vector<Case> cases = {
        {"crashes", "kill -SEGV $$", 20, 10, Refusal::CheckFailed, "signal 11"},
        {"hangs", "exec sleep 60", 1, 10, Refusal::TooCostly, "longer than the 1 s"},
        {"spins", "while :; do :; done", 30, 1, Refusal::TooCostly, "processor time"},
        {"talks nonsense", "cat >/dev/null; echo 'not json'", 20, 10, Refusal::CheckFailed,
         "unreadable"},
        {"says nothing", "exit 0", 20, 10, Refusal::CheckFailed, "no verdict"},
        {"fails", "exit 3", 20, 10, Refusal::CheckFailed, "status 3"},
        // Answers before reading: the replay it leaves in the pipe must not block the board.
        {"never reads",
         "echo "
         "'{\"verdict\":\"refused\",\"refusal\":\"damaged\",\"reason\":\"early\",\"proof\":null}'; "
         "exec sleep 1",
         20, 10, Refusal::Damaged, "early"},
        {"leaves a child behind", "sleep 60 & exec sleep 60", 1, 10, Refusal::TooCostly, "longer"},
        {"closes its output and lingers", "cat >/dev/null; exec >&-; exec sleep 60", 1, 10,
         Refusal::TooCostly, "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyLimits limits = Limits();
        limits.wallSeconds = c.wallSeconds;
        limits.cpuSeconds = c.cpuSeconds;
        // A steady clock, since a change of the system time must not lengthen or shorten what is
        // measured.
        const auto start = std::chrono::steady_clock::now();
        // Larger than a pipe holds, so that a worker that never reads is seen.
        const Verdict v =
            VerifyInWorker({"/bin/sh", "-c", c.script}, solo + std::string(1 << 20, '#'), limits);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_FALSE(v.Accepted());
        EXPECT_EQ(*v.refusal, c.refusal) << v.reason;
        EXPECT_NE(v.reason.find(c.reasonHas), std::string::npos) << v.reason;
        // The five seconds on top allow for starting and ending processes. The scripts that sleep
        // for 60 seconds must be cut off by then, even where a child still holds the output open:
        // with a limit of 1 second the answer has to come within 6.
        EXPECT_LT(took, std::chrono::seconds(c.wallSeconds + 5));
    }
}

TEST(VerifyInWorker, AWorkerWithoutRoomToPlayIsRefused) {
#ifdef PEKORIN_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "no address-space limit under the sanitizers";
#endif
    VerifyLimits limits = Limits();
    // Too little address space for the game to start at all.
    limits.memoryBytes = size_t{8} << 20;
    // Eight mebibytes are allowed. Where the start fails decides whether the memory limit or a
    // broken worker is blamed, so either refusal will do, as long as a reason comes with it.
    const Verdict v = VerifyInWorker(RealWorker(limits), RecordGolden("solo_record"), limits);
    ASSERT_FALSE(v.Accepted());
    EXPECT_TRUE(*v.refusal == Refusal::TooCostly || *v.refusal == Refusal::CheckFailed) << v.reason;
    EXPECT_FALSE(v.reason.empty());
}

TEST(VerifyInWorker, AProgramThatCannotBeStartedIsARefusal) {
    // No such program exists. The failure still has to come back as an ordinary verdict, so the
    // caller needs no separate path for it.
    const Verdict v = VerifyInWorker({"/nonexistent/worker"}, "x", Limits());
    ASSERT_FALSE(v.Accepted());
    EXPECT_EQ(*v.refusal, Refusal::CheckFailed);
}

}  // namespace
}  // namespace pekorin
