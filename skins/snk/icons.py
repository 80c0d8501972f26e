# The "snk" skin: A B C D, the Neo Geo's rising row bent onto the panel: A at the lower left
# (button 4), B C D on the upper row (1 2 3); buttons 0, 5 and 6 are empty holes. The colours
# are the Neo Geo's: A red, B yellow, C green, D blue.
include("../panels.py")
game_panel(
    "SNK fighters (The King of Fighters): A on button 4, B C D on buttons 1 2 3",
    {
        4: ("A", 0xE03030),
        1: ("B", 0xF0C828),
        2: ("C", 0x30B050),
        3: ("D", 0x3070E0),
    },
)
