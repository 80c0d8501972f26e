# The "arcade" skin's icons, drawn by tools/gen_icons.py: seven buttons in seven colours,
# each released (121..127) and pressed (400..406), and a red-ball lever on a black base
# (201..209). Small pictures stay inside the top-left 10x10 pixels, the part the history
# strip shows; the 32x32 buttons keep to rows 4..21, so the corners where neighbouring
# button cells overlap stay blank.

BUTTON_COLOURS = [0xE02828, 0xF08018, 0xF0D020, 0x30B040, 0x20B8D0, 0x2860E0, 0x9048D0]
HOUSING, HOUSING_RIM = 0x181818, 0x585858


def shades(colour):
    """Light, main and dark shade of a button colour."""
    return blend(colour, WHITE, 0.55), colour, blend(colour, BLACK, 0.45)


def housing(im):
    outer = ellipse(16.0, 16.5, 14.0, 5.0)
    im.fill(outer, HOUSING)
    im.fill(edge(outer) & shift(outer, 0, -2) - shift(outer, 0, 2), HOUSING_RIM)
    im.fill(edge(outer) - shift(outer, 0, -2), BLACK)


def released(colour):
    light, main, dark = shades(colour)
    im = Image(32)
    housing(im)
    side = rect(6, 8, 26, 15) | ellipse(16.0, 14.5, 10.0, 3.2)
    top = ellipse(16.0, 8.0, 10.0, 3.8)
    im.fill(side, dark)
    im.fill(top, main)
    im.fill(ellipse(12.5, 6.8, 3.5, 1.3), light)
    im.fill(edge(side | top), BLACK)
    return im


def pressed(colour):
    light, main, dark = shades(colour)
    im = Image(32)
    housing(im)
    top = ellipse(16.0, 14.0, 10.0, 3.6)
    im.fill(shift(top, 0, 1), dark)
    im.fill(top, light)
    im.fill(ellipse(16.0, 14.3, 7.0, 2.2), main)
    im.fill(edge(top | shift(top, 0, 1)), BLACK)
    # The button lights up: short rays above it.
    for ray in (
        line(16.0, 4.5, 16.0, 7.5, 1.4),
        line(7.0, 6.0, 8.8, 8.6, 1.4),
        line(25.0, 6.0, 23.2, 8.6, 1.4),
    ):
        im.fill(ray, main)
    return im


def small_released(colour):
    im = Image(16)
    d = disc(5.0, 5.0, 4.5)
    im.fill(d, blend(colour, WHITE, 0.7))
    im.fill(edge(d), blend(colour, WHITE, 0.3))
    return im


def small_pressed(colour):
    light, main, dark = shades(colour)
    im = Image(16)
    d = disc(5.0, 5.0, 5.0)
    im.fill(d, main)
    im.fill(edge(d), BLACK)
    im.fill(rect(3, 3, 5, 4) | rect(3, 4, 4, 5), light)
    return im


for n, colour in enumerate(BUTTON_COLOURS):
    icon(121 + n, small_released(colour), released(colour))
    icon(400 + n, small_pressed(colour), pressed(colour))


# The lever, shared with the game skins.
include("../lever.py")
