#!/usr/bin/env python3
# Every command and key script shown in README.md, docs/*.md, hosts/headless/README.md and
# the manual page, found in those files and run, so that an example cannot drift from the program.
#
# How each kind of example is run:
# - brelix map: the built program in a scratch directory, writing the picture it names, or the PNG
#   it sends to standard output into the file named after `>` (a mention of `brelix map` alone:
#   its --help).
# - brelix (also build/release/brelix, and printf ... | brelix), also after settings of the
#   environment (TERM=vt220 brelix ...): the built program, in a scratch directory; --headless,
#   --help, --help-testing and --version as they stand, --terminal and no host option in a tmux
#   pane left with Alt-X (with --display mono: the report of the display check, left with a key,
#   status 2), --window on a virtual X display left with Alt-X. Placeholders (FILE,
#   N, ...) take sample values. A key script, in a block or piped in, must do what its text says:
#   each has its check in KEY_SCRIPT_CHECKS, and one without a check fails the test.
# - brelix calc, brelix bearings and brelix profile: run with nothing on standard input (the filter then ends at
#   once), exit status 0; brelix log (and brelix map --log) with a sample log in place of each
#   log it names, exit status 0, and what it writes with -o holding DISTANCE;
#   a block of "$ command" lines, each followed by the output it prints, is run in bash with the
#   built brelix first on PATH and its output compared line for line.
# - brelix beam: against hamlib's dummy rotator, behind a rotctld of the test's own on a free
#   port, which takes the place of the HOST[:PORT] of --rotator; exit status 0 and the rotator
#   read back with rotctl where it was turned (passed over, and said, without hamlib's tools); a
#   mention without a rotator: its --help.
# - a shown error message ("brelix: key script ...", "brelix: the terminal ..."): a script with
#   that fault, or the terminal named, must give it.
# - a synopsis ("brelix --headless [--keys FILE] ..."): every option in it, with a sample value,
#   in one run; each must be in --help or, for the options of the tests, --help-testing.
# - cmake -S/-B configures for real into a scratch directory; cmake --install and cpack install
#   and package this build into scratch directories; man -l formats the page.
# - make TARGET, cmake --build and ctest: a dry run (make -n, make's -n, ctest -N), since they
#   build or test everything again, and make test is what runs this test.
# - MONKEY_SEED=... brelix_tests: the monkey test of this build with a short count.
# Exit status 77 (a skip) only when tmux or Xvfb cannot be had.
# Usage: doc_examples_test.py SOURCE_DIR BRELIX_EXECUTABLE BUILD_DIR
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time

SOURCE, BRELIX, BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
MARKDOWN = ["README.md", *sorted(os.path.relpath(p, SOURCE) for p in
                                 glob.glob(os.path.join(SOURCE, "docs", "*.md"))),
            "hosts/headless/README.md"]
MANUAL = "packaging/brelix.1"
COMMAND_WORDS = ("make", "cmake", "ctest", "cd", "brelix", "build/release/brelix", "printf", "man")
ENVIRONMENT_SETTING = re.compile(r"^[A-Z][A-Z0-9_]*=\S*$")

# What a key script must leave: cells of the final text dump (row, column, text), or of the snap
# it names, and lines of a file in the directory it ran in (name, line number from 1, text). A
# snap is seen by running the script up to that step: its final screen is the snap's screen.
KEY_SCRIPT_CHECKS = {
    # F3: the distance in miles; F5: the Menu saved, with the unit line 1.
    "<F3><F5>": {"cells": [(15, 50, " miles")], "file_lines": [("BRELIX.CFG", 17, "1")]},
    # Station A's latitude, on the row the cursor starts on.
    "51:30:00 N<Enter>": {"cells": [(9, 44, " 51:30:00 N ")]},
    "51:30:00 N<Enter><snap after-latitude><wait 18><A-x>": {"snap": "after-latitude",
                                                             "cells": [(9, 44, " 51:30:00 N ")]},
}
# Sample values of the placeholders of commands and synopses.
SAMPLES = {"N": "1", "FILE": "keys.txt", "FILE.png": "screen.png", "HH:MM:SS": "09:30:00",
           "vga|mono": "vga", "BYTES": "100000000", "DIR": ".", "PATH": "BRELIX.EXE",
           "25|50": "50", "FROM": "JO62QM"}
SAMPLE_OPTION_VALUES = {"--fail-file-op": "1000", "--free-clusters": "1000", "--scale": "1",
                        "--dos-version": "7"}

failures = []
scratch_root = tempfile.mkdtemp(prefix="brelix_doc_examples_")


def fail(where, text, why):
    failures.append(f"{where}: {text}\n    {why}")


def scratch(name):
    return tempfile.mkdtemp(prefix=name + "_", dir=scratch_root)


def run(command, cwd, env=None, timeout=300, stdin=None):
    full_env = dict(os.environ)
    full_env.update(env or {})
    return subprocess.run(command, cwd=cwd, env=full_env, shell=isinstance(command, str),
                          executable="/bin/bash" if isinstance(command, str) else None,
                          capture_output=True, text=True, timeout=timeout, stdin=stdin)


# --- Finding the examples -----------------------------------------------------------------------

def command_word(words):
    """The command of a command line's words, after any settings of the environment (TERM=...);
    None when there is none."""
    for word in words:
        if not ENVIRONMENT_SETTING.match(word):
            return word
    return None


def markdown_examples(path):
    """Indented and fenced blocks, and inline code that starts with a command word."""
    lines = open(os.path.join(SOURCE, path), encoding="utf-8").read().split("\n")
    examples, block, fenced = [], [], False
    previous_blank = True

    def close_block():
        if block:
            examples.append(("block", list(block)))
            block.clear()

    for line in lines:
        if line.startswith("```"):
            if fenced:
                close_block()
            fenced = not fenced
            continue
        if fenced:
            block.append(line)
            continue
        if line.startswith("    ") and (block or previous_blank):
            block.append(line[4:])
        elif block and line.strip() == "":
            block.append("")
        else:
            close_block()
        previous_blank = line.strip() == ""
        for span in re.findall(r"`([^`]+)`", line):
            words = span.split()
            word = command_word(words)
            if word in COMMAND_WORDS and (len(words) > 1 or "/" in word):
                examples.append(("inline", [span]))
            elif span.startswith("MONKEY_SEED="):
                examples.append(("inline", [span]))
    close_block()
    return examples


def manual_examples():
    """The lines between .nf and .fi of the manual page."""
    examples, inside = [], False
    for line in open(os.path.join(SOURCE, MANUAL), encoding="utf-8"):
        line = line.rstrip("\n")
        if line == ".nf":
            inside, block = True, []
        elif line == ".fi" and inside:
            inside = False
            examples.append(("block", block))
        elif inside:
            block.append(line.replace("\\-", "-").replace("\\\\", "\\")
                         .replace("\\(de", "\u00b0").replace("\\(fm", "\u2032")
                         .replace("\\(sd", "\u2033"))  # the degree, minute, second signs
    return examples


def split_block(lines):
    """A block becomes its commands (continuation lines joined), or one key script. A block in a
    list item is indented further: that indentation is not the block's."""
    lines = [l for l in textwrap.dedent("\n".join(lines)).split("\n") if l.strip()]
    if not lines:
        return []
    if re.match(r"^[a-z0-9_]+/\s", lines[0]) and all(re.match(r"^([a-z0-9_]+/)?\s", l) for l in lines):
        return []  # a listing of folders (a description may go on to the next line), not a command
    if lines[0].startswith("$ "):
        return [("transcript", "\n".join(lines))]  # commands after "$ ", each with its output
    first = command_word(lines[0].split()) or lines[0].split()[0]
    if first in COMMAND_WORDS or first.startswith("MONKEY_SEED=") or first == "brelix:":
        commands = []
        for l in lines:
            if l.startswith(" ") and commands:
                commands[-1] += " " + l.strip()
            else:
                commands.append(l)
        return [("command", c) for c in commands]
    return [("key script", "".join(lines))]


def all_examples():
    found = []
    for path in MARKDOWN:
        for kind, lines in markdown_examples(path):
            for example in (split_block(lines) if kind == "block" else [("command", lines[0])]):
                found.append((path, *example))
    for _, lines in manual_examples():
        for example in split_block(lines):
            found.append((MANUAL, *example))
    return found


# --- Running brelix -----------------------------------------------------------------------------

def without_comment(command):
    return re.sub(r"\s+#.*$", "", command).strip()


def fill_placeholders(command):
    command = command.replace(" ...", "")
    command = re.sub(r"\[([^\[\]]*)\]", r"\1", command)  # an optional part is taken
    return " ".join(SAMPLES.get(word, word) for word in command.split(" "))


def check_key_script(where, script, screen_rows, directory):
    check = KEY_SCRIPT_CHECKS.get(script)
    if check is None:
        fail(where, script, "a key script without a check of what it does: add it to "
             "KEY_SCRIPT_CHECKS in tests/docs/doc_examples_test.py")
        return
    for row, column, text in check.get("cells", []):
        shown = screen_rows[row][column:column + len(text)] if row < len(screen_rows) else ""
        if shown != text:
            fail(where, script, f"row {row} from column {column} shows {shown!r}, not {text!r}")
    for name, number, text in check.get("file_lines", []):
        path = os.path.join(directory, name)
        lines = (open(path, encoding="latin-1", newline="").read().split("\r\n")
                 if os.path.exists(path) else [])
        if len(lines) < number or lines[number - 1] != text:
            fail(where, script, f"{name} line {number} is not {text!r}")


def run_headless(where, command):
    directory = scratch("headless")
    with open(os.path.join(directory, "keys.txt"), "w") as keys:
        keys.write("<F3>")
    bin_dir = os.path.join(directory, ".bin")
    os.mkdir(bin_dir)
    os.symlink(BRELIX, os.path.join(bin_dir, "brelix"))
    shell_command = command.replace("build/release/brelix", "brelix")
    screen_file = None
    if "--headless" in command and "--screen" not in command.split():
        shell_command += " --screen doc-example-screen.txt"
        screen_file = "doc-example-screen.txt"
    result = run(shell_command, directory, env={"PATH": bin_dir + ":" + os.environ["PATH"]},
                 timeout=120, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        fail(where, command, f"exit status {result.returncode}: {result.stderr.strip()[:300]}")
        return
    words = shlex.split(shell_command)
    for option in ("--screen", "--screenshot", "--dump", "--png"):
        if option in words:
            name = words[words.index(option) + 1]
            screen_file = screen_file or (name if option in ("--screen", "--dump") else None)
            if not os.path.getsize(os.path.join(directory, name)):
                fail(where, command, f"{name} was not written")
    if "--help" in words or "--help-testing" in words or "--version" in words:
        if not result.stdout.strip():
            fail(where, command, "printed nothing")
        return
    script = None
    piped = re.match(r"^printf '([^']*)' \|", command)
    if piped:
        script = piped.group(1)
    elif "--keys" in words:
        script = open(os.path.join(directory, words[words.index("--keys") + 1])).read()
    if script is not None and screen_file:
        rows = open(os.path.join(directory, screen_file), encoding="utf-8").read().split("\n")
        if script == "<F3>":  # the sample script of the FILE placeholder
            if rows[15][50:56] != " miles":
                fail(where, command, "the sample script's F3 did not show miles")
        else:
            check_key_script(where, script, rows, directory)


def in_terminal(command, expect, keys, end_status, stderr_file=None):
    """Runs a shell command in a tmux pane of 80x30 in a scratch directory: waits for the pane to
    show `expect` (None: nothing), sends `keys` and waits for the end with `end_status`. What goes
    wrong, or None; with `stderr_file`, also what the command wrote to it."""
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed (scripts/install-deps.sh test installs it)")
        sys.exit(77)
    directory = scratch("terminal")
    socket = os.path.join(directory, "tmux.socket")
    tm = ["tmux", "-S", socket]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
    redirect = f" 2> {stderr_file}" if stderr_file else ""
    subprocess.run(tm + ["-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "30", "-s",
                         "doc", f"cd '{directory}' && {command}{redirect}; "
                         "echo ENDED status=$?; sleep 30"], env=env, check=True)

    def wait_for(text):
        for _ in range(200):
            pane = subprocess.run(tm + ["capture-pane", "-p", "-t", "doc"], capture_output=True,
                                  text=True).stdout
            if text in pane:
                return True
            time.sleep(0.1)
        return False

    try:
        if expect is not None and not wait_for(expect):
            return f"the terminal did not show {expect!r}", None
        if keys:
            subprocess.run(tm + ["send-keys", "-t", "doc", keys], check=True)
        if not wait_for(f"ENDED status={end_status}"):
            return f"the program did not end with status {end_status}", None
        said = None
        if stderr_file:
            with open(os.path.join(directory, stderr_file), encoding="utf-8") as f:
                said = f.read()
        return None, said
    finally:
        subprocess.run(tm + ["kill-server"], capture_output=True)


def run_in_terminal(where, command):
    shell_command = command.replace("build/release/brelix", BRELIX).replace("brelix ", BRELIX + " ")
    if shell_command.strip() == "brelix":
        shell_command = BRELIX
    if "--display mono" in command:  # the display check's report, left with any key
        problem, _ = in_terminal(shell_command, "Needs VGA colour monitor", "x", 2)
    else:
        problem, _ = in_terminal(shell_command, "PATH LOSS CALCULATOR", "M-x", 0)
    if problem:
        fail(where, command, problem)


def run_in_window(where, command):
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("SKIP: Xvfb or xdotool is not installed (scripts/install-deps.sh test installs them)")
        sys.exit(77)
    directory = scratch("window")
    read_end, write_end = os.pipe()
    # -noreset: without it the display resets when its last client leaves (the readiness
    # check below), and a window opened during the reset finds no display.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # Xvfb writes the number and the newline apart: read to the newline, since a read end closed
    # after the number alone makes the second write fail and the server stop.
    named = b""
    while not named.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        named += chunk
    display = ":" + named.decode().strip()
    os.close(read_end)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0")
    # The display takes connections a moment after it names itself.
    for _ in range(100):
        if subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    try:
        words = shlex.split(fill_placeholders(command))
        program = subprocess.Popen([BRELIX] + words[1:], cwd=directory, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        window = ""
        for _ in range(300):
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^BRELIX$"],
                                    env=env, capture_output=True, text=True).stdout.split()
            if window or program.poll() is not None:
                break
            time.sleep(0.1)
        if not window:
            program.kill()
            fail(where, command, "no window appeared: " + program.communicate()[1].strip()[:300])
            return
        # Keys typed go to the window with the focus: Alt-X only once it has it.
        try:
            focused = subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env,
                                     timeout=15).returncode == 0
        except subprocess.TimeoutExpired:
            focused = False
        if not focused:
            program.kill()
            program.wait()
            fail(where, command, "the window did not take the focus")
            return
        subprocess.run(["xdotool", "key", "alt+x"], env=env, check=True)
        try:
            status = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            fail(where, command, "Alt-X did not end the program")
            return
        if status != 0:
            fail(where, command, f"exit status {status}: " + program.stderr.read().strip()[:300])
    finally:
        xvfb.terminate()  # a killed server leaves its lock and socket behind
        xvfb.wait()


def brelix_path_env(directory):
    """PATH with a directory holding `brelix`, the built program."""
    bin_dir = os.path.join(directory, ".bin")
    os.makedirs(bin_dir, exist_ok=True)
    if not os.path.exists(os.path.join(bin_dir, "brelix")):
        os.symlink(BRELIX, os.path.join(bin_dir, "brelix"))
    return {"PATH": bin_dir + ":" + os.environ["PATH"]}


def run_calc(where, command):
    """brelix calc: no host; with nothing on standard input the filter ends at once."""
    directory = scratch("calc")
    result = run(command.replace("build/release/brelix", "brelix"), directory,
                 env=brelix_path_env(directory), timeout=60, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        fail(where, command, f"exit status {result.returncode}: {result.stderr.strip()[:300]}")


def run_transcript(where, transcript):
    """Each "$ command" run in bash with the built brelix, its output compared with the lines
    shown under it."""
    directory = scratch("transcript")
    steps = []
    for line in transcript.split("\n"):
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
    for command, shown in steps:
        result = run(command, directory, env=brelix_path_env(directory), timeout=120,
                     stdin=subprocess.DEVNULL)
        printed = result.stdout.rstrip("\n").split("\n") if result.stdout else []
        if printed != shown:
            differ = next((i for i, (a, b) in enumerate(zip(printed, shown)) if a != b),
                          min(len(printed), len(shown)))
            fail(where, command, f"line {differ + 1} of its output is "
                 f"{(printed[differ:differ + 1] or ['(nothing)'])[0]!r}, the page shows "
                 f"{(shown[differ:differ + 1] or ['(nothing)'])[0]!r}")


def map_file_of(arguments):
    """The map file a command names: -o FILE, -oFILE, --output FILE or --output=FILE."""
    for i, word in enumerate(arguments):
        if word in ("-o", "--output") and i + 1 < len(arguments):
            return arguments[i + 1]
        if word.startswith("--output="):
            return word[len("--output="):]
        if word.startswith("-o") and not word.startswith("--"):
            return word[2:]
    return None


# The log a shown `brelix log` or `brelix map --log` names, written where the command runs: a QSO
# with its locators and one placed by its call, in the tagged form or the XML one by the name.
SAMPLE_ADI = ("<CALL:6>VK2ABC <BAND:3>20m <MY_GRIDSQUARE:6>JO62QM <GRIDSQUARE:6>QF56OD <EOR>\n"
              "<CALL:4>W1AW <FREQ:5>7.074 <MY_GRIDSQUARE:4>JO62 <EOR>\n")
SAMPLE_ADX = ("<?xml version=\"1.0\"?>\n<ADX><RECORDS><RECORD><CALL>W1AW</CALL>"
              "<MY_GRIDSQUARE>JO62QM</MY_GRIDSQUARE></RECORD></RECORDS></ADX>\n")


def write_sample_logs(directory, words):
    """Every operand or --log value that names a log (.adi, .adx) gets the sample log."""
    for word in words:
        name = word.split("=", 1)[-1]
        if re.search(r"\.(adi|adif|adx)$", name, re.IGNORECASE) and not name.startswith("-"):
            with open(os.path.join(directory, name), "w") as log:
                log.write(SAMPLE_ADX if name.lower().endswith(".adx") else SAMPLE_ADI)


def run_log(where, command):
    """brelix log: the log it names is there (the sample, whatever its name); it ends with
    status 0, and what it writes with -o is a log again; `brelix log` alone names the command,
    whose --help must work."""
    directory = scratch("log")
    words = shlex.split(command)
    if words[words.index(command_word(words)):] == ["brelix", "log"]:
        command += " --help"
    outputs = [words[i + 1] for i, w in enumerate(words[:-1]) if w in ("-o", "--output")]
    valued = ("-o", "--output", "--from", "--ellipsoid", "--cty")
    after = words[words.index("log") + 1:] if "log" in words else []
    operands = [w for i, w in enumerate(after)
                if not w.startswith("-") and (i == 0 or after[i - 1] not in valued)
                and w not in ("|", ">") and "|" not in after[:i]]
    for name in operands:
        with open(os.path.join(directory, name), "w") as log:
            log.write(SAMPLE_ADX if name.lower().endswith(".adx") else SAMPLE_ADI)
    result = run(command.replace("build/release/brelix", "brelix"), directory,
                 env=brelix_path_env(directory), timeout=60, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        fail(where, command, f"exit status {result.returncode}: {result.stderr.strip()[:300]}")
        return
    for name in outputs:
        written = open(os.path.join(directory, name), "rb").read()
        if b"<DISTANCE" not in written:
            fail(where, command, f"{name} has no DISTANCE")


def run_map(where, command):
    """brelix map: the map file it names is written, a PNG, an SVG or a PDF; with `-o -` the PNG
    goes to standard output, into the file the command sends it to (`> NAME`); `brelix map`
    alone names the command, whose --help must work."""
    directory = scratch("map")
    words = shlex.split(command)
    if "--log" in words:
        write_sample_logs(directory, words[words.index("--log") + 1:][:1])
    redirected = None
    if ">" in words:
        redirected = words[words.index(">") + 1]
        words = words[:words.index(">")]
    arguments = words[2:] or ["--help"]
    if redirected is not None:
        with open(os.path.join(directory, redirected), "wb") as out:
            result = subprocess.run([BRELIX, "map"] + arguments, cwd=directory, stdout=out,
                                    stderr=subprocess.PIPE, text=False, timeout=60)
        stderr = result.stderr.decode("utf-8", "replace")
    else:
        result = run([BRELIX, "map"] + arguments, directory, timeout=60)
        stderr = result.stderr
    if result.returncode != 0:
        fail(where, command, f"exit status {result.returncode}: {stderr.strip()[:300]}")
        return
    if map_file_of(arguments) is None:
        if not result.stdout.strip():
            fail(where, command, "printed nothing")
        return
    name = map_file_of(arguments)
    if name == "-":
        name = redirected or ""
    path = os.path.join(directory, name)
    head = open(path, "rb").read(5) if name and os.path.exists(path) else b""
    if head[:4] != b"\x89PNG" and head != b"<?xml" and head[:4] != b"%PDF":
        fail(where, command, f"{name} is no PNG, SVG or PDF picture")


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def rotctl_azimuth(address):
    result = subprocess.run(["rotctl", "-m", "2", "-r", address, "p"], capture_output=True,
                            text=True, timeout=30)
    try:
        return float(result.stdout.split()[0]) if result.returncode == 0 else None
    except (IndexError, ValueError):
        return None


def start_rotctld():
    """hamlib's dummy rotator on a free port, polled until it answers: (process, address)."""
    for _ in range(5):
        port = free_port()
        process = subprocess.Popen(["rotctld", "-m", "1", "-T", "127.0.0.1", "-t", str(port)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        address = f"127.0.0.1:{port}"
        for _ in range(300):
            if process.poll() is not None or rotctl_azimuth(address) is not None:
                break
            time.sleep(0.1)
        if process.poll() is None and rotctl_azimuth(address) is not None:
            return process, address
        process.kill()
        process.wait()
    return None, None


def run_beam(where, command):
    """brelix beam against a rotctld of the test's own, in place of --rotator's HOST[:PORT]."""
    if not shutil.which("rotctld") or not shutil.which("rotctl") or \
            not os.path.exists(os.path.join(os.path.dirname(BRELIX), "brelix-rotator.so")):
        print(f"{where}: {command}: passed over, without hamlib's rotctld, rotctl or "
              "brelix-rotator.so")
        return
    words = shlex.split(command.replace("build/release/brelix", "brelix"))
    if "--rotator" not in words and "--rotator-model" not in words:
        words.append("--help")  # a mention of the command in the text, whose --help must work
    process, address = start_rotctld()
    if process is None:
        fail(where, command, "rotctld -m 1 did not answer")
        return
    try:
        if "--rotator" in words:
            words[words.index("--rotator") + 1] = address
        directory = scratch("beam")
        result = run([BRELIX] + words[words.index("brelix") + 1:], directory, timeout=300,
                     stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            fail(where, command, f"exit status {result.returncode}: {result.stderr.strip()[:300]}")
        elif "--rotator" in words and "--help" not in words:
            turned = re.search(r" to (\d+)\u00B0", result.stdout)
            heading = float(turned.group(1)) if turned else None
            now = None
            for _ in range(1200):
                now = rotctl_azimuth(address)
                if heading is not None and now is not None and abs(now - heading) <= 0.6:
                    break
                time.sleep(0.1)
            if heading is None or now is None or abs(now - heading) > 0.6:
                fail(where, command, f"the rotator is at {now}, not at {heading}")
    finally:
        process.kill()
        process.wait()


def run_brelix(where, command):
    command = fill_placeholders(without_comment(command))
    words = command.split()
    subcommand = words[words.index(command_word(words)) + 1:][:1]
    if subcommand in (["calc"], ["bearings"], ["profile"]):
        # `brelix bearings` (or profile) alone names the command, whose --help must work.
        bearings_alone = words[words.index(command_word(words)):] in (["brelix", "bearings"],
                                                                       ["brelix", "profile"])
        run_calc(where, command + " --help" if bearings_alone else command)
    elif subcommand == ["map"]:
        run_map(where, command)
    elif subcommand == ["log"]:
        run_log(where, command)
    elif subcommand == ["beam"]:
        run_beam(where, command)
    elif "--headless" in words or "--help" in words or "--help-testing" in words \
            or "--version" in words:
        run_headless(where, command)
    elif "--window" in words:
        run_in_window(where, command)
    else:
        run_in_terminal(where, command)


def check_error_message(where, message):
    """A key script message: a script with that fault at that place must give it. A terminal's
    refusal: the terminal host on that terminal type must give it, with status 2."""
    terminal = re.match(r'^brelix: the terminal "([^"]+)" \(TERM\) ', message)
    if terminal:
        problem, said = in_terminal(f"TERM={terminal.group(1)} {BRELIX} --terminal", None, None, 2,
                                    "stderr.txt")
        if problem or said != message + "\n":
            fail(where, message, problem or f"the terminal host said {said!r}")
        return
    shown = re.match(r"^brelix: key script (\S+), line (\d+), column (\d+): unknown key (<[^>]*>)$",
                     message)
    if not shown:
        fail(where, message, "a message this test cannot reproduce")
        return
    name, line, column, key = shown.group(1), int(shown.group(2)), int(shown.group(3)), shown.group(4)
    directory = scratch("message")
    with open(os.path.join(directory, name), "w") as keys:
        keys.write("<F3>\n" * (line - 1) + "1" * (column - 1) + key + "\n")
    result = run([BRELIX, "--headless", "--keys", name], directory, timeout=60)
    if result.returncode != 2 or result.stderr.strip() != message:
        fail(where, message, f"status {result.returncode}, message {result.stderr.strip()!r}")


def check_synopsis(where, synopsis):
    """Every option of a synopsis is in --help, and all of them together run."""
    help_text = "".join(run([BRELIX, option], SOURCE, timeout=60).stdout
                        for option in ("--help", "--help-testing"))
    words = re.sub(r"[\[\]]", " ", synopsis).split()[1:]
    arguments = []
    for i, word in enumerate(words):
        if not word.startswith("--"):
            continue
        if word not in help_text:
            fail(where, synopsis, f"{word} is not in brelix --help or --help-testing")
        arguments.append(word)
        value = words[i + 1] if i + 1 < len(words) and not words[i + 1].startswith("--") else None
        if value is not None:
            arguments.append(SAMPLE_OPTION_VALUES.get(word, SAMPLES.get(value, value)))
    directory = scratch("synopsis")
    with open(os.path.join(directory, "keys.txt"), "w") as keys:
        keys.write("<F3>")
    result = run([BRELIX] + arguments, directory, timeout=60)
    if result.returncode != 0:
        fail(where, synopsis, f"{' '.join(arguments)}: status {result.returncode}: "
             f"{result.stderr.strip()[:300]}")


# --- Running the build commands -----------------------------------------------------------------

def run_build_command(where, command):
    command = without_comment(command)
    words = command.split()
    own = lambda w: BUILD if w.startswith("build/") else w  # the build this test belongs to
    if words[0] == "make":
        result = run(["make", "-n"] + words[1:], SOURCE, timeout=120)
    elif words[:2] == ["cmake", "-S"]:
        configured = scratch("configure")
        args = [configured if w == words[words.index("-B") + 1] else w for w in words]
        result = run(args, SOURCE, timeout=300)
    elif words[:2] == ["cmake", "--build"]:
        result = run([own(w) for w in words] + ["--", "-n"], SOURCE, timeout=120)
    elif words[:2] == ["cmake", "--install"]:
        prefix = scratch("install")
        args = [own(w) for w in words]
        if "--prefix" in args:
            args[args.index("--prefix") + 1] = prefix
        else:
            args += ["--prefix", prefix]
        result = run(args, SOURCE, timeout=120)
        if result.returncode == 0:
            installed = run([os.path.join(prefix, "bin", "brelix"), "--version"], prefix)
            if installed.returncode != 0:
                fail(where, command, "the installed brelix does not run")
    elif words[0] == "ctest":
        result = run([own(w) for w in words] + ["-N"], SOURCE, timeout=120)
    elif re.match(r"^cd \S+ && cpack$", command):
        packages = scratch("cpack")
        result = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B",
                      packages], SOURCE, timeout=300)
        debs = [f for f in os.listdir(packages) if f.endswith(".deb")]
        shown = open(os.path.join(SOURCE, "docs", "hosts.md"), encoding="utf-8").read()
        if result.returncode == 0 and not any(f"`{deb}`" in shown for deb in debs):
            fail(where, command, f"the package made, {debs}, is not the one docs/hosts.md names")
    elif words[:2] == ["man", "-l"]:
        result = run(["man", "-l", os.path.join(SOURCE, words[2])], SOURCE,
                     env={"MANPAGER": "cat", "MANWIDTH": "80"}, timeout=60)
        if result.returncode == 0 and "brelix" not in result.stdout:
            fail(where, command, "the page shows nothing")
    elif words[0].startswith("MONKEY_SEED="):
        filled = command.replace("<seed>", "7").replace("<keys>", "2000")
        filled = re.sub(r"build/\w+/tests/brelix_tests", os.path.join(BUILD, "tests",
                                                                     "brelix_tests"), filled)
        result = run(filled, SOURCE, timeout=300)
    else:
        fail(where, command, "a command this test does not know how to run")
        return
    if result.returncode != 0:
        fail(where, command, f"exit status {result.returncode}: "
             f"{(result.stderr or result.stdout).strip()[-400:]}")


def main():
    examples = all_examples()
    seen = set()
    for where, kind, text in examples:
        if (kind, text) in seen:
            continue
        seen.add((kind, text))
        print(f"{where}: {kind}: {text}", flush=True)
        if kind == "transcript":
            run_transcript(where, text)
        elif kind == "key script":
            directory = scratch("script")
            snap = KEY_SCRIPT_CHECKS.get(text, {}).get("snap")
            with open(os.path.join(directory, "keys.txt"), "w") as keys:
                keys.write(text[:text.index(f"<snap {snap}>")] if snap else text)
            result = run([BRELIX, "--headless", "--keys", "keys.txt", "--screen", "screen.txt"],
                         directory, timeout=60)
            if result.returncode != 0:
                fail(where, text, f"exit status {result.returncode}: {result.stderr.strip()}")
                continue
            rows = open(os.path.join(directory, "screen.txt"), encoding="utf-8").read().split("\n")
            check_key_script(where, text, rows, directory)
        elif text.startswith("brelix:"):
            check_error_message(where, text)
        elif command_word(text.split()) in ("brelix", "build/release/brelix", "printf") \
                and "[" in text \
                and "--headless [" in text:
            check_synopsis(where, text)
        elif command_word(text.split()) in ("brelix", "build/release/brelix", "printf"):
            run_brelix(where, text)
        else:
            run_build_command(where, text)
    shutil.rmtree(scratch_root, ignore_errors=True)
    print(f"{len(seen)} examples run")
    if not any(where == "README.md" and "--headless" in text for where, _, text in examples):
        failures.append("the README's headless example was not found: the extraction is broken")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
