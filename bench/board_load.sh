#!/usr/bin/env bash
# The record board under load, on this machine, against 127.0.0.1 (not part of ./test):
#   reads    wrk with 100 connections on a board page, the board API, a submission and a
#            replay file, each with full boards (100 players on each): requests/s and the
#            latency percentiles, p99 against the 20 ms goal;
#   checks   verifications per second of 41-second matches (bench/hundred-41s.pkreplay) and
#            of the golden record replays, with one worker and with several, per core;
#   capacity a burst past the queue's bound: 503 with Retry-After, and every submission
#            that was answered 202 ends with a verdict.
# Usage: bench/board_load.sh [BUILD_DIR] [DATABASE_URL]
#   BUILD_DIR defaults to build; DATABASE_URL (postgresql://…) runs it on PostgreSQL instead
#   of SQLite. BOARD_LOAD_SECONDS (default 10) sets each wrk run's length, BOARD_WORKERS the
#   workers of the several-worker run (default: the cores less two, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
database=${2:-}
seconds=${BOARD_LOAD_SECONDS:-10}
cores=$(nproc)
workers=${BOARD_WORKERS:-$(( cores > 10 ? 8 : (cores > 3 ? cores - 2 : 1) ))}
board_exe=$build/pekorin-board
headless=$build/pekorin-headless
for tool in wrk curl base64; do
  command -v "$tool" >/dev/null || { echo "board_load: $tool is needed"; exit 1; }
done
[ -x "$board_exe" ] && [ -x "$headless" ] || { echo "board_load: build $board_exe first"; exit 1; }

work=$(mktemp -d /tmp/pekorin-board-load.XXXXXX)
board_pid=""
stop_board() {
  if [ -n "$board_pid" ]; then
    kill "$board_pid" 2>/dev/null || true
    wait "$board_pid" 2>/dev/null || true
    board_pid=""
  fi
}
trap 'stop_board; rm -rf "$work"' EXIT

# A board in a folder of its own; its address in $base.
start_board() {  # WORKERS CONFIG_TEXT
  stop_board
  rm -rf "$work/board"
  mkdir -p "$work/board"
  printf '%s\n' "$2" >"$work/board/board.conf"
  local args=(--folder "$work/board" --listen 127.0.0.1:0 --workers "$1"
              --config "$work/board/board.conf")
  if [ -n "$database" ]; then
    # A fresh schema each time: drop what the last run left.
    psql -q "$database" -c 'DROP SCHEMA public CASCADE; CREATE SCHEMA public' >/dev/null 2>&1 || true
    args+=(--database "$database")
  fi
  "$board_exe" "${args[@]}" >"$work/board/log" 2>&1 &
  board_pid=$!
  for _ in $(seq 1 200); do
    base=$(sed -n 's|^pekorin-board: listening on \(http://[^/]*\)/.*|\1|p' "$work/board/log")
    [ -n "$base" ] && return 0
    sleep 0.05
  done
  cat "$work/board/log"
  exit 1
}

# The golden record replays, recorded by the game from their scripts.
record() {  # NAME SEED
  local dir=$work/record-$1
  mkdir -p "$dir"
  cp assets/Rank.txt assets/level.txt "$dir/"
  "$headless" --data-dir "$dir/" --seed "$2" --script "tests/golden/$1.script" \
    --record "$dir/replay.pkreplay" >/dev/null 2>&1
  echo "$dir/replay.pkreplay"
}
solo=$(record solo_record 14)
hundred=$(record hundred_record 5)
bench_replay=bench/hundred-41s.pkreplay

# The replay N in bytes of its own: the lowest place of its starting table's hundred-critter
# list changed, which changes no score.
variant() {  # REPLAY N OUT
  local rank
  rank=$(sed -n 's/^rank-txt //p' "$1" | base64 -d | sed "10s/^.*\r\$/$((1000 + $2))\r/" |
         base64 -w0)
  sed "s|^rank-txt .*|rank-txt $rank|" "$1" >"$3"
}

key() { printf 'loadtestkey%032d' "$1"; }

submit() {  # FILE NAME KEY → "STATUS ID"
  curl -s -o "$work/answer" -w '%{http_code}' -X POST --data-binary "@$1" \
    -H "X-Pekorin-Name: $2" -H "X-Pekorin-Key: $3" "$base/api/submissions" >"$work/status"
  echo "$(cat "$work/status") $(sed -n 's/.*"id":"\([0-9]*\)".*/\1/p' "$work/answer")"
}

wait_settled() {  # IDS... → waits until none is pending
  local id
  for id in "$@"; do
    while curl -s "$base/api/submissions/$id" | grep -q '"status":"pending"'; do sleep 0.02; done
  done
}

# ---- reads ----
start_board "$workers" "submissions_burst = 1000000
queue_bound = 100000"
echo "== filling the boards: 100 players, each with a one-player and a hundred-critter record"
ids=()
for n in $(seq 1 100); do
  variant "$solo" "$n" "$work/s.pkreplay"
  variant "$hundred" "$n" "$work/h.pkreplay"
  read -r _ id < <(submit "$work/s.pkreplay" "player $n" "$(key "$n")"); ids+=("$id")
  read -r _ id < <(submit "$work/h.pkreplay" "player $n" "$(key "$n")"); ids+=("$id")
done
wait_settled "${ids[@]}"
entries=$(curl -s "$base/api/boards/solo?period=all" | grep -o '"place"' | wc -l)
echo "solo board: $entries entries"

read_bench() {  # LABEL PATH
  local out
  out=$(wrk -t4 -c100 -d"${seconds}s" --latency "$base$2" 2>&1)
  local rps p50 p99 errors
  rps=$(sed -n 's/^Requests\/sec: *//p' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr '\n' ' ' || true)
  printf '%-34s %10s req/s   p50 %-9s p99 %-9s %s\n' "$1" "$rps" "$p50" "$p99" "$errors"
}
store=SQLite
[ -n "$database" ] && store=PostgreSQL
echo "== reads: wrk -t4 -c100 -d${seconds}s --latency ($store, $workers workers idle)"
read_bench "page /boards/solo?period=all" "/boards/solo?period=all&lang=ja"
read_bench "page /boards/hundred?period=week" "/boards/hundred?period=week&lang=en"
read_bench "API /api/boards/solo?period=all" "/api/boards/solo?period=all"
read_bench "API /api/submissions/ID" "/api/submissions/${ids[0]}"
read_bench "replay /replays/ID.pkreplay" "/replays/${ids[1]}.pkreplay"

# ---- checks ----
# Sent 32 at a time, so that the workers, not the sending, set the pace; timed from the first
# submission to the last verdict.
checks() {  # WORKERS REPLAY COUNT LABEL
  start_board "$1" "submissions_burst = 1000000
queue_bound = 100000"
  local n
  rm -rf "$work/checks"
  mkdir -p "$work/checks"
  for n in $(seq 1 "$3"); do variant "$2" "$n" "$work/checks/$n.pkreplay"; done
  local start end
  start=$(date +%s.%N)
  seq 1 "$3" | xargs -P 32 -I{} curl -s -o "$work/checks/{}.answer" -X POST \
    --data-binary "@$work/checks/{}.pkreplay" -H "X-Pekorin-Name: check" \
    -H "X-Pekorin-Key: loadtestkey{}loadtestkeyloadtestkey" "$base/api/submissions"
  local ids=()
  for n in $(seq 1 "$3"); do
    ids+=("$(sed -n 's/.*"id":"\([0-9]*\)".*/\1/p' "$work/checks/$n.answer")")
  done
  # The queue is taken oldest first: once the last one has its verdict, all but the last few
  # workers' have theirs. Timing ends there, so that polling each of them costs nothing.
  wait_settled "${ids[-1]}"
  end=$(date +%s.%N)
  wait_settled "${ids[@]}"
  local verdicts
  verdicts=$(for id in "${ids[@]}"; do curl -s "$base/api/submissions/$id"; echo; done |
             sed -n 's/.*"status":"\([a-z]*\)".*/\1/p' | sort | uniq -c | tr '\n' ' ')
  awk -v n="$3" -v s="$start" -v e="$end" -v w="$1" -v l="$4" -v v="$verdicts" 'BEGIN {
    r = n / (e - s)
    printf "%-44s %2d workers: %7.1f checks/s, %6.1f per worker (core)   [%s]\n", l, w, r, r / w, v }'
}
echo "== checks: $cores cores; each worker runs one check at a time"
checks 1 "$bench_replay" 100 "41-second hundred-critter match (1641 frames)"
checks "$workers" "$bench_replay" 400 "41-second hundred-critter match (1641 frames)"
checks 1 "$solo" 100 "golden solo_record (259 frames)"
checks 1 "$hundred" 100 "golden hundred_record (303 frames)"
checks "$workers" "$hundred" 400 "golden hundred_record (303 frames)"

# ---- past capacity ----
echo "== past capacity: one worker, queue_bound 20, 200 submissions of 41-second matches at once"
start_board 1 "submissions_burst = 1000000
queue_bound = 20
retry_after = 7"
for n in $(seq 1 200); do variant "$bench_replay" "$((n + 500))" "$work/c$n.pkreplay"; done
: >"$work/capacity"
for n in $(seq 1 200); do
  (curl -s -D "$work/h$n" -o "$work/b$n" -w "%{http_code}\n" -X POST --data-binary "@$work/c$n.pkreplay" \
     -H "X-Pekorin-Name: flood" -H "X-Pekorin-Key: $(key "$n")" "$base/api/submissions" >>"$work/capacity") &
done
wait $(jobs -p | grep -v "^$board_pid\$") 2>/dev/null || true
accepted=$(grep -c '^202' "$work/capacity" || true)
refused=$(grep -c '^503' "$work/capacity" || true)
retry=$(grep -il '^retry-after: 7' "$work"/h* | wc -l)
echo "answers: $accepted × 202, $refused × 503 ($retry of them with Retry-After: 7), $(grep -vc '^202\|^503' "$work/capacity" || true) other"
taken=()
for n in $(seq 1 200); do
  id=$(sed -n 's/.*"id":"\([0-9]*\)".*/\1/p' "$work/b$n")
  grep -q '"status":"pending"' "$work/b$n" 2>/dev/null && taken+=("$id")
done
wait_settled "${taken[@]}"
lost=0
for id in "${taken[@]}"; do
  curl -s "$base/api/submissions/$id" | grep -q '"status":"\(accepted\|rejected\)"' || lost=$((lost + 1))
done
echo "of the ${#taken[@]} taken: $lost without a verdict"
echo "== machine: $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
