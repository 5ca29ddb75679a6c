"""Walks of the staged program as a person makes them: under its own X server (Xvfb) with a small
window manager (openbox), driven by X key and pointer events (xdotool), in a copy of the whole
staged installation with its own home folder.

The program writes a trace of every modal window and message box it shows and of what closed it
(LG_TRACE_DIALOGS). A walk reads that trace line by line, in order: each step states the window
it expects, and a line it did not expect fails the walk with the window's text. After a window
opens or closes, the walk waits for the window manager to make the expected window active before
the next key; it never sets the focus itself. There are no fixed sleeps: every wait is a short
poll with a generous deadline.

Run one walk by hand with LG_ROAD_KEEP=1 to keep its folder (trace, program output, screenshot
of a failure) and LG_ROAD_SHOTS=1 to take a screenshot at every step.
"""

import ctypes
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# The walks share the machine with the other tests: deadlines are generous.
TIMEOUT = float(os.environ.get("LG_ROAD_TIMEOUT", "90"))
POLL = 0.05

XVFB = "/usr/bin/Xvfb"
OPENBOX = "/usr/bin/openbox"
XDOTOOL = "/usr/bin/xdotool"
XPROP = "/usr/bin/xprop"
XWININFO = "/usr/bin/xwininfo"
TIMEOUT_BIN = "/usr/bin/timeout"
PDFTOTEXT = "/usr/bin/pdftotext"
IMPORT = "/usr/bin/import"

# The main window's fixed geometry: the group labels and the item panel.
MAIN_GROUP_COLUMNS = {1: 3, 2: 2, 3: 3, 4: 4, 5: 3, 6: 3}
MAIN_GROUP_ITEMS = {1: 5, 2: 4, 3: 3, 4: 12, 5: 6, 6: 8}

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_walk():
    # A child outlives a walk killed by its timeout otherwise.
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    os.setsid()


class WalkFailed(Exception):
    pass


def _escaped_field(f):
    out, i = [], 0
    while i < len(f):
        c = f[i]
        if c == "\\" and i + 1 < len(f):
            out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}.get(f[i + 1], f[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Line:
    """One line of the trace."""

    def __init__(self, raw):
        self.raw = raw
        parts = [_escaped_field(p) for p in raw.split("\t")]
        self.event = parts[0]
        self.kind = parts[1] if len(parts) > 1 else ""
        if self.event == "note":
            # An event no window shows: what it is about, and its text.
            self.wid, self.cls, self.title, self.result = 0, "", "", ""
            self.text = parts[2] if len(parts) > 2 else ""
            return
        self.wid = int(parts[2], 16) if len(parts) > 2 else 0
        self.cls = parts[3] if len(parts) > 3 else ""
        if self.event == "shown":
            self.title = parts[4] if len(parts) > 4 else ""
            self.text = parts[5] if len(parts) > 5 else ""
            self.result = ""
        else:
            self.title = self.text = ""
            self.result = parts[4] if len(parts) > 4 else ""

    def __repr__(self):
        return self.raw


class Walk:
    """One walk: its folder, X server, window manager and program, ended by their ids."""

    def __init__(self, name, stage):
        self.name = name
        self.root = tempfile.mkdtemp(prefix="lg-road-%s-" % name)
        self.stage = os.path.join(self.root, "stage")
        # The staged installation is its own data root: the copy is the walk's whole world.
        shutil.copytree(stage, self.stage, symlinks=True)
        self.home = os.path.join(self.root, "home")
        self.bin = os.path.join(self.root, "bin")
        self.run_dir = os.path.join(self.root, "run")
        for d in (self.home, self.bin, self.run_dir):
            os.makedirs(d, mode=0o700)
        self.trace_file = os.path.join(self.root, "trace.txt")
        self.opened_file = os.path.join(self.root, "opened.txt")
        self.procs = []
        self.display = None
        self.program = None
        self.windows = []  # the windows open now, innermost last
        self.main_wid = None
        self._trace_pos = 0
        self._pending = ""
        self._shot = 0
        self._stand_ins()

    # ---- the world ----------------------------------------------------------------------

    def _stand_ins(self):
        # The program finds every outside program on its PATH, which holds only these: a
        # recording stand-in for the spreadsheet programs and the desktop's file opener, so that
        # a machine with one more package walks the same way.
        # Only the shell's own words: nothing else is on that PATH.
        script = "#!/bin/sh\nprintf '%%s %%s\\n' \"${0##*/}\" \"$*\" >> '%s'\n" % self.opened_file
        for name in ("localc", "libreoffice", "soffice", "xdg-open"):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(script)
            os.chmod(path, 0o755)

    def _env(self):
        env = {
            "HOME": self.home,
            "PATH": self.bin,
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "XDG_RUNTIME_DIR": self.run_dir,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            # No printer, whatever the machine has: printing offers a PDF file.
            "CUPS_SERVER": os.path.join(self.run_dir, "no-cups"),
        }
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def _tool_env(self):
        env = self._env()
        env["PATH"] = "/usr/bin:/bin"
        return env

    def _spawn(self, argv, env, log, **kw):
        out = open(os.path.join(self.root, log), "ab")
        p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                             preexec_fn=_die_with_walk, **kw)
        out.close()
        self.procs.append(p)
        return p

    def start(self):
        r, w = os.pipe()
        # -displayfd: the server picks a free display and says which, so walks run side by side.
        self._spawn([XVFB, "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                    self._tool_env(), "xvfb.log", pass_fds=(w,))
        os.close(w)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        os.set_blocking(r, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.procs[-1].poll() is not None:
                raise WalkFailed("Xvfb gave no display")
            try:
                chunk = os.read(r, 64)
                if chunk:
                    number += chunk
                    continue
            except BlockingIOError:
                pass
            time.sleep(POLL)
        os.close(r)
        self.display = ":" + number.decode().strip()
        self._spawn([OPENBOX, "--sm-disable"], self._tool_env(), "openbox.log")
        # The window manager owns the screen once it names itself on the root window.
        self.wait_for(lambda: "window id" in self._x([XPROP, "-root", "_NET_SUPPORTING_WM_CHECK"]),
                      "the window manager")

    def start_program(self):
        env = self._env()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["LG_TRACE_DIALOGS"] = self.trace_file
        self.program = self._spawn([os.path.join(self.stage, "myLg")], env, "program.log", cwd=self.stage)

    def end_program(self):
        """Closes the main window through its frame (the window manager's Alt+F4), which ends the
        program; start_program starts it again on the same trace."""
        self.wait_active(self.main_wid, "the main window")
        self.key("alt+F4")
        deadline = time.monotonic() + TIMEOUT
        while self.program.poll() is None:
            if time.monotonic() > deadline:
                raise WalkFailed("the program did not end with its main window")
            time.sleep(POLL)
        if self.program.returncode != 0:
            raise WalkFailed("the program ended with %s" % self.program.returncode)
        self.quiet()
        self.program = None
        self.windows = []
        self.main_wid = None

    def close(self, failed=False):
        if failed:
            try:
                self.screenshot("failure")
            except Exception:
                pass
        for p in reversed(self.procs):
            if p.poll() is None:
                p.kill()
            p.wait()
        self.procs = []
        if failed or os.environ.get("LG_ROAD_KEEP"):
            sys.stderr.write("walk folder kept: %s\n" % self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def screenshot(self, label):
        # A picture for the person reading a failure, where the machine has the tool for it.
        if not os.path.exists(IMPORT):
            return
        self._shot += 1
        png = os.path.join(self.root, "shot%02d-%s.png" % (self._shot, label))
        subprocess.run([IMPORT, "-window", "root", png], env=self._tool_env(), timeout=TIMEOUT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _x(self, argv):
        r = subprocess.run(argv, env=self._tool_env(), capture_output=True, text=True, timeout=TIMEOUT)
        return r.stdout

    def wait_for(self, predicate, what, timeout=None):
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while True:
            if predicate():
                return
            if self.program is not None and self.program.poll() is not None:
                raise WalkFailed("the program ended (%s) while waiting for %s" % (self.program.returncode, what))
            if time.monotonic() > deadline:
                raise WalkFailed("timed out waiting for " + what)
            time.sleep(POLL)

    # ---- the trace ----------------------------------------------------------------------

    def _new_line(self):
        """The next complete trace line, or None."""
        if "\n" not in self._pending:
            try:
                with open(self.trace_file, "rb") as f:
                    f.seek(self._trace_pos)
                    data = f.read()
            except FileNotFoundError:
                return None
            self._trace_pos += len(data)
            self._pending += data.decode("utf-8")
        if "\n" not in self._pending:
            return None
        raw, self._pending = self._pending.split("\n", 1)
        return Line(raw)

    def next_line(self, what, timeout=None):
        got = []
        self.wait_for(lambda: got.append(self._new_line()) or got[-1] is not None, what, timeout)
        return got[-1]

    def peek_next(self, what, timeout=None):
        """Waits for the next trace line and leaves it to be read."""
        got = []
        self.wait_for(lambda: got.append(self._peek_line()) or got[-1] is not None, what, timeout)
        return got[-1]

    def shown(self, kind, cls=None, text=None, active=True):
        """The next trace line is the showing of this window; waits for it to be active."""
        what = "%s %s %s" % (kind, cls or "", text or "")
        line = self.next_line(what)
        if (line.event != "shown" or line.kind != kind or (cls and line.cls != cls) or
                (text and not re.search(text, line.text))):
            raise WalkFailed("expected %s shown, got: %s" % (what, line.raw))
        self.windows.append(line)
        if kind == "window":
            self.main_wid = line.wid
        if active:
            self.wait_active(line.wid, what)
        self._step("shown-" + (cls or kind).split("::")[-1])
        return line

    def closed(self, result=None, active=True):
        """The next trace line closes the innermost window; waits for the one below to be active."""
        if not self.windows:
            raise WalkFailed("no window is open to close")
        top = self.windows[-1]
        line = self.next_line("%s closed" % top.cls)
        if line.event != "closed" or line.wid != top.wid or (result is not None and line.result != result):
            raise WalkFailed("expected %s closed with %s, got: %s" % (top.cls, result, line.raw))
        self.windows.pop()
        if active and self.windows:
            self.wait_active(self.windows[-1].wid, "%s active again" % self.windows[-1].cls)
        return line

    def message(self, text, key="Return", active=True):
        """A message box with that text: closed by key, as a person does."""
        self.shown("message", text=text)
        self.key(key)
        self.closed("OK", active=active)

    def question(self, text, yes=True, active=True):
        self.shown("question", text=text)
        # The default button of a question is Yes; "n" is the mnemonic of No in Qt's boxes.
        self.key("Return" if yes else "Escape")
        self.closed("Yes" if yes else "No", active=active)

    def quiet(self):
        """Nothing was shown that the walk did not expect."""
        line = self._new_line()
        if line is not None:
            raise WalkFailed("unexpected: " + line.raw)

    def until_note(self, what, text, timeout=None):
        """Reads the trace on to the note of what with this text, past the windows and boxes that
        the program opens and closes by itself meanwhile (a self-demo step drives its own windows);
        the walk neither types nor points while it reads. Any other note (the step aborted or was
        stopped) fails the walk, naming the last window lines read. Once the note is there, every
        window opened meanwhile must close. Returns the window lines read."""
        deadline = time.monotonic() + (timeout or TIMEOUT)
        read, open_now = [], {}

        def failed(why):
            last = "\n  ".join(line.raw for line in read[-8:]) or "(none)"
            return WalkFailed("%s; the last window lines before it:\n  %s" % (why, last))

        wanted = "the note %s %r" % (what, text)
        while True:
            try:
                line = self.next_line(wanted, max(POLL, deadline - time.monotonic()))
            except WalkFailed as e:
                raise failed(str(e))
            if line.event == "note":
                if line.kind == what and line.text == text:
                    break
                raise failed("expected %s, got the note %s %r" % (wanted, line.kind, line.text))
            read.append(line)
            if line.event == "shown":
                open_now[line.wid] = line
            elif line.event == "closed":
                open_now.pop(line.wid, None)
        while open_now:
            try:
                line = self.next_line("the windows left open to close")
            except WalkFailed as e:
                raise failed("%s after %s: %s" % (e, wanted, ", ".join(w.cls for w in open_now.values())))
            read.append(line)
            if line.event != "closed" or line.wid not in open_now:
                raise failed("unexpected after %s: %s" % (wanted, line.raw))
            del open_now[line.wid]
        self._step(("%s-%s" % (what, text)).replace(" ", "-"))
        return read

    def active_unnamed(self, what, width=None, height=None):
        """A window that the trace does not name (a modeless one), found as it becomes active: the
        active window when it is none of those the walk knows and has this inside size."""
        known = {line.wid for line in self.windows}
        found = []

        def new_active():
            line = self._peek_line()
            if line is not None:
                raise WalkFailed("unexpected while waiting for %s: %s" % (what, line.raw))
            wid = self.active_window()
            if wid is None or wid in known:
                return False
            _, _, w, h = self.geometry(wid)
            if (width and w != width) or (height and h != height):
                return False
            found.append(wid)
            return True

        self.wait_for(new_active, what + " to be active")
        self._step("shown-" + what.replace(" ", "-"))
        return found[0]

    def active_window(self):
        out = self._x([XDOTOOL, "getactivewindow"]).strip()
        return int(out) if out.isdigit() else None

    def _peek_line(self):
        """The next trace line without taking it, or None."""
        line = self._new_line()
        if line is not None:
            self._pending = line.raw + "\n" + self._pending
        return line

    def wait_active(self, wid, what):
        def active():
            # A window that opens meanwhile is one the walk did not expect here.
            line = self._peek_line()
            if line is not None:
                raise WalkFailed("unexpected while waiting for %s: %s" % (what, line.raw))
            return self.active_window() == wid

        self.wait_for(active, "%s to be active (0x%x)" % (what, wid))

    def _step(self, label):
        if os.environ.get("LG_ROAD_SHOTS"):
            self.screenshot(label)

    # ---- keys and pointer -----------------------------------------------------------------

    def key(self, *keys):
        """Key strokes (xdotool names: Return, Tab, shift+Tab, space, BackSpace, F5)."""
        for k in keys:
            self._x([TIMEOUT_BIN, str(int(TIMEOUT)), XDOTOOL, "key", "--delay", "60", k])

    def type(self, text):
        # Only ASCII is typed; Chinese is reached through codes and pickers, as without an
        # input method.
        if any(ord(c) > 126 or (ord(c) < 32) for c in text):
            raise WalkFailed("only printable ASCII is typed: %r" % text)
        self._x([TIMEOUT_BIN, str(int(TIMEOUT)), XDOTOOL, "type", "--delay", "40", "--", text])

    def geometry(self, wid):
        """The window's inside: x, y on the screen, width, height."""
        out = self._x([XDOTOOL, "getwindowgeometry", "--shell", str(wid)])
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def click_from_bottom(self, wid, x, from_bottom, from_right=False):
        """Clicks a control of a window's bottom row, placed from the window's bottom edge (and
        its right edge when from_right), which the window's size fixes."""
        _, _, width, height = self.geometry(wid)
        self.click(wid, width - x if from_right else x, height - from_bottom)

    def point(self, wid, x, y):
        """Moves the pointer to (x, y) of the window's inside, as a hand moves it."""
        self._x([XDOTOOL, "mousemove", "--sync", "--window", str(wid), str(x), str(y)])

    def click(self, wid, x, y):
        self.point(wid, x, y)
        self._x([XDOTOOL, "click", "1"])

    def origin(self, wid):
        """Where the window's inside starts on the screen (the position xdotool reports for a
        framed window counts the frame twice)."""
        out = self._x([XWININFO, "-id", str(wid)])
        at = dict(re.findall(r"Absolute upper-left ([XY]):\s+(-?\d+)", out))
        return int(at["X"]), int(at["Y"])

    def drag(self, wid, dx, dy):
        """Moves a window by its title bar, as a hand drags it, and waits for it to stand there."""
        x, y = self.origin(wid)
        width = self.geometry(wid)[2]
        # The frame's title bar stands just above the inside; its middle holds no button.
        sx, sy = x + width // 2, y - 8
        self._x([XDOTOOL, "mousemove", "--sync", str(sx), str(sy)])
        self._x([XDOTOOL, "mousedown", "1"])
        for i in range(1, 9):
            self._x([XDOTOOL, "mousemove", "--sync", str(sx + dx * i // 8), str(sy + dy * i // 8)])
        self._x([XDOTOOL, "mouseup", "1"])

        def moved():
            nx, ny = self.origin(wid)
            return abs(nx - x - dx) <= 2 and abs(ny - y - dy) <= 2

        self.wait_for(moved, "the window moved by %d, %d" % (dx, dy))

    def main_item(self, group, slot):
        """Points at a group of the main window and clicks one of its items' icons."""
        if self.main_wid is None:
            raise WalkFailed("the main window is not shown")
        self.wait_active(self.main_wid, "the main window")
        # The group labels stand in the group panel at (14, 84), 52 pixels apart.
        self.point(self.main_wid, 14 + 16 + 63, 84 + 20 + (group - 1) * 52 + 16)
        cols, n = MAIN_GROUP_COLUMNS[group], MAIN_GROUP_ITEMS[group]
        rows = (n + cols - 1) // cols
        col_w = 594 // cols
        row_h = min(130, (340 - 16) // rows)
        s = slot - 1
        x = 186 + (s % cols) * col_w + (col_w - 50) // 2 + 25
        y = 84 + 16 + (s // cols) * row_h + 25
        # Along the item panel's top edge first, as a hand goes from the group to its item.
        self.point(self.main_wid, x, 84 + 4)
        self.click(self.main_wid, x, y)

    # ---- the program's files ----------------------------------------------------------------

    def db(self, name):
        """The database file of the data root's sysdata, opened with the staged collation."""
        path = os.path.join(self.stage, "sysdata", name)
        if not os.path.exists(path):
            raise WalkFailed("no database " + name)
        c = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        c.enable_load_extension(True)
        c.load_extension(os.path.join(self.stage, "lgcollate"))
        c.enable_load_extension(False)
        return c

    def execute(self, name, sql, *binds):
        """Writes to a database of the data root's sysdata, as the program's own windows would."""
        path = os.path.join(self.stage, "sysdata", name)
        if not os.path.exists(path):
            raise WalkFailed("no database " + name)
        c = sqlite3.connect(path)
        try:
            c.enable_load_extension(True)
            c.load_extension(os.path.join(self.stage, "lgcollate"))
            c.enable_load_extension(False)
            with c:
                c.execute(sql, binds)
        finally:
            c.close()

    def rows(self, name, sql, *binds):
        c = self.db(name)
        try:
            return c.execute(sql, binds).fetchall()
        finally:
            c.close()

    def pdf_text(self, path):
        r = subprocess.run([PDFTOTEXT, "-layout", path, "-"], capture_output=True, text=True, timeout=TIMEOUT)
        if r.returncode != 0:
            raise WalkFailed("pdftotext failed on %s: %s" % (path, r.stderr))
        return r.stdout


def check(cond, what):
    if not cond:
        raise WalkFailed(what)


def run(name, body):
    """Runs one walk over the staged installation named on the command line."""
    stage = sys.argv[1] if len(sys.argv) > 1 else None
    if not stage or not os.path.exists(os.path.join(stage, "myLg")):
        sys.stderr.write("usage: %s <staged installation>\n" % sys.argv[0])
        sys.exit(2)

    # ctest ends a walk that overruns with a signal: the children go with it.
    def stop(signum, _frame):
        raise WalkFailed("stopped by signal %d" % signum)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    walk = Walk(name, os.path.abspath(stage))
    failed = True
    try:
        walk.start()
        walk.start_program()
        body(walk)
        walk.quiet()
        failed = False
    except (WalkFailed, subprocess.TimeoutExpired, OSError) as e:
        sys.stderr.write("walk %s failed: %s\n" % (name, e))
        try:
            with open(os.path.join(walk.root, "program.log"), errors="replace") as f:
                sys.stderr.write("the program's output ends:\n" + f.read()[-2000:])
        except OSError:
            pass
    finally:
        walk.close(failed)
    if failed:
        sys.exit(1)
    print("walk %s passed" % name)


# ---- steps that several walks take --------------------------------------------------------


def set_files(w):
    """The account sets' database files in the data root, as the program counts them at start."""
    return len([n for n in os.listdir(os.path.join(w.stage, "sysdata"))
                if n.startswith("lg") and n.endswith(".mdb") and n not in ("lgFrm.mdb", "lgSys.mdb", "lgWrk.mdb")])


def log_in(w, code=None, sets_exist=False):
    """An operator with the empty password, by Enter from field to field: by its code, or the
    shipped operator "1" that stands in the field while it is the only one."""
    w.shown("modal", "lg::TfrmLogin")
    if code:
        w.type(code)
    w.key("Return", "Return", "Return")
    w.closed("1", active=False)
    # With no set, a box comes up over the main window at once.
    w.shown("window", "lg::TfrmMain", active=sets_exist)
    if not sets_exist:
        w.message("^系统中没有账套")


def log_in_shipped(w, sets_exist=False):
    log_in(w, None, sets_exist)
