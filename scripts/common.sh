# Shared by scripts/run, scripts/test and scripts/bench.
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${SUITE_BUILD_DIR:-$ROOT/build}"
export CCACHE_BASEDIR="$ROOT"
# Debug info names the build folder; without this a fresh clone misses the cache.
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# SUITE_JOBS caps the parallel jobs on a shared machine.
JOBS="${SUITE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# The programs of the suite (their build targets); each brings its data.
PROGRAMS="kestrune sitepush quickpush gifweave pomrel sprucel"

configure() {
    # extra cmake arguments in "$@"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

configure_and_build() {
    # extra cmake arguments in "$@"
    configure "$@"
    cmake --build "$BUILD_DIR" -j"$JOBS"
}

build_programs() {
    # shellcheck disable=SC2086
    cmake --build "$BUILD_DIR" -j"$JOBS" --target $PROGRAMS
}
