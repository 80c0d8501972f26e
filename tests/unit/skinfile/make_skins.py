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
                line[3 * x:3 * x + 3] = bytes((c & 255, (c >> 8) & 255, c >> 16))
            else:
                line[4 * x:4 * x + 4] = bytes((c & 255, (c >> 8) & 255, c >> 16, a))
            if m:
                mline[x // 8] |= 0x80 >> (x % 8)
        colour += line
        mask += mline
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(colour) + len(mask), 0, 0,
                         len(palette), 0)
    pal = b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette)
    return header + pal + bytes(colour) + bytes(mask)


def png(ident, size):
    rows = picture(ident, size, "png")
    raw = b"".join(b"\x00" + b"".join(bytes((c >> 16, (c >> 8) & 255, c & 255, a)) for c, m, a, i in row)
                   for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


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


KINDS = [1, 4, 8, 24, 32, "png", 4]   # button n's format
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
    type_dirs, name_dirs, datas = {}, {}, []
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
            struct.pack_into("<IIII", out, data_entries[(t, i)], base_rva + blobs[(t, i)], len(res[t][i]), 0, 0)
            out[blobs[(t, i)]:blobs[(t, i)] + len(res[t][i])] = res[t][i]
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
    coff = struct.pack("<4sHHIIIHH", b"PE\0\0", 0x8664 if pe64 else 0x14C, sections, 0, 0, 0, opt_size, 0x2102)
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
        header += struct.pack("<8sIIIIIIHHI", b".rsrc", len(section), rva, raw_size, file_align, 0, 0, 0, 0,
                              0x40000040)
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
    broken[3][3] = bytes(bad_depth)   # icon 122, 16x16
    broken[3][5] = res[3][5][:40]     # icon 123, 16x16 (8 bits): cut after its header
    broken[3][11] = res[3][11][:60]   # icon 126, 16x16 (PNG): cut
    write("broken.dll", module(broken))
    for ident in [121 + n for n in range(7)] + [400 + n for n in range(7) if n != 3]:
        n = ident - 121 if ident < 400 else ident - 400
        for size in SIZES:
            write(os.path.join("expected", f"{ident}_{size}.rgb"), over_white(ident, size, KINDS[n]))
    # The rc script for a resource compiler, so a real linker's layout is read as well.
    with open(os.path.join(out_dir, "skin.rc"), "w") as f:
        f.write("#pragma code_page(65001)\n")
        for ident in sorted(res[14]):
            f.write(f'{ident} ICON "icons/icon_{ident}.ico"\n')
        f.write('STRINGTABLE\nBEGIN\n  30 "\u2200\u3042"\n  31 "\u2200"\nEND\n')


if __name__ == "__main__":
    main(sys.argv[1])
