# The "sf6" skin: Street Fighter 6's classic controls, punches on the upper row and kicks on the
# lower one, each row light, medium, heavy from left to right; button 0 is an empty hole. The
# strength is the colour (light blue, medium yellow, heavy red), the label says which.
include("../panels.py")
LIGHT, MEDIUM, HEAVY = 0x3C8CE6, 0xF0C828, 0xE03030
game_panel(
    "Street Fighter 6, classic controls: LP MP HP on buttons 1 2 3, LK MK HK on 4 5 6",
    {
        1: ("LP", LIGHT),
        2: ("MP", MEDIUM),
        3: ("HP", HEAVY),
        4: ("LK", LIGHT),
        5: ("MK", MEDIUM),
        6: ("HK", HEAVY),
    },
)
