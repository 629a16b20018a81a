#!/usr/bin/env bash
# The shell completion of packaging/completion as a user meets it. bash: the completion function
# that `complete -p brelix` names, driven as bash drives it (COMP_WORDS, COMP_CWORD) on a table of
# words; zsh: an interactive zsh in a tmux pane, words typed and Tab pressed. Both: the options
# they offer are those the --help of brelix and of each subcommand lists, the subcommands those
# that `brelix --help` lists from the program's table (with their summaries), and the places
# after --city are names that `brelix map --city` takes, from the CITYDATA.TXT beside a built
# brelix or in share/brelix of an installed tree (lib/brelix, lib/ARCH/brelix). Exit status 77
# (a skip) only when the shell of the part asked for (zsh, with tmux) cannot be had.
# Usage: completion_test.sh bash|zsh BRELIX_EXECUTABLE
set -u
shell=$1
brelix=$(realpath "$2")
source_dir=$(realpath "$(dirname "$0")/../..")
bash_completion=$source_dir/packaging/completion/brelix.bash
zsh_completion=$source_dir/packaging/completion/_brelix
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
failures=0
complain() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'stop_tmux_server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/dir/maps"
ln -s "$brelix" "$work/bin/brelix"  # brelix on the path, its CITYDATA.TXT beside the real one
# Installed trees, each with a place of its own in its share/brelix; their executables are never
# run.
for program in lib/brelix lib/x86_64-linux-gnu/brelix; do
  tree=$work/${program//\//-}
  mkdir -p "$tree/bin" "$tree/$program" "$tree/share/brelix"
  printf '#!/bin/sh\nexit 0\n' >"$tree/$program/brelix"
  chmod +x "$tree/$program/brelix"
  ln -s "../$program/brelix" "$tree/bin/brelix"
  printf 'Zanzibar Test, Nowhere           6:10:00 S  39:11:00 E\r\n' >"$tree/share/brelix/CITYDATA.TXT"
done
installed=$work/lib-brelix/bin/brelix multiarch=$work/lib-x86_64-linux-gnu-brelix/bin/brelix
: >"$work/dir/map.png"
: >"$work/dir/notes.txt"
export PATH=$work/bin:$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8

# --- The options of each --help, against those the completion offers. ---
# The options a text names: words that begin with - and a letter, not inside a word.
# A short option joined to its value (-omap.png) is the short option's example.
options_in() {
  grep -oE -- "(^|[^-[:alnum:]])--?[[:alpha:]][-[:alnum:]]*" | sed 's/^[^-]*//' |
    grep -vE '^-[^-].' | sort -u
}
# The subcommands as `brelix --help` lists them from the program's table: a line each,
# "       brelix NAME SYNOPSIS  SUMMARY"; "NAME<tab>SUMMARY" a line.
subcommand_lines='^       brelix [a-z]+ '
subcommands_of_help=$("$brelix" --help | grep -E "$subcommand_lines" |
  sed -E 's/^ +brelix ([a-z]+) .*  +([^ ].*)$/\1\t\2/')
subcommands=$(echo "$subcommands_of_help" | cut -f1)
[ -n "$subcommands" ] || fail "brelix --help lists no subcommand"
# The options of a --help; the main one names the subcommands' options in their usage lines.
help_options() { "$brelix" "$@" --help | grep -vE "$subcommand_lines" | options_in; }

# --- The subcommands of the table, as the completion offers them (zsh with their summaries). ---
if [ "$shell" = bash ]; then
  offered=$(bash --norc --noprofile -c ". '$bash_completion'; printf '%s\n' \$_brelix_subcommands")
  expected=$subcommands
else
  # Each NAME\:"SUMMARY" of the subcommand's argument; a quote in it is written '"'"' there.
  offered=$(grep -oP "(?<=1:subcommand:\(\().*(?=\)\))" "$zsh_completion" |
    sed "s/'\"'\"'/'/g" | grep -oP '[a-z]+\\:"[^"]*"' | sed -E 's/\\:"/\t/; s/"$//')
  expected=$subcommands_of_help
fi
[ "$offered" = "$expected" ] ||
  complain "$shell: the completion's subcommands are not those of brelix --help:" \
    "$(diff <(echo "$expected") <(echo "$offered") | grep '^[<>]' | tr '\n' ' ')"

# The option lists of the completion script of $shell, by subcommand (main for brelix alone).
completion_options() {
  local part=$1
  if [ "$shell" = bash ]; then
    local variable=_brelix_options
    [ "$part" = main ] || variable=_brelix_${part}_options
    bash --norc --noprofile -c ". '$bash_completion'; printf '%s\n' \$$variable" | sort -u
  else
    local array=brelix_options
    [ "$part" = main ] || array=brelix_${part}_options
    # The option of each _arguments entry: after its exclusion list, before its value or
    # description.
    sed -n "/^local -a $array=(/,/^)/p" "$zsh_completion" |
      grep -oP "(?<=[{,)'*])--?[[:alpha:]][-[:alnum:]]*(?=[=+[,}])" | sort -u
  fi
}

for part in main $subcommands; do
  arguments=()
  [ "$part" = main ] || arguments=("$part")
  expected=$(help_options "${arguments[@]}")
  offered=$(completion_options "$part")
  [ -n "$offered" ] || fail "$shell: no options of $part found in the completion"
  if [ "$expected" != "$offered" ]; then
    complain "$shell: the options of brelix ${arguments[*]} differ from --help:" \
      "$(diff <(echo "$expected") <(echo "$offered") | grep '^[<>]' | tr '\n' ' ')" \
      "(< only in --help, > only in the completion)"
  fi
done

# --- The places: the names --city takes, as the completion lists them. ---
cities=$(bash --norc --noprofile -c ". '$bash_completion'; _brelix_city_names brelix")
[ "$(echo "$cities" | wc -l)" -gt 300 ] || fail "the completion found few places: $(echo "$cities" | head -3)"
for place in "Tokyo" "Dar es Salaam" "Réunion" "Curaçao" "$(echo "$cities" | tail -1)"; do
  echo "$cities" | grep -qxF -- "$place" || complain "the places lack $place"
  "$brelix" map --city "$place" JO62QM -o "$work/place.svg" >/dev/null 2>"$work/stderr" ||
    complain "brelix map --city \"$place\" refused it: $(cat "$work/stderr")"
done
echo "$cities" | grep -q '^[|{]' && complain "a heading or comment among the places"
for tree_brelix in "$installed" "$multiarch"; do
  places=$(bash --norc --noprofile -c ". '$bash_completion'; _brelix_city_names '$tree_brelix'")
  [ "$places" = "Zanzibar Test" ] || complain "the places of an installed tree ($tree_brelix): $places"
done

if [ "$shell" = bash ]; then
  # --- bash: the function `complete -p brelix` names, driven as bash drives it. ---
  . "$bash_completion"
  function=$(complete -p brelix | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
  [ -n "$function" ] || fail "complete -p brelix names no function: $(complete -p brelix 2>&1)"
  # The words of a command line, the last the word being completed (empty: after a blank), and
  # the replies expected ("|" between them, in order).
  completes() {
    local expected=$1 got
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    # compopt says it is not called by completion itself, which is so: its message is passed over.
    (cd "$work/dir" && "$function" brelix "${COMP_WORDS[COMP_CWORD]}" \
      "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
      IFS="|"
      echo "${COMPREPLY[*]}") \
      >"$work/replies"
    got=$(cat "$work/replies")
    [ "$got" = "$expected" ] || complain "bash: \"${COMP_WORDS[*]}\" completes to \"$got\", not \"$expected\""
  }
  completes "calc|map|bearings|log|profile|beam" brelix ""
  completes "calc" brelix ca
  completes "bearings|beam" brelix be
  completes "heading" brelix bearings JO62QM --sort h
  completes "--dxcc-only" brelix bearings --dx
  completes "letter" brelix map JO62QM -o map.pdf --paper l
  completes "--headless" brelix --head
  completes "--terminal" brelix --te
  completes "--unit" brelix calc --un
  completes "km|mi|nmi" brelix calc --unit ""
  completes "nmi" brelix map --unit = n
  completes "wgs84" brelix calc --ellipsoid w
  completes "vga|mono" brelix --display ""  # an option of --help-testing, not offered itself
  completes "--help|--help-testing" brelix --help
  completes "6|8|10" brelix calc --locator-length ""
  completes "Tokyo" brelix calc JO62QM --city tok
  completes "" brelix calc --freq ""
  completes "--city" brelix map JO62QM --ci
  completes "Tokyo" brelix map --city tok
  completes "Dar es Salaam" brelix map --city 'Dar\ es'
  completes "Addis Ababa" brelix map --city '"Addis'
  completes "Réunion" brelix map JO62QM --city Réu
  completes "Sydney" "$brelix" map --city Sydn
  completes "Zanzibar Test" "$multiarch" map --city Zan
  completes "map.png|maps" brelix map JO62QM -o ma
  completes "maps" brelix --directory m
  completes "" brelix calc JO62QM ""
fi

if [ "$shell" = zsh ]; then
  # --- zsh: an interactive zsh with the completion on its fpath, in a tmux pane; each case types
  # the words, presses Tab, and waits for the line, or the listing, that zsh should show. ---
  command -v zsh >/dev/null || skip "zsh is not installed (scripts/install-deps.sh test installs it)"
  command -v tmux >/dev/null || skip "tmux is not installed (scripts/install-deps.sh test installs it)"
  . "$source_dir/tests/support/tmux_pane.sh"
  mkdir -p "$work/zsh"
  cat >"$work/zsh/.zshrc" <<ZSHRC
fpath=('$source_dir/packaging/completion' \$fpath)
autoload -Uz compinit && compinit -u -d '$work/zsh/compdump'
PS1='> '
cd '$work/dir'
ZSHRC
  start_pane 100 30 "ZDOTDIR='$work/zsh' zsh -d -i"
  wait_for "^> ?$" "the prompt of zsh"
  # Types $1, presses Tab, and waits (at most 10 s) for a line of the pane that matches the
  # extended regular expression $2 (tmux gives lines without their trailing blanks).
  tab_shows() {
    tm send-keys -t test -l "$1"
    tm send-keys -t test Tab
    local shown=""
    for _ in $(seq 100); do
      pane | grep -Eq -- "$2" && shown=yes && break
      sleep 0.1
    done
    [ -n "$shown" ] || complain "zsh: \"$1\" and Tab do not show \"$2\": $(pane | grep -v '^$' | tr '\n' '/')"
    tm send-keys -t test C-u C-l
    for _ in $(seq 100); do [ "$(pane | grep -v '^$')" = ">" ] && break; sleep 0.1; done
  }
  tab_shows "brelix ca" "^> brelix calc ?$"
  tab_shows "brelix bearings --sort h" "^> brelix bearings --sort heading ?$"
  tab_shows "brelix --term" "^> brelix --terminal ?$"
  tab_shows "brelix map --ci" "^> brelix map --city=$"
  tab_shows "brelix calc --unit " "^km +mi +nmi"
  tab_shows "brelix calc --unit=n" "^> brelix calc --unit=nmi ?$"
  tab_shows "brelix map --city Toky" "^> brelix map --city Tokyo ?$"
  tab_shows "brelix map --city dar\\ es" "^> brelix map --city Dar\\\\ es\\\\ Salaam ?$"
  tab_shows "brelix map JO62QM -o map.p" "^> brelix map JO62QM -o map.png ?$"
  tab_shows "$installed map --city Zan" "map --city Zanzibar\\\\ Test ?$"
fi

[ $failures -eq 0 ] || exit 1
echo "PASS"
