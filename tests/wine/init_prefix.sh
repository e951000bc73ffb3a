#!/bin/sh
# Gets Wine ready for the tests of the Windows build: the prefix is set up once
# (Wine's first start builds a whole Windows directory tree, which takes a while
# and must not happen in several tests at once), and a Wine session is kept
# running while they run (until PERSIST_SECONDS after the last of them), started
# here with its output on /dev/null. Otherwise Wine's own background processes
# would start inside a test and keep that test's output open until they end.
# Usage: init_prefix.sh <wine loader, or empty when there is none> <prefix>
wine=$1
prefix=$2
PERSIST_SECONDS=30
if [ -z "$wine" ]; then
    echo "SKIPPED: Wine (wine64) is not installed; the Windows build is not tested."
    exit 0
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
server="$(dirname "$wine")/wineserver"
[ -x "$server" ] || server=$(command -v wineserver || true)
if [ -z "$server" ]; then
    echo "no wineserver beside $wine" >&2
    exit 1
fi

if [ ! -f "$prefix/system.reg" ]; then
    echo "Setting up the Wine prefix $prefix (once)..."
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    # The registry reaches the disk when the session ends.
    "$server" -w
    if [ ! -f "$prefix/system.reg" ]; then
        echo "wineboot did not set up $prefix" >&2
        exit 1
    fi
fi
# Fails at once when a session is running already.
if "$server" -p"$PERSIST_SECONDS" </dev/null >/dev/null 2>&1; then
    "$wine" wineboot </dev/null >/dev/null 2>&1
fi
echo "Wine prefix $prefix is ready."
