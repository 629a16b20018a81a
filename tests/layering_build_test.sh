#!/usr/bin/env bash
# The include check stops the build: a small tree of our own, laid out as platform/ is (the
# emulated PC, what the hosts share, two hosts), built with cmake/Subsystem.cmake and a layer
# table of its own. A host that includes its DEPS builds; one that includes another host, which
# its row does not name, does not; a row that names a folder of its own layer stops the configure.
# Usage: layering_build_test.sh SOURCE_DIR CMAKE CXX_COMPILER
set -u
source_dir=$1 cmake=$2 cxx=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/brelix_layering_build.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# probe TREE INCLUDE_OF_HOST_A: a tree whose host_a includes INCLUDE_OF_HOST_A.
probe_tree() {
  local tree=$1 include=$2
  mkdir -p "$tree"/platform/{pc,host_support,host_a,host_b}
  cat >"$tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(layering_probe CXX)
include($source_dir/cmake/Subsystem.cmake)
foreach(folder pc host_support host_b host_a)
  add_subdirectory(platform/\${folder})
endforeach()
EOF
  cat >"$tree/layers.txt" <<'EOF'
# folder               layer  includes
platform/host_a        2      platform/pc platform/host_support
platform/host_b        2      platform/pc platform/host_support
platform/host_support  1      platform/pc
platform/pc            0      -
EOF
  local folder
  for folder in pc host_support host_a host_b; do
    echo "brelix_subsystem($folder)" >"$tree/platform/$folder/CMakeLists.txt"
    echo "inline int ${folder}_value() { return 1; }" >"$tree/platform/$folder/$folder.h"
    echo "#include \"platform/$folder/$folder.h\"" >"$tree/platform/$folder/$folder.cpp"
  done
  echo "#include \"$include\"" >>"$tree/platform/host_a/host_a.cpp"
}

# configure TREE: the tree configured in TREE/build with our table; its output in TREE/log.
configure() {
  "$cmake" -S "$1" -B "$1/build" -DCMAKE_CXX_COMPILER="$cxx" -DBRELIX_LAYERS_FILE="$1/layers.txt" \
    >"$1/log" 2>&1
}
build() { "$cmake" --build "$1/build" --target brelix_host_a >>"$1/log" 2>&1; }

probe_tree "$work/deps" "platform/host_support/host_support.h"
if ! { configure "$work/deps" && build "$work/deps"; }; then
  echo "layering_build: a host that includes only its DEPS does not build:"; cat "$work/deps/log"
  status=1
fi

probe_tree "$work/other_host" "platform/host_b/host_b.h"
if ! configure "$work/other_host"; then
  echo "layering_build: the tree with a stray include does not configure:"; cat "$work/other_host/log"
  status=1
elif build "$work/other_host"; then
  echo "layering_build: a host that includes another host builds"; status=1
elif ! grep -q 'brelix_host_a includes headers of libraries not in its DEPS' "$work/other_host/log" ||
     ! grep -q 'host_a.cpp: #include "platform/host_b/host_b.h"' "$work/other_host/log"; then
  echo "layering_build: the build failed without naming the include:"; cat "$work/other_host/log"
  status=1
fi

probe_tree "$work/same_layer" "platform/host_support/host_support.h"
sed -i 's|^platform/host_a .*|platform/host_a        2      platform/pc platform/host_b|' \
  "$work/same_layer/layers.txt"
if configure "$work/same_layer"; then
  echo "layering_build: a row that names a folder of its own layer configures"; status=1
elif ! tr -s ' \n' '  ' <"$work/same_layer/log" | grep -q 'host_a (layer 2) includes platform/host_b'; then
  echo "layering_build: the configure failed without naming the row:"; cat "$work/same_layer/log"
  status=1
fi

[ $status = 0 ] && echo "layering_build: an include that is not a DEP stops the build"
exit $status
