#!/usr/bin/env bash
# The set-up step of ./dev (`./dev setup`) against a stand-in package manager: lock files of our own that another
# process holds, and apt-get and dpkg-query replaced by scripts that record their calls. Run by CTest, one case each:
#   dev_setup_test.sh DEV_SCRIPT CASE
# Exit status 0 passes, 77 skips, anything else fails.
set -euo pipefail

dev=$1
case_name=$2
work=$(mktemp -d)
bin=$work/bin
out=$work/out
err=$work/err
record=$work/apt-get.calls
holder_pid=

cleanup() {
    if [ -n "$holder_pid" ]; then
        touch "$work/release"
        wait "$holder_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$out" "$err" "$record"; do
        if [ -e "$f" ]; then
            echo "--- $(basename "$f"):" >&2
            cat "$f" >&2
        fi
    done
    exit 1
}

# The stand-ins. apt-get records each call and whether the lock holder had let go by then; it fails the next
# $work/apt-get.failures calls with the message of $work/apt-get.message, as apt-get does when it cannot go on.
# dpkg-query reports every package installed but those listed in $work/missing. They are also first on PATH under
# their real names, so even a set-up that ignored the variables would never reach the machine's package manager.
mkdir -p "$bin"
cat >"$bin/apt-get" <<STANDIN
#!/bin/sh
if [ -e "$work/holding" ] && [ ! -e "$work/release" ]; then
    echo "ran while the lock was held: \$*" >>"$record"
fi
failures=\$(cat "$work/apt-get.failures" 2>/dev/null || echo 0)
if [ "\$failures" -gt 0 ]; then
    echo \$((failures - 1)) >"$work/apt-get.failures"
    echo "\$* (failed)" >>"$record"
    cat "$work/apt-get.message" >&2
    exit 100
fi
echo "\$*" >>"$record"
STANDIN
cat >"$bin/dpkg-query" <<STANDIN
#!/bin/sh
for package; do :; done
if grep -qx "\$package" "$work/missing" 2>/dev/null; then
    echo "dpkg-query: no packages found matching \$package" >&2
    exit 1
fi
printf 'install ok installed'
STANDIN
# Only reached when the tests run as a user other than root.
printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin/apt-get" "$bin/dpkg-query" "$bin/sudo"

# Three lock files as the package manager has them: one missing, one free, one that a holder may take.
free_lock=$work/lock-frontend
held_lock=$work/lists-lock
touch "$free_lock" "$held_lock"
locks="$free_lock:$work/absent-lock:$held_lock"

# hold_lock KIND: another process takes $held_lock with flock(2) or with fcntl(2) as apt does, and keeps it until
# $work/release appears; sets holder_pid to the process the lock belongs to.
hold_lock() {
    local started=$work/holder.pid
    case $1 in
    flock)
        flock "$held_lock" sh -c 'touch "$1/holding"; echo $PPID >"$1/pid.new"; mv "$1/pid.new" "$1/holder.pid"
                                  while [ ! -e "$1/release" ]; do sleep 0.1; done' sh "$work" \
            </dev/null >/dev/null 2>&1 &
        ;;
    fcntl)
        local python=
        for candidate in python3 /usr/bin/python3; do
            if "$candidate" -c 'import fcntl' >/dev/null 2>&1; then
                python=$candidate
                break
            fi
        done
        if [ -z "$python" ]; then
            echo "SKIP: no python3 here to hold an fcntl lock"
            exit 77
        fi
        "$python" -c '
import fcntl, os, sys, time
lock, work = sys.argv[1], sys.argv[2]
f = open(lock, "a")
fcntl.lockf(f, fcntl.LOCK_EX)
open(os.path.join(work, "holding"), "w").close()
with open(os.path.join(work, "pid.new"), "w") as p:
    p.write(str(os.getpid()))
os.rename(os.path.join(work, "pid.new"), os.path.join(work, "holder.pid"))
while not os.path.exists(os.path.join(work, "release")):
    time.sleep(0.1)
' "$held_lock" "$work" </dev/null >/dev/null 2>&1 &
        ;;
    esac
    holder_pid=$!
    local tries=0
    until [ -s "$started" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then fail "the lock holder did not start"; fi
        sleep 0.1
    done
    if [ "$(cat "$started")" != "$holder_pid" ]; then
        fail "the lock belongs to process $(cat "$started"), not to the started holder $holder_pid"
    fi
}

# run_setup [SECONDS]: ./dev setup with the stand-ins, waiting at most SECONDS for the package manager; the status
# goes to $status. The outer bound only keeps a hanging set-up from hanging the test run.
run_setup() {
    status=0
    DEV_APT_LOCKS=$locks DEV_APT_GET=$bin/apt-get DEV_DPKG_QUERY=$bin/dpkg-query DEV_APT_WAIT_SECONDS=${1:-60} \
        PATH="$bin:$PATH" timeout 120 "$dev" setup >"$out" 2>"$err" || status=$?
    if [ $status -eq 124 ]; then fail "./dev setup did not end within 120 s"; fi
}

# expect_calls [--retries-once] CALL...: the apt-get calls in order; with --retries-once a call repeated right after
# itself counts once (how often the set-up tries again within its bound depends on the clock).
expect_calls() {
    local expected actual
    actual=$(cat "$record" 2>/dev/null || true)
    if [ "${1:-}" = --retries-once ]; then
        actual=$(uniq <<<"$actual")
        shift
    fi
    expected=$(printf '%s\n' "$@")
    if [ "$actual" != "$expected" ]; then
        fail "apt-get calls were"$'\n'"$actual"$'\n'"expected"$'\n'"$expected"
    fi
}

update_call="update -qq"
install_call="install -y -qq --no-install-recommends clang-format"

# A holder keeps the lock while the set-up runs: the set-up says whom it waits for, runs nothing meanwhile, and
# updates and installs once the lock is let go.
waits_for_holder_then_installs() {
    echo clang-format >"$work/missing"
    hold_lock "$1"
    DEV_APT_LOCKS=$locks DEV_APT_GET=$bin/apt-get DEV_DPKG_QUERY=$bin/dpkg-query DEV_APT_WAIT_SECONDS=60 \
        PATH="$bin:$PATH" timeout 120 "$dev" setup >"$out" 2>"$err" &
    local setup=$! tries=0
    until grep -q 'waiting for the package manager' "$out"; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ] || ! kill -0 $setup 2>/dev/null; then
            fail "./dev setup did not say that it waits"
        fi
        sleep 0.1
    done
    # Long enough for the set-up to look at the lock again.
    sleep 1.5
    if [ -e "$record" ]; then fail "apt-get ran while the lock was held"; fi
    touch "$work/release"
    status=0
    wait $setup || status=$?
    if [ $status -ne 0 ]; then fail "./dev setup ended with status $status"; fi
    grep -qx "dev: waiting for the package manager (held by process $holder_pid) ..." "$out" ||
        fail "no waiting line naming process $holder_pid"
    expect_calls "$update_call" "$install_call"
}

# The holder keeps the lock past the bound: the set-up fails with the reason and installs nothing, without waiting
# for the holder to let go.
gives_up_after_the_bound() {
    echo clang-format >"$work/missing"
    hold_lock flock
    run_setup 1
    if [ $status -eq 0 ]; then fail "./dev setup succeeded while the lock was held past the bound"; fi
    grep -qx "dev: waiting for the package manager (held by process $holder_pid) ..." "$out" ||
        fail "no waiting line naming process $holder_pid"
    grep -qx "dev: the package manager is still busy after waiting 1 s (held by process $holder_pid);.*" "$err" ||
        fail "no reason naming process $holder_pid after the bound"
    expect_calls
}

# Every package is there: no package command runs, and a busy package manager makes no difference.
nothing_missing_runs_nothing() {
    : >"$work/missing"
    hold_lock flock
    run_setup 60
    if [ $status -ne 0 ]; then fail "./dev setup ended with status $status"; fi
    if [ -s "$out" ] || [ -s "$err" ]; then fail "./dev setup said something with nothing to install"; fi
    expect_calls
}

# apt_get_replies FAILURES MESSAGE BOUND STATUS LINE CALLS...: apt-get itself fails FAILURES times with MESSAGE (the
# lock taken between the set-up's look and apt-get's start, or another error); the set-up waits at most BOUND
# seconds, ends with STATUS ("fail" for any failure), prints LINE (a pattern; "-" for no waiting line at all) and
# leaves the apt-get calls CALLS.
apt_get_replies() {
    local failures=$1 message=$2 bound=$3 expected_status=$4 line=$5
    shift 5
    echo clang-format >"$work/missing"
    echo "$failures" >"$work/apt-get.failures"
    printf '%s\n' "$message" >"$work/apt-get.message"
    run_setup "$bound"
    if [ "$expected_status" = fail ]; then
        if [ $status -eq 0 ]; then fail "./dev setup succeeded"; fi
    elif [ $status -ne "$expected_status" ]; then
        fail "./dev setup ended with status $status, expected $expected_status"
    fi
    if [ "$line" = - ]; then
        if grep -q 'waiting for the package manager' "$out"; then fail "./dev setup waited"; fi
    else
        grep -qx -- "$line" "$out" "$err" >/dev/null || fail "no line: $line"
    fi
    expect_calls --retries-once "$@"
}

lock_message="E: Could not get lock $held_lock. It is held by process 4242 (apt-get)
E: Unable to lock directory $work/"
fetch_message="E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving"

case $case_name in
WaitsForAFlockHolderThenInstalls) waits_for_holder_then_installs flock ;;
WaitsForAnFcntlHolderThenInstalls) waits_for_holder_then_installs fcntl ;;
GivesUpWithTheReasonAfterTheBound) gives_up_after_the_bound ;;
RunsNoPackageCommandWhenNothingIsMissing) nothing_missing_runs_nothing ;;
WaitsWhenAptGetFindsTheLockTaken)
    apt_get_replies 1 "$lock_message" 60 0 \
        "dev: waiting for the package manager (held by process 4242) ..." \
        "$update_call (failed)" "$update_call" "$install_call"
    ;;
GivesUpWhenAptGetKeepsFindingTheLockTaken)
    apt_get_replies 1000 "$lock_message" 1 fail \
        "dev: the package manager is still busy after waiting 1 s (held by process 4242);.*" \
        "$update_call (failed)"
    ;;
FailsAtOnceWhenAptGetFailsOtherwise)
    apt_get_replies 1 "$fetch_message" 60 100 - "$update_call (failed)"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "ok: $case_name"
