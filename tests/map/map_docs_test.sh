#!/usr/bin/env bash
# The script that makes the README's picture of a map works, so that the command it runs stays
# one that does (tests/docs/doc_examples_test.py runs the README's and the manual's examples).
# Usage: map_docs_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$source_dir/scripts/map_picture.sh" "$brelix" "$work/picture.png" >/dev/null ||
  fail "scripts/map_picture.sh failed"
[ "$(head -c 4 "$work/picture.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
  fail "scripts/map_picture.sh wrote no PNG"
echo "PASS: scripts/map_picture.sh draws the README's picture"
