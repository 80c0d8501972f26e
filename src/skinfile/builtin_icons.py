# The program's own icons, drawn by tools/gen_icons.py (the Windows program's resources and the
# skin reader take the same icon files).
# Levers 201..209 (numeric-keypad directions), the released button 121, the pressed
# button 400 and the program icon 104. Small lever and button pictures stay inside the
# top-left 10x10 pixels, the part the history strip shows; the 32x32 buttons stay inside
# rows 5..20, so neighbouring button cells overlap only blank corners.

CENTRE = 24.0


def arrowhead(n, tip=22.5, base=16.0, half_width=5.5):
    """The arrowhead of direction n on the ring around the 48x48 lever."""
    dx, dy = direction_vector(n)
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = -uy, ux
    bx, by = CENTRE + ux * base, CENTRE + uy * base
    return polygon(
        [
            (CENTRE + ux * tip, CENTRE + uy * tip),
            (bx + px * half_width, by + py * half_width),
            (bx - px * half_width, by - py * half_width),
        ]
    )


def large_lever(n):
    im = Image(48)
    for d in (1, 2, 3, 4, 6, 7, 8, 9):
        head = arrowhead(d)
        if d == n:
            im.fill(head, BLACK)
        else:
            im.fill(edge(head), GREY)
    dx, dy = direction_vector(n)
    length = math.hypot(dx, dy) or 1.0
    bx, by = CENTRE + 7.5 * dx / length, CENTRE + 7.5 * dy / length
    # The shaft, seen from above, leans from the centre toward the ball.
    im.fill(disc(CENTRE, CENTRE, 3.0), GREY)
    im.fill(line(CENTRE, CENTRE, bx, by, 3.0), GREY)
    im.fill(disc(bx, by, 7.5), BLACK)
    im.fill(disc(bx - 2.5, by - 2.5, 1.3), SILVER)
    return im


# The small arrow, in the top-left 9x9 pixels: right and up-right, the others turned.
ARROW_RIGHT = [
    ".........",
    "....#....",
    "....##...",
    "#######..",
    "########.",
    "#######..",
    "....##...",
    "....#....",
    ".........",
]
ARROW_UP_RIGHT = [
    "..######.",
    "...#####.",
    "....####.",
    "...#####.",
    "..###.##.",
    ".###...#.",
    "###......",
    ".#.......",
    ".........",
]
SMALL_ARROWS = {
    6: ARROW_RIGHT,
    2: rotate90(ARROW_RIGHT, 1),
    4: rotate90(ARROW_RIGHT, 2),
    8: rotate90(ARROW_RIGHT, 3),
    9: ARROW_UP_RIGHT,
    3: rotate90(ARROW_UP_RIGHT, 1),
    1: rotate90(ARROW_UP_RIGHT, 2),
    7: rotate90(ARROW_UP_RIGHT, 3),
}


def small_lever(n):
    im = Image(16)
    if n in SMALL_ARROWS:
        im.fill(grid(SMALL_ARROWS[n]), BLACK)
    return im


for n in range(1, 10):
    icon(200 + n, small_lever(n), large_lever(n))


# Buttons: a housing (grey ring with a black rim) seen slightly from above, rows 12..20,
# and the round top standing on it (released) or sunk into it (pressed).
def housing(im):
    outer = ellipse(16.0, 16.5, 13.5, 4.5)
    im.fill(outer, GREY)
    im.fill(edge(outer), BLACK)
    hole = ellipse(16.0, 15.5, 10.5, 3.0)
    im.fill(hole, BLACK)


def released_button():
    im = Image(32)
    housing(im)
    side = rect(6, 9, 26, 16) | ellipse(16.0, 15.0, 10.0, 3.0)
    top = ellipse(16.0, 9.0, 10.0, 3.8)
    body = side | top
    im.fill(body, WHITE)
    im.fill(edge(body), BLACK)
    im.fill(edge(top) - edge(body), SILVER)
    return im


def pressed_button():
    im = Image(32)
    housing(im)
    top = ellipse(16.0, 14.5, 10.0, 3.5)
    im.fill(top, SILVER)
    im.fill(edge(top), BLACK)
    # Three short press marks above the sunken top.
    for mark in (
        line(16.0, 6.0, 16.0, 9.0, 1.2),
        line(8.0, 7.0, 9.5, 9.5, 1.2),
        line(24.0, 7.0, 22.5, 9.5, 1.2),
    ):
        im.fill(mark, GREY)
    return im


def small_pressed_button():
    im = Image(16)
    d = disc(5.0, 5.0, 5.0)
    im.fill(d, WHITE)
    im.fill(edge(d), GREY)
    return im


icon(121, Image(16), released_button())
icon(400, small_pressed_button(), pressed_button())


# The program icon: a red-ball lever and two buttons on a dark control panel.
def program_icon(size):
    s = size / 48.0
    im = Image(size)
    plate = rect(round(2 * s), round(14 * s), size - round(2 * s), size - round(3 * s))
    im.fill(plate, DARK_GREY)
    im.fill(edge(plate), BLACK)
    im.fill(ellipse(14 * s, 37 * s, 8 * s, 3.5 * s), BLACK)
    im.fill(line(14 * s, 36 * s, 14 * s, 16 * s, 3 * s), SILVER)
    ball = disc(14 * s, 12 * s, 9.5 * s)
    im.fill(ball, RED)
    im.fill(edge(ball), MAROON)
    im.fill(disc(11 * s, 8.5 * s, 2.6 * s), WHITE)
    for cx, cy, colour, shade in ((31, 26, BLUE, NAVY), (38, 35, YELLOW, OLIVE)):
        im.fill(ellipse(cx * s, (cy + 1) * s, 6.5 * s, 4.5 * s), BLACK)
        top = ellipse(cx * s, cy * s, 5.5 * s, 3.5 * s)
        im.fill(top, colour)
        im.fill(edge(top) & shift(top, 0, -1) - shift(top, 0, 1), shade)
    return im


# At 16x16 the same picture, pixel by pixel.
PROGRAM_ICON_16 = [
    "..MMMM..........",
    ".MRRRRM.........",
    "MRWWRRRM........",
    "MRWRRRRM........",
    "MRRRRRRM........",
    "KMRRRRMKKKKKKKKK",
    "KDMMMMDDDBBBBDDK",
    "KDDSSDDDBBBBBBDK",
    "KDDSSDDDNBBBBNDK",
    "KDDSSDDDDNNNNDDK",
    "KDDSSDDDDDYYYYDK",
    "KDDSSDDDDYYYYYYK",
    "KDKKKKDDDOYYYYOK",
    "KKKKKKKDDDOOOODK",
    "KDDDDDDDDDDDDDDK",
    "KKKKKKKKKKKKKKKK",
]
PROGRAM_ICON_KEY = {
    "K": BLACK,
    "D": DARK_GREY,
    "S": SILVER,
    "M": MAROON,
    "R": RED,
    "W": WHITE,
    "B": BLUE,
    "N": NAVY,
    "Y": YELLOW,
    "O": OLIVE,
}

icon(104, Image(16).paint(PROGRAM_ICON_16, PROGRAM_ICON_KEY), program_icon(32), program_icon(48))
