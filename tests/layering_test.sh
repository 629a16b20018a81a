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

program="app screen entry menu calc real80 cities files commands textmode country cli"
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|platform/host_)' $program 2>/dev/null)
[ -n "$hits" ] && offend "the program includes a host header" "$hits"

hits=$(grep -rnE '#include "(app|screen|entry|menu|calc|cities|files|commands|map|process)/' platform textmode 2>/dev/null)
[ -n "$hits" ] && offend "the emulated PC or a host includes the program" "$hits"

hits=$(grep -rnE '#include "platform/host_' platform/pc 2>/dev/null)
[ -n "$hits" ] && offend "the emulated PC includes a host" "$hits"

# The commands (`brelix calc`, `brelix map`) need no emulated PC: they see nothing of platform/
# and nothing of the Menu's shell (the code page and the colours are in textmode/, below both the
# hosts and the commands).
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|platform/|app/)' commands map 2>/dev/null)
[ -n "$hits" ] && offend "a command includes the emulated PC, a host or the Menu's shell" "$hits"

# textmode/ stands below the hosts and the commands and includes nothing of the project.
hits=$(grep -rnE '#include "[a-z0-9_]+/' textmode 2>/dev/null | grep -v '#include "textmode/')
[ -n "$hits" ] && offend "textmode/ includes the project" "$hits"

hits=$(grep -rnE '#include [<"](SDL|curses|ncurses)' platform 2>/dev/null |
       grep -vE '^platform/host_(window|terminal)/')
[ -n "$hits" ] && offend "SDL or curses outside its host" "$hits"

# The program's own order, bottom up: a folder includes only folders of a lower layer. The 80-bit
# number and the country file's reader are the bottom; the Menu's data and the library of numbers
# stand on it and know nothing of each other or of the PC.
declare -A layer=([real80]=0 [textmode]=0 [country]=0 [cli]=0 [menu]=1 [calc]=1 [screen]=1 [entry]=2 [cities]=3 [files]=3 [app]=4 [commands]=4 [map]=5)
for folder in "${!layer[@]}"; do
  while IFS= read -r hit; do
    included=$(sed -E 's/.*#include "([a-z0-9_]+)\/.*/\1/' <<<"$hit")
    [ "$included" = "$folder" ] && continue
    if [ "$included" = platform ]; then
      [ "$folder" = menu ] || [ "$folder" = calc ] || [ "$folder" = real80 ] ||
        [ "$folder" = country ] || continue
    elif [ -n "${layer[$included]:-}" ] && [ "${layer[$included]}" -lt "${layer[$folder]}" ]; then
      continue
    fi
    offend "$folder/ includes $included/, which is not below it" "$hit"
  done < <(grep -rnE '#include "[a-z0-9_]+/' "$folder" 2>/dev/null)
done

[ $status = 0 ] && echo "layering: the program, the emulated PC and the hosts keep to their sides"
exit $status
