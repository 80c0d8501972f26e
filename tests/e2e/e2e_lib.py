"""End-to-end test kit: kazanami.exe under Wine on the build's private Xvfb, driven as a user
with the keyboard and the mouse (xdotool), checked by what the screen shows (screenshots of
the panel) and by what the window's controls and the files hold (kzprobe.exe, the ini file).

Environment: KAZANAMI_WINE_DIR (the Wine world: prefix and display), KAZANAMI_BUILD (the
Windows build folder with kazanami.exe, plugin/ and kzprobe.exe), KAZANAMI_WINE_LANG.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

# Every Wine process starts through the launcher that retries Wine's own start-up failures.
WINE = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "wine-start.sh"
)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def start_wine(args, env, stdout, stderr):
    """A Wine process through the launcher, in a process group of its own: ending it ends the
    launcher and the program it started."""
    return subprocess.Popen(
        [WINE, *args],
        env=env,
        stdin=subprocess.DEVNULL,
        stdout=stdout,
        stderr=stderr,
        start_new_session=True,
    )


def end_wine(proc):
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    proc.wait()


def probe_end(out):
    """How a kzprobe run ended: its exit status and the end of what it wrote to stderr."""
    text = out.stderr[-1000:].decode("utf-8", "replace").strip()
    return f"exit status {out.returncode:#x}" + (f", stderr: {text}" if text else "")


class Desktop:
    """The private Wine world and its display."""

    def __init__(self):
        self.world = os.environ["KAZANAMI_WINE_DIR"]
        self.build = os.environ["KAZANAMI_BUILD"]
        self.lang = os.environ.get("KAZANAMI_WINE_LANG", "C.UTF-8")
        with open(os.path.join(self.world, "display")) as f:
            self.display = f.read().strip()
        self.env = dict(
            os.environ,
            WINEPREFIX=os.path.join(self.world, "prefix"),
            WINEDEBUG="-all",
            DISPLAY=self.display,
            LANG=self.lang,
            LC_ALL=self.lang,
        )

    def xdotool(self, *args):
        out = subprocess.run(
            ["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30
        )
        return out.stdout.strip()

    def probe(self, *args, check_rc=True):
        exe = os.path.join(self.build, "tests", "e2e", "kzprobe.exe")
        # Output goes through a file, not a pipe: a Wine background process that the probe
        # happens to start would keep a pipe open long after the probe has ended.
        with tempfile.TemporaryFile() as f, tempfile.TemporaryFile() as e:
            # Wine's own error channel stays on for the probe: shown only when it fails.
            proc = start_wine([exe, *args], dict(self.env, WINEDEBUG="-all,err+all"), f, e)
            try:
                rc = proc.wait(timeout=60)
            finally:
                end_wine(proc)
            f.seek(0)
            e.seek(0)
            out = subprocess.CompletedProcess(args, rc, f.read(), e.read())
        if check_rc and out.returncode != 0:
            raise Failure(f"kzprobe {' '.join(args)} failed ({probe_end(out)})")
        return out

    def state(self):
        fields = {}
        for line in self.probe("state").stdout.decode("utf-8").splitlines():
            key, _, value = line.partition("=")
            fields[key] = value.replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")
        return fields

    def screenshot(self, path, x, y, w, h):
        subprocess.run(
            [
                "import",
                "-display",
                self.display,
                "-window",
                "root",
                "-crop",
                f"{w}x{h}+{x}+{y}",
                "+repage",
                path,
            ],
            env=self.env,
            check=True,
            timeout=30,
        )


class App:
    """One run of kazanami.exe from its own folder (so that its ini file is its own)."""

    def __init__(self, desktop, folder, fresh=True):
        self.d = desktop
        self.folder = folder
        if fresh:
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            shutil.copy(os.path.join(desktop.build, "kazanami.exe"), folder)
            plugin = os.path.join(desktop.build, "plugin")
            if os.path.isdir(plugin):
                shutil.copytree(plugin, os.path.join(folder, "plugin"))
        self.proc = None
        self.window = None

    def start(self):
        # The program's own output (a crash report, for one) is kept beside it.
        self.log = open(os.path.join(self.folder, "wine-output.log"), "ab")
        self.proc = start_wine(
            [os.path.join(self.folder, "kazanami.exe")], self.d.env, self.log, self.log
        )
        waited = self.d.probe("wait", "Kazanami", "20000", check_rc=False)
        if waited.returncode != 0:
            raise Failure(
                f"the window with the title Kazanami did not appear (kzprobe: "
                f"{probe_end(waited)}); {self.describe_end()}"
            )
        self.window = self.d.xdotool("search", "--sync", "--onlyvisible", "--name", "^Kazanami$")
        self.window = self.window.splitlines()[0]
        self.focus()
        return self

    def focus(self):
        self.d.xdotool("windowfocus", "--sync", self.window)

    def state(self):
        try:
            return self.d.state()
        except Failure as e:
            raise Failure(f"{e}; {self.describe_end()}") from None

    def describe_end(self):
        """Whether the program is still running, and the end of what it printed."""
        code = self.proc.poll() if self.proc else None
        status = (
            "the program is still running" if code is None else f"the program ended with {code}"
        )
        self.log.flush()
        with open(self.log.name, "rb") as f:
            tail = f.read()[-1500:].decode("utf-8", "replace")
        return status + (f"; it printed:\n{tail}" if tail else "")

    def wait_for(self, predicate, what, timeout=10.0):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            last = self.state()
            if predicate(last):
                return last
            time.sleep(0.02)
        raise Failure(f"{what}; last state: {last}")

    def click_control(self, control_id, button=1):
        left, top, right, bottom = (int(v) for v in self.state()[f"rect{control_id}"].split())
        self.click((left + right) // 2, (top + bottom) // 2, button)

    def type(self, text):
        """Clicks into the command box, as a user does, and types: ASCII with the keyboard,
        other characters as the characters the keyboard would deliver (xdotool can only type
        them by remapping a spare key, which races with the next key). Each run is read back
        before the next one goes, so the order holds."""
        if self.state()["focus"] != "1001":
            self.click_control(1001)
        typed = self.state()["box"]
        for ascii_run, chars in re.findall(r"([\x00-\x7f]*)([^\x00-\x7f]*)", text):
            if ascii_run:
                self.d.xdotool("type", "--delay", "15", ascii_run)
                typed += ascii_run
                self.wait_for(lambda s, t=typed: s["box"] == t, f"typing {ascii_run!r}")
            if chars:
                units = chars.encode("utf-16-le")
                self.d.probe(
                    "chars",
                    *(
                        "%04x" % int.from_bytes(units[i : i + 2], "little")
                        for i in range(0, len(units), 2)
                    ),
                )
                typed += chars
                self.wait_for(lambda s, t=typed: s["box"] == t, f"typing {chars!r}")

    def put(self, text):
        """Adds `text` at the box's caret as the characters the keyboard delivers, all in one
        go (no key presses: fast where a test needs much text and not the typing itself)."""
        typed = self.state()["box"] + text
        units = text.encode("utf-16-le")
        self.d.probe(
            "chars",
            *("%04x" % int.from_bytes(units[i : i + 2], "little") for i in range(0, len(units), 2)),
        )
        return self.wait_for(lambda s: s["box"] == typed, f"putting {text!r}")

    def key(self, *keys):
        self.focus()
        self.d.xdotool("key", "--delay", "30", *keys)

    def panel_box(self):
        s = self.state()
        x, y = (int(v) for v in s["panelorigin"].split())
        _, _, w, h = (int(v) for v in s["panelclient"].split())
        return x, y, w, h

    def screenshot_panel(self, path):
        self.d.screenshot(path, *self.panel_box())
        return path

    def click(self, x, y, button=1):
        self.d.xdotool("mousemove", "--sync", str(x), str(y))
        self.d.xdotool("click", str(button))

    def close_with_button(self):
        x, y = (int(v) for v in self.state()["closebutton"].split())
        self.click(x, y)
        self.wait_exit()

    def wait_exit(self, timeout=15):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            end_wine(self.proc)
            raise Failure("the program did not end after the close")

    def kill(self):
        if self.proc:
            end_wine(self.proc)
        if self.proc:
            self.log.close()


def same_picture(a, b):
    """True when two image files have identical pixels."""
    out = subprocess.run(
        ["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True
    )
    return out.returncode == 0 and out.stderr.strip().split()[0] == "0"


def picture_pixels(path):
    """The pixels of an image as rows of (r, g, b)."""
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True)
    info = subprocess.run(
        ["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True
    ).stdout.split()
    w, h = int(info[0]), int(info[1])
    data = out.stdout
    return [
        [tuple(data[(y * w + x) * 3 : (y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)
    ]


SCENARIOS = {}


def scenario(fn):
    SCENARIOS[fn.__name__] = fn
    return fn


def run(name):
    d = Desktop()
    out_dir = os.path.join(d.build, "e2e-out", f"{name}.{d.lang}")
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    apps = []

    def make_app(sub="app", fresh=True):
        app = App(d, os.path.join(out_dir, sub), fresh)
        apps.append(app)
        return app

    try:
        SCENARIOS[name](d, make_app, out_dir)
    finally:
        for a in apps:
            a.kill()
