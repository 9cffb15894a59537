#!/usr/bin/env python3
"""Random-input soak of the real program.

Starts the program under Xvfb with openbox, as an ordinary user, on a scratch
copy of a picture folder (subfolders, broken files, odd names), and sends
random input for the given time to whatever window of it is in front: access
keys and shortcuts, arrows, Tab, Enter, Esc, typed text, clicks, double and
right clicks, drags, window closes and moves.  After a normal exit the
program is started again.  Every action is written to the log; a death by a
signal, a sanitizer report, another exit status than 0, or a hang (the
program answers no ping of the window manager's protocol for 10 s, not
counting the time its main thread waited for a processor on a busy machine)
fails the run, and the last actions are printed as a reproducer.

Outside programs (xdg-open and the like) are stand-ins that only write down
what they were asked; the wallpaper goes to a file (ZELVORA_DESKTOP_FILE).

  soak.py --program build-fuzz/zelvora --minutes 5 [--seed N] [--pictures DIR ...]
"""

import argparse
import os
import pwd
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from collections import deque

from Xlib import X, Xatom, display, error as xerror, protocol

HANG_SECONDS = 10.0
# Sanitizer reports are recognised by these lines in the program's output.
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "ERROR: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer",
                "SUMMARY: UndefinedBehaviorSanitizer")
SANITIZER_EXIT = 86

# Keys: the program's shortcuts, the keys its windows handle, and the access
# keys of its menus and dialogs (Alt+letter, and letters in an open menu).
SHORTCUTS = ["ctrl+c", "Delete", "Insert", "F1", "F2", "F3", "F10", "F11", "F12", "shift+F10", "Menu"]
NAVIGATION = ["Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next", "Tab", "shift+Tab",
              "Return", "KP_Enter", "Escape", "space", "BackSpace", "shift+Up", "shift+Down",
              "ctrl+Tab", "alt+Down"]
LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789"
TEXTS = ["a", "1", "0", "99999", "-5", "abc", "写真", "テスト", " ", "..", "/", "/tmp", "*.jpg",
         "名前 with space", "x" * 300, "\\", "%s%n", "1e9", "ｶﾀｶﾅ"]


class Failure(Exception):
    pass


def log_line(out, text):
    out.write(text + "\n")
    out.flush()


def free_display(rng):
    """A display number between 50 and 90 that no other server holds."""
    numbers = list(range(50, 91))
    rng.shuffle(numbers)
    for number in numbers:
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return number
    raise SystemExit("soak: no free display between :50 and :90")


def ordinary_user():
    """The user the program runs as: the caller when not root, else nobody."""
    if os.geteuid() != 0:
        return None
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


def chown_tree(path, ids):
    if ids is None:
        return
    for folder, subfolders, files in os.walk(path):
        os.lchown(folder, *ids)
        for name in subfolders + files:
            os.lchown(os.path.join(folder, name), *ids)


def make_pictures(target, sources, rng):
    """A picture folder with subfolders, broken files and odd names."""
    os.makedirs(target)
    pictures = []
    for source in sources:
        for name in sorted(os.listdir(source)):
            path = os.path.join(source, name)
            if os.path.isfile(path) and name.lower().endswith((".jpg", ".jpeg", ".bmp")):
                pictures.append(path)
    if not pictures:
        raise SystemExit("soak: no pictures in " + " ".join(sources))
    odd = ["写真 1.jpg", "space name.jpg", "-leading-dash.jpg", "a'quote\".jpg", "semi;colon.bmp",
           "UPPER.JPG", "x" * 200 + ".jpg", "tab\tname.jpg", "#hash%20.jpg", ".hidden.jpg",
           "ﾊﾝｶｸ.bmp", "emoji 😀.jpg", "dots...jpg"]
    for index, path in enumerate(pictures):
        shutil.copyfile(path, os.path.join(target, os.path.basename(path)))
        shutil.copyfile(path, os.path.join(target, odd[index % len(odd)] if index < len(odd) else
                                           f"copy {index}{os.path.splitext(path)[1]}"))
    # Broken files named like pictures.
    data = open(pictures[0], "rb").read()
    broken = {"empty.jpg": b"", "cut.jpg": data[: len(data) // 3], "text.jpg": b"not a picture\n",
              "noise.bmp": bytes(rng.getrandbits(8) for _ in range(4000)),
              "header-only.bmp": b"BM" + bytes(52), "zeros.jpg": bytes(10000),
              "notes.txt": "メモ\n".encode(), "README": b"plain file\n"}
    for name, content in broken.items():
        with open(os.path.join(target, name), "wb") as out:
            out.write(content)
    # A name that is not UTF-8, a FIFO and a link loop named like pictures,
    # a dangling link, and an unreadable file.
    with open(os.path.join(os.fsencode(target), b"latin1-\xe9t\xe9.jpg"), "wb") as out:
        out.write(data)
    os.mkfifo(os.path.join(target, "fifo.jpg"))
    os.symlink("loop.jpg", os.path.join(target, "loop.jpg"))
    os.symlink("/nonexistent/picture.jpg", os.path.join(target, "dangling.jpg"))
    with open(os.path.join(target, "unreadable.jpg"), "wb") as out:
        out.write(data)
    os.chmod(os.path.join(target, "unreadable.jpg"), 0)
    # Subfolders: nested, an empty one, one with many small files, odd names.
    for sub in ["sub", "sub/deeper", "空のフォルダ", "many", "sub/deeper/deepest", "with space"]:
        os.makedirs(os.path.join(target, sub), exist_ok=True)
    for index, path in enumerate(pictures[:6]):
        shutil.copyfile(path, os.path.join(target, "sub", f"s{index}{os.path.splitext(path)[1]}"))
        shutil.copyfile(path, os.path.join(target, "sub/deeper", f"d{index}{os.path.splitext(path)[1]}"))
    for index in range(300):
        path = pictures[index % len(pictures)]
        shutil.copyfile(path, os.path.join(target, "many", f"m{index:03}{os.path.splitext(path)[1]}"))
    os.makedirs(os.path.join(target, "locked"))
    os.chmod(os.path.join(target, "locked"), 0)


def make_standins(folder, calls):
    """Programs the desktop would start, which only write down the call."""
    os.makedirs(folder)
    script = f"#!/bin/sh\nprintf '%s' \"$0 $*\" >> '{calls}'\necho >> '{calls}'\nexit 0\n"
    for name in ["xdg-open", "gio", "kde-open", "kde-open5", "kfmclient", "gnome-open", "gvfs-open",
                 "exo-open", "x-www-browser", "www-browser", "firefox", "chromium", "sensible-browser",
                 "nautilus", "dolphin", "thunar", "pcmanfm", "xdg-mime", "xdg-email", "mimeopen",
                 "gsettings", "dconf", "xfconf-query", "qdbus", "plasma-apply-wallpaperimage",
                 "feh", "xsetroot", "nitrogen"]:
        path = os.path.join(folder, name)
        with open(path, "w") as out:
            out.write(script)
        os.chmod(path, 0o755)


class Screen:
    """The X display: the program's windows, pings and window commands."""

    def __init__(self, name):
        self.display = display.Display(name)
        # Windows go away under the soak's hands: errors about them are expected.
        self.display.set_error_handler(lambda *_: None)
        self.root = self.display.screen().root
        # Qt answers a ping to the root window with StructureNotify.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        atom = self.display.intern_atom
        self.stacking = atom("_NET_CLIENT_LIST_STACKING")
        self.pid_atom = atom("_NET_WM_PID")
        self.protocols = atom("WM_PROTOCOLS")
        self.delete = atom("WM_DELETE_WINDOW")
        self.ping_atom = atom("_NET_WM_PING")
        self.token = 1000
        self.width = self.display.screen().width_in_pixels
        self.height = self.display.screen().height_in_pixels

    def windows_of(self, pid):
        """The program's managed windows, the front one last."""
        try:
            prop = self.root.get_full_property(self.stacking, Xatom.WINDOW)
        except xerror.XError:
            return []
        found = []
        for wid in (prop.value if prop else []):
            window = self.display.create_resource_object("window", wid)
            try:
                owner = window.get_full_property(self.pid_atom, Xatom.CARDINAL)
            except xerror.XError:
                continue
            if owner and owner.value[0] == pid:
                found.append(window)
        return found

    def geometry(self, window):
        try:
            geometry = window.get_geometry()
            place = window.translate_coords(self.root, 0, 0)
            return -place.x, -place.y, geometry.width, geometry.height
        except xerror.XError:
            return None

    def ping(self, window):
        self.token += 1
        event = protocol.event.ClientMessage(window=window, client_type=self.protocols,
                                             data=(32, [self.ping_atom, self.token, window.id, 0, 0]))
        try:
            window.send_event(event, event_mask=0)
            self.display.flush()
        except xerror.XError:
            return None
        return self.token

    def responsive(self, front, seconds, waited):
        """Pings the program's front window (`front()` gives it, or None)
        once a second until it answers any of those pings, or until it has
        had `seconds` of time for it: wall time less what `waited()` says
        its main thread spent waiting for a processor (on a busy machine a
        program without processor time is starved, not hung).  A fresh
        window every time: the one pinged first may be going away."""
        start = time.monotonic()
        waited_before = waited()
        tokens = set()
        next_ping = start
        while True:
            now = time.monotonic()
            if now >= next_ping:
                window = front()
                if window is None:
                    return True   # no window to ask: the caller sees to that
                token = self.ping(window)
                if token is not None:
                    tokens.add(token)
                next_ping = now + 1.0
            while self.display.pending_events():
                event = self.display.next_event()
                if (event.type == X.ClientMessage and event.client_type == self.protocols
                        and event.data[1][0] == self.ping_atom and event.data[1][1] in tokens):
                    return True
            elapsed = time.monotonic() - start
            had = elapsed - (waited() - waited_before)
            if had >= seconds or elapsed > 30 * seconds:
                return False
            select.select([self.display.fileno()], [], [], 0.2)

    def close(self, window):
        event = protocol.event.ClientMessage(window=window, client_type=self.protocols,
                                             data=(32, [self.delete, X.CurrentTime, 0, 0, 0]))
        try:
            window.send_event(event, event_mask=0)
            self.display.flush()
        except xerror.XError:
            pass


class Soak:
    def __init__(self, args):
        self.args = args
        self.seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
        self.rng = random.Random(self.seed)
        self.recent = deque(maxlen=40)
        self.actions = 0
        self.starts = 0
        self.ids = ordinary_user()
        self.display_losses = 0
        self.outside_ends = 0

    # The scratch world ---------------------------------------------------
    def prepare(self):
        self.scratch = tempfile.mkdtemp(prefix="zelvora-soak-")
        os.chmod(self.scratch, 0o755)
        self.home = os.path.join(self.scratch, "home")
        for sub in ["config", "data", "cache", "runtime", "Desktop"]:
            os.makedirs(os.path.join(self.home, sub))
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self.pictures = os.path.join(self.home, "pictures")
        self.pristine = os.path.join(self.scratch, "pristine")
        make_pictures(self.pristine, self.args.pictures, random.Random(self.seed))
        self.calls = os.path.join(self.scratch, "launched.txt")
        open(self.calls, "w").close()
        os.chmod(self.calls, 0o666)
        self.standins = os.path.join(self.scratch, "standins")
        make_standins(self.standins, self.calls)
        # The program runs from a copy the ordinary user can reach, under a
        # name of its own (so that "pkill zelvora" of someone else's session
        # on a shared machine leaves it alone).
        self.program = os.path.join(self.scratch, "soak-subject")
        shutil.copy2(self.args.program, self.program)
        self.log = open(os.path.join(self.scratch, "actions.log"), "w")
        self.output_path = os.path.join(self.scratch, "program-output.txt")
        chown_tree(self.home, self.ids)
        self.refresh_pictures()

    def refresh_pictures(self):
        """A fresh copy of the picture folder when the soak has thinned it out."""
        if os.path.isdir(self.pictures):
            count = sum(len(files) for _, _, files in os.walk(self.pictures))
            if count > 200:
                return
            subprocess.run(["chmod", "-R", "u+rwx", self.pictures], check=False)
            shutil.rmtree(self.pictures, ignore_errors=True)
        subprocess.run(["cp", "-a", self.pristine, self.pictures], check=True)
        os.chmod(os.path.join(self.pictures, "locked"), 0o700)
        chown_tree(self.pictures, self.ids)
        os.chmod(os.path.join(self.pictures, "locked"), 0)

    def start_display(self):
        """Xvfb and openbox of the soak's own; the X server is checked to be
        the one started here (another may have taken the number first)."""
        picker = random.Random()
        for _ in range(10):
            number = self.args.display or free_display(picker)
            name = f":{number}"
            self.xvfb = subprocess.Popen(["Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}") or self.xvfb.poll() is not None:
                    break
                time.sleep(0.1)
            time.sleep(0.3)
            try:
                owner = int(open(f"/tmp/.X{number}-lock").read().strip())
            except (OSError, ValueError):
                owner = None
            if self.xvfb.poll() is None and owner == self.xvfb.pid:
                break
            if self.xvfb.poll() is None:
                self.xvfb.kill()
            self.xvfb.wait()
        else:
            raise SystemExit("soak: could not start an X server")
        self.display_number = number
        env = dict(os.environ, DISPLAY=name)
        self.wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.screen = Screen(name)
        self.xenv = env
        self.record(f"X server {name} (pid {self.xvfb.pid}) with openbox")

    def display_lost(self):
        """True when the X server or the window manager has ended: that is
        not the program's doing (another process may have ended them), so
        new ones are started, and the program with them."""
        if self.xvfb.poll() is None and self.wm.poll() is None:
            return False
        self.record("the X server or openbox ended (not the program): starting them again")
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        for process in (self.wm, self.xvfb):
            if process.poll() is None:
                process.terminate()
                process.wait()
        self.display_losses += 1
        self.start_display()
        return True

    # The program -------------------------------------------------------------
    def program_env(self):
        env = {
            "PATH": self.standins,
            "HOME": self.home,
            "USER": "nobody",
            "DISPLAY": f":{self.display_number}",
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_STATE_HOME": os.path.join(self.home, "state"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "ZELVORA_DESKTOP_FILE": os.path.join(self.home, "desktop-wallpaper.ini"),
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/soak-bus",
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "ASAN_OPTIONS": f"detect_leaks=1:abort_on_error=0:exitcode={SANITIZER_EXIT}"
                            ":detect_stack_use_after_return=0",
            "LSAN_OPTIONS": f"suppressions={self.args.suppressions}:print_suppressions=0"
                            f":exitcode={SANITIZER_EXIT}",
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        }
        return env

    def start_program(self):
        self.refresh_pictures()
        self.output = open(self.output_path, "w")
        ids = self.ids

        def drop():
            os.setsid()
            if ids:
                os.setgroups([])
                os.setgid(ids[1])
                os.setuid(ids[0])

        arguments = [self.program]
        if self.rng.random() < 0.8:
            arguments.append(self.pictures + "/" + self.rng.choice(["", "", "sub/", "many/", "空のフォルダ/"]))
        self.process = subprocess.Popen(arguments, env=self.program_env(), cwd=self.home, stdout=self.output,
                                        stderr=subprocess.STDOUT, preexec_fn=drop)
        self.starts += 1
        self.record(f"start {' '.join(arguments[1:])} (pid {self.process.pid})")

    def record(self, text):
        line = f"{time.strftime('%H:%M:%S')} #{self.actions} {text}"
        self.recent.append(line)
        log_line(self.log, line)

    def output_text(self):
        self.output.flush()
        try:
            with open(self.output_path, errors="replace") as text:
                return text.read()
        except OSError:
            return ""

    def check_output(self):
        text = self.output_text()
        for mark in REPORT_MARKS:
            if mark in text:
                raise Failure("sanitizer report:\n" + text[-12000:])

    def check_exit(self):
        """Raises on a bad end; True when the program ended normally."""
        code = self.process.poll()
        if code is None:
            return False
        if code != 0 and (self.xvfb.poll() is not None or self.wm.poll() is not None):
            return False   # the display went first: display_lost() takes it
        self.check_output()
        if code < 0 and -code in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            # Only another process sends these (the program never does): it
            # was asked to end from outside, which is not its fault.
            self.outside_ends += 1
            self.record(f"the program was ended from outside ({signal.Signals(-code).name}): started again")
            return True
        if code < 0:
            raise Failure(f"the program died of signal {-code} ({signal.Signals(-code).name})\n"
                          + self.output_text()[-6000:])
        if code != 0:
            raise Failure(f"the program ended with status {code}\n" + self.output_text()[-6000:])
        self.record("the program ended normally")
        return True

    def run_queue_wait(self):
        """Seconds the program's main thread has waited for a processor."""
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/schedstat") as stat:
                return int(stat.read().split()[1]) / 1e9
        except (OSError, ValueError, IndexError):
            return 0.0

    def where_it_hangs(self):
        """The program's threads' stacks, and a screenshot of the display."""
        report = ""
        if shutil.which("import"):
            shot = os.path.join(self.scratch, "hang.png")
            subprocess.run(["import", "-window", "root", shot], env=self.xenv, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
            report += f"screenshot: {shot}\n"
        if shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-nx",
                                     "-ex", "thread apply all bt 40"], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=300, errors="replace").stdout
            path = os.path.join(self.scratch, "hang-stacks.txt")
            with open(path, "w") as out:
                out.write(stacks)
            main = stacks[stacks.find("Thread 1 "):] if "Thread 1 " in stacks else stacks
            report += f"the stacks ({path}); the main thread's:\n" + main[:8000]
        return report

    # Random input --------------------------------------------------------------
    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.xenv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=20)

    def act(self, windows):
        rng = self.rng
        front = windows[-1]
        place = self.screen.geometry(front)
        if place is None:
            return
        x, y, width, height = place

        def point():
            # Mostly inside the front window; now and then anywhere (menus,
            # other windows, the desktop).
            if rng.random() < 0.85:
                return x + rng.randrange(max(1, width)), y + rng.randrange(max(1, height))
            return rng.randrange(self.screen.width), rng.randrange(self.screen.height)

        choice = rng.random()
        if choice < 0.16:
            key = f"alt+{rng.choice(LETTERS)}"
        elif choice < 0.24:
            key = rng.choice(SHORTCUTS)
        elif choice < 0.46:
            key = rng.choice(NAVIGATION)
        elif choice < 0.52:
            key = rng.choice(LETTERS)
        else:
            key = None
        if key:
            self.record(f"key {key}")
            self.xdotool("key", "--clearmodifiers", key)
            return
        if choice < 0.58:
            text = rng.choice(TEXTS)
            self.record(f"type {text!r}")
            self.xdotool("type", "--delay", "2", "--", text)
        elif choice < 0.74:
            px, py = point()
            self.record(f"click {px} {py}")
            self.xdotool("mousemove", str(px), str(py), "click", "1")
        elif choice < 0.80:
            px, py = point()
            self.record(f"double-click {px} {py}")
            self.xdotool("mousemove", str(px), str(py), "click", "--repeat", "2", "--delay", "60", "1")
        elif choice < 0.86:
            px, py = point()
            self.record(f"right-click {px} {py}")
            self.xdotool("mousemove", str(px), str(py), "click", "3")
        elif choice < 0.91:
            (px, py), (qx, qy) = point(), point()
            self.record(f"drag {px} {py} -> {qx} {qy}")
            self.xdotool("mousemove", str(px), str(py), "mousedown", "1", "mousemove", str((px + qx) // 2),
                         str((py + qy) // 2), "mousemove", str(qx), str(qy), "mouseup", "1")
        elif choice < 0.93:
            self.record(f"scroll {'up' if choice < 0.92 else 'down'}")
            self.xdotool("click", "4" if choice < 0.92 else "5")
        elif choice < 0.955:
            target = rng.choice(windows)
            self.record(f"close window 0x{target.id:x}")
            self.screen.close(target)
        elif choice < 0.975:
            nx, ny = rng.randrange(-100, self.screen.width - 50), rng.randrange(0, self.screen.height - 50)
            self.record(f"move window 0x{front.id:x} to {nx} {ny}")
            self.xdotool("windowmove", str(front.id), str(nx), str(ny))
        elif choice < 0.99:
            nw, nh = rng.randrange(50, self.screen.width), rng.randrange(50, self.screen.height)
            self.record(f"resize window 0x{front.id:x} to {nw}x{nh}")
            self.xdotool("windowsize", str(front.id), str(nw), str(nh))
        else:
            target = rng.choice(windows)
            self.record(f"activate window 0x{target.id:x}")
            self.xdotool("windowactivate", str(target.id))

    # The run -------------------------------------------------------------------
    def run(self):
        end = time.monotonic() + self.args.minutes * 60
        self.start_program()
        windowless_since = time.monotonic()
        while time.monotonic() < end:
            if self.display_lost():
                self.start_program()
                windowless_since = time.monotonic()
                continue
            if self.check_exit():
                self.start_program()
                windowless_since = time.monotonic()
                continue
            try:
                windows = self.screen.windows_of(self.process.pid)
            except xerror.ConnectionClosedError:
                time.sleep(0.5)
                continue
            if not windows:
                if time.monotonic() - windowless_since > 3 * HANG_SECONDS:
                    raise Failure(f"hang: the program has shown no window for {3 * HANG_SECONDS:.0f} s\n"
                                  + self.where_it_hangs())
                time.sleep(0.2)
                continue
            windowless_since = time.monotonic()
            # Every action waits for the program to answer a ping first: it
            # takes the input only when its event loop runs.
            def front():
                current = self.screen.windows_of(self.process.pid)
                return current[-1] if current else None

            try:
                answered = self.screen.responsive(front, HANG_SECONDS, self.run_queue_wait)
            except xerror.ConnectionClosedError:
                continue
            if not answered:
                if self.process.poll() is not None or self.xvfb.poll() is not None or self.wm.poll() is not None:
                    continue
                raise Failure(f"hang: no answer to a ping for {HANG_SECONDS:.0f} s\n" + self.where_it_hangs())
            self.actions += 1
            try:
                self.act(windows)
            except xerror.ConnectionClosedError:
                continue
            if self.actions % 50 == 0:
                self.check_output()
            time.sleep(self.rng.choice([0, 0.01, 0.05, 0.1, 0.3]))
        # The time is up: the program is asked to end like a user would, by
        # closing its windows, and is given time for it; leaks are reported
        # at that exit.
        self.record("time is up: closing the windows")
        for _ in range(20):
            if self.process.poll() is not None:
                break
            for window in reversed(self.screen.windows_of(self.process.pid)):
                self.screen.close(window)
            self.xdotool("key", "Escape")
            time.sleep(1.0)
        if self.process.poll() is None:
            self.record("still running after the closes: stopped")
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.check_output()
        else:
            self.check_exit()

    def stop(self):
        for process in [getattr(self, "process", None), getattr(self, "wm", None), getattr(self, "xvfb", None)]:
            if process and process.poll() is None:
                if process is getattr(self, "process", None):
                    os.killpg(process.pid, signal.SIGKILL)
                else:
                    process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=5)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--pictures", action="append", required=True, help="folders to take pictures from")
    parser.add_argument("--suppressions", default="")
    parser.add_argument("--display", type=int)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()

    soak = Soak(args)
    print(f"soak: seed {soak.seed} for {args.minutes:g} min (--seed {soak.seed} plays the same choices again)",
          flush=True)
    started = time.monotonic()
    result = 0
    try:
        soak.prepare()
        soak.start_display()
        soak.run()
    except Failure as failure:
        result = 1
        soak.record(f"FAILED: {str(failure).splitlines()[0]}")
        print(f"soak: FAILED after {soak.actions} actions: {failure}", flush=True)
        print("soak: the last actions (reproducer; seed %d):" % soak.seed)
        for line in soak.recent:
            print("  " + line)
    finally:
        soak.stop()
    minutes = (time.monotonic() - started) / 60
    launched = 0
    if hasattr(soak, "calls"):
        with open(soak.calls, errors="replace") as calls:
            launched = sum(1 for _ in calls)
    print(f"soak: {'failed' if result else 'passed'}: seed {soak.seed}, {minutes:.1f} min, {soak.actions} actions, "
          f"{soak.starts} starts, {launched} outside programs launched (stand-ins), "
          f"{soak.display_losses} X servers lost, {soak.outside_ends} ended from outside; log {soak.log.name if hasattr(soak, 'log') else '-'}",
          flush=True)
    if result == 0 and not args.keep and hasattr(soak, "scratch"):
        subprocess.run(["chmod", "-R", "u+rwx", soak.scratch], check=False)
        shutil.rmtree(soak.scratch, ignore_errors=True)
    return result


if __name__ == "__main__":
    sys.exit(main())
