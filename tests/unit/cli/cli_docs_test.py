#!/usr/bin/env python3
"""kazanami-cli's --help text, man page and bash completion against the --help text made from
the usage file and the tables of options.

  cli_docs_test.py GEN_CLI_DOCS HELP_TEXT KAZANAMI_CLI MAN_PAGE COMPLETION EXAMPLES_FILE
"""
import json
import os
import re
import subprocess
import sys
import tempfile

GEN, USAGE, PROGRAM, MAN_PAGE, COMPLETION, EXAMPLES = (os.path.abspath(a) for a in sys.argv[1:7])
INSTALLED_DOCS = "/usr/share/doc/kazanami-cli/"
INSTALLED_EXAMPLES = INSTALLED_DOCS + "examples/combos.txt"
EXAMPLES_FOLDER = os.path.dirname(EXAMPLES) + "/"
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def words(text):
    return [w.rstrip(":").lower() for w in text.split()]


def in_order(needles, haystack):
    """The first needle not found, in order, in haystack; None when all are."""
    i = 0
    for n in needles:
        while i < len(haystack) and haystack[i] != n:
            i += 1
        if i == len(haystack):
            return n
        i += 1
    return None


def render(page):
    """The page as man shows it, and groff's warnings."""
    env = dict(os.environ, MANWIDTH="100", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    shown = subprocess.run(["man", "-l", page], env=env, capture_output=True, text=True,
                           check=True).stdout
    source = subprocess.run(["zcat", "-f", page], capture_output=True, check=True).stdout
    warnings = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=source, env=env,
                              capture_output=True).stderr.decode()
    return shown, warnings


def generate(what, usage_text, out_name, *extra, tables=None):
    folder = tempfile.mkdtemp()
    usage = os.path.join(folder, "usage.txt")
    with open(usage, "w", encoding="utf-8") as f:
        f.write(usage_text)
    if tables is not None:
        with open(os.path.join(folder, "tables.json"), "w", encoding="utf-8") as f:
            json.dump(tables, f)
        extra = (*extra, "--tables", os.path.join(folder, "tables.json"))
    out = os.path.join(folder, out_name)
    result = subprocess.run([sys.executable, GEN, what, usage, out, *extra], capture_output=True,
                            text=True)
    return result, out


# The program prints the usage file byte for byte.
with open(USAGE, "rb") as f:
    usage_bytes = f.read()
help_out = subprocess.run([PROGRAM, "--help"], capture_output=True, check=True).stdout
expect(help_out == usage_bytes, "--help is not the usage file")

# The built man page says all of it, in order, and groff has nothing to warn about.
shown, warnings = render(MAN_PAGE)
# The synopsis stands for the "Usage:" line.
missing = in_order(words(usage_bytes.decode("utf-8"))[1:], words(shown))
expect(missing is None, f"the man page lacks {missing!r} (or has it out of order)")
expect(warnings == "", f"groff warns about the man page: {warnings}")
expect(re.search(r"^NAME\n\s+kazanami-cli - \S", shown, re.M), f"no NAME line:\n{shown}")
expect("EXIT STATUS" in shown, "no EXIT STATUS section")
expect(re.search(r"^EXAMPLES$", shown, re.M), "no EXAMPLES section")
expect(re.search(r"^ +The command language$", shown, re.M), "no command language subsection")

# Every example runs as shown (the installed examples file is the source tree's), with exit
# status 0 and no warning, in a folder of its own.
with open(USAGE, encoding="utf-8") as f:
    examples = [line.strip() for line in f.read().split("\nExamples:\n", 1)[-1].split("\n")
                if line.startswith("    kazanami-cli ")]
expect(len(examples) >= 5, f"the usage file shows {len(examples)} examples")
kinds = " ".join(examples)
for shown_kind in ("kazanami-cli check '", "kazanami-cli render ", ".gif", "kazanami-cli sheet ",
                   f"-f {INSTALLED_EXAMPLES}", "-o -", "kazanami-cli translate --game "):
    expect(shown_kind in kinds, f"no example shows {shown_kind!r}")
bin_folder = tempfile.mkdtemp()
os.symlink(PROGRAM, os.path.join(bin_folder, "kazanami-cli"))
for example in examples:
    folder = tempfile.mkdtemp()
    script = "set -o pipefail; " + example.replace(INSTALLED_DOCS + "examples/", EXAMPLES_FOLDER)
    env = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ["PATH"])
    ran = subprocess.run(["bash", "-c", script], cwd=folder, env=env, capture_output=True,
                         text=True)
    expect(ran.returncode == 0 and "warning" not in ran.stderr,
           f"the example {example!r}: exit {ran.returncode}, {ran.stderr!r}")

# The documents the package ships are named where they are installed, never in the source tree,
# in a SEE ALSO section that ends the page; PROFILES tells the profile format, and its example
# profile reads.
usage_text = usage_bytes.decode("utf-8")
expect("docs/" not in usage_text, "--help names a file of the source tree (docs/)")
sections = re.findall(r"^([A-Z][A-Z ]+)$", shown, re.M)
expect(sections[-1:] == ["SEE ALSO"], f"the page's sections end {sections[-3:]}, not SEE ALSO")
expect("PROFILES" in sections, f"no PROFILES section among {sections}")
see_also = shown.split("\nSEE ALSO\n", 1)[-1]
for doc in ("notation.md.gz", "skins.md.gz", "examples/"):
    expect(INSTALLED_DOCS + doc in see_also, f"SEE ALSO does not name {INSTALLED_DOCS + doc}")
profiles = shown.split("\nPROFILES\n", 1)[-1].split("\nOPTIONS\n", 1)[0]
for keyword in ("name", "about", "notation", "skin", "button", "group", "prefix", "timing",
                "window"):
    expect(re.search(rf"^ +{keyword} ", profiles, re.M), f"PROFILES does not tell the {keyword} line")
sample = usage_text.split("A profile of three buttons:\n", 1)[-1].split("\n  /usr/", 1)[0]
with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
    f.write("\n".join(line[4:] for line in sample.split("\n")) + "\n")
read = subprocess.run([PROGRAM, "translate", "--profile", f.name, "cr.L, 5M xx 236H, LM"],
                      capture_output=True, text=True)
expect(read.returncode == 0 and read.stdout.startswith('"cr.L, 5M xx 236H, LM" (A1 B2 C3)'),
       f"the man page's profile does not read: {read.returncode} {read.stdout!r} {read.stderr!r}")
os.remove(f.name)

# The combos in each game's notation (examples/notation-GAME.txt, one a game family): every line
# translates for its game without an error, and needs no assumption but its separators' timing.
games = subprocess.run([PROGRAM, "--games"], capture_output=True, text=True, check=True).stdout
notation_files = sorted(n for n in os.listdir(EXAMPLES_FOLDER) if n.startswith("notation-"))
expect(notation_files == sorted(f"notation-{g}.txt" for g in ("sf6", "sf6-modern", "tekken", "anime", "snk")),
       f"the notation examples are {notation_files}")
for name in notation_files:
    game = name[len("notation-"):-len(".txt")]
    expect(re.search(rf"^{re.escape(game)}\t", games, re.M), f"{name}: no game {game}")
    path = EXAMPLES_FOLDER + name
    lines = [line for line in open(path, encoding="utf-8").read().split("\n") if line]
    expect(len(lines) >= 3, f"{name} has {len(lines)} combos")
    ran = subprocess.run([PROGRAM, "translate", "--game", game, "-f", path], capture_output=True,
                         text=True)
    commands = ran.stdout.split("\n")[:-1]
    expect(ran.returncode == 0 and len(commands) == len(lines) and all(commands),
           f"{name}: exit {ran.returncode}, {len(commands)} commands for {len(lines)} lines")
    said = [m for m in re.findall(r"^\S+: (?:note|warning|error): .*$", ran.stderr, re.M)
            if not re.search(r"\(the profile's (link|cancel|chain)\)$", m)]
    expect(not said, f"{name}: more than its separators' timing is assumed: {said}")

# Texts that roff would otherwise read as requests, escapes or hyphens come out as typed.
TRICKY = (
    "Usage:\n"
    "  kazanami-cli run FILE --all-at-once   run it\n"
    "\n"
    ".gif files and 'quoted' starts stay text; so does C:\\games\\skin.dll.\n"
    "  --dash-dash-option    a text with \\fB no bold \\fR and -- dashes\n"
    "                        continued here\n"
    "\n"
    "Exit status: 0 always.\n")
result, page = generate("man", TRICKY, "t.1", "--version", "9.9", "--summary", "a test")
expect(result.returncode == 0, f"man page of the tricky text: {result.stderr}")
if result.returncode == 0:
    shown, warnings = render(page)
    for typed in (".gif files and 'quoted' starts stay text", "C:\\games\\skin.dll",
                  "--dash-dash-option", "\\fB no bold \\fR and -- dashes continued here",
                  "kazanami-cli run FILE --all-at-once", "kazanami-cli 9.9"):
        expect(typed in " ".join(shown.split()), f"the tricky text lost {typed!r}:\n{shown}")
    expect(warnings == "", f"groff warns about the tricky text: {warnings}")

# Usage files the generator refuses, with the reason.
for text, reason in (("kazanami-cli --help\n", "must start with a 'Usage:' line"),
                     ("Usage:\n  kazanami-cli x\n\n   orphan\n", "neither an item")):
    result, _ = generate("man", text, "bad.1", "--version", "1", "--summary", "s")
    expect(result.returncode == 1 and reason in result.stderr,
           f"{text!r}: exit {result.returncode}, {result.stderr!r}")


# The options' entries come from the tables, and the usage forms must name what the tables
# hold: no option a subcommand lacks, none it has left out.
def option(name, metavar=None, help=None, short=None):
    return {"name": name, "short": short, "metavar": metavar, "help": help}


def taken(name, values=None):
    return {"name": name, "short": None, "values": values}


TABLES = {"options": [option("-o", "OUT"), option("--scale", "N", "Enlarges.\nTwice."),
                      option("--help", None, "Says how.", "-h")],
          "program": [taken("--help")],
          "subcommands": [{"name": "draw", "options": [taken("-o", "OUT"), taken("--scale", "N")]}]}
GOOD = ("Usage:\n  kazanami-cli draw X -o OUT [--scale N]\n  kazanami-cli --help\n\n"
        "Options:\n  Values follow.\n@options\n")
result, out = generate("help", GOOD, "help.txt", tables=TABLES)
expect(result.returncode == 0, f"the tables' help: {result.stderr}")
if result.returncode == 0:
    with open(out, encoding="utf-8") as f:
        made = f.read()
    expect(made.endswith("  Values follow.\n  --scale N\n      Enlarges.\n      Twice.\n"
                         "  -h, --help\n      Says how.\n"), f"the tables' entries: {made!r}")
for text, reason in (
        (GOOD.replace("[--scale N]", "[--scale N] [--width W]"), "draw takes no --width"),
        (GOOD.replace(" [--scale N]", ""), "no usage form of draw shows its --scale"),
        (GOOD.replace("  kazanami-cli --help\n", "  kazanami-cli --version\n"),
         "kazanami-cli takes no --version"),
        (GOOD.replace("  kazanami-cli --help\n", ""), "no usage form of kazanami-cli shows its --help"),
        (GOOD.replace("draw X", "paint X"), "a usage form of no subcommand"),
        (GOOD.replace("@options\n", ""), "must have one line '@options'")):
    result, _ = generate("header", text, "bad.h", tables=TABLES)
    expect(result.returncode == 1 and reason in result.stderr,
           f"{text!r}: exit {result.returncode}, {result.stderr!r}")

# The completion offers what the tables name, and files where a form takes one.
folder = tempfile.mkdtemp()
for name in ("arcade.dll", "LOUD.DLL", "notes.txt"):
    open(os.path.join(folder, name), "w").close()
os.mkdir(os.path.join(folder, "skins"))
CASES = [
    ("kazanami-cli ", "--games --help --skin --version check notate render sheet translate"),
    ("kazanami-cli --skin ", "list"),
    ("kazanami-cli ren", "render"),
    ("kazanami-cli check -",
     "--encoding --game --no-warnings --profile --rate --strict --windows -f"),
    ("kazanami-cli check 236A --encoding ", "cp932 utf-8"),
    ("kazanami-cli render 236A --s", "--scale --skin --strict"),
    ("kazanami-cli render 236A -o out.gif --f", "--form --fps --frames-only --from-first-input"),
    ("kazanami-cli render 236A --skin ",
     "LOUD.DLL anime arcade arcade.dll notes.txt numbered sf6 sf6-modern skins snk tekken"),
    ("kazanami-cli sheet 236A --skin ar", "arcade arcade.dll"),
    ("kazanami-cli render 236A -o ", "LOUD.DLL arcade.dll notes.txt skins"),
    ("kazanami-cli render 236A -o - --form ", "gif webp"),
    ("kazanami-cli render 236A --",
     "--background --counts --encoding --form --fps --frames-only --from-first-input --game "
     "--lead --max-frames --merge-short --outline --profile --progress --rate --scale --skin "
     "--strict "
     "--transparent"),
    ("kazanami-cli render 236A --rate ", "60 62.5"),
    ("kazanami-cli render 236A --background ", ""),
    ("kazanami-cli render 236A --fps ", ""),
    ("kazanami-cli render 236A --scale ", ""),
    ("kazanami-cli check -f n", "notes.txt"),
    ("kazanami-cli render 236A 2", ""),
    ("kazanami-cli sheet 236A --",
     "--encoding --form --game --names --names-from-titles --profile --scale --skin --steps "
     "--strict --transparent --width --windows"),
    # The games after --game, profile files after --profile.
    ("kazanami-cli translate 5LP --",
     "--encoding --game --games --no-title --profile --strict --timing --title"),
    ("kazanami-cli translate 5LP --game ",
     "anime blazblue ggst granblue kof2002 kofxv numbered sf6 sf6-modern snk tekken tekken8"),
    ("kazanami-cli sheet 5LP --game s", "sf6 sf6-modern snk"),
    ("kazanami-cli translate 5LP --profile ", "notes.txt skins"),
    ("kazanami-cli sheet 236A --width ", ""),
    ("kazanami-cli sheet -f notes.txt --form ", "png svg"),
    ("kazanami-cli sheet 236A -o n", "notes.txt"),
    ("kazanami-cli sheet -f notes.txt -o ", "LOUD.DLL arcade.dll notes.txt skins"),
    # bash splits --option=value at the =, as COMP_WORDBREAKS says.
    ("kazanami-cli render 236A --skin =",
     "LOUD.DLL anime arcade arcade.dll notes.txt numbered sf6 sf6-modern skins snk tekken"),
    ("kazanami-cli render 236A --skin = ar", "arcade arcade.dll"),
    ("kazanami-cli sheet 236A --form = s", "svg"),
    ("kazanami-cli check --encoding = u", "utf-8"),
    ("kazanami-cli render 236A --scale = ", ""),
]
for line, offered in CASES:
    script = (f"source {COMPLETION!r}; read -ra COMP_WORDS <<< {line!r}; "
              f"[[ {line!r} == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${{#COMP_WORDS[@]}} - 1)); "
              "_kazanami_cli 2>/dev/null; printf '%s\\n' \"${COMPREPLY[@]}\"")
    out = subprocess.run(["bash", "-c", script], cwd=folder, capture_output=True, text=True)
    got = " ".join(sorted(w for w in out.stdout.split("\n") if w))
    expect(got == offered, f"completing {line!r}: {got!r} instead of {offered!r}")

for f in failures:
    print("FAILED:", f)
print(f"cli docs: {len(failures)} failure(s)")
sys.exit(1 if failures else 0)
