#!/usr/bin/env bash
# Every C++ source in the tree matches .clang-format (clang-format 14, as Debian 12 ships it).
set -euo pipefail
cd "$1"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
