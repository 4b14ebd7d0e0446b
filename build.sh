#!/usr/bin/env bash
# Sets up, builds and runs Gleaner on a Debian machine.
#   ./build.sh start   install what is missing, build, and start Gleaner
#   ./build.sh test    install what is missing, build, and run every test
#   ./build.sh build   install what is missing and build
#   ./build.sh docs    install what is missing, build, and make the API reference
#                      (build/<preset>/docs/html)
#   ./build.sh package install what is missing, build, and make the Debian packages
#                      (build/<preset>/packages)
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
          zlib1g-dev          # the PNG pictures of the reference
          python3             # reads the headers' comments for the reference
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool x11-utils openbox fonts-liberation2 fonts-dejavu-core locales
          clang-format libsqlite3-dev libarchive-dev python3-dask python3-distributed
          # the distributed example's test packs encrypted and zstd zip members
          zip zstd)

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
  *)
    echo "usage: $0 start|test|build|docs|package" >&2
    exit 1 ;;
esac
