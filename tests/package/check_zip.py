#!/usr/bin/env python3
"""The Windows zip as a user gets it: its files, then unpacked into a fresh folder and used
under Wine from there, with the end-to-end kit (tests/e2e): the window comes up, the skin menu
lists and loads a game panel and the sample skin, a command plays, and kazanami.ini appears
beside the program when it closes and brings the skin back at the next start.

  check_zip.py ZIP VERSION      (environment as for tests/e2e/run_e2e.py)
"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from e2e_lib import Failure, check, run, same_picture, scenario  # noqa: E402
from scenarios import matches_expected, open_skin_menu_and_choose  # noqa: E402
from scenarios import play_and_watch, settled_panel, skin_menu_downs  # noqa: E402

ZIP, VERSION = sys.argv[1], sys.argv[2]
# The sample skin and the game panels: every skin the project makes for users.
SKINS = ["arcade", "sf6", "sf6-modern", "tekken", "anime", "snk", "numbered"]
FILES = {"kazanami.exe", "README.txt", "LICENSE.txt"} | {f"plugin/{s}.dll" for s in SKINS}
# What a statically linked kazanami.exe may import: the system's own DLLs.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "winmm.dll"}


def check_archive():
    check(os.path.isfile(ZIP), f"no {ZIP}; build it with: cmake --build --preset windows-release")
    with zipfile.ZipFile(ZIP) as z:
        names = {n for n in z.namelist() if not n.endswith("/")}
        check(names == FILES, f"the zip holds {sorted(names)}, not {sorted(FILES)}")
        for name in ("README.txt", "LICENSE.txt"):
            data = z.read(name)
            check(
                data.count(b"\n") > 0 and data.count(b"\n") == data.count(b"\r\n"),
                f"{name} has line ends other than CRLF",
            )
            check(all(b < 0x80 for b in data), f"{name} is not plain ASCII")
        readme = z.read("README.txt").decode("ascii")
        check(f"Kazanami {VERSION}" in readme, f"README.txt does not name version {VERSION}")
        for needed in ("kazanami.ini", "plugin", "Ctrl+Shift+V", "(A1 B2)", "LICENSE.txt"):
            check(needed in readme, f"README.txt does not mention {needed}")


def imports(exe):
    out = subprocess.run(
        ["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True, check=True
    ).stdout
    return {line.split()[-1].lower() for line in out.splitlines() if "DLL Name:" in line}


@scenario
def unpacked_zip(d, make_app, out):
    folder = os.path.join(out, "unpacked")
    os.makedirs(folder)
    with zipfile.ZipFile(ZIP) as z:
        z.extractall(folder)
    exe = os.path.join(folder, "kazanami.exe")
    extra = imports(exe) - SYSTEM_DLLS
    check(not extra, f"kazanami.exe needs DLLs beside it: {sorted(extra)}")

    app = make_app("unpacked", fresh=False).start()
    s = app.state()
    check(s["title"] == "Kazanami" and s["button"] == ">", f"idle texts at start: {s}")
    matches_expected(settled_panel(app, os.path.join(out, "start.png")), "idle_start")

    start = os.path.join(out, "start.png")
    open_skin_menu_and_choose(app, skin_menu_downs(app, "sf6.dll"))
    s = app.wait_for(lambda s: s["pane"] != "", "no message after choosing the skin")
    check(s["pane"] == "sf6.dll をロードしました。", f"the menu did not list sf6.dll: {s['pane']!r}")
    check(
        not same_picture(settled_panel(app, os.path.join(out, "sf6.png")), start),
        "the panel did not change with sf6.dll",
    )

    open_skin_menu_and_choose(app, skin_menu_downs(app, "arcade.dll"))
    s = app.wait_for(
        lambda s: s["pane"] != "sf6.dll をロードしました。", "no message after choosing the skin"
    )
    check(s["pane"] == "arcade.dll をロードしました。", f"the menu did not list arcade.dll: {s['pane']!r}")
    matches_expected(settled_panel(app, os.path.join(out, "skinned.png")), "skin_arcade")

    app.type("236A")
    s = play_and_watch(app)
    check(s["pane"] == "Key(2)\r\nKey(3)\r\nKey(6)\r\nKey(A)\r\n", f"listing: {s['pane']!r}")

    ini = os.path.join(folder, "kazanami.ini")
    check(not os.path.exists(ini), "kazanami.ini was written before the close")
    app.close_with_button()
    check(os.path.exists(ini), "no kazanami.ini beside kazanami.exe after the close")
    with open(ini, "rb") as f:
        text = f.read()
    check(b"Startup=arcade.dll\r\n" in text, f"the skin is not saved: {text!r}")

    again = make_app("unpacked", fresh=False).start()
    matches_expected(settled_panel(again, os.path.join(out, "restarted.png")), "skin_arcade_start")
    again.close_with_button()


def main():
    try:
        check_archive()
        run("unpacked_zip")
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    print(f"passed: {os.path.basename(ZIP)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
