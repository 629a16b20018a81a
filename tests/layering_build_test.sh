#!/usr/bin/env bash
# The include check stops the build: a small tree of our own, laid out as the PC and the hosts
# are (platform/, the emulated PC; hosts/support, what the hosts share; two hosts), built with
# cmake/Subsystem.cmake and a layer table of its own. A host that includes its DEPS builds; one
# that includes another host, which its row does not name, does not; a row that names a library
# of its own rank, or one whose top folder is above its own, stops the configure.
# Usage: layering_build_test.sh SOURCE_DIR CMAKE CXX_COMPILER
set -u
source_dir=$1 cmake=$2 cxx=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/brelix_layering_build.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# probe TREE INCLUDE_OF_HOST_A: a tree whose hosts/a includes INCLUDE_OF_HOST_A.
probe_tree() {
  local tree=$1 include=$2
  mkdir -p "$tree"/platform "$tree"/hosts/{support,a,b}
  cat >"$tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(layering_probe CXX)
include($source_dir/cmake/Subsystem.cmake)
foreach(folder platform hosts/support hosts/b hosts/a)
  add_subdirectory(\${folder})
endforeach()
EOF
  cat >"$tree/layers.txt" <<'EOF'
layers: platform hosts
# folder         rank  includes
hosts/a          2     platform hosts/support
hosts/b          2     platform hosts/support
hosts/support    1     platform
platform         0     -
EOF
  local folder name
  for folder in platform hosts/support hosts/a hosts/b; do
    name=${folder//\//_}
    echo "brelix_subsystem($name)" >"$tree/$folder/CMakeLists.txt"
    echo "inline int ${name}_value() { return 1; }" >"$tree/$folder/$name.h"
    echo "#include \"$folder/$name.h\"" >"$tree/$folder/$name.cpp"
  done
  echo "#include \"$include\"" >>"$tree/hosts/a/hosts_a.cpp"
}

# configure TREE: the tree configured in TREE/build with our table; its output in TREE/log.
configure() {
  "$cmake" -S "$1" -B "$1/build" -DCMAKE_CXX_COMPILER="$cxx" -DBRELIX_LAYERS_FILE="$1/layers.txt" \
    >"$1/log" 2>&1
}
build() { "$cmake" --build "$1/build" --target brelix_hosts_a >>"$1/log" 2>&1; }
# refused TREE TEXT: the configure of TREE fails and names TEXT.
refused() {
  if configure "$1"; then
    echo "layering_build: a table that $3 configures"; status=1
  elif ! tr -s ' \n' '  ' <"$1/log" | grep -qF "$2"; then
    echo "layering_build: the configure failed without naming the row:"; cat "$1/log"
    status=1
  fi
}

probe_tree "$work/deps" "hosts/support/hosts_support.h"
if ! { configure "$work/deps" && build "$work/deps"; }; then
  echo "layering_build: a host that includes only its DEPS does not build:"; cat "$work/deps/log"
  status=1
fi

probe_tree "$work/other_host" "hosts/b/hosts_b.h"
if ! configure "$work/other_host"; then
  echo "layering_build: the tree with a stray include does not configure:"; cat "$work/other_host/log"
  status=1
elif build "$work/other_host"; then
  echo "layering_build: a host that includes another host builds"; status=1
elif ! grep -q 'brelix_hosts_a includes headers of libraries not in its DEPS' "$work/other_host/log" ||
     ! grep -q 'hosts_a.cpp: #include "hosts/b/hosts_b.h"' "$work/other_host/log"; then
  echo "layering_build: the build failed without naming the include:"; cat "$work/other_host/log"
  status=1
fi

probe_tree "$work/same_rank" "hosts/support/hosts_support.h"
sed -i 's|^hosts/a .*|hosts/a          2     platform hosts/b|' "$work/same_rank/layers.txt"
refused "$work/same_rank" 'hosts/a (layer 2) includes hosts/b' "names a library of its own rank"

probe_tree "$work/upward" "hosts/support/hosts_support.h"
sed -i 's|^hosts/support .*|hosts/support    0     -|; s|^platform .*|platform         1     hosts/support|' \
  "$work/upward/layers.txt"
refused "$work/upward" 'platform includes hosts/support, whose top folder is above its own' \
  "names a library of a later top folder"

[ $status = 0 ] && echo "layering_build: an include that is not a DEP stops the build"
exit $status
