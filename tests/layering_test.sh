#!/usr/bin/env bash
# Keeps the calls going one way: the program (app/ down to menu/ and calc/) reaches the machine
# only through the emulated PC and never sees a host, SDL or curses; the emulated PC never sees
# the program; SDL and curses stay inside their hosts; and inside the program each folder
# includes only the layers below it. process/main.cpp, which wires a host, the PC and the program
# together, is the one place that sees both sides.
set -u
cd "$(dirname "$0")/.."
status=0
offend() { echo "layering: $1"; echo "$2"; status=1; }

program="app screen entry menu calc real80 cities files commands textmode country cli posix_io"
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|platform/host_)' $program 2>/dev/null)
[ -n "$hits" ] && offend "the program includes a host header" "$hits"

hits=$(grep -rnE '#include "(app|screen|entry|menu|calc|cities|files|commands|map|process)/' platform textmode 2>/dev/null)
[ -n "$hits" ] && offend "the emulated PC or a host includes the program" "$hits"

# The commands (`brelix calc`, `brelix map`) need no emulated PC: they see nothing of platform/
# and nothing of the Menu's shell (the code page and the colours are in textmode/, below both the
# hosts and the commands).
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|platform/|app/)' commands map 2>/dev/null)
[ -n "$hits" ] && offend "a command includes the emulated PC, a host or the Menu's shell" "$hits"

# textmode/ stands below the hosts and the commands and includes nothing of the project.
hits=$(grep -rnE '#include "[a-z0-9_]+/' textmode 2>/dev/null | grep -v '#include "textmode/')
[ -n "$hits" ] && offend "textmode/ includes the project" "$hits"

# posix_io/ (careful file calls) stands below the emulated PC and the commands alike.
hits=$(grep -rnE '#include "[a-z0-9_]+/' posix_io 2>/dev/null | grep -v '#include "posix_io/')
[ -n "$hits" ] && offend "posix_io/ includes the project" "$hits"

hits=$(grep -rnE '#include [<"](SDL|curses|ncurses)' platform 2>/dev/null |
       grep -vE '^platform/host_(window|terminal)/')
[ -n "$hits" ] && offend "SDL or curses outside its host" "$hits"

# The order of every folder, written once in docs/layers.txt (its layer and the folders it
# includes, which CMake makes its library's DEPS): each include of a folder is of its own folder
# or of one its row names, and each folder it names is of a lower layer, so that folders of one
# layer stay apart.
table=docs/layers.txt
declare -A layer includes
while read -r folder number named; do
  layer[$folder]=$number
  includes[$folder]=" ${named/#-/} "
done < <(grep -vE '^[[:space:]]*(#|$)' "$table")
for folder in "${!layer[@]}"; do
  [ -d "$folder" ] || offend "$table names $folder, which is not a folder" ""
  for named in ${includes[$folder]}; do
    if [ -z "${layer[$named]:-}" ]; then
      offend "$table: $folder includes $named, which has no row" ""
    elif [ "${layer[$named]}" -ge "${layer[$folder]}" ]; then
      offend "$table: $folder (layer ${layer[$folder]}) includes $named (layer ${layer[$named]}), which is not below it" ""
    fi
  done
  while IFS= read -r hit; do
    included=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)\/[^"/]+".*/\1/' <<<"$hit")
    [ "$included" = "$folder" ] && continue
    [[ "${includes[$folder]}" == *" $included "* ]] && continue
    offend "$folder/ includes $included/, which its row of $table does not name" "$hit"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"/]+"' "$folder"/*.cpp "$folder"/*.h 2>/dev/null)
done

# Every folder of sources has its row, and builds its libraries through cmake/Subsystem.cmake
# (brelix_subsystem and brelix_subsystem_part), which hold them to it: no plain static library,
# and no include path onto the whole tree, outside the tests, the benchmarks and the fuzz targets.
for dir in */ platform/*/; do
  dir=${dir%/}
  case $dir in build*|tests|bench|fuzz|platform) continue ;; esac
  compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null || continue
  [ -n "${layer[$dir]:-}" ] || offend "$dir/ has sources but no row in $table" ""
done
hits=$(find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune -o \
         -path ./fuzz -prune -o -path ./cmake -prune -o -name CMakeLists.txt -print0 2>/dev/null |
       xargs -0 grep -nHE 'add_library\(|include_directories\(.*PROJECT_SOURCE_DIR' |
       grep -vE 'add_library\([^ ]+ +(INTERFACE|MODULE)( |\))')
[ -n "$hits" ] && offend "a library built outside brelix_subsystem, or the whole tree on an include path" "$hits"

# docs/layers.md shows the table as it is.
shown=$(sed -nE 's/^\| `([a-z0-9_/]+)` \| ([0-9]+) \| (.*) \|$/\1 \2 \3/p' docs/layers.md | tr -s ', ' '  ')
written=$(grep -vE '^[[:space:]]*(#|$)' "$table" | tr -s ' ' ' ')
[ "$shown" = "$written" ] || offend "docs/layers.md does not show $table as it is" \
  "$(diff <(echo "$written") <(echo "$shown"))"

[ $status = 0 ] && echo "layering: the program, the emulated PC and the hosts keep to their sides"
exit $status
