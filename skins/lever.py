# The lever of the sample skin and the game skins (included by their descriptions), icons
# 201..209: a black round base with an octagonal gate, eight direction marks (the held one
# lit), a silver shaft and a red ball leaning toward the direction.
BASE, GATE, MARK, LIT = 0x202020, 0x505050, 0x707070, 0xFFD040
BALL, BALL_DARK, BALL_LIGHT = 0xE02020, 0x801010, 0xFFA0A0
C = 24.0


def unit(n):
    dx, dy = direction_vector(n)
    length = math.hypot(dx, dy) or 1.0
    return dx / length, dy / length


def mark(n):
    ux, uy = unit(n)
    px, py = -uy, ux
    tip, base, half = 21.0, 16.5, 3.2
    bx, by = C + ux * base, C + uy * base
    return polygon(
        [
            (C + ux * tip, C + uy * tip),
            (bx + px * half, by + py * half),
            (bx - px * half, by - py * half),
        ]
    )


def large_lever(n):
    im = Image(48)
    plate = disc(C, C, 23.0)
    im.fill(plate, BASE)
    im.fill(edge(plate), BLACK)
    gate = polygon(
        [
            (
                C + 13.5 * math.cos(math.radians(22.5 + 45 * k)),
                C + 13.5 * math.sin(math.radians(22.5 + 45 * k)),
            )
            for k in range(8)
        ]
    )
    im.fill(edge(gate), GATE)
    for d in (1, 2, 3, 4, 6, 7, 8, 9):
        im.fill(mark(d), LIT if d == n else MARK)
    ux, uy = unit(n)
    bx, by = C + 7.0 * ux, C + 7.0 * uy
    im.fill(disc(C, C, 2.5), SILVER)
    im.fill(line(C, C, bx, by, 3.0), SILVER)
    ball = disc(bx, by, 8.0)
    im.fill(ball, BALL)
    im.fill(edge(ball) & shift(ball, -1, -1) - shift(ball, 1, 1), BALL_DARK)
    im.fill(ellipse(bx - 2.5, by - 3.0, 2.4, 1.6), BALL_LIGHT)
    im.fill(rect(int(bx - 3.5), int(by - 4.0), int(bx - 3.5) + 2, int(by - 4.0) + 1), WHITE)
    return im


# Small levers: a red arrow in the top-left 9x9 pixels; neutral is a grey dot.
ARROW_RIGHT = [
    ".........",
    "....#....",
    "....##...",
    "########.",
    "#########",
    "########.",
    "....##...",
    "....#....",
    ".........",
]
ARROW_UP_RIGHT = [
    "...######",
    "....#####",
    ".....####",
    "....#####",
    "...###.##",
    "..###...#",
    ".###.....",
    "###......",
    ".#.......",
]
NEUTRAL = [
    ".........",
    ".........",
    ".........",
    "....#....",
    "...###...",
    "....#....",
    ".........",
    ".........",
    ".........",
]
SMALL = {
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
    if n == 5:
        im.fill(grid(NEUTRAL), GREY)
    else:
        im.fill(grid(SMALL[n]), 0xD02020)
    return im


for n in range(1, 10):
    icon(200 + n, small_lever(n), large_lever(n))
