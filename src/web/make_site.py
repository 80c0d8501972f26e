#!/usr/bin/env python3
"""Pieces of the web page's folder that are made at build time.

  make_site.py vendor SRC.js NAME OUT.js
      a CommonJS file (one that assigns exports.NAME) as an ES module exporting NAME
  make_site.py page INDEX.html README.md EXAMPLES.txt OUT.html [notation-GAME.txt...]
      the page with its help filled in: <!-- examples --> becomes a button for each command
      of the examples file, then a link for each line of each game's notation examples (a
      notation link #n=LINE&game=GAME, which the page opens as it opens any), <!-- language
      --> the README's table of the command language (its section "The command language"),
      all as static HTML
  make_site.py gzip SITE
      FILE.gz beside every file of SITE that a static host sends compressed (HTML, CSS,
      JavaScript, WebAssembly, glyph blocks, texts), rewritten only when it changes
"""
import gzip
import html
import os
import re
import sys
import urllib.parse

COMPRESSED = (".html", ".css", ".js", ".wasm", ".bin", ".txt", ".svg")


def vendor(src, name, out):
    body = open(src, encoding="utf-8").read()
    text = ("// %s, vendored at build time from its npm package (licence in its header).\n"
            "const exports = {};\n%s\nexport { %s };\n"
            % (os.path.basename(src), body, name))
    write(out, text)


def inline(text):
    """A line of Markdown as HTML: `code` spans, the rest escaped."""
    parts = text.split("`")
    if len(parts) % 2 == 0:
        sys.exit("make_site: an unclosed ` in: " + text)
    return "".join("<code>%s</code>" % html.escape(p, quote=False) if i % 2 else html.escape(p, quote=False)
                   for i, p in enumerate(parts))


def language(readme):
    """The README's section on the command language: its table and the lines after it."""
    lines = open(readme, encoding="utf-8").read().split("\n")
    try:
        start = lines.index("## The command language") + 1
    except ValueError:
        sys.exit("make_site: %s has no section \"The command language\"" % readme)
    body = []
    for line in lines[start:]:
        if line.startswith("## "):
            break
        body.append(line)
    rows = [l for l in body if l.startswith("|")]
    if len(rows) < 3 or not re.fullmatch(r"\|(-+\|)+", rows[1].replace(" ", "")):
        sys.exit("make_site: the command language's table is not where it was")
    cells = [[c.strip() for c in r.strip("|").split("|")] for r in rows]
    out = ['<table class="reference">', "<thead><tr>%s</tr></thead>" % "".join(
        '<th scope="col">%s</th>' % inline(c) for c in cells[0]), "<tbody>"]
    for row in cells[2:]:
        out.append("<tr>%s</tr>" % "".join("<td>%s</td>" % inline(c) for c in row))
    out.append("</tbody></table>")
    notes = " ".join(l.strip() for l in body if l.strip() and not l.startswith("|"))
    if notes:
        out.append('<p class="hint">%s</p>' % inline(notes))
    return "\n".join(out)


def examples(path):
    """A button for each command of the examples file, named by its title where it has one."""
    out = ['<ul class="examples">']
    for line in open(path, encoding="utf-8").read().split("\n"):
        command = line.strip()
        if not command or command.startswith("#"):
            continue
        title = re.match(r'"([^"]*)"', command)
        out.append('<li><button type="button" class="example" data-command="%s">'
                   '<span class="example-title">%s</span> <code>%s</code></button></li>'
                   % (html.escape(command), html.escape(title.group(1) if title else command, quote=False),
                      html.escape(command, quote=False)))
    out.append("</ul>")
    return "\n".join(out)


def notation_examples(paths):
    """A link for each line of each game's notation examples (notation-GAME.txt), by game."""
    if not paths:
        return ""
    out = ['<h3>In a game\'s notation</h3>', '<ul class="examples">']
    for path in paths:
        game = re.fullmatch(r"notation-([a-z0-9_-]+)\.txt", os.path.basename(path))
        if not game:
            sys.exit("make_site: %s is not named notation-GAME.txt" % path)
        for line in open(path, encoding="utf-8").read().split("\n"):
            notation = line.strip()
            if not notation:
                continue
            link = "#n=%s&game=%s" % (urllib.parse.quote(notation, safe="!~*'()"), game.group(1))
            out.append('<li><a class="button example" href="%s">'
                       '<span class="example-title">%s</span> <code>%s</code></a></li>'
                       % (html.escape(link), html.escape(game.group(1), quote=False),
                          html.escape(notation, quote=False)))
    out.append("</ul>")
    return "\n".join(out)


def page(index, readme, examples_file, out, notation_files=()):
    text = open(index, encoding="utf-8").read()
    help_examples = examples(examples_file) + "\n" + notation_examples(notation_files)
    for mark, part in (("<!-- examples -->", help_examples.rstrip("\n")),
                       ("<!-- language -->", language(readme))):
        if text.count(mark) != 1:
            sys.exit("make_site: %s should hold %s once" % (index, mark))
        text = text.replace(mark, part)
    write(out, text)


def compress(site):
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(".gz"):
                # A copy whose file is gone goes too.
                if not os.path.exists(path[:-3]):
                    os.remove(path)
                continue
            if not name.endswith(COMPRESSED):
                continue
            data = gzip.compress(open(path, "rb").read(), compresslevel=9, mtime=0)
            packed = path + ".gz"
            if not os.path.exists(packed) or open(packed, "rb").read() != data:
                with open(packed + ".part", "wb") as f:
                    f.write(data)
                os.replace(packed + ".part", packed)
            elif os.stat(packed).st_mtime < os.stat(path).st_mtime:
                os.utime(packed)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        os.utime(path)  # done for the build, which goes by the time


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "vendor":
        vendor(*sys.argv[2:])
    elif len(sys.argv) >= 6 and sys.argv[1] == "page":
        page(*sys.argv[2:6], notation_files=sys.argv[6:])
    elif len(sys.argv) == 3 and sys.argv[1] == "gzip":
        compress(sys.argv[2])
    else:
        sys.exit(__doc__)
