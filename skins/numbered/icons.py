# The "numbered" skin, for any other game: all seven buttons, each labelled with the number the
# Let clause gives it (0 to 6), in the sample skin's seven colours.
include("../panels.py")
COLOURS = [0xE02828, 0xF08018, 0xF0D020, 0x30B040, 0x20B8D0, 0x2860E0, 0x9048D0]
game_panel(
    "any other game: buttons 0 to 6, labelled with the numbers the Let clause gives them",
    {n: (str(n), COLOURS[n]) for n in range(7)},
)
