# A plain second skin, drawn by tools/gen_icons.py: flat navy squares. Buttons 121..127
# (released: an outlined square) and 400..406 (pressed: a filled square with the button's
# number of dots), levers 201..209 as a 3x3 pad with the held direction's square filled.

INK, PALE, LINE = NAVY, 0xC8D8F0, 0x8090B0


def button(n, down):
    im = Image(32)
    box = rect(8, 6, 24, 20)
    im.fill(box, INK if down else PALE)
    im.fill(edge(box), INK)
    for k in range(n + 1):
        im.fill(rect(10 + 2 * k, 16, 11 + 2 * k, 18), WHITE if down else INK)
    return im


def small_button(down):
    im = Image(16)
    box = rect(1, 1, 9, 9)
    if down:
        im.fill(box, INK)
    else:
        im.fill(edge(box), LINE)
    return im


for n in range(7):
    icon(121 + n, small_button(False), button(n, False))
    icon(400 + n, small_button(True), button(n, True))


def pad_cell(n, size, step, x0):
    dx, dy = direction_vector(n)
    left, top = x0 + (dx + 1) * step, x0 + (dy + 1) * step
    return rect(left, top, left + size, top + size)


def large_lever(n):
    im = Image(48)
    for d in range(1, 10):
        cell = pad_cell(d, 12, 14, 4)
        im.fill(cell if d == n else edge(cell), INK if d == n else LINE)
    return im


def small_lever(n):
    im = Image(16)
    for d in range(1, 10):
        im.fill(pad_cell(d, 2, 3, 1), INK if d == n else PALE)
    return im


for n in range(1, 10):
    icon(200 + n, small_lever(n), large_lever(n))
