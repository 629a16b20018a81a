#!/usr/bin/env bash
# Every `brelix map` example of the README and of the manual page runs and writes its map, and
# the script that makes the README's picture works.
# Usage: map_docs_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The README's examples are indented command lines; the manual page's stand in .EX blocks.
examples=$( {
  grep -E '^    brelix map ' "$source_dir/README.md" | sed 's/^    //'
  sed -n '/^\.EX/,/^\.EE/p' "$source_dir/packaging/brelix.1" | grep -E '^brelix map ' |
    sed 's/\\-/-/g'
} )
[ -n "$examples" ] || fail "no brelix map example found in the README or the manual page"
count=0
while IFS= read -r example; do
  cd "$work" && rm -f ./*
  output=$(eval "set -- ${example#brelix }"; while [ $# -gt 0 ]; do
             [ "$1" = -o ] && { echo "$2"; break; }; shift; done)
  [ -n "$output" ] || fail "the example has no -o FILE: $example"
  eval "\"$brelix\" ${example#brelix }" || fail "the example failed ($?): $example"
  [ -s "$output" ] || fail "the example wrote no $output: $example"
  count=$((count + 1))
done <<< "$examples"

"$source_dir/scripts/map_picture.sh" "$brelix" "$work/picture.png" >/dev/null ||
  fail "scripts/map_picture.sh failed"
[ "$(head -c 4 "$work/picture.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
  fail "scripts/map_picture.sh wrote no PNG"
echo "PASS: $count examples and the README's picture"
