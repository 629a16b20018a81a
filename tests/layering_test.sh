#!/usr/bin/env bash
# Keeps the calls going one way: the program (app/ to calc/) reaches the machine only through the
# emulated PC and never sees a host, SDL or curses; the emulated PC never sees the program; SDL
# and curses stay inside their hosts. platform/main.cpp, which wires a host, the PC and the
# program together, is the one place that sees both sides.
set -u
cd "$(dirname "$0")/.."
status=0
offend() { echo "layering: $1"; echo "$2"; status=1; }

program="app screen entry calc cities files commands"
hits=$(grep -rnE '#include [<"](SDL|curses|ncurses|platform/host_)' $program 2>/dev/null)
[ -n "$hits" ] && offend "the program includes a host header" "$hits"

hits=$(grep -rnE '#include "(app|screen|entry|calc|cities|files|commands)/' platform 2>/dev/null |
       grep -v '^platform/main.cpp:')
[ -n "$hits" ] && offend "the emulated PC or a host includes the program" "$hits"

hits=$(grep -rnE '#include [<"](SDL|curses|ncurses)' platform 2>/dev/null |
       grep -vE '^platform/host_(window|terminal)/')
[ -n "$hits" ] && offend "SDL or curses outside its host" "$hits"

[ $status = 0 ] && echo "layering: the program, the emulated PC and the hosts keep to their sides"
exit $status
