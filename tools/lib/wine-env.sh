# shellcheck shell=bash
# Shared by the Wine runner, the test session and the demo launcher: a quiet Wine in a private
# prefix, and a virtual display whose pid we own so that we end it, and only it, afterwards.

# vantorel_wine_env PREFIX: exports the Wine environment for PREFIX.
vantorel_wine_env() {
    export WINEPREFIX="$1"
    export WINEARCH=win64
    export WINEDEBUG="${WINEDEBUG:--all}"
    # No Mono or Gecko install prompts: there is nothing to download them from anyway.
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}

# vantorel_prefix_complete: whether $WINEPREFIX holds a whole prefix. The registry is written first
# and the system's DLLs later, so a creation cut short leaves a registry without them.
vantorel_prefix_complete() {
    [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
}

# vantorel_ensure_prefix: creates $WINEPREFIX once (about ten seconds); later calls return at once,
# or once a creation under way has ended: a prefix being created may hold its registry already.
# A creation that leaves no whole prefix (seen once on a loaded machine: a registry and no DLLs)
# is tried once more from nothing; what wineboot said goes to $WINEPREFIX.log.
vantorel_ensure_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        for _ in 1 2; do
            vantorel_prefix_complete && break
            rm -rf "$WINEPREFIX"
            wineboot -i >>"$WINEPREFIX.log" 2>&1 || true
            # The prefix is complete once the server that wrote it has gone.
            wineserver -w
        done
    ) 9>"$WINEPREFIX.lock"
    vantorel_prefix_complete || {
        echo "wine-env: could not create $WINEPREFIX (see $WINEPREFIX.log)" >&2
        return 1
    }
}

# vantorel_copy_prefix TEMPLATE: makes $WINEPREFIX a fresh copy of the prefix TEMPLATE, which is
# created first when it is missing: about a second instead of the ten to twenty that creating a
# prefix takes. The system folder's 600 MB of DLLs, which nothing writes, are linked instead of
# copied; the rest (the registry and the users' folders among it, which programs write) is copied.
# TEMPLATE may be in use: its server writes the registry to a new file that it renames over the
# old, so a copy takes one whole version or the other, but tar fails a copy during which a file
# or folder changed (seen on 2 processors), so such a copy is made again.
vantorel_copy_prefix() {
    local target=$WINEPREFIX linked=drive_c/windows/system32 attempt
    WINEPREFIX=$1 vantorel_ensure_prefix || return 1
    for attempt in 1 2 3; do
        if rm -rf "$target" && mkdir -p "$target" &&
            tar -C "$1" --exclude="./$linked" -cf - . | tar -C "$target" -xf - &&
            cp -a --link "$1/$linked" "$target/$linked" &&
            WINEPREFIX=$target vantorel_prefix_complete; then
            return 0
        fi
        [ "$attempt" -eq 3 ] || sleep 1
    done
    echo "wine-env: could not copy $1 to $target" >&2
    return 1
}

# vantorel_start_xvfb: starts Xvfb at 1366x768x24 (or at VANTOREL_SCREEN's WIDTHxHEIGHT, 24 bits
# deep) on a free display number; sets DISPLAY and VANTOREL_XVFB_PID.
vantorel_start_xvfb() {
    local numberFile
    numberFile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${VANTOREL_SCREEN:-1366x768}x24" -nolisten tcp -noreset \
        3>"$numberFile" >/dev/null 2>&1 &
    VANTOREL_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$numberFile" ] && break
        if ! kill -0 "$VANTOREL_XVFB_PID" 2>/dev/null; then break; fi
        sleep 0.1
    done
    local number
    number=$(tr -dc '0-9' <"$numberFile")
    rm -f "$numberFile"
    if [ -z "$number" ]; then
        echo "wine-env: Xvfb did not start" >&2
        kill "$VANTOREL_XVFB_PID" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=":$number"
}

# vantorel_stop_xvfb: ends the Xvfb that vantorel_start_xvfb started.
vantorel_stop_xvfb() {
    if [ -n "${VANTOREL_XVFB_PID:-}" ]; then
        kill "$VANTOREL_XVFB_PID" 2>/dev/null || true
        wait "$VANTOREL_XVFB_PID" 2>/dev/null || true
        VANTOREL_XVFB_PID=
    fi
}

# vantorel_warm_up: starts the prefix's services (explorer, services.exe, rpcss, ...) with their
# output going nowhere. Started by a test program instead, they would inherit its output pipe and
# keep it open, so the program's reader would wait for an end of file that never comes.
vantorel_warm_up() {
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
