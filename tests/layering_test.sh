#!/usr/bin/env bash
# Keeps the calls going one way: the program (program/ down to model/ and base/) reaches the
# machine only through the emulated PC (platform/) and never sees a host, SDL or curses; the
# emulated PC never sees the program; the commands see neither; SDL and curses stay inside their
# hosts; and each library includes only the layers below it. process/main.cpp, which wires a
# host, the PC and the program together, is the one place that sees every side.
set -u
cd "$(dirname "$0")/.."
status=0
offend() { echo "layering: $1"; echo "$2"; status=1; }

# The program and the model below it, the basics and the commands never see a host, SDL or curses.
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|hosts/)' program model base commands 2>/dev/null)
[ -n "$hits" ] && offend "the program, the model, the basics or a command includes a host header" "$hits"

# The emulated PC sees only the basics: nothing of the program, the model, the hosts or a command.
hits=$(grep -rnE '#include "(program|model|hosts|commands|process)/' platform 2>/dev/null)
[ -n "$hits" ] && offend "the emulated PC includes the program, the model, a host or a command" "$hits"

# The commands (`brelix calc`, `map`, `bearings`) need no emulated PC and no screen: they see
# nothing of platform/ or program/ (the code page and the colours are in base/textmode/, below both
# the hosts and the commands).
hits=$(grep -rnE '#include "(platform|program|hosts)/' commands 2>/dev/null)
[ -n "$hits" ] && offend "a command includes the emulated PC, the program's screen or a host" "$hits"

# Each library of base/ stands alone: it includes nothing of the project but itself.
for library in base/*/; do
  library=${library%/}
  hits=$(grep -rnE '#include "[a-z0-9_]+/' "$library" 2>/dev/null | grep -v "#include \"$library/")
  [ -n "$hits" ] && offend "$library/ includes the project" "$hits"
done

hits=$(grep -rnE '#include [<"](SDL|curses|ncurses)' platform hosts 2>/dev/null |
       grep -vE '^hosts/(window|terminal)/')
[ -n "$hits" ] && offend "SDL or curses outside its host" "$hits"

# The order of every library, written once in docs/layers.txt (its rank and the libraries it
# includes, which CMake makes its library's DEPS; the top folders in order on its "layers:" row):
# each include is of its own folder or of one its row names; each library it names is of a lower
# rank, so that libraries of one rank stay apart, and of its own top folder or one before it.
table=docs/layers.txt
declare -A layer includes place
read -r -a top_folders < <(sed -nE 's/^layers:[[:space:]]+//p' "$table")
[ ${#top_folders[@]} -gt 0 ] || offend "$table has no layers: row" ""
for i in "${!top_folders[@]}"; do place[${top_folders[$i]}]=$i; done
while read -r folder number named; do
  layer[$folder]=$number
  includes[$folder]=" ${named/#-/} "
done < <(grep -vE '^[[:space:]]*(#|$|layers:)' "$table")
top_place() { echo "${place[${1%%/*}]:-}"; }
for folder in "${!layer[@]}"; do
  [ -d "$folder" ] || offend "$table names $folder, which is not a folder" ""
  [ -n "$(top_place "$folder")" ] || offend "$table: $folder is in a top folder the layers: row does not name" ""
  for named in ${includes[$folder]}; do
    if [ -z "${layer[$named]:-}" ]; then
      offend "$table: $folder includes $named, which has no row" ""
    elif [ "${layer[$named]}" -ge "${layer[$folder]}" ]; then
      offend "$table: $folder (rank ${layer[$folder]}) includes $named (rank ${layer[$named]}), which is not below it" ""
    elif [ "$(top_place "$named")" -gt "$(top_place "$folder")" ]; then
      offend "$table: $folder includes $named, whose top folder is above its own" ""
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
for dir in */ */*/; do
  dir=${dir%/}
  case $dir in build*|tests*|bench*|fuzz*|data*|docs*|packaging*|scripts*|cmake*) continue ;; esac
  compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null || continue
  [ -n "${layer[$dir]:-}" ] || offend "$dir/ has sources but no row in $table" ""
done
hits=$(find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune -o \
         -path ./fuzz -prune -o -path ./cmake -prune -o -name CMakeLists.txt -print0 2>/dev/null |
       xargs -0 grep -nHE 'add_library\(|include_directories\(.*PROJECT_SOURCE_DIR' |
       grep -vE 'add_library\([^ ]+ +(INTERFACE|MODULE)( |\))')
[ -n "$hits" ] && offend "a library built outside brelix_subsystem, or the whole tree on an include path" "$hits"

# docs/layers.md shows the table as it is.
shown=$(sed -nE -e 's/^Top folders, lowest first: (.*)\.$/layers: \1/p' \
                -e 's/^\| `([a-z0-9_/]+)` \| ([0-9]+) \| (.*) \|$/\1 \2 \3/p' docs/layers.md |
        tr -s ', ' '  ')
written=$(grep -vE '^[[:space:]]*(#|$)' "$table" | tr -s ' ' ' ')
[ "$shown" = "$written" ] || offend "docs/layers.md does not show $table as it is" \
  "$(diff <(echo "$written") <(echo "$shown"))"

[ $status = 0 ] && echo "layering: the program, the emulated PC and the hosts keep to their sides"
exit $status
