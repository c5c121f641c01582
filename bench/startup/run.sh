#!/bin/sh
# kestrune's start-up against a bare QScintilla window on a virtual X
# display with a window manager, as a user's desktop would have them;
# offscreen when there is no Xvfb.
set -eu
BUILD_DIR="${BUILD_DIR:?}"
BENCH="$BUILD_DIR/bench/bench_startup"
[ -x "$BENCH" ] || { echo "bench_startup not built" >&2; exit 1; }
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
    echo "no Xvfb or openbox: offscreen" >&2
    QT_QPA_PLATFORM=offscreen exec "$BENCH" "$@"
fi
D="$(mktemp -d /tmp/startupx.XXXXXX)"
X_PID=""
WM_PID=""
cleanup() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$X_PID" ] && kill "$X_PID" 2>/dev/null || true
    rm -rf "$D"
}
trap cleanup EXIT INT TERM
# Its own display (-displayfd picks a free one), no TCP, only the cookie's holder.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
xauth -q -f "$D/server.auth" add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$D/server.auth" -screen 0 1280x1024x24 \
    3>"$D/display" >"$D/xvfb.log" 2>&1 &
X_PID=$!
i=0
while [ ! -s "$D/display" ] && [ $i -lt 300 ] && kill -0 "$X_PID" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
[ -s "$D/display" ] || { cat "$D/xvfb.log" >&2; exit 1; }
display=":$(tr -d ' \n' <"$D/display")"
xauth -q -f "$D/client.auth" add "$display" . "$cookie" 2>/dev/null
DISPLAY="$display" XAUTHORITY="$D/client.auth" openbox --sm-disable --startup "touch $D/wm-ready" \
    >"$D/openbox.log" 2>&1 &
WM_PID=$!
i=0
while [ ! -e "$D/wm-ready" ] && [ $i -lt 300 ] && kill -0 "$WM_PID" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
[ -e "$D/wm-ready" ] || { cat "$D/openbox.log" >&2; exit 1; }
DISPLAY="$display" XAUTHORITY="$D/client.auth" QT_QPA_PLATFORM=xcb "$BENCH" "$@"
