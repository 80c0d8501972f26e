# The "tekken" skin: the four limbs as the game numbers them, 1 2 (left and right punch) on the
# upper row's first two buttons and 3 4 (left and right kick) under them; buttons 0, 3 and 6 are
# empty holes. Punches warm (amber, red), kicks cool (blue, green).
include("../panels.py")
game_panel(
    "Tekken: 1 2 (left, right punch) on buttons 1 2, 3 4 (left, right kick) on 4 5",
    {
        1: ("1", 0xE8A020),
        2: ("2", 0xD83838),
        4: ("3", 0x3890E0),
        5: ("4", 0x38B060),
    },
)
