# The "sf6-modern" skin: Street Fighter 6's modern controls, the attacks light, medium, heavy on
# the upper row (blue, yellow, red as in "sf6"), special (purple), assist (grey, labelled AUTO
# as the auto-combo button, AU in the history strip) and drive impact (green, the drive
# gauge's colour) on the lower one; button 0 is an empty hole.
include("../panels.py")
game_panel(
    "Street Fighter 6, modern controls: L M H on buttons 1 2 3, SP AUTO DI on 4 5 6",
    {
        1: ("L", 0x3C8CE6),
        2: ("M", 0xF0C828),
        3: ("H", 0xE03030),
        4: ("SP", 0x9050D8),
        5: ("AUTO", 0xB4B4B4),
        6: ("DI", 0x30B050),
    },
    small_labels={5: "AU"},
)
