#!/usr/bin/env bash
# Sets up, builds and runs Gleaner on a Debian machine.
#   ./build.sh start   install what is missing, build, and start Gleaner
#   ./build.sh test    install what is missing, build, and run every test
#   ./build.sh build   install what is missing and build
#   ./build.sh docs    install what is missing, build, and make the API reference
#                      (build/<preset>/docs/html)
#   ./build.sh package install what is missing, build, and make the Debian packages
#                      (build/<preset>/packages)
#   ./build.sh fuzz [SECONDS]
#                      install what is missing, build the fuzz targets (preset fuzz) and run each
#                      for SECONDS (default 900) on its seed corpus, three at once at low
#                      priority; new inputs go to build/fuzz/found/NAME, failing ones to
#                      build/fuzz/crashes/NAME, the output to build/fuzz/NAME.log; set
#                      GLEANER_FUZZ_SEED for the same mutations at every run
# Set GLEANER_PRESET to choose another CMake preset (release, ci, debug).
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins
          dpkg-dev            # dpkg-shlibdeps: the packages' dependencies
          lintian             # checks the packages
          desktop-file-utils  # desktop-file-validate: the desktop entry
          appstream           # appstreamcli validate: the program's metadata
          man-db              # man -w: the installed manual pages
          doxygen             # the API reference (target docs)
          graphviz            # its class diagrams
          zlib1g-dev          # gzip inputs, checked; the PNG pictures of the reference
          python3             # reads the headers' comments for the reference
          libgtest-dev libgmock-dev libbenchmark-dev
          at-spi2-core        # the accessibility bus, for the screen-reader test
          python3-pyatspi     # reading that bus as a screen reader does
          dbus-x11            # dbus-launch: a session bus for that test
          xvfb xauth xdotool x11-utils openbox fonts-liberation2 fonts-dejavu-core locales
          clang-format libsqlite3-dev libarchive-dev python3-dask python3-distributed
          # the distributed example's test packs encrypted and zstd zip members
          zip zstd
          libicu-dev          # ICU: the tables that --fold-accents folds accented letters with
          wamerican           # /usr/share/dict/words: bench/run.sh's --only, a word-set test
          clang               # the fuzz preset's compiler
          libclang-rt-14-dev  # libFuzzer and the sanitizers' runtimes of Debian's clang
          linux-perf          # perf: where the scan's time goes, on one thread and on all
          time                # /usr/bin/time: the peak memory that the benchmarks show
          )

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) == 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

preset=${GLEANER_PRESET:-release}

build() {
  install_missing
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

# One fuzz target for a time, its summary on one line; fails when it found a failing input.
fuzz_target() {
  local name=$1 program=$2 corpus=$3 seconds=$4 out=build/fuzz
  mkdir -p "$out/found/$name" "$out/crashes/$name"
  local status=0
  nice -n 10 "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    ${GLEANER_FUZZ_SEED:+-seed="$GLEANER_FUZZ_SEED"} \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$name/" \
    "$out/found/$name" "$corpus" >"$out/$name.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log")
  if ((status == 0)); then
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    echo "fuzz $name: FAILED after ${runs:-?} runs (status $status), see $out/$name.log:"
    grep -m 5 -E 'ERROR|differs|runtime error|Test unit written' "$out/$name.log" || true
  fi
  return "$status"
}

fuzz() {
  local seconds=${1:-900} failed=0 running=0 target program corpus
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
  for target in build/fuzz/fuzz-targets/*; do
    { read -r program; read -r corpus; } <"$target"
    fuzz_target "$(basename "$target")" "$program" "$corpus" "$seconds" &
    if ((++running >= 3)); then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}

case ${1:-} in
  start)
    build
    exec build/"$preset"/app/gleaner ;;
  test)
    build
    ctest --preset "$preset" -j "$(nproc)" ;;
  build)
    build ;;
  docs)
    build
    cmake --build --preset "$preset" --target docs ;;
  package)
    build
    # The development package holds the API reference.
    cmake --build --preset "$preset" --target docs
    # Every package is made afresh; CPack's staging copy of the files goes once they are made.
    rm -rf build/"$preset"/packages
    (cd build/"$preset" && cpack --config CPackConfig.cmake)
    rm -rf build/"$preset"/packages/_CPack_Packages ;;
  fuzz)
    preset=fuzz
    build
    fuzz "${2:-900}" ;;
  *)
    echo "usage: $0 start|test|build|docs|package|fuzz [SECONDS]" >&2
    exit 1 ;;
esac
