# Sourced by the real-window tests: one generous deadline for a whole test, scaled up where
# the game runs slower (the sanitizer build sets PEKORIN_TEST_TIME_SCALE), and polling
# against it instead of fixed sleeps.
deadline=$((SECONDS + ${PEKORIN_WINDOW_DEADLINE:-300} * ${PEKORIN_TEST_TIME_SCALE:-1}))

# Polls a condition (a shell expression) until it holds; false once the deadline passes.
wait_for() {
    until eval "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
