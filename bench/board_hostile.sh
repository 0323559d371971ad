#!/usr/bin/env bash
# The hostile-input proof at full size (not part of ./test, which runs a sample of 240): the
# fuzz corpus and thousands of mutated replays submitted to a real board, each answered,
# each ending accepted with exactly the game's own proof or rejected with a reason, the board
# up throughout. With PEKORIN_TEST_POSTGRES set it runs on PostgreSQL too.
# Usage: bench/board_hostile.sh [BUILD_DIR] [COUNT]   (build, 5000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
count=${2:-5000}
start=$(date +%s)
PEKORIN_HOSTILE_COUNT=$count "$build/pekorin_board_hold_tests" \
  --gtest_filter='*MutatedReplaysAndTheFuzzCorpus*'
echo "board_hostile: $count mutations and the fuzz corpus in $(( $(date +%s) - start )) s"
