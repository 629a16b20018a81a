#!/usr/bin/env bash
# The Menu's texts from two builds of brelix compared screen for screen: the worked examples and
# fixed-seed random stations and typed key sequences, each script run headless through both.
# Usage: same_menu_texts.sh REFERENCE OTHER [RANDOM_SCRIPTS]
#   REFERENCE, OTHER: commands that start brelix (an emulator before the path is allowed);
#   RANDOM_SCRIPTS: how many random scripts beside the worked examples (200 by default).
# Exit status 0 when every dump is the same, 1 at the first difference (shown), 77 when a
# command is missing.
set -u
reference=$1
other=$2
count=${3:-200}
if [ -z "$reference" ]; then
  echo "same_menu_texts: no other build to compare with (configure with -DBRELIX_COMPARE_WITH=...)"
  exit 77
fi
# The first word of each command must be a program, and every path in it must exist.
for command in "$reference" "$other"; do
  first=${command%% *}
  for word in $command; do
    if { [ "$word" = "$first" ] && ! command -v "$word" >/dev/null 2>&1; } ||
      { [[ $word == */* ]] && [ ! -e "$word" ]; }; then
      echo "same_menu_texts: $word is not there: nothing to compare"
      exit 77
    fi
  done
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scripts=()
add() { scripts+=("$1"); }
# A field's new text: typed from its start over the whole field, blanks after it.
field() { printf '<Home>%-11s<Enter>' "$1"; }
down() { local keys=""; for ((k = 0; k < $1; k++)); do keys+="<Down>"; done; printf '%s' "$keys"; }

# The worked examples: the default stations and their path loss, a distance typed with no
# azimuth (B due north, azimuth 0:00:00), an azimuth typed, the limits of a typed distance in each
# unit, a refused azimuth and the distance after it, a longitude folded past 180, coincident and
# antipodal stations, the validity bounds of the path-loss model and the decimals shown.
add ""
add "$(down 6)$(field "500")"
for d in 250 333; do add "$(down 6)$(field "$d")"; done
add "<F3>$(down 6)$(field "501")"
add "<F3><F3>$(down 6)$(field "7")"
add "$(down 6)$(field "500")<Down>$(field "0:00:00")"
add "$(down 7)$(field "90:00:00")"
for d in 0.001 20020 0.0009 20021 0.5 5.5 12345.6 49 49.9999 50 1200 1201; do
  add "$(down 6)$(field "$d")<wait 20>"
done
add "<F3>$(down 6)$(field "12440")<wait 20>"
add "<F3><F3>$(down 6)$(field "10809")<wait 20>"
add "$(down 7)$(field "360:00:00")<wait 20><Up>$(field "800")"
add "$(field "0:00:00 N")<Down>$(field "179:00:00 E")$(down 6)$(field "90:00:00")<Up>$(field "222.44478722")"
add "$(down 3)$(field "33:52:20 S")<Down>$(field "151:12:30 E")"
add "$(down 3)$(field "33:52:20 N")<Down>$(field " 28:47:30 W")"
add "$(down 8)$(field "30")<Down>$(field "60")<Down>$(field "60")<Up><Up><Up><Up>$(field "50")"
add "$(down 9)$(field "9.99996")<Down>$(field "9.99994")"
add "$(down 9)$(field "6")<Up>$(field "1234.56")"
add "$(down 8)$(field "100000")"
add "$(down 2)$(field "QF56")"
add "$(down 5)$(field "JO62QM")<F3>"

# Random stations and typed sequences. Every draw of $RANDOM is made in this shell (a
# subshell would seed its own), so the scripts are the same on every run.
RANDOM=1994
angle() {  # a d:mm:ss text below $1 degrees with a letter of $2, in $text
  local d=$((RANDOM % $1)) m=$((RANDOM % 60)) sec=$((RANDOM % 60)) letter=${2:RANDOM%2:1}
  printf -v text '%d:%02d:%02d %s' $d $m $sec "$letter"
}
for ((n = 0; n < count; n++)); do
  s=""
  for limit in 90:NS 180:EW skip 90:NS 180:EW; do
    if [ $limit = skip ]; then s+="<Down>"; continue; fi
    angle "${limit%%:*}" "${limit##*:}"
    s+="$(field "$text")<Down>"
  done
  row=14
  steps=$((1 + RANDOM % 4))
  for ((step = 0; step < steps; step++)); do
    target=$((15 + RANDOM % 5))
    s+="$(down $(((target - row + 11) % 11)))"
    row=$target
    case $target in
      15) text="$((RANDOM % 20000)).$((RANDOM % 1000))" ;;
      16) text="$((RANDOM % 360)):$((RANDOM % 60)):$((RANDOM % 60))" ;;
      17) text="$((30 + RANDOM % 20000)).$((RANDOM % 100))" ;;
      *) text="$((6 + RANDOM % 54)).$((RANDOM % 1000))" ;;
    esac
    s+="$(field "$text")"
    if ((RANDOM % 4 == 0)); then s+="<F3>"; fi
  done
  add "$s"
done

status=0
for i in "${!scripts[@]}"; do
  printf '%s' "${scripts[$i]}" >"$work/keys.txt"
  for side in reference other; do
    command=$reference
    [ $side = other ] && command=$other
    mkdir -p "$work/$side"
    $command --headless --keys "$work/keys.txt" --screen "$work/$side.txt" \
      --directory "$work/$side" >/dev/null 2>&1
  done
  if ! cmp -s "$work/reference.txt" "$work/other.txt"; then
    echo "same_menu_texts: the screens differ for the key script: ${scripts[$i]}"
    diff "$work/reference.txt" "$work/other.txt"
    status=1
    break
  fi
done
[ $status = 0 ] && echo "same_menu_texts: ${#scripts[@]} key scripts, the same screens"
exit $status
