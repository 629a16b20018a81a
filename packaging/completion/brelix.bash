# bash completion for brelix: the subcommands (calc, map, bearings, log, profile, beam), the options of each, the values of the options
# that take one of a few (units, ...), files and folders where they go, and after --city the
# places of CITYDATA.TXT (the file of the brelix being completed).
#
# The option lists below are those of `brelix --help` and of each subcommand's --help;
# tests/packaging/completion_test.sh checks that they stay so.

_brelix_subcommands="calc map bearings log profile beam"
_brelix_options="--window --scale --terminal --headless --keys --screen --dump --screenshot
  --png --time --directory --user-data --rotator --rotator-model --rotator-device -h --help
  --help-testing --version"
_brelix_calc_options="--city --freq --gain-a --gain-b --unit --distance --azimuth
  --locator-length --sun --date --tsv --json --ellipsoid --cty --dem --height-a --height-b
  --missing-tiles -h --help --version"
_brelix_map_options="-o --output --size --unit --time --grid --paper --landscape --print
  --screen-palette --long-path --prefixes --city --cty --log --from -h --help --version"
_brelix_bearings_options="--unit --sort --dxcc-only --areas -o --output --paper --city --sun --date
  --tsv --json --cty -h --help --version"
_brelix_log_options="--from -o --output --overwrite --json --tsv --ellipsoid --cty -h --help
  --version"
_brelix_profile_options="--height-a --height-b --freq --polarization --ground --permittivity
  --conductivity --refractivity --climate --percentages --variability --no-location-variability
  --no-situation-variability --power --gain-a --gain-b --k --step --dem --missing-tiles --pfl
  --city --cty --tsv --json -o --output -h --help --version"
_brelix_beam_options="--from --city --long-path --rotator --rotator-model --rotator-device --wait
  --timeout --cty -h --help --version"

# What the value of option $1 is (also of the options of --help-testing, which are not offered): "words W...", "file", "directory", "city", "text" (a number or
# a text of the user's), or "none" for an option without a value.
_brelix_value_of() {
  case $1 in
    --unit) echo "words km mi nmi" ;;
    --ellipsoid) echo "words sphere wgs84" ;;
    --sort) echo "words prefix name heading distance" ;;
    --paper) echo "words a4 a3 letter" ;;
    --long-path) echo "words none dashed solid" ;;
    --display) echo "words vga mono" ;;
    --text-rows) echo "words 25 50" ;;
    --locator-length) echo "words 6 8 10" ;;
    --polarization) echo "words vertical horizontal" ;;
    --ground) echo "words average poor good fresh-water sea-water" ;;
    --climate) echo "words equatorial continental-subtropical maritime-subtropical desert continental-temperate maritime-temperate-land maritime-temperate-sea" ;;
    --variability) echo "words single accidental mobile broadcast" ;;
    --missing-tiles) echo "words sea" ;;
    --pfl) echo file ;;
    --dem) echo directory ;;
    --height-a | --height-b | --permittivity | --conductivity | --refractivity | --percentages | \
      --power | --k | --step) echo text ;;
    --keys | --screen | --dump | --screenshot | --png | --exe | -o | --output | --cty | --log | \
      --rotator-device) echo file ;;
    --directory) echo directory ;;
    --city) echo city ;;
    --scale | --time | --dos-version | --free-clusters | --free-memory | --fail-file-op | \
      --freq | --gain-a | --gain-b | --distance | --azimuth | --size | --date | --from | \
      --rotator | --rotator-model | --timeout) echo text ;;
    *) echo none ;;
  esac
}

# A word of the command line as the shell reads it: quotes and backslashes taken away.
_brelix_dequote() {
  local word=$1 out="" quote="" c i
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ -n $quote ]]; then
      if [[ $c == "$quote" ]]; then quote=""; else out+=$c; fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == '\' ]]; then
      i=$((i + 1))
      out+=${word:i:1}
    else
      out+=$c
    fi
  done
  printf '%s' "$out"
}

# The CITYDATA.TXT of the executable $1 (a path, or a name on PATH) where the program finds it:
# in share/brelix of the tree it is installed in (from lib/brelix or lib/ARCH/brelix), else
# beside it.
_brelix_city_file() {
  local executable=$1 folder
  [[ $executable == */* ]] || executable=$(type -P -- "$executable") || return
  folder=$(dirname -- "$(readlink -f -- "$executable")")
  if [[ $folder =~ ^(.*)/lib[^/]*(/[^/]+)?/brelix$ && -d ${BASH_REMATCH[1]}/share/brelix ]]; then
    printf '%s\n' "${BASH_REMATCH[1]}/share/brelix/CITYDATA.TXT"
  else
    printf '%s\n' "$folder/CITYDATA.TXT"
  fi
}

# The places of the CITYDATA.TXT of the executable $1, one a line, by the names --city takes:
# the part before the comma ("Sydney" of "Sydney, Australia").
_brelix_city_names() {
  local file
  file=$(_brelix_city_file "$1") || return
  [[ -r $file ]] || return
  # Headings (|) and comments ({) are no places; a name ends where its latitude begins. The file
  # is in code page 437.
  LC_ALL=C awk '/^[|{]/ { next }
    { name = $0; sub(/\r$/, "", name); sub(/ *[0-9].*$/, "", name); sub(/,.*$/, "", name)
      sub(/ +$/, "", name); if (name != "") print name }' "$file" |
    { iconv -f CP437 -t UTF-8 2>/dev/null || LC_ALL=C tr -d '\200-\377'; }
}

_brelix() {
  local cur=${COMP_WORDS[COMP_CWORD]} previous="" i
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  # --opt=value: the shell splits the word at "=", which stands between the option and the value.
  if [[ $previous == "=" ]] && ((COMP_CWORD > 1)); then
    previous=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == "=" ]]; then
    cur=""
  fi
  # A subcommand is the first word after brelix.
  local subcommand="" options=$_brelix_options
  if ((COMP_CWORD > 1)); then
    case ${COMP_WORDS[1]} in
      calc) subcommand=calc options=$_brelix_calc_options ;;
      map) subcommand=map options=$_brelix_map_options ;;
      bearings) subcommand=bearings options=$_brelix_bearings_options ;;
      log) subcommand=log options=$_brelix_log_options ;;
      profile) subcommand=profile options=$_brelix_profile_options ;;
      beam) subcommand=beam options=$_brelix_beam_options ;;
    esac
  fi

  COMPREPLY=()
  local value
  value=$(_brelix_value_of "$previous")
  case $value in
    words\ *)
      mapfile -t COMPREPLY < <(compgen -W "${value#words }" -- "$cur")
      return
      ;;
    file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
    directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    city)
      # Places have blanks in their names: matched as typed, in any case, and quoted by the shell.
      compopt -o filenames 2>/dev/null
      local typed name
      typed=$(_brelix_dequote "$cur")
      while IFS= read -r name; do
        if [[ ${name,,} == "${typed,,}"* ]]; then COMPREPLY+=("$name"); fi
      done < <(_brelix_city_names "${COMP_WORDS[0]}")
      return 0
      ;;
    text) return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  elif [[ -z $subcommand ]] && ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$_brelix_subcommands" -- "$cur")
  fi
}

complete -F _brelix brelix
