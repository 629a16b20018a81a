#!/usr/bin/env bash
# Every C++ file of the project holds to .clang-format.
set -u
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed (scripts/install-deps.sh test installs it)"
  exit 77
fi
mapfile -t files < <(find . -path ./build -prune -o -path ./.git -prune -o \
                          \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "format: the files above differ from .clang-format (clang-format -i FILE fixes them)"
  exit 1
fi
echo "format: ${#files[@]} files hold to .clang-format"
