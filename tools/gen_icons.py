#!/usr/bin/env python3
"""Builds Windows icon files (.ico) from a description of each picture.

  gen_icons.py DESCRIPTION OUTDIR [--stamp FILE] [--rc FILE]
      writes OUTDIR/icon_<id>.ico for every icon the description defines; --rc also writes
      the resource-script lines of those icons and a STRINGTABLE of its strings, for a skin's
      resource script to #include
  gen_icons.py DESCRIPTION --preview OUT.png [--scale N]
      every picture of the description side by side, transparent pixels tinted (the panel
      itself, composed from a built skin: kazanami-cli render COMMAND -o DIR/ --skin SKIN.dll)

A description is a Python file run with the drawing vocabulary below in scope. It draws
pictures on Image objects and registers them with icon(id, image, ...), one image per
size, and the strings of its resource script with string(id, text); include(path) runs
another description file (a path relative to the one that includes it) in the same scope.
Every image is stored with 4 bits per pixel (a palette of at most 16 colours, made from the
colours the picture uses) and a transparency mask; a pixel left untouched is transparent.

Vocabulary: Image(w, h); colours as 0xRRGGBB numbers (BLACK, WHITE, GREY, SILVER, ...);
shapes are pixel masks: disc, ellipse, rect, polygon, line, grid; shape operations
union, minus, edge, shift, rotate90, mirror; Image.fill(shape, colour) and
Image.paint(rows, key, x, y) for text grids; the lever geometry: direction_vector(n).
"""
import math
import os
import struct
import sys
import zlib

BLACK, WHITE = 0x000000, 0xFFFFFF
GREY, SILVER, DARK_GREY = 0x808080, 0xC0C0C0, 0x404040
RED, MAROON, YELLOW, OLIVE = 0xFF0000, 0x800000, 0xFFFF00, 0x808000
LIME, GREEN, AQUA, TEAL = 0x00FF00, 0x008000, 0x00FFFF, 0x008080
BLUE, NAVY, FUCHSIA, PURPLE = 0x0000FF, 0x000080, 0xFF00FF, 0x800080

SAMPLES = 4  # a pixel belongs to a shape when half of its 4x4 sample points do


class Shape:
    """A set of pixels (x, y)."""

    def __init__(self, pixels=()):
        self.pixels = frozenset(pixels)

    def __or__(self, other):
        return Shape(self.pixels | other.pixels)

    def __sub__(self, other):
        return Shape(self.pixels - other.pixels)

    def __and__(self, other):
        return Shape(self.pixels & other.pixels)


def _sampled(inside, x0, y0, x1, y1):
    """Pixels of the box whose sample points lie inside the region at least half the time."""
    pixels = []
    need = (SAMPLES * SAMPLES + 1) // 2
    for y in range(max(0, math.floor(y0)), math.ceil(y1)):
        for x in range(max(0, math.floor(x0)), math.ceil(x1)):
            hits = 0
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    if inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES):
                        hits += 1
            if hits >= need:
                pixels.append((x, y))
    return Shape(pixels)


def ellipse(cx, cy, rx, ry):
    """Filled ellipse; coordinates are continuous, pixel (x, y) spans x..x+1, y..y+1."""
    return _sampled(
        lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
        cx - rx,
        cy - ry,
        cx + rx,
        cy + ry,
    )


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x0, y0, x1, y1):
    """Pixels x0..x1-1, y0..y1-1."""
    return Shape((x, y) for y in range(y0, y1) for x in range(x0, x1))


def polygon(points):
    """Filled polygon (even-odd rule) through continuous corner points."""

    def inside(x, y):
        odd = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                odd = not odd
        return odd

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return _sampled(inside, min(xs), min(ys), max(xs), max(ys))


def line(x0, y0, x1, y1, width):
    """A stroke of the given width with round ends."""
    r = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r * r

    return _sampled(inside, min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)


def grid(rows, x=0, y=0, char="#"):
    """The pixels of a text grid marked with char, placed at (x, y)."""
    return Shape(
        (x + i, y + j) for j, row in enumerate(rows) for i, c in enumerate(row) if c == char
    )


def edge(shape):
    """The pixels of the shape that touch a pixel outside it (a one-pixel outline)."""
    p = shape.pixels
    return Shape(
        (x, y) for (x, y) in p if not {(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)} <= p
    )


def shift(shape, dx, dy):
    return Shape((x + dx, y + dy) for (x, y) in shape.pixels)


def rotate90(rows, times=1):
    """A square text grid turned clockwise by 90 degrees, times times."""
    for _ in range(times % 4):
        rows = [
            "".join(rows[len(rows) - 1 - j][i] for j in range(len(rows)))
            for i in range(len(rows[0]))
        ]
    return rows


def mirror(rows):
    """A text grid flipped left to right."""
    return [row[::-1] for row in rows]


def direction_vector(n):
    """Screen direction (dx, dy) of numeric-keypad direction n: 1 down-left ... 9 up-right."""
    return ((n - 1) % 3 - 1, 1 - (n - 1) // 3)


def blend(a, b, t):
    """The colour t of the way from a to b."""
    parts = [round(((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t) for s in (16, 8, 0)]
    return (parts[0] << 16) | (parts[1] << 8) | parts[2]


class Image:
    def __init__(self, width, height=None):
        self.width = width
        self.height = width if height is None else height
        self.pixels = [[None] * self.width for _ in range(self.height)]

    def fill(self, shape, colour):
        for x, y in shape.pixels:
            if 0 <= x < self.width and 0 <= y < self.height:
                self.pixels[y][x] = colour
        return self

    def paint(self, rows, key, x=0, y=0):
        """A text grid: each character of key is a colour; other characters are left alone."""
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c in key:
                    self.fill(Shape([(x + i, y + j)]), key[c])
        return self

    def clear(self, shape):
        for x, y in shape.pixels:
            if 0 <= x < self.width and 0 <= y < self.height:
                self.pixels[y][x] = None
        return self

    def copy(self):
        other = Image(self.width, self.height)
        other.pixels = [row[:] for row in self.pixels]
        return other


# ---------------------------------------------------------------------------- icon files


def _palette(image, where):
    colours = sorted({c for row in image.pixels for c in row if c is not None} - {BLACK})
    # Index 0 is black: transparent pixels carry it, so that mask-and-image drawing leaves
    # the background as it was.
    palette = [BLACK] + colours
    if len(palette) > 16:
        sys.exit(f"{where}: {len(palette)} colours, at most 16 fit 4 bits per pixel")
    return palette + [BLACK] * (16 - len(palette))


def _dib(image, where):
    """BITMAPINFOHEADER, palette, 4-bit image rows and the 1-bit mask, rows bottom-up."""
    w, h = image.width, image.height
    palette = _palette(image, where)
    index = {c: i for i, c in reversed(list(enumerate(palette)))}
    xor_stride = ((w * 4 + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(h)):
        row = image.pixels[y]
        nibbles = [0 if c is None else index[c] for c in row]
        line_bytes = bytearray(xor_stride)
        for x in range(w):
            line_bytes[x // 2] |= nibbles[x] << (4 if x % 2 == 0 else 0)
        xor += line_bytes
        mask_bytes = bytearray(and_stride)
        for x in range(w):
            if row[x] is None:
                mask_bytes[x // 8] |= 0x80 >> (x % 8)
        mask += mask_bytes
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette)
    return header + colours + bytes(xor) + bytes(mask)


def ico_bytes(images, where):
    """One icon file holding the images, smallest first."""
    images = sorted(images, key=lambda im: im.width)
    blobs = [_dib(im, f"{where} {im.width}x{im.height}") for im in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        out += struct.pack(
            "<BBBBHHII", im.width % 256, im.height % 256, 16, 0, 1, 4, len(blob), offset
        )
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


# ------------------------------------------------------------------------------ previews


def _png(width, height, rgb_rows):
    raw = b"".join(
        b"\x00" + bytes(v for c in row for v in (c >> 16, (c >> 8) & 255, c & 255))
        for row in rgb_rows
    )

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        )

    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def draw(self, image, left, top, transparent=None):
        for y in range(image.height):
            for x in range(image.width):
                c = image.pixels[y][x]
                if c is None:
                    c = transparent
                if c is not None and 0 <= left + x < self.width and 0 <= top + y < self.height:
                    self.rows[top + y][left + x] = c

    def save(self, path, scale):
        rows = []
        for row in self.rows:
            wide = [c for c in row for _ in range(scale)]
            rows += [wide] * scale
        with open(path, "wb") as f:
            f.write(_png(self.width * scale, self.height * scale, rows))


def preview(icons, path, scale):
    """Every icon in a row of its own, its sizes side by side; transparency tinted."""
    gap = 4
    width = gap + max(sum(im.width + gap for im in ims) for ims in icons.values())
    height = gap + sum(max(im.height for im in ims) + gap for ims in icons.values())
    canvas = Canvas(width, height, 0x606060)
    top = gap
    for ident in sorted(icons):
        left = gap
        for im in sorted(icons[ident], key=lambda im: -im.width):
            canvas.draw(im, left, top, transparent=0xD8ECEC)
            left += im.width + gap
        top += max(im.height for im in icons[ident]) + gap
    canvas.save(path, scale)


# ------------------------------------------------------------------------------ main


def load(path):
    """The icons and strings of a description: {id: [images]}, {id: text}."""
    icons, strings = {}, {}

    def icon(ident, *images):
        if ident in icons:
            sys.exit(f"{path}: icon {ident} defined twice")
        sizes = [im.width for im in images]
        if len(set(sizes)) != len(sizes) or any(im.width != im.height for im in images):
            sys.exit(f"{path}: icon {ident}: one square image per size")
        icons[ident] = list(images)

    def string(ident, text):
        if ident in strings:
            sys.exit(f"{path}: string {ident} defined twice")
        if not text or len(text) > 255:
            sys.exit(f"{path}: string {ident}: from 1 to 255 characters")
        strings[ident] = text

    scope = {name: value for name, value in globals().items() if not name.startswith("_")}
    scope["icon"] = icon
    scope["string"] = string

    def run(file):
        with open(file, encoding="utf-8") as f:
            source = f.read()
        outer = scope.get("__file__")
        scope["__file__"] = file
        exec(compile(source, file, "exec"), scope)
        scope["__file__"] = outer

    scope["include"] = lambda other: run(os.path.join(os.path.dirname(scope["__file__"]), other))
    run(path)
    if not icons:
        sys.exit(f"{path}: no icons")
    return icons, strings


def rc_text(icons, strings):
    """The resource-script lines of the icons (icon_<id>.ico beside it) and the strings. Every
    character beyond ASCII is written as an escape, so that the lines read the same in any
    code page the including script declares."""

    def quoted(text):
        out = ""
        for c in text:
            if c == '"':
                out += '""'
            elif c == "\\":
                out += "\\\\"
            elif 0x20 <= ord(c) < 0x7F:
                out += c
            elif ord(c) > 0xFFFF:
                sys.exit(f"string {text!r}: a character beyond U+FFFF")
            else:
                out += "\\x%04X" % ord(c)
        return 'L"' + out + '"'

    lines = ["// Generated by tools/gen_icons.py."]
    if strings:
        lines += (
            ["STRINGTABLE", "BEGIN"]
            + [f"    {i}, {quoted(strings[i])}" for i in sorted(strings)]
            + ["END"]
        )
    lines += [f'{i} ICON "icon_{i}.ico"' for i in sorted(icons)]
    return "\n".join(lines) + "\n"


def main(argv):
    args = list(argv)
    opts = {}
    for flag in ("--stamp", "--rc", "--preview", "--scale"):
        if flag in args:
            i = args.index(flag)
            opts[flag] = args[i + 1]
            del args[i : i + 2]
    if not args:
        sys.exit(__doc__)
    icons, strings = load(args[0])
    scale = int(opts.get("--scale", 4))
    if "--preview" in opts:
        preview(icons, opts["--preview"], scale)
    if len(args) >= 2:
        os.makedirs(args[1], exist_ok=True)
        for ident, images in icons.items():
            data = ico_bytes(images, f"{args[0]}: icon {ident}")
            target = os.path.join(args[1], f"icon_{ident}.ico")
            # Rewrite only what changed, so that resource scripts are not rebuilt for nothing.
            old = open(target, "rb").read() if os.path.exists(target) else None
            if old != data:
                with open(target, "wb") as f:
                    f.write(data)
        if "--rc" in opts:
            text = rc_text(icons, strings)
            old = open(opts["--rc"]).read() if os.path.exists(opts["--rc"]) else None
            if old != text:
                with open(opts["--rc"], "w") as f:
                    f.write(text)
        if "--stamp" in opts:
            with open(opts["--stamp"], "w") as f:
                f.write("\n".join(f"icon_{i}.ico" for i in sorted(icons)) + "\n")
    elif "--preview" not in opts:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
