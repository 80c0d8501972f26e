"""What a user does with Kazanami, scenario by scenario (see run_e2e.py)."""
import os
import shutil
import subprocess
import time

from e2e_lib import Failure, check, end_wine, same_picture, scenario, start_wine

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "expected")


def matches_expected(shot, name):
    """Compares a panel screenshot with its expected picture. KAZANAMI_E2E_RECORD=1 writes
    the expected picture instead (look at it before committing it)."""
    expected = os.path.join(EXPECTED, name + ".png")
    if os.environ.get("KAZANAMI_E2E_RECORD") == "1":
        os.makedirs(EXPECTED, exist_ok=True)
        shutil.copy(shot, expected)
        return
    check(os.path.exists(expected), f"no expected picture {expected}")
    check(same_picture(shot, expected), f"{shot} differs from {expected}")


def settled_panel(app, path):
    """A screenshot of the panel once it has painted what the program's state says."""
    return settled(app.screenshot_panel, path)


def play_and_watch(app, playing_title="Kazanami ->-"):
    """Presses Enter and sees the title switch to its playing form and back."""
    ready = os.path.join(app.folder, "watching")
    if os.path.exists(ready):
        os.remove(ready)
    watcher = start_wine(
        [
            os.path.join(app.d.build, "tests", "e2e", "kzprobe.exe"),
            "wait",
            playing_title,
            "20000",
            "Z:" + ready.replace("/", "\\"),
        ],
        app.d.env,
        subprocess.DEVNULL,
        subprocess.DEVNULL,
    )
    # The playing title lasts a few ticks only: the watcher polls from inside Wine before
    # the key goes in.
    end = time.time() + 20
    while not os.path.exists(ready) and time.time() < end:
        time.sleep(0.02)
    app.key("Return")
    try:
        watched = watcher.wait(timeout=30)
    finally:
        end_wine(watcher)
    check(watched == 0, f"the title never became {playing_title!r}")
    return app.wait_for(
        lambda s: s["title"] == "Kazanami" and s["button"] == ">",
        "the idle title and button did not come back",
    )


@scenario
def play_typed_command(d, make_app, out):
    app = make_app().start()
    s = app.state()
    check(s["title"] == "Kazanami" and s["button"] == ">", f"idle texts at start: {s}")
    check(s["label"] == "コマンド", f"label: {s['label']!r}")
    _, _, w, h = (int(v) for v in s["panelclient"].split())
    check(w >= 300 and h >= 90, f"panel client area {w}x{h} is smaller than 300x90")
    matches_expected(settled_panel(app, os.path.join(out, "start.png")), "idle_start")

    app.type("236A")
    s = play_and_watch(app)
    check(s["pane"] == "Key(2)\r\nKey(3)\r\nKey(6)\r\nKey(A)\r\n", f"listing: {s['pane']!r}")
    check(s["box"] == "236A", f"the command box changed: {s['box']!r}")
    matches_expected(settled_panel(app, os.path.join(out, "after.png")), "after_236A")


@scenario
def faulty_command_shows_its_message(d, make_app, out):
    app = make_app().start()
    before = settled_panel(app, os.path.join(out, "before.png"))
    app.type("(A12) 6")
    app.key("Return")
    s = app.wait_for(lambda s: s["pane"] != "", "no message appeared")
    check(s["pane"] == "Illegal occurrence of '2' within Let clause.", f"message: {s['pane']!r}")
    check(s["title"] == "Kazanami", "the title changed")
    check(
        same_picture(before, settled_panel(app, os.path.join(out, "after.png"))),
        "the panel changed after a faulty command",
    )


@scenario
def japanese_caption(d, make_app, out):
    app = make_app().start()
    app.type('#FF0000 "波動拳" 6 [180]')
    s = app.state()
    check(s["box"] == '#FF0000 "波動拳" 6 [180]', f"typed text: {s['box']!r}")
    app.key("Return")
    app.wait_for(lambda s: s["title"] == "Kazanami ->-", "the playback did not start")
    # The panel stands still in the 2.9 s wait, showing the caption.
    matches_expected(settled_panel(app, os.path.join(out, "caption.png")), "caption_hadouken")
    s = app.wait_for(lambda s: s["title"] == "Kazanami", "the playback did not end", 10)
    check(
        s["pane"] == 'Caption("波動拳", #0000FF)\r\nKey(6)\r\nWait(180)\r\n', f"listing: {s['pane']!r}"
    )


@scenario
def drag_by_the_panel_then_close(d, make_app, out):
    app = make_app().start()
    s = app.state()
    left, top, _, _ = (int(v) for v in s["rect"].split())
    x, y, w, h = app.panel_box()
    gx, gy = x + w // 2, y + h // 2
    d.xdotool("mousemove", "--sync", str(gx), str(gy))
    d.xdotool("mousedown", "1")
    # A hand's pace between the moves: the gesture, not a wait for the program.
    for step in range(1, 6):
        d.xdotool("mousemove", "--sync", str(gx + 8 * step), str(gy + 6 * step))
        time.sleep(0.05)
    d.xdotool("mouseup", "1")
    s = app.wait_for(
        lambda s: s["rect"].split()[:2] == [str(left + 40), str(top + 30)],
        "the window did not follow the drag",
    )
    # The same gesture in the command box selects text and leaves the window where it is.
    app.type("6")
    app.close_with_button()
    ini = os.path.join(app.folder, "kazanami.ini")
    check(os.path.exists(ini), "no settings file after the close")
    with open(ini, "rb") as f:
        text = f.read().decode("cp932")
    check(f"X={left + 40}" in text and f"Y={top + 30}" in text, f"settings file: {text!r}")


def skin_menu_downs(app, name):
    """How many places down the skin menu offers `name`: the default item first, then the files
    of the program's plugin folder as Wine lists a folder, by name."""
    files = sorted(f for f in os.listdir(os.path.join(app.folder, "plugin")) if f.endswith(".dll"))
    return 2 + files.index(name)


def open_skin_menu_and_choose(app, downs):
    """Right-clicks the panel and picks the menu item `downs` places down (separators are
    skipped by the menu itself)."""
    x, y, w, h = app.panel_box()
    app.d.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h - 10))
    app.d.xdotool("click", "3")
    check(app.d.probe("menu", "10000", check_rc=False).returncode == 0, "no menu opened")
    app.d.xdotool("key", "--delay", "80", *(["Down"] * downs), "Return")


@scenario
def skin_menu_switches_and_persists(d, make_app, out):
    app = make_app().start()
    idle = settled_panel(app, os.path.join(out, "default.png"))
    open_skin_menu_and_choose(app, skin_menu_downs(app, "arcade.dll"))
    s = app.wait_for(lambda s: s["pane"] != "", "no message after choosing the skin")
    check(s["pane"] == "arcade.dll をロードしました。", f"message: {s['pane']!r}")
    skinned = settled_panel(app, os.path.join(out, "skinned.png"))
    check(not same_picture(idle, skinned), "the panel did not change with the skin")
    matches_expected(skinned, "skin_arcade")
    rect = app.state()["rect"]
    app.close_with_button()

    again = make_app(fresh=False).start()
    s = again.state()
    check(s["rect"] == rect, f"the window moved between runs: {rect} then {s['rect']}")
    matches_expected(settled_panel(again, os.path.join(out, "restarted.png")), "skin_arcade_start")
    open_skin_menu_and_choose(again, 1)  # back to the default
    s = again.wait_for(lambda s: s["pane"] != "", "no message after choosing the default")
    check(s["pane"] == "デフォルトをロードしました。", f"message: {s['pane']!r}")
    again.close_with_button()
    with open(os.path.join(again.folder, "kazanami.ini"), "rb") as f:
        ini = f.read()
    check(b"Startup=\r\n" in ini, f"the default skin is not saved as empty: {ini!r}")


def x_clipboard(d):
    return subprocess.run(
        ["xclip", "-o", "-selection", "clipboard"], env=d.env, capture_output=True, timeout=10
    ).stdout.decode("utf-8")


def clipboard_holds(d, text, what):
    """Waits until the X clipboard gives `text` (its owner answers in its own time)."""
    end = time.time() + 10
    while x_clipboard(d) != text:
        check(time.time() < end, f"{what}: the X clipboard holds {x_clipboard(d)!r}")
        time.sleep(0.05)


@scenario
def clipboard_commands(d, make_app, out):
    app = make_app().start()
    command = '"昇龍拳" 623A'
    app.type(command)
    app.key("ctrl+shift+c")
    clipboard_holds(d, command, "after copy all")

    pasted = '#00FF00 "竜巻" 214B'
    owner = subprocess.Popen(
        ["xclip", "-quiet", "-i", "-selection", "clipboard"],
        env=d.env,
        stdin=subprocess.PIPE,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    try:
        owner.stdin.write(pasted.encode("utf-8"))
        owner.stdin.close()
        clipboard_holds(d, pasted, "xclip did not take the clipboard")
        app.key("ctrl+shift+v")
        s = app.wait_for(lambda s: s["box"] == pasted, "paste all did not replace the box")
    finally:
        owner.terminate()
        owner.wait()

    app.key("ctrl+shift+x")
    app.wait_for(lambda s: s["box"] == "", "cut all did not empty the box")
    clipboard_holds(d, pasted, "after cut all")

    # A paste far longer than the box holds: the window answers at once and says what it kept.
    huge = "2 3 6+A " + "x" * 99992
    owner = subprocess.Popen(
        ["xclip", "-quiet", "-i", "-selection", "clipboard"],
        env=d.env,
        stdin=subprocess.PIPE,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    try:
        owner.stdin.write(huge.encode("utf-8"))
        owner.stdin.close()
        clipboard_holds(d, huge, "xclip did not take the clipboard")
        started = time.time()
        app.key("ctrl+shift+v")
        s = app.wait_for(lambda s: len(s["box"]) == 4096, "paste all of 100000 characters", 20)
        print(
            f"paste all of 100000 characters answered in {time.time() - started:.2f} s "
            "(xdotool and the probe included)"
        )
    finally:
        owner.terminate()
        owner.wait()
    check(s["box"] == huge[:4096], "the box keeps the start of the paste")
    check(
        s["pane"] == "The command box kept the first 4096 of the 100000 characters pasted.",
        f"pane after a long paste: {s['pane']!r}",
    )


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


@scenario
def label_and_texts_fit(d, make_app, out):
    # The program's dialog as this prefix's fonts make it: the label and the button keep their
    # whole text, and no Japanese text of the program is drawn as boxes.
    result = d.probe("fit", windows_path(os.path.join(d.build, "kazanami.exe")), check_rc=False)
    report = result.stdout.decode("utf-8")
    check(result.returncode == 0, f"kzprobe fit:\n{report}")
    check("fits=コマンド " in report, f"no label measured:\n{report}")


def screenshot_box(app, path):
    left, top, right, bottom = (int(v) for v in app.state()["rect1001"].split())
    app.d.screenshot(path, left, top, right - left, bottom - top)
    return path


def box_shows(app, expected, path):
    """Whether the command box looks as `expected` shows it. The box keeps the focus (a focus
    change would make it paint itself whole), so its caret blinks: screenshots over more than
    a blink period catch it in the same phase as the expected picture."""
    for _ in range(8):
        if same_picture(screenshot_box(app, path), expected):
            return True
        time.sleep(0.2)
    return False


def settled_box(app, path):
    """A screenshot of the command box once it has painted."""
    return settled(lambda p: screenshot_box(app, p), path)


def settled(shoot, path):
    """A screenshot taken by `shoot` once what it shows stands still: two in a row alike."""
    last = shoot(path)
    for _ in range(20):
        shot = shoot(path + ".next.png")
        if same_picture(last, shot):
            os.replace(shot, path)
            return path
        os.replace(shot, path)
        last = path
    raise Failure(f"the screen never stood still for two screenshots ({path})")


def scrolled_back(app, out, depths):
    """A box scrolled each of `depths` lines down and then given a one-line text scrolls back by
    that many lines at once: whatever lay that far above it must not show in it."""
    app.type("6")
    fresh = settled_box(app, os.path.join(out, "fresh.png"))
    line, step = " 2 3 6 A", " 2 3 6 A" * 4
    # Each depth starts from the text that scrolled the box to the one before, put in one go,
    # then grows by about a line while more than a line short, by a step after.
    text = "6"
    for depth in depths:
        shown = app.put(text[1:] + line)
        while int(shown["boxfirstline"]) < depth:
            shown = app.put(step if int(shown["boxfirstline"]) < depth - 1 else line)
        text = shown["box"]
        app.key("ctrl+a")
        app.d.xdotool("type", "6")
        app.wait_for(lambda s: s["box"] == "6", "typing over the selection did not replace it")
        after = os.path.join(out, f"after_{depth}_lines.png")
        check(
            box_shows(app, fresh, after),
            f"{after} differs from {fresh}: scrolled back by "
            f"{depth} lines, the box kept pixels of what lay above it",
        )


# How far the pixels above are the label's row depends on the fonts: every depth up to six
# lines is tried, in three tests that each stay short.
@scenario
def short_command_after_two_or_three_lines(d, make_app, out):
    scrolled_back(make_app().start(), out, range(2, 4))


@scenario
def short_command_after_four_or_five_lines(d, make_app, out):
    scrolled_back(make_app().start(), out, range(4, 6))


@scenario
def short_command_after_six_lines(d, make_app, out):
    scrolled_back(make_app().start(), out, range(6, 7))
