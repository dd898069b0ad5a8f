#!/usr/bin/env bash
# Runs the Windows programs of one MinGW build tree under Wine, and prepares,
# starts and stops the Wine prefix, X server and wineserver that they share.
#
#   wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]   run a program, exit with its code
#   wine-run.sh BUILD_DIR --prepare               make the prefix (once; the build does it)
#   wine-run.sh BUILD_DIR --start                 before the tests (ctest fixture setup)
#   wine-run.sh BUILD_DIR --stop                  after the tests (ctest fixture cleanup)
#
# LOOPCART_DPI=N (default 96) sets the screen resolution that GetDeviceCaps
# (LOGPIXELSX/Y) reports to the programs started from then on; LOOPCART_DPI=keep
# leaves it as it is. Wine 8 reads HKCU\Control Panel\Desktop LogPixels, which
# wins over HKCC\Software\Fonts LogPixels (both measured with a probe program).
# It is a setting of the whole prefix, so programs wanting different values must
# not run at the same time: the UI test entries share a ctest RESOURCE_LOCK and
# the other Windows tests keep. A UI test runs at 144 dpi when its suite or name
# contains Dpi144 (the ui_tests_dpi144 entry runs exactly those); by hand:
#   LOOPCART_DPI=144 cmake/wine-run.sh build/native/windows \
#       build/native/windows/ui_tests.exe --gtest_filter=...
# LOOPCART_SCREEN sets the size of the X server started here (default 1280x1024x24).
set -euo pipefail

build=$(cd "$1" && pwd)
shift
[ $# -ge 1 ] || { echo "usage: wine-run.sh BUILD_DIR --prepare|--start|--stop|PROGRAM [ARGS...]" >&2; exit 2; }

state=$build/wine-state
mkdir -p "$state"
export WINEPREFIX=$build/wineprefix
export WINEARCH=win64
# Without -all, wine prints a hint about the missing 32-bit wine on every start.
export WINEDEBUG=-all
# No prompts to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The wineserver's socket lies under TMPDIR: every call of one run must agree on
# it, or a second server starts beside the first. /tmp also keeps the socket path
# short (108 bytes at most).
export TMPDIR=/tmp
# Raise when the settings below change, so existing prefixes get them.
PREFIX_VERSION=2

log() { echo "wine-run: $*" >&2; }

# Serialises prefix changes between parallel calls (two tests starting at once).
# Every process started while the lock is held gets 8>&-: the wineserver and
# Xvfb outlive this script and would otherwise hold the lock for good.
with_lock() {
    exec 8>"$state/lock"
    flock 8
}
unlock() {
    exec 8>&-
}

apply_dpi() {
    local dpi=$1
    [ "$(cat "$state/dpi" 2>/dev/null)" = "$dpi" ] && return 0
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >>"$state/wine.log" 2>&1 8>&-
    echo "$dpi" >"$state/dpi"
}

# wineboot takes about 10 s and makes about 700 MB; done once per build tree.
prepare_prefix() {
    # Not system.reg: the wineserver writes the registry files only when it exits.
    if [ -d "$WINEPREFIX/drive_c" ] && [ "$(cat "$state/prefix-version" 2>/dev/null)" = "$PREFIX_VERSION" ]; then
        return 0
    fi
    log "making the Wine prefix $WINEPREFIX"
    # Output goes to a file: a pipe handed to wine stays open as long as the
    # wineserver lives, and whoever reads it (ninja, ctest) waits that long.
    wineboot -i </dev/null >"$state/wineboot.log" 2>&1 8>&-
    local reg=$state/settings.reg
    # Managed=N: without a window manager, every window shown or destroyed would
    # otherwise stall about 2 s. ShowCrashDialog=0: a crash would otherwise open
    # a dialog and the test would hang until its timeout. No crash debugger: with
    # winedbg --auto attached, a crashed program exits with 0 about one time in
    # four (measured), and a crashed test would pass; without one it always exits
    # with the exception code's low byte (5 for an access violation). For a
    # backtrace, run the program under winedbg by hand.
    cat >"$reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"="no-debugger.exe %ld %ld"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060
EOF
    wine regedit /S "$(winepath -w "$reg" 8>&-)" </dev/null >>"$state/wine.log" 2>&1 8>&-
    echo 96 >"$state/dpi"
    # Caption buttons are drawn with Marlett; without it they show as letters.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    echo "$PREFIX_VERSION" >"$state/prefix-version"
}

# Running and not a zombie: in a container whose first process reaps nothing, a
# dead Xvfb stays a zombie and kill -0 would still succeed.
process_running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

xvfb_alive() {
    [ -f "$state/xvfb.pid" ] && process_running "$(cat "$state/xvfb.pid")"
}

# A random display number from 100 up, not the first free one: a number that
# another run's X server has just given up may still lose its socket file to that
# server's shutdown (see stop_xvfb).
start_xvfb() {
    local display pid
    for _ in $(seq 20); do
        display=$((100 + RANDOM % 800))
        rm -f "$state/xvfb.display"
        # -displayfd: the number is written there once the server accepts clients.
        Xvfb ":$display" -displayfd 3 -screen 0 "${LOOPCART_SCREEN:-1280x1024x24}" -nolisten tcp \
            3>"$state/xvfb.display" </dev/null >"$state/xvfb.log" 2>&1 8>&- &
        pid=$!
        for _ in $(seq 100); do
            [ -s "$state/xvfb.display" ] && break
            process_running "$pid" || break
            sleep 0.1
        done
        if [ -s "$state/xvfb.display" ]; then
            echo "$pid" >"$state/xvfb.pid"
            echo ":$display" >"$state/display"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    log "Xvfb did not start (see $state/xvfb.log)"
    exit 1
}

# Waits for the server to go: an X server still shutting down removes its socket
# file after releasing the display number, and so can take the socket of the
# next X server on that number from under its clients.
stop_xvfb() {
    if xvfb_alive; then
        local pid
        pid=$(cat "$state/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            process_running "$pid" || break
            sleep 0.1
        done
    fi
    rm -f "$state/xvfb.pid" "$state/xvfb.display" "$state/display"
}

use_display() {
    if [ -z "${DISPLAY:-}" ] && xvfb_alive && [ -f "$state/display" ]; then
        DISPLAY=$(cat "$state/display")
        export DISPLAY
    fi
}

case "$1" in
--prepare)
    with_lock
    prepare_prefix
    touch "$state/prefix-ready"
    ;;
--start)
    with_lock
    prepare_prefix
    unlock
    # A server left over from an interrupted run would not be persistent.
    wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    if [ -z "${DISPLAY:-}" ]; then
        stop_xvfb
        start_xvfb
    fi
    use_display
    # Start the server first, persistent, and then one silent program: Wine's
    # background processes otherwise inherit the output pipe of the first test
    # program and ctest waits for them after the tests.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    log "ready (prefix $WINEPREFIX, display ${DISPLAY:-none})"
    ;;
--stop)
    # Waits for the server and X server to be gone, so that whatever runs next in
    # this tree starts from nothing.
    wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    stop_xvfb
    ;;
*)
    program=$1
    shift
    (
        with_lock
        prepare_prefix
        if [ "${LOOPCART_DPI:-96}" != keep ]; then
            apply_dpi "${LOOPCART_DPI:-96}"
        fi
    )
    use_display
    if [ -n "${DISPLAY:-}" ]; then
        exec wine "$program" "$@"
    fi
    # Run without the ctest fixture and without a display (by hand, or
    # tools/run.sh on a server): a private X server for this program only.
    state=$(mktemp -d)
    start_xvfb
    DISPLAY=$(cat "$state/display")
    export DISPLAY
    log "no DISPLAY: running on Xvfb $DISPLAY (screenshot: DISPLAY=$DISPLAY import -window root shot.png)"
    # Wine's background processes would complain if their display went first.
    # Each step may fail (|| true): errexit holds inside the trap as well.
    trap 'timeout 10 wineserver -w 2>/dev/null || true; stop_xvfb || true; rm -rf "$state"' EXIT
    status=0
    wine "$program" "$@" || status=$?
    exit "$status"
    ;;
esac
