# The "anime" skin: punch, kick, slash, heavy slash and dust in their arcade places, K S H on the
# upper row, P under K and D under H (buttons 0 and 5 are empty holes), in the colours the
# community's notation uses for them: P pink, K blue, S green, H red, D orange.
include("../panels.py")
game_panel(
    "anime fighters (Guilty Gear): K S H on buttons 1 2 3, P on 4, D on 6",
    {
        1: ("K", 0x2E8BE0),
        2: ("S", 0x28B450),
        3: ("H", 0xE03030),
        4: ("P", 0xE070C8),
        6: ("D", 0xF09428),
    },
)
