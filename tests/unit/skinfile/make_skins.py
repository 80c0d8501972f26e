#!/usr/bin/env python3
"""make_skins.py OUTDIR: the skin modules of the renderer's tests, written byte by byte.

  skin64.dll / skin32.dll  PE32+ / PE32 skins: released buttons 121..127 and pressed buttons
                           400..406 except 403, each button in another image format (1, 4, 8,
                           24 bits with mask, 32 bits with alpha, PNG), two sizes per group;
                           strings 30 and 31 (Japanese)
  nores.dll                a module without a resource section
  broken.dll               icon 121 names a missing image, the small images of 122 (unknown
                           depth), 123 (a DIB cut after its header) and 126 (a cut PNG) are
                           damaged; the string block is cut short
  loop.dll                 a resource directory whose entries point back at the root
  png_forms.dll            PNG images in the other forms a decoder must expand (Adam7
                           interlacing, RGB, palette with tRNS, grey with alpha, 16 bits), a
                           PNG cut right after its last row, and one larger than
                           1 MiB; expected/forms/<id>_<size>.rgb as below
  bomb.dll                 every icon group of the sheet names one 16x16 PNG image whose
                           stream goes on with 900 MiB of compressed zeros after its last row
                           and is then cut (a reader that inflates them fails, after seconds
                           for each cell)
  icons/icon_<id>.ico      the same icons as .ico files (for a resource compiler)
  expected/<id>_<size>.rgb each icon drawn over white at the size asked for, 3 bytes a pixel

The expected pictures are computed here independently of the reader: mask pixels are drawn
as (white AND mask) XOR colour, alpha pixels blended over white.
"""
import os
import struct
import sys
import zlib

WHITE = 0xFFFFFF


# ------------------------------------------------------------------ pictures


def transparent(x, y):
    return (x + 2 * y) % 7 == 0


def picture(ident, size, kind):
    """(colour, mask, alpha) rows of icon ident at size; kind is the storage format."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            mask = 1 if transparent(x, y) else 0
            alpha = 0 if mask else (128 if x == y else 255)
            if kind == 1:
                colour = WHITE if (x // 2 + y // 2) % 2 else 0
            elif kind == 4:
                i = (x + y) % 16
                colour = palette4(ident)[i]
            elif kind == 8:
                i = (x * 16 + y * 3) % 256
                colour = palette8(ident)[i]
            else:
                colour = ((ident & 0xFF) << 16) | ((x * 7) & 0xFF) << 8 | ((y * 5) & 0xFF)
            if kind in (32, "png"):
                mask = 0
            elif mask and (x + y) % 3 and kind == 24:
                colour = 0  # a clear pixel; the others (and every masked palette pixel) show the XOR rule
            row.append((colour, mask, alpha, index_of(ident, kind, x, y)))
        rows.append(row)
    return rows


def palette4(ident):
    return [((i * 16) << 16) | ((i * 8) << 8) | (ident & 0xFF) for i in range(16)]


def palette8(ident):
    return [(i << 16) | ((255 - i) << 8) | (ident & 0xFF) for i in range(256)]


def index_of(ident, kind, x, y):
    if kind == 1:
        return (x // 2 + y // 2) % 2
    if kind == 4:
        return (x + y) % 16
    if kind == 8:
        return (x * 16 + y * 3) % 256
    return 0


def dib(ident, size, kind):
    rows = picture(ident, size, kind)
    bits = kind if kind != "png" else 32
    palette = {1: [0, WHITE], 4: palette4(ident), 8: palette8(ident)}.get(kind, [])
    stride = ((size * bits + 31) // 32) * 4
    mask_stride = ((size + 31) // 32) * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        mline = bytearray(mask_stride)
        for x, (c, m, a, i) in enumerate(row):
            if bits == 1:
                line[x // 8] |= i << (7 - x % 8)
            elif bits == 4:
                line[x // 2] |= i << (4 if x % 2 == 0 else 0)
            elif bits == 8:
                line[x] = i
            elif bits == 24:
                line[3 * x : 3 * x + 3] = bytes((c & 255, (c >> 8) & 255, c >> 16))
            else:
                line[4 * x : 4 * x + 4] = bytes((c & 255, (c >> 8) & 255, c >> 16, a))
            if m:
                mline[x // 8] |= 0x80 >> (x % 8)
        colour += line
        mask += mline
    header = struct.pack(
        "<IiiHHIIiiII",
        40,
        size,
        2 * size,
        1,
        bits,
        0,
        len(colour) + len(mask),
        0,
        0,
        len(palette),
        0,
    )
    pal = b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette)
    return header + pal + bytes(colour) + bytes(mask)


def png(ident, size):
    rows = picture(ident, size, "png")
    raw = b"".join(
        b"\x00" + b"".join(bytes((c >> 16, (c >> 8) & 255, c & 255, a)) for c, m, a, i in row)
        for row in rows
    )

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        )

    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def png_file(
    width, height, colour_type, depth, rows, interlace=False, plte=None, trns=None, stream=None
):
    """A PNG of sample rows (one list of channel values per pixel), unfiltered; `stream`
    replaces the compressed image data."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]

    def line(pixels):
        out, acc, nbits = bytearray(b"\x00"), 0, 0
        for px in pixels:
            for v in px[:channels]:
                if depth == 16:
                    out += struct.pack(">H", v)
                elif depth == 8:
                    out.append(v)
                else:
                    acc, nbits = (acc << depth) | v, nbits + depth
                    if nbits == 8:
                        out.append(acc)
                        acc, nbits = 0, 0
        if nbits:
            out.append(acc << (8 - nbits))
        return bytes(out)

    if interlace:
        raw = b""
        for x0, y0, dx, dy in (
            (0, 0, 8, 8),
            (4, 0, 8, 8),
            (0, 4, 4, 8),
            (2, 0, 4, 4),
            (0, 2, 2, 4),
            (1, 0, 2, 2),
            (0, 1, 1, 2),
        ):
            if x0 >= width or y0 >= height:
                continue
            raw += b"".join(line(rows[y][x0::dx]) for y in range(y0, height, dy))
    else:
        raw = b"".join(line(row) for row in rows)

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        )

    out = b"\x89PNG\r\n\x1a\n" + chunk(
        b"IHDR",
        struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0),
    )
    if plte:
        out += chunk(b"PLTE", b"".join(bytes((c >> 16, (c >> 8) & 255, c & 255)) for c in plte))
    if trns:
        out += chunk(b"tRNS", bytes(trns))
    return (
        out + chunk(b"IDAT", stream(raw) if stream else zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    )


def blend_over_white(c, a):
    v = 0
    for shift in (16, 8, 0):
        s = (c >> shift) & 255
        v |= ((s * a + 255 * (255 - a) + 127) // 255) << shift
    return v


def png_forms():
    """{id: (png bytes, size, expected over white or None)}; None: the reader refuses it."""
    forms = {}

    def rgba_rows(ident, size):
        return [
            [((c >> 16), (c >> 8) & 255, c & 255, a) for c, m, a, i in row]
            for row in picture(ident, size, "png")
        ]

    def expected(rows):
        return b"".join(
            bytes(
                (
                    (v := blend_over_white((r << 16) | (g << 8) | b, a)) >> 16,
                    (v >> 8) & 255,
                    v & 255,
                )
            )
            for row in rows
            for r, g, b, a in row
        )

    rows = rgba_rows(121, 32)
    forms[121] = (png_file(32, 32, 6, 8, rows, interlace=True), 32, expected(rows))
    rows = rgba_rows(122, 13)  # an odd size leaves some passes short
    forms[122] = (png_file(13, 13, 6, 8, rows, interlace=True), 13, expected(rows))
    rows = [[(r, g, b, 255) for r, g, b, a in row] for row in rgba_rows(123, 16)]
    forms[123] = (png_file(16, 16, 2, 8, rows), 16, expected(rows))
    plte = [((i * 16) << 16) | ((255 - i * 16) << 8) | 0x40 for i in range(16)]
    trns = [255 - 17 * i for i in range(16)]
    index_rows = [[((x + 2 * y) % 16,) for x in range(16)] for y in range(16)]
    rows = [
        [(plte[i] >> 16, (plte[i] >> 8) & 255, plte[i] & 255, trns[i]) for (i,) in row]
        for row in index_rows
    ]
    forms[124] = (png_file(16, 16, 3, 4, index_rows, plte=plte, trns=trns), 16, expected(rows))
    grey_rows = [
        [((x * 16 + y) & 255, 255 if (x + y) % 3 else 96) for x in range(16)] for y in range(16)
    ]
    rows = [[(g, g, g, a) for g, a in row] for row in grey_rows]
    forms[125] = (png_file(16, 16, 4, 8, grey_rows), 16, expected(rows))
    rows = rgba_rows(126, 16)
    forms[126] = (
        png_file(16, 16, 6, 16, [[tuple(v * 257 for v in px) for px in row] for row in rows]),
        16,
        expected(rows),
    )

    # Cut right after the last row: the stream never ends and there is no IEND. A reader that
    # stops after the last row needs nothing more.
    def rows_only(raw):
        z = zlib.compressobj(9)
        return z.compress(raw) + z.flush(zlib.Z_SYNC_FLUSH)

    rows = rgba_rows(127, 16)
    cut = png_file(16, 16, 6, 8, rows, stream=rows_only)
    forms[127] = (cut[:-12], 16, expected(rows))
    # Stored without compression, so that it stays over 1 MiB.
    rows = rgba_rows(400, 16)
    forms[400] = (
        png_file(16, 16, 6, 8, rows, stream=lambda raw: zlib.compress(raw + bytes(1 << 20), 0)),
        16,
        None,
    )
    return forms


def bomb_png(zeros):
    """A 16x16 PNG whose compressed stream goes on with `zeros` zero bytes after the image and
    is then cut, with no end of the stream and no IEND: a reader that stops after the last row
    decodes it, one that reads on inflates all the zeros and then fails."""
    rows = [
        [((c >> 16), (c >> 8) & 255, c & 255, a) for c, m, a, i in row]
        for row in picture(405, 16, "png")
    ]

    def stream(raw):
        z = zlib.compressobj(9)
        out = z.compress(raw)
        chunk = bytes(1 << 20)
        for _ in range(zeros >> 20):
            out += z.compress(chunk)
        return out + z.flush(zlib.Z_SYNC_FLUSH)

    return png_file(16, 16, 6, 8, rows, stream=stream)[:-12]


def bomb_module(zeros):
    """Every icon group the sheet asks for (levers 201..209, buttons 121..127, 400..406) at
    every size names the one bomb image."""
    image = bomb_png(zeros)
    res = {3: {1: image}, 14: {}}
    for ident in list(range(201, 210)) + list(range(121, 128)) + list(range(400, 407)):
        res[14][ident] = group_icon(
            [(16, 32, len(image), 1), (32, 32, len(image), 1), (48, 32, len(image), 1)]
        )
    return module(res)


def over_white(ident, size, kind):
    out = bytearray()
    for row in picture(ident, size, kind):
        for c, m, a, i in row:
            if kind in (32, "png"):
                v = 0
                for shift in (16, 8, 0):
                    s = (c >> shift) & 255
                    v |= ((s * a + 255 * (255 - a) + 127) // 255) << shift
            else:
                v = ((WHITE if m else 0) ^ c) & WHITE
            out += bytes((v >> 16, (v >> 8) & 255, v & 255))
    return bytes(out)


KINDS = [1, 4, 8, 24, 32, "png", 4]  # button n's format
SIZES = (16, 32)


def image(ident, size, kind):
    return png(ident, size) if kind == "png" else dib(ident, size, kind)


# ------------------------------------------------------------------ resources and modules


def group_icon(entries):
    """entries: (size, bits, byte count, icon id)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    for size, bits, count, icon_id in entries:
        out += struct.pack("<BBBBHHIH", size % 256, size % 256, 0, 0, 1, bits, count, icon_id)
    return out


def ico_file(images):
    """images: (size, bits, bytes)."""
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    return bytes(out)


def string_block(strings):
    out = b""
    for i in range(16):
        s = strings.get(i, "")
        units = s.encode("utf-16-le")
        out += struct.pack("<H", len(units) // 2) + units
    return out


def skin_resources(icon_dir=None):
    res = {3: {}, 14: {}, 6: {}}
    next_icon = 1
    ids = [121 + n for n in range(7)] + [400 + n for n in range(7) if n != 3]
    for ident in ids:
        n = ident - 121 if ident < 400 else ident - 400
        kind = KINDS[n]
        entries, files = [], []
        for size in SIZES:
            data = image(ident, size, kind)
            bits = 32 if kind == "png" else kind
            res[3][next_icon] = data
            entries.append((size, bits, len(data), next_icon))
            files.append((size, bits, data))
            next_icon += 1
        res[14][ident] = group_icon(entries)
        if icon_dir:
            with open(os.path.join(icon_dir, f"icon_{ident}.ico"), "wb") as f:
                f.write(ico_file(files))
    # Strings 30 and 31 live in block 2 (ids 16..31) at places 14 and 15.
    res[6][2] = string_block({14: "\u2200\u3042", 15: "\u2200"})
    return res


def resource_section(res, base_rva, loop=False):
    """The .rsrc bytes: directories, data entries, data."""
    types = sorted(res)
    # Layout: root, one directory per type, one per (type, id) for languages, data entries.
    root_size = 16 + 8 * len(types)
    offset = root_size
    type_dirs, name_dirs = {}, {}
    for t in types:
        type_dirs[t] = offset
        offset += 16 + 8 * len(res[t])
    for t in types:
        for i in sorted(res[t]):
            name_dirs[(t, i)] = offset
            offset += 16 + 8
    data_entries = {}
    for t in types:
        for i in sorted(res[t]):
            data_entries[(t, i)] = offset
            offset += 16
    blobs = {}
    for t in types:
        for i in sorted(res[t]):
            offset = (offset + 3) & ~3
            blobs[(t, i)] = offset
            offset += len(res[t][i])
    out = bytearray(offset)

    def directory(at, ids):
        struct.pack_into("<IIHHHH", out, at, 0, 0, 0, 0, 0, len(ids))
        for k, (ident, target) in enumerate(ids):
            struct.pack_into("<II", out, at + 16 + 8 * k, ident, target)

    directory(0, [(t, 0x80000000 | type_dirs[t]) for t in types])
    for t in types:
        target = (lambda i: 0x80000000) if loop else (lambda i: 0x80000000 | name_dirs[(t, i)])
        directory(type_dirs[t], [(i, target(i)) for i in sorted(res[t])])
        for i in sorted(res[t]):
            directory(name_dirs[(t, i)], [(0x411, data_entries[(t, i)])])
            struct.pack_into(
                "<IIII", out, data_entries[(t, i)], base_rva + blobs[(t, i)], len(res[t][i]), 0, 0
            )
            out[blobs[(t, i)] : blobs[(t, i)] + len(res[t][i])] = res[t][i]
    return bytes(out)


def module(res, pe64=True, loop=False):
    file_align, rva = 0x200, 0x1000
    section = resource_section(res, rva, loop) if res is not None else b""
    raw_size = (len(section) + file_align - 1) // file_align * file_align
    opt_size = 240 if pe64 else 224
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, 64)
    sections = 1 if res is not None else 0
    coff = struct.pack(
        "<4sHHIIIHH", b"PE\0\0", 0x8664 if pe64 else 0x14C, sections, 0, 0, 0, opt_size, 0x2102
    )
    opt = bytearray(opt_size)
    struct.pack_into("<H", opt, 0, 0x20B if pe64 else 0x10B)
    image_size = rva + ((len(section) + 0xFFF) // 0x1000) * 0x1000
    # Alignments, image and header sizes, as a loader expects them.
    struct.pack_into("<II", opt, 32, 0x1000, file_align)
    struct.pack_into("<II", opt, 56, image_size, file_align)
    count_at = 108 if pe64 else 92
    struct.pack_into("<I", opt, count_at, 16)
    if res is not None:
        struct.pack_into("<II", opt, count_at + 4 + 2 * 8, rva, len(section))
    header = bytes(dos) + coff + bytes(opt)
    if res is not None:
        header += struct.pack(
            "<8sIIIIIIHHI",
            b".rsrc",
            len(section),
            rva,
            raw_size,
            file_align,
            0,
            0,
            0,
            0,
            0x40000040,
        )
    header += bytes(file_align - len(header))
    return header + section + bytes(raw_size - len(section))


def main(out_dir):
    os.makedirs(os.path.join(out_dir, "icons"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "expected"), exist_ok=True)
    res = skin_resources(os.path.join(out_dir, "icons"))

    def write(name, data):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)

    write("skin64.dll", module(res, pe64=True))
    write("skin32.dll", module(res, pe64=False))
    write("nores.dll", module(None))
    write("loop.dll", module(res, loop=True))
    broken = {3: dict(res[3]), 14: dict(res[14]), 6: {2: res[6][2][:30]}}
    broken[14][121] = group_icon([(16, 1, 10, 999)])
    bad_depth = bytearray(res[3][3])
    struct.pack_into("<H", bad_depth, 14, 7)
    broken[3][3] = bytes(bad_depth)  # icon 122, 16x16
    broken[3][5] = res[3][5][:40]  # icon 123, 16x16 (8 bits): cut after its header
    broken[3][11] = res[3][11][:60]  # icon 126, 16x16 (PNG): cut
    write("broken.dll", module(broken))
    forms = png_forms()
    write(
        "png_forms.dll",
        module(
            {
                3: {i: f[0] for i, f in forms.items()},
                14: {i: group_icon([(f[1], 32, len(f[0]), i)]) for i, f in forms.items()},
            }
        ),
    )
    os.makedirs(os.path.join(out_dir, "expected", "forms"), exist_ok=True)
    for ident, (_, size, pixels) in forms.items():
        if pixels is not None:
            write(os.path.join("expected", "forms", f"{ident}_{size}.rgb"), pixels)
    write("bomb.dll", bomb_module(900 << 20))
    for ident in [121 + n for n in range(7)] + [400 + n for n in range(7) if n != 3]:
        n = ident - 121 if ident < 400 else ident - 400
        for size in SIZES:
            write(
                os.path.join("expected", f"{ident}_{size}.rgb"), over_white(ident, size, KINDS[n])
            )
    # The rc script for a resource compiler, so a real linker's layout is read as well.
    with open(os.path.join(out_dir, "skin.rc"), "w") as f:
        f.write("#pragma code_page(65001)\n")
        for ident in sorted(res[14]):
            f.write(f'{ident} ICON "icons/icon_{ident}.ico"\n')
        f.write('STRINGTABLE\nBEGIN\n  30 "\u2200\u3042"\n  31 "\u2200"\nEND\n')


if __name__ == "__main__":
    if sys.argv[1] == "--bomb-seed":
        # The fuzz seed of the same shape: tests/fuzz/skinfile/seeds/png_rows_then_compressed_zeros.dll
        with open(sys.argv[2], "wb") as f:
            f.write(bomb_module(64 << 20))
    else:
        main(sys.argv[1])
