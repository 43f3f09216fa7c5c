#!/usr/bin/env bash
# Cross-builds the host's Win32 layer and its test program with MinGW-w64 and runs the program under wine,
# in a private prefix on a private X server, at 96 and at 144 DPI.
#   run_tests.sh <source root> <build folder> <program icon> <version x.y.z> <build number>
set -euo pipefail
source_root=$1 build=$2 icon=$3 version=$4 build_number=$5

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver xvfb-run xauth; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/bootstrap installs it"; exit 1; }
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source_root/host/win32/cross" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$source_root/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}" \
      -DVELMARISA_PROGRAM_ICON="$icon" -DVELMARISA_VERSION="$version" -DVELMARISA_BUILD_NUMBER="$build_number" \
      >/dev/null
cmake --build "$build" -j1

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Wine keeps a window inside the virtual screen: the screen is larger than the window at 144 DPI.
# Wine takes the DPI from the user's LogPixels when a program starts.
xvfb-run -a -s "-screen 0 2560x1600x24" sh -c '
  set -e
  wine "$1/win32_layer_test.exe" 96
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
  wine "$1/win32_layer_test.exe" 144
' sh "$build"
