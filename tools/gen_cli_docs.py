#!/usr/bin/env python3
"""kazanami-cli's --help text, man page and bash completion, made from its usage file and its
tables of options.

  gen_cli_docs.py help USAGE OUT.txt [--tables TABLES.json]
  gen_cli_docs.py header USAGE OUT.h [--tables TABLES.json]
  gen_cli_docs.py man USAGE OUT.1[.gz] --program NAME --version V --summary TEXT
                  [--tables TABLES.json]
  gen_cli_docs.py completion USAGE OUT --tables TABLES.json --program NAME
                  [--words METAVAR=WORD,WORD...]... [--only-words METAVAR=WORD,WORD...]...

The tables are what the program reads its words with (kazanami-cli-tables prints them): every
option with its metavariable and its entry under Options, the options taken before a
subcommand, and each subcommand's options with the values each takes there. A line "@options"
in the usage file stands for the entries, in the tables' order; the usage forms may name only
options of their subcommand's table (a form that starts with an option: of the program's),
and each option of a table must be named by a form, so that the forms cannot drift from what
the program reads.

The usage file is the --help text as the program prints it, but for the entries of "@options":
a "Usage:" block of forms (each
"  NAME WORDS...", optionally followed by two or more spaces and a short description), then
paragraphs separated by blank lines.

- A paragraph that opens with "Heading words: " becomes a section of its own.
- A paragraph whose first line stands alone at the margin and whose other lines are indented
  is titled by that line: a section when it ends with ":" ("Options:"), else a subsection
  ("check COMMAND"). Its body is read at its indent.
- In a body, a line indented by two spaces or more with a term, two or more spaces and a
  text is a list item; lines at the column of that text continue it. A line at the body's
  indent that starts with "-" and is followed by deeper lines is an option, the deeper lines
  its text. Other deeper lines are shown as typed (an example). Lines at the body's indent
  are prose.

The completion offers a subcommand's options as its table lists them, and an option's value by
its metavariable: a choice of words (png|svg), nothing for a number or a colour (N, PIXELS,
RRGGBB), folders for NAME/, files of that kind for NAME.ext, any file else; --words adds the
words a metavariable may also be (the built-in skins' names), and --only-words gives the words
it can only be (the games' names), without files. A value that is one lower-case word (list)
is offered as that word.
"""
import argparse
import gzip
import io
import json
import re
import sys

GAP = re.compile(r"\S( {2,})\S")
ONLY_WORDS = "-only-words"
OPTION = re.compile(r"^-{1,2}[A-Za-z][A-Za-z0-9-]*$")
METAVAR = re.compile(r"^[A-Z][A-Z0-9_]*(\.[A-Za-z0-9]+|/)?$")
NUMBER = re.compile(r"^([A-Z]|PIXELS|RRGGBB)$")
CHOICES = re.compile(r"^[a-z0-9.-]+(\|[a-z0-9.-]+)+$")
WORD = re.compile(r"^[a-z][a-z0-9-]*$")
OPTIONS_MARK = "@options"
HEADING = re.compile(r"^([A-Z][a-z]+(?: [a-z]+){0,2}): +(.*)$")


class UsageError(Exception):
    pass


def split_item(line):
    """(term, text, text column) of an indented 'term  text' line, or None."""
    stripped = line.lstrip(" ")
    indent = len(line) - len(stripped)
    m = GAP.search(stripped)
    if indent < 2 or not m:
        return None
    return stripped[:m.start(1)], stripped[m.end(1):], indent + m.end(1)


def parse(text):
    """The usage forms [(words, description)] and the paragraphs [[line]]."""
    blocks = [b.split("\n") for b in re.split(r"\n\s*\n", text.strip("\n"))]
    if not blocks or blocks[0][0] != "Usage:":
        raise UsageError("the usage file must start with a 'Usage:' line")
    forms = []
    for line in blocks[0][1:]:
        item = split_item(line)
        form, description = (item[0], item[1]) if item else (line.strip(), "")
        if not form:
            raise UsageError(f"an empty usage line in {blocks[0]!r}")
        forms.append((form.split(), description))
    return forms, blocks[1:]


def options_of(words):
    """{option: metavar or None} of one usage form: '[--skin SKIN.dll]' takes a value, and
    '[--encoding utf-8|cp932]' one of those words; '-o -' takes the value '-'."""
    found = {}
    plain = [w.strip("[]") for w in words]
    for i, w in enumerate(plain):
        if OPTION.match(w):
            nxt = plain[i + 1] if i + 1 < len(plain) else ""
            takes = ((METAVAR.match(nxt) or CHOICES.match(nxt) or nxt == "-") and
                     not words[i].endswith("]"))
            found[w] = nxt if takes else None
    return found


# --- the tables -------------------------------------------------------------------------------
def option_entries(tables):
    """The Options entries of every option with a help text, as --help shows them."""
    out = []
    for option in tables["options"]:
        if option["help"] is None:
            continue
        names = ", ".join(n for n in (option["short"], option["name"]) if n)
        out.append(f"  {names} {option['metavar']}" if option["metavar"] else f"  {names}")
        out.extend("      " + line for line in option["help"].split("\n"))
    return out


def check_forms(forms, tables, program):
    """Refuses usage forms that name an option their table lacks, or leave one unnamed."""
    subcommands = {sub["name"]: {o["name"] for o in sub["options"]} for sub in tables["subcommands"]}
    top = {o["name"] for o in tables["program"]}
    named = {name: set() for name in subcommands}
    named[""] = set()
    for words, _ in forms:
        if words[0] != program or len(words) < 2:
            raise UsageError(f"a usage form that does not start with {program}: {words!r}")
        sub = "" if OPTION.match(words[1]) else words[1]
        if sub not in named:
            raise UsageError(f"a usage form of no subcommand: {' '.join(words)!r}")
        found = set(options_of(words[1:] if not sub else words[2:]))
        allowed = top if not sub else subcommands[sub]
        for option in sorted(found - allowed):
            raise UsageError(f"{option} in {' '.join(words)!r}: {sub or program} takes no {option}")
        named[sub] |= found
    for sub, options in list(subcommands.items()) + [("", top)]:
        for option in sorted(options - named[sub] - (top if sub else set())):
            raise UsageError(f"no usage form of {sub or program} shows its {option}")


def compose(text, tables, program="kazanami-cli"):
    """The usage file with its "@options" line made the tables' entries, checked against them."""
    if tables is None:
        return text
    lines = text.split("\n")
    if lines.count(OPTIONS_MARK) != 1:
        raise UsageError(f"the usage file must have one line {OPTIONS_MARK!r}")
    forms, _ = parse(text)
    check_forms(forms, tables, program)
    at = lines.index(OPTIONS_MARK)
    return "\n".join(lines[:at] + option_entries(tables) + lines[at + 1:])


# --- C++ header -------------------------------------------------------------------------------
def c_literal(line):
    out = []
    for ch in line:
        if ch in '\\"':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def make_header(text):
    lines = text.split("\n")
    pieces = [c_literal(line + "\n") for line in lines[:-1]]
    if lines[-1]:
        pieces.append(c_literal(lines[-1]))
    body = "\n    ".join(pieces) if pieces else '""'
    return ("// Generated by tools/gen_cli_docs.py from the usage file: the --help text.\n"
            "#pragma once\n"
            f"inline constexpr char kUsageText[] =\n    {body};\n")


# --- man page ---------------------------------------------------------------------------------
def roff_text(text):
    """Plain text for roff: backslashes and minus signs kept as typed."""
    return text.replace("\\", "\\e").replace("-", "\\-")


def roff_line(text):
    text = roff_text(text)
    # A line may not start with a control character.
    return "\\&" + text if text[:1] in (".", "'") else text


def styled(words, program):
    """Usage words in man-page style: the program and options bold, metavariables italic."""
    out = []
    command = bool(words) and words[0] == program
    for i, word in enumerate(words):
        m = re.match(r"^(\[*)(.*?)(\]*)$", word)
        before, core, after = m.groups()
        if (command and i == 0) or OPTION.match(core) or (command and i == 1 and core.isalpha()):
            core = f"\\fB{roff_text(core)}\\fR"
        elif METAVAR.match(core):
            core = f"\\fI{roff_text(core)}\\fR"
        else:
            core = roff_text(core)
        out.append(before + core + after)
    return " ".join(out)


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def body_roff(lines, program, out, base=0):
    """Prose, items, options and examples of one paragraph body whose prose is at `base`."""
    prose, item, example = [], None, []

    def flush():
        nonlocal prose, item, example
        if prose:
            out.append(".PP")
            out.extend(roff_line(p) for p in prose)
            prose = []
        if item:
            out.append(".TP")
            term = styled(item[0].split(), program)
            out.append("\\&" + term if term[:1] in (".", "'") else term)
            out.extend(roff_line(t) for t in item[1])
            item = None
        if example:
            out.extend([".RS", ".nf"])
            out.extend(roff_line(e) for e in example)
            out.extend([".fi", ".RE"])
            example = []

    for i, line in enumerate(lines):
        indent = indent_of(line)
        nxt = lines[i + 1] if i + 1 < len(lines) else ""
        parts = split_item(line) if indent >= max(base, 2) else None
        if item and indent > base and (line.startswith(" " * item[2]) or item[2] < 0):
            item[1].append(line.strip())
        elif parts:
            flush()
            item = (parts[0], [parts[1]], parts[2])
        elif indent == base and line.strip().startswith("-") and indent_of(nxt) > base:
            flush()
            item = (line.strip(), [], -1)
        elif indent > base:
            if base == 0 and not (prose or example):
                raise UsageError(f"an indented line that is neither an item nor its text: {line!r}")
            if item or prose:
                flush()
            example.append(line[base + 2:] if line.startswith(" " * (base + 2)) else line.strip())
        else:
            if item or example:
                flush()
            prose.append(line.strip())
    flush()


def paragraph_roff(lines, program, out):
    first = lines[0]
    heading = HEADING.match(first)
    titled = (len(lines) > 1 and not first.startswith(" ") and
              all(line.startswith("  ") for line in lines[1:]))
    if titled:
        title = first.strip()
        if title.endswith(":"):
            out.append(f'.SH "{roff_text(title[:-1].upper())}"')
        else:
            out.append(f".SS {styled(title.split(), program)}")
        body_roff(lines[1:], program, out, base=min(indent_of(line) for line in lines[1:]))
        return
    if heading:
        out.append(f'.SH "{roff_text(heading.group(1).upper())}"')
        lines = [heading.group(2)] + lines[1:]
    body_roff(lines, program, out)


def make_man(text, program, version, summary):
    forms, paragraphs = parse(text)
    out = [f'.TH {roff_text(program.upper())} 1 "" "{roff_text(program)} {roff_text(version)}" '
           '"User Commands"', ".nh",
           ".SH NAME", f"{roff_text(program)} \\- {roff_text(summary)}",
           ".SH SYNOPSIS", ".nf"]
    out.extend(styled(words, program) for words, _ in forms)
    out.extend([".fi", ".SH DESCRIPTION"])
    # Every form again with its description, where the forms have them.
    if any(description for _, description in forms):
        for words, description in forms:
            out.extend([".TP", styled(words, program)] +
                       ([roff_line(description)] if description else []))
    for lines in paragraphs:
        paragraph_roff(lines, program, out)
    return "\n".join(out) + "\n"


# --- bash completion --------------------------------------------------------------------------
def value_action(metavars, extra_words):
    """The completion of an option's value that may be any of `metavars`."""
    words, globs, folders, files = [], [], False, False
    for metavar in metavars:
        if NUMBER.match(metavar) or metavar == "-":  # a number, or "-": nothing to offer
            continue
        if CHOICES.match(metavar) or WORD.match(metavar):
            words += metavar.split("|")
            continue
        words += extra_words.get(metavar.rstrip("/"), [])
        if metavar in extra_words.get(ONLY_WORDS, []):
            continue
        if metavar.endswith("/"):
            folders = True
        elif "." in metavar:
            ext = metavar.rsplit(".", 1)[1]
            globs.append("".join(f"[{c.lower()}{c.upper()}]" if c.isalpha() else c for c in ext))
            folders = True
        else:
            files = True
    pieces = []
    if words:
        pieces.append(f"$(compgen -W \"{' '.join(dict.fromkeys(words))}\" -- \"$cur\")")
    if files:
        pieces.append("$(compgen -f -- \"$cur\")")
    else:
        pieces += [f"$(compgen -f -X '!*.{glob}' -- \"$cur\")" for glob in dict.fromkeys(globs)]
        if folders:
            pieces.append("$(compgen -d -- \"$cur\")")
    if not pieces:
        return "return"
    named = "; compopt -o filenames" if files or folders else ""
    return f"COMPREPLY=({' '.join(pieces)}){named}; return"


def make_completion(tables, program, extra_words):
    top = [o["name"] for o in tables["program"]]
    subcommands = {}
    for sub in tables["subcommands"]:
        subcommands[sub["name"]] = {o["name"]: [o["values"]] if o["values"] else []
                                    for o in sub["options"]}
    function = "_" + re.sub(r"\W", "_", program)
    value_cases = []
    for sub, options in subcommands.items():
        for option, metavars in options.items():
            if metavars:
                value_cases.append(f"        {sub}:{option}) {value_action(metavars, extra_words)} ;;")
    top_cases = [f"            {o['name']}) {value_action([o['values']], extra_words)} ;;"
                 for o in tables["program"] if o["values"]]
    option_cases = [f"        {sub}) options=\"{' '.join(opts)}\" ;;"
                    for sub, opts in subcommands.items()]
    names = "|".join(subcommands)
    return f"""# bash completion for {program}, generated by tools/gen_cli_docs.py from its tables of options.
{function}() {{
    local cur=${{COMP_WORDS[COMP_CWORD]}} prev=${{COMP_WORDS[COMP_CWORD-1]}} sub="" options="" i
    COMPREPLY=()
    # bash splits --option=value at the =: the value is completed as after --option.
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${{COMP_WORDS[COMP_CWORD-2]}}
    fi
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${{COMP_WORDS[i]}} in {names}) sub=${{COMP_WORDS[i]}}; break ;; esac
    done
    if [[ -z $sub ]]; then
        case $prev in
{chr(10).join(top_cases) if top_cases else '            :) ;;'}
        esac
        COMPREPLY=($(compgen -W "{' '.join(list(subcommands) + top)}" -- "$cur"))
        return
    fi
    case $sub:$prev in
{chr(10).join(value_cases) if value_cases else '        :) ;;'}
    esac
    case $sub in
{chr(10).join(option_cases)}
    esac
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options" -- "$cur"))
}}
complete -F {function} {program}
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("what", choices=["help", "header", "man", "completion"])
    ap.add_argument("usage")
    ap.add_argument("out")
    ap.add_argument("--program", default="kazanami-cli")
    ap.add_argument("--version", default="")
    ap.add_argument("--summary", default="")
    ap.add_argument("--words", action="append", default=[], metavar="METAVAR=WORD,WORD...")
    ap.add_argument("--tables", help="the tables of options as JSON (kazanami-cli-tables)")
    ap.add_argument("--only-words", action="append", default=[], metavar="METAVAR=WORD,WORD...")
    args = ap.parse_args()
    extra_words = {}
    for given in args.words + args.only_words:
        metavar, _, words = given.partition("=")
        extra_words.setdefault(metavar, []).extend(w for w in words.split(",") if w)
    # The metavariables that take their words alone, listed under a key no metavariable has.
    extra_words[ONLY_WORDS] = [given.partition("=")[0] for given in args.only_words]
    with open(args.usage, encoding="utf-8", newline="") as f:
        text = f.read()
    tables = None
    if args.tables:
        with open(args.tables, encoding="utf-8") as f:
            tables = json.load(f)
    try:
        if args.what == "completion":
            if tables is None:
                raise UsageError("the completion is made from the tables: give --tables")
            result = make_completion(tables, args.program, extra_words)
        else:
            text = compose(text, tables, args.program)
            if args.what == "help":
                result = text
            elif args.what == "header":
                result = make_header(text)
            else:
                result = make_man(text, args.program, args.version, args.summary)
    except UsageError as e:
        print(f"gen_cli_docs: {args.usage}: {e}", file=sys.stderr)
        return 1
    data = result.encode("utf-8")
    if args.out.endswith(".gz"):
        # No time stamp and no name inside: the same usage file gives the same bytes.
        buffer = io.BytesIO()
        with gzip.GzipFile(filename="", mode="wb", fileobj=buffer, mtime=0, compresslevel=9) as z:
            z.write(data)
        data = buffer.getvalue()
    with open(args.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
