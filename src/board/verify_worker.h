// Each replay is played in a process of its own, so that no submission can stall or crash
// the board: the worker reads the replay on its standard input and writes its verdict as one
// line of JSON, under limits on CPU time and address space, and is killed when the wall
// clock runs out. Whatever ends it otherwise is a refusal that says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/verify.h"

namespace pekorin {

// The worker's side: reads the replay from standard input (at most limits.maxBytes; more is
// refused unread), judges it and writes the verdict line to standard output. Returns the
// exit status: 0 when a verdict was written.
int RunVerifyWorker(const VerifyLimits& limits, const std::optional<Claim>& claim);

// The arguments a worker program takes after its own name, for these limits and claim.
std::vector<std::string> WorkerArguments(const VerifyLimits& limits,
                                         const std::optional<Claim>& claim);

// The board's side: starts `command` (a program and its arguments, e.g. pekorin-board itself
// followed by WorkerArguments), hands it the replay and reads its verdict. The child runs
// with RLIMIT_CPU = cpuSeconds and RLIMIT_AS = memoryBytes, no other descriptor of ours,
// and is killed after wallSeconds.
Verdict VerifyInWorker(const std::vector<std::string>& command, std::string_view bytes,
                       const VerifyLimits& limits);

}  // namespace pekorin
