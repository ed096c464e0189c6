#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
"""Seeded random input for the real program on an X display with a window manager.

The program runs on a copy of a book in a folder of its own, with a HOME of its own.
The monkey sends clicks, double clicks, drags, key presses and kana typed through the
keyboard map to the main window and whatever window of the program is on top, at a pace
the window manager keeps up with. Every few seconds it checks that the program is alive,
that its main window is visible, that a pointer move over the view changes the pointer
readout, and that nothing was written but books. Each event is logged; a failure prints
the seed and the shortest replay it could find by delta debugging over the events.

While a modal window (the file dialog, a question) is up, pointer events and the keys
that would reach its folder list are held back: the names typed stay in the book's
folder, and nothing is deleted or created anywhere else.
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import struct
import zlib

from Xlib import X, XK, display
from Xlib.error import XError
from Xlib.ext import xtest

INNER_HEIGHT = 392  # the main window's inner area, under its menu bar
VIEW_TOP = 28  # the view's top in the inner area
# Two places inside the view whatever the splitter does (the view is at least 48 high,
# its frame 2 wide), and the band of the pointer readout field, in the inner area's pixels.
PROBES = ((22, 10), (131, 36))
READOUT = (290, 378, 125, 12)
ARROWS = (77, 0, 46, 23)  # the page-turn strip

KEYS = ["Tab", "Return", "Escape", "Up", "Down", "Left", "Right", "Prior", "Next", "Home",
        "End", "Delete", "BackSpace", "space"] + list("abcxyz019")
# Keys that stay in the file dialog's name box or end the dialog.
MODAL_KEYS = {"Return", "Escape", "Left", "Right", "Home", "End", "BackSpace", "space"} \
    | set("abcxyz019")
KANA = "あいうえおかきくけこさしすせそなにぬねのアイウエオカキ漢字"


class Failure(Exception):
    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind


class Desk:
    """The X display as the monkey sees and drives it."""

    def __init__(self):
        self.d = display.Display()
        self.d.set_error_handler(lambda *args: None)
        self.screen = self.d.screen()
        self.root = self.screen.root
        self.atoms = {}
        self.pids = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def prop(self, window, name, kind=X.AnyPropertyType):
        try:
            reply = window.get_full_property(self.atom(name), kind)
        except XError:
            return None
        return None if reply is None else reply.value

    def title(self, window):
        value = self.prop(window, "_NET_WM_NAME")
        if isinstance(value, bytes):
            return value.decode("utf-8", "replace")
        return value or ""

    def pid(self, window):
        if window.id not in self.pids:
            value = self.prop(window, "_NET_WM_PID")
            self.pids[window.id] = int(value[0]) if value is not None and len(value) else None
        return self.pids[window.id]

    def states(self, window):
        value = self.prop(window, "_NET_WM_STATE")
        return {self.d.get_atom_name(a) for a in value} if value is not None else set()

    def types(self, window):
        value = self.prop(window, "_NET_WM_WINDOW_TYPE")
        return {self.d.get_atom_name(a) for a in value} if value is not None else set()

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except XError:
            return False

    def rect(self, window):
        """The window's inside on the screen: x, y, width, height."""
        try:
            geometry = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except XError:
            return None
        return (origin.x, origin.y, geometry.width, geometry.height)

    def windows(self, pid):
        """The program's shown windows, bottom to top: managed ones, then popups."""
        found = []
        stacking = self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or []
        for wid in stacking:
            window = self.d.create_resource_object("window", wid)
            if self.pid(window) == pid and self.viewable(window):
                found.append(window)
        try:
            children = self.root.query_tree().children
        except XError:
            children = []
        for window in children:
            try:
                attributes = window.get_attributes()
            except XError:
                continue
            if attributes.override_redirect and attributes.map_state == X.IsViewable \
                    and self.pid(window) == pid \
                    and "_NET_WM_WINDOW_TYPE_TOOLTIP" not in self.types(window):
                found.append(window)
        return found

    def under_pointer(self):
        """The windows under the pointer, top-level first, down to the deepest child."""
        found, window = [], self.root
        while True:
            try:
                child = window.query_pointer().child
            except XError:
                break
            wid = getattr(child, "id", child)
            if not wid:
                break
            found.append(wid)
            window = self.d.create_resource_object("window", wid)
        return found

    def wm_window(self):
        """The window manager's check window, or None when no window manager runs."""
        value = self.prop(self.root, "_NET_SUPPORTING_WM_CHECK")
        if value is None or not len(value):
            return None
        window = self.d.create_resource_object("window", value[0])
        try:
            window.get_attributes()
        except XError:
            return None
        return window

    def wm_menus(self):
        """The window manager's own menus shown on the screen (not the frames of windows).

        They are told from the frames by holding no managed window, and from other
        clients' windows by their id, which comes from the same client as the window
        manager's check window.
        """
        check = self.wm_window()
        if check is None:
            return []
        mask = self.d.display.info.resource_id_mask
        clients = set(self.prop(self.root, "_NET_CLIENT_LIST") or [])
        screen = (0, 0, self.screen.width_in_pixels, self.screen.height_in_pixels)
        found = []
        try:
            children = self.root.query_tree().children
        except XError:
            return []
        for window in children:
            if window.id & ~mask != check.id & ~mask or not self.viewable(window):
                continue
            rect = self.rect(window)
            if rect is None or not overlaps(rect, screen):
                continue
            try:
                inside = window.query_tree().children
            except XError:
                continue
            if not any(child.id in clients for child in inside):
                found.append(window)
        return found

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def button(self, number, press):
        xtest.fake_input(self.d, X.ButtonPress if press else X.ButtonRelease, number)

    def keycode(self, name):
        return self.d.keysym_to_keycode(XK.string_to_keysym(name))

    def key(self, name, shift=False):
        shift_code = self.keycode("Shift_L")
        if shift:
            xtest.fake_input(self.d, X.KeyPress, shift_code)
        code = self.keycode(name)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shift:
            xtest.fake_input(self.d, X.KeyRelease, shift_code)
        self.d.sync()

    def grab(self, x, y, width, height):
        try:
            return self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        except XError:
            return None

    def screenshot(self, path):
        """The whole screen as a PNG, for a person to see what a failure looked like."""
        width, height = self.screen.width_in_pixels, self.screen.height_in_pixels
        data = self.grab(0, 0, width, height)
        if data is None:
            return
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        rows = b"".join(b"\0" + bytes(rgb[y * width * 3:(y + 1) * width * 3])
                        for y in range(height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body \
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                        8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

    def grabbed(self):
        """Whether another client holds the pointer or the keyboard in an active grab."""
        held = []
        status = self.root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE,
                                        X.NONE, X.CurrentTime)
        if status == X.GrabSuccess:
            self.d.ungrab_pointer(X.CurrentTime)
        else:
            held.append("pointer")
        status = self.root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
        if status == X.GrabSuccess:
            self.d.ungrab_keyboard(X.CurrentTime)
        else:
            held.append("keyboard")
        self.d.sync()
        return held

    def describe(self, pid):
        """The program's windows and the pointer, for a failure's report."""
        lines = []
        for window in self.windows(pid):
            override = window.get_attributes().override_redirect
            lines.append(f"{window.id:#x} {self.title(window)!r} {self.rect(window)} "
                         f"{'popup ' if override else ''}{sorted(self.types(window))} "
                         f"{sorted(self.states(window))}")
        window, path = self.root, []
        while True:
            try:
                child = window.query_pointer().child
            except XError:
                break
            if not child or child == X.NONE:
                break
            window = child
            path.append(f"{window.id:#x} {self.title(window) or self.prop(window, 'WM_NAME')!r} "
                        f"{self.rect(window)}")
        lines.append("under the pointer: " + " > ".join(path))
        pointer = self.root.query_pointer()
        lines.append(f"pointer at {pointer.root_x},{pointer.root_y} over {pointer.child:#x}"
                     if hasattr(pointer.child, "__int__") else
                     f"pointer at {pointer.root_x},{pointer.root_y} over "
                     f"{getattr(pointer.child, 'id', 0):#x}")
        lines.append("grabbed: " + (", ".join(self.grabbed()) or "nothing"))
        lines.append("threads: " + threads(pid))
        lines.append("main thread:\n    " + main_stack(pid))
        return "\n  ".join(lines)

    def place(self, window, x, y):
        window.configure(x=x, y=y)
        self.d.sync()


class Program:
    """One run of the program on a fresh copy of the book, with a HOME of its own."""

    def __init__(self, binary, book, verbose):
        self.binary = binary
        self.top = tempfile.mkdtemp(prefix="redadar-monkey-")
        self.work = os.path.join(self.top, "work")
        self.home = os.path.join(self.top, "home")
        runtime = os.path.join(self.top, "runtime")
        os.mkdir(self.work)
        os.mkdir(self.home)
        os.mkdir(runtime, 0o700)
        source = os.path.dirname(os.path.abspath(book))
        for name in os.listdir(source):
            if name.lower().endswith((".fln", ".bmp")):
                shutil.copy2(os.path.join(source, name), self.work)
        self.book = os.path.join(self.work, os.path.basename(book))
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="xcb")
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            self.env.pop(name, None)
        self.before = self.files()
        self.verbose = verbose
        self.process = None
        self.ended = 0  # runs the user ended with the program's own commands

    def files(self):
        found = {}
        for folder in (self.work, self.home):
            for path, _dirs, names in os.walk(folder):
                for name in names:
                    full = os.path.join(path, name)
                    try:
                        info = os.lstat(full)
                    except OSError:
                        continue
                    found[full] = (info.st_size, info.st_mtime_ns)
        return found

    def start(self):
        output = None if self.verbose else subprocess.DEVNULL
        if os.environ.get("MONKEY_PROGRAM_LOG"):
            output = open(os.environ["MONKEY_PROGRAM_LOG"], "ab")
        self.process = subprocess.Popen([self.binary, self.book], cwd=self.work, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=output, stderr=output)

    def alive(self):
        """Raises for a death other than the program ending itself; restarts after that."""
        code = self.process.poll()
        if code is None:
            return True
        if code == 0:
            self.ended += 1
            return False
        raise Failure("died", f"exit status {code}"
                      + (f" (signal {signal.Signals(-code).name})" if code < 0 else ""))

    def written(self):
        """What was written besides books: names of changed or new files."""
        now = self.files()
        wrong = []
        for path, stamp in now.items():
            if self.before.get(path) == stamp:
                continue
            if path.startswith(self.work + os.sep) and is_book(path):
                continue  # a book the user saved, under whatever name was typed
            wrong.append(os.path.relpath(path, self.top))
        for path in self.before:
            if path not in now and not path.lower().endswith(".fln"):
                wrong.append(os.path.relpath(path, self.top) + " (removed)")
        return sorted(wrong)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.top, ignore_errors=True)


class Monkey:
    def __init__(self, desk, program, pace):
        self.desk = desk
        self.program = program
        self.pace = pace
        self.done = []  # events sent, with the checks' own in their places

    # --- the program's windows -------------------------------------------------------

    def pid(self):
        return self.program.process.pid

    def main(self):
        for window in self.desk.windows(self.pid()):
            if self.desk.title(window) == "Redadar Doravi":
                return window
        return None

    def wait_started(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            self.program.alive()
            main = self.main()
            if main is not None and self.desk.rect(main) is not None:
                time.sleep(0.3)
                return
            time.sleep(0.05)
        raise Failure("no window", "the main window did not come up in 60 s")

    def ensure_running(self):
        if self.program.process is None or not self.program.alive():
            # The X server gives a new client the ids an ended one had: a window of the
            # new run may have the id of one of the last, whose process is known.
            self.desk.pids.clear()
            self.program.start()
            self.wait_started()

    def modal(self, windows):
        return any("_NET_WM_STATE_MODAL" in self.desk.states(w) for w in windows)

    def target(self, which, windows):
        """The window an event is meant for: the main window, or the topmost."""
        main = [w for w in windows if self.desk.title(w) == "Redadar Doravi"]
        if which == "main" and main:
            return main[0]
        return windows[-1] if windows else None

    def point(self, window, fx, fy):
        rect = self.desk.rect(window)
        if rect is None:
            return None
        x, y, width, height = rect
        return (x + min(width - 1, int(fx * width)), y + min(height - 1, int(fy * height)))

    def inner(self, main, x, y):
        rect = self.desk.rect(main)
        if rect is None:
            return None
        return (rect[0] + x, rect[1] + rect[3] - INNER_HEIGHT + y)

    # --- events ------------------------------------------------------------------------

    def send(self, event):
        """Sends one event; returns whether it was sent (a modal window holds some back)."""
        kind = event["k"]
        windows = self.desk.windows(self.pid())
        modal = self.modal(windows)
        d = self.desk
        if kind in ("click", "double", "drag"):
            if modal:
                return False
            window = self.target(event["w"], windows)
            start = window and self.point(window, event["x"], event["y"])
            if not start:
                return False
            d.move(*start)
            time.sleep(0.01)
            if not self.over_program(windows):
                return False
            if kind == "drag":
                end = self.point(window, event["x2"], event["y2"]) or start
                d.button(event["b"], True)
                d.d.sync()
                steps = event["steps"]
                for i in range(1, steps + 1):
                    time.sleep(0.015)
                    d.move(start[0] + (end[0] - start[0]) * i // steps,
                           start[1] + (end[1] - start[1]) * i // steps)
                d.button(event["b"], False)
            else:
                for i in range(2 if kind == "double" else 1):
                    # The first click may have closed the window: the second would
                    # land on whatever is under it, the desktop's menus included.
                    if i and not self.over_program(self.desk.windows(self.pid())):
                        break
                    d.button(event["b"], True)
                    d.button(event["b"], False)
                    d.d.sync()
                    time.sleep(0.04)
            d.d.sync()
        elif kind == "key":
            if modal and (event["key"] not in MODAL_KEYS or event["shift"]):
                return False
            d.key(event["key"], event["shift"])
        elif kind == "kana":
            subprocess.run(["xdotool", "type", "--delay", "30", event["text"]], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        elif kind == "turns":
            main = self.target("main", windows)
            if modal or main is None:
                return False
            x, y, width, height = ARROWS
            fx = 0.25 if event["back"] else 0.75
            where = self.inner(main, x + int(fx * width), y + height // 2)
            if where is None:
                return False
            d.move(*where)
            if not self.over_program(windows):
                return False
            for _ in range(event["n"]):
                d.button(1, True)
                d.button(1, False)
            d.d.sync()
        elif kind == "escape":
            d.key("Escape")
        elif kind == "check":
            return False
        elif kind == "place":
            for window in windows:
                if d.title(window) == event["title"]:
                    d.place(window, event["x"], event["y"])
        return True

    def over_program(self, windows):
        """Whether the pointer is over one of the program's windows.

        A click is sent only then: a window that went away between finding it and
        clicking leaves the desktop under the pointer, and a click there opens the
        window manager's menus, whose entries start programs or end the session.
        """
        ids = {w.id for w in windows}
        under = self.desk.under_pointer()
        return any(wid in ids for wid in under)

    def close_wm_menus(self):
        """Closes a menu of the window manager that a click opened after all."""
        for _ in range(4):
            if not self.desk.wm_menus():
                return
            self.desk.key("Escape")
            time.sleep(0.1)

    def run_event(self, event):
        self.ensure_running()
        began = time.monotonic()
        sent = self.send(event)
        if event["k"] in ("click", "double", "drag", "turns"):
            self.close_wm_menus()
        if self.program.verbose:
            print(f"monkey: {time.monotonic() - began:.3f} s {'sent' if sent else 'held'} "
                  + json.dumps(event, ensure_ascii=False), flush=True)
        self.done.append(event)
        time.sleep(self.pace * (3 if event["k"] in ("turns", "kana") else 1))
        self.program.alive()
        return sent

    # --- checks ------------------------------------------------------------------------

    def clear_way(self):
        """Closes menus and modal windows, and moves dialogs off the main window."""
        self.close_wm_menus()
        for _ in range(8):
            windows = self.desk.windows(self.pid())
            override = []
            for w in windows:
                try:
                    if w.get_attributes().override_redirect:
                        override.append(w)
                except XError:
                    pass
            # A menu open anywhere holds the pointer and the keyboard, shown or not.
            if not override and not self.modal(windows) and not self.desk.grabbed():
                break
            self.run_event({"k": "escape"})
            time.sleep(0.2)
        main = self.main()
        if main is None:
            return None
        main_rect = self.desk.rect(main)
        for window in self.desk.windows(self.pid()):
            if window.id == main.id:
                continue
            rect = self.desk.rect(window)
            if rect and overlaps(rect, main_rect, margin=40):
                self.run_event({"k": "place", "title": self.desk.title(window), "x": 10,
                                "y": 620})
                time.sleep(0.2)
        return main

    def check_visible(self):
        # Without a window manager no window is managed, and none is the program's fault.
        if self.desk.wm_window() is None:
            raise Failure("window manager", "the window manager is gone")
        main = self.main()
        if main is None:
            shown = [self.desk.title(w) for w in self.desk.windows(self.pid())]
            raise Failure("no window", "the main window is not shown; shown: "
                          + (", ".join(shown) or "nothing"))
        rect = self.desk.rect(main)
        state = self.desk.prop(main, "WM_STATE")
        hidden = "_NET_WM_STATE_HIDDEN" in self.desk.states(main)
        desktop = self.desk.prop(main, "_NET_WM_DESKTOP")
        current = self.desk.prop(self.desk.root, "_NET_CURRENT_DESKTOP")
        on_screen = rect and overlaps(rect, (0, 0, self.desk.screen.width_in_pixels,
                                             self.desk.screen.height_in_pixels), margin=-100)
        other_desktop = desktop is not None and current is not None and len(desktop) \
            and desktop[0] not in (current[0], 0xFFFFFFFF)
        if (state is not None and len(state) and state[0] != 1) or hidden or not on_screen \
                or other_desktop:
            raise Failure("no window", f"the main window is not visible: rect {rect}, "
                          f"WM_STATE {list(state) if state is not None else None}, "
                          f"hidden {hidden}, desktop {desktop}, current {current}")

    def probe(self, main, seconds):
        """Whether pointer moves over the view change the readout, each within seconds."""
        band = None
        for probe in PROBES + PROBES[:1]:
            where = self.inner(main, probe[0], VIEW_TOP + probe[1])
            deadline = time.monotonic() + seconds
            nudge = 0
            while True:
                # A move that reached another window (one being moved away just then)
                # is lost; a hand on the mouse moves again, by a pixel.
                self.desk.move(where[0] + nudge, where[1])
                nudge = 1 - nudge
                time.sleep(0.05)
                x, y = self.inner(main, READOUT[0], READOUT[1])
                now = self.desk.grab(x, y, READOUT[2], READOUT[3])
                if band is None or (now is not None and now != band):
                    break
                if time.monotonic() > deadline:
                    return False
                self.program.alive()
            band = now
        return True

    def check_answers(self):
        main = self.clear_way()
        if main is None:
            self.check_visible()
            return
        if not self.probe(main, 10):
            raise Failure("not answering", "pointer moves over the view left the readout as "
                          "it was for 10 s:\n  " + self.desk.describe(self.pid()))

    def check_files(self):
        wrong = self.program.written()
        if wrong:
            raise Failure("wrote", ", ".join(wrong))

    def check(self):
        self.done.append({"k": "check"})
        self.ensure_running()
        self.check_visible()
        self.check_answers()
        self.check_files()


def is_book(path):
    """Whether a file begins as the writer begins a book: a bracketed version line."""
    try:
        with open(path, "rb") as f:
            start = f.read(64)
    except OSError:
        return False
    return not os.path.islink(path) and (start == b"" or (start.startswith(b"<")
                                                          and not start.startswith(b"<?")))


def threads(pid):
    """Each thread's state and where in the kernel it waits."""
    found = []
    try:
        for tid in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
            base = f"/proc/{pid}/task/{tid}"
            with open(base + "/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(base + "/comm") as f:
                name = f.read().strip()
            try:
                with open(base + "/wchan") as f:
                    wchan = f.read().strip()
            except OSError:
                wchan = "?"
            found.append(f"{tid} {name} {fields[0]} {wchan}")
    except OSError as error:
        found.append(str(error))
    return "; ".join(found)


def main_stack(pid):
    """The main thread's stack as gdb reads it, the first frames."""
    if not shutil.which("gdb"):
        return "unknown (no gdb)"
    try:
        out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread 1",
                              "-ex", "bt 25"], capture_output=True, text=True,
                             timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired):
        return "unknown (gdb did not answer)"
    return "\n    ".join(line for line in out.splitlines() if line.startswith("#"))


def button_holder(pid):
    """The class of the widget the toolkit takes a button to be held on, read by gdb."""
    if not shutil.which("gdb"):
        return "unknown (no gdb)"
    try:
        out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx",
                              "-ex", "p (void*)qt_button_down",
                              "-ex", "info symbol *(void**)qt_button_down",
                              "-ex", "p ((void*(*)())'QWidget::mouseGrabber')()",
                              "-ex", "p ((void*(*)())'QWidget::keyboardGrabber')()",
                              "-ex", "p ((void*(*)())'QApplication::activePopupWidget')()",
                              "-ex", "p ((void*(*)())'QGuiApplication::modalWindow')()",
                              "-ex", "p ((int(*)())'QGuiApplication::mouseButtons')()",
                              "-ex", "p ((void*(*)())'QApplication::activeWindow')()"],
                             capture_output=True, text=True, timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired):
        return "unknown"
    lines = [line for line in out.splitlines() if line.startswith("$") or "vtable" in line]
    return " / ".join(lines) or "unknown"


def overlaps(a, b, margin=0):
    return a[0] < b[0] + b[2] + margin and b[0] < a[0] + a[2] + margin \
        and a[1] < b[1] + b[3] + margin and b[1] < a[1] + a[3] + margin


def random_event(rng):
    """One event, in the window's own fractions so that a replay finds the same places."""
    roll = rng.random()
    which = "main" if rng.random() < 0.6 else "top"
    button = rng.choice([1] * 8 + [2, 3])
    if roll < 0.30:
        return {"k": "click", "w": which, "x": rng.random(), "y": rng.random(), "b": button}
    if roll < 0.38:
        return {"k": "double", "w": which, "x": rng.random(), "y": rng.random(), "b": button}
    if roll < 0.50:
        x, y = rng.random(), rng.random()
        if rng.random() < 0.5:  # up or down, as the splitter is dragged
            return {"k": "drag", "w": "main", "x": x, "y": 0.2 + 0.6 * rng.random(), "x2": x,
                    "y2": rng.random(), "b": 1, "steps": rng.randint(3, 12)}
        return {"k": "drag", "w": which, "x": x, "y": y, "x2": rng.random(),
                "y2": rng.random(), "b": button, "steps": rng.randint(3, 12)}
    if roll < 0.90:
        return {"k": "key", "key": rng.choice(KEYS), "shift": rng.random() < 0.1}
    if roll < 0.97:
        return {"k": "kana", "text": "".join(rng.choice(KANA) for _ in range(rng.randint(1, 4)))}
    return {"k": "turns", "n": rng.choice([5, 20, 100, 400]), "back": rng.random() < 0.3}


def replay(args, desk, events, verbose=False):
    """Runs events on a fresh copy and checks at the end; the failure, or None."""
    program = Program(args.program, args.book, verbose)
    monkey = Monkey(desk, program, args.pace)
    try:
        monkey.ensure_running()
        for event in events:
            monkey.run_event(event)
        time.sleep(0.5)
        monkey.check()
        return None
    except Failure as failure:
        return failure
    finally:
        program.stop()


def shrink(args, desk, events, kind, budget):
    """The shortest event list found that fails the same way (delta debugging)."""
    deadline = time.monotonic() + budget
    tried = {}

    def fails(candidate):
        key = json.dumps(candidate)
        if key not in tried:
            failure = replay(args, desk, candidate)
            tried[key] = failure is not None and failure.kind == kind
            print(f"monkey: replay of {len(candidate)} events: "
                  f"{'fails' if tried[key] else 'passes'}", flush=True)
        return tried[key]

    # A failure usually follows from what came just before it: try the last events first.
    if budget <= 0:
        return None
    for length in (20, 100, 400, 1600):
        if length < len(events) and time.monotonic() < deadline and fails(events[-length:]):
            events = events[-length:]
            break
    else:
        if not fails(events):
            return None
    n = 2
    while len(events) >= 2 and time.monotonic() < deadline:
        size = -(-len(events) // n)
        parts = [events[i:i + size] for i in range(0, len(events), size)]
        for i, part in enumerate(parts):
            if time.monotonic() >= deadline:
                break
            if fails(part):
                events, n = part, 2
                break
            rest = [e for j, p in enumerate(parts) if j != i for e in p]
            if n > 2 and fails(rest):
                events, n = rest, max(n - 1, 2)
                break
        else:
            if n >= len(events):
                break
            n = min(len(events), n * 2)
    return events


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--book", required=True)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--pace", type=float, default=0.05, help="seconds between events")
    parser.add_argument("--check-every", type=float, default=3)
    parser.add_argument("--log", help="where the events go, one JSON object a line")
    parser.add_argument("--replay", help="run the events of this file and check once")
    parser.add_argument("--shrink-seconds", type=float, default=600)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    desk = Desk()

    if args.replay:
        with open(args.replay, encoding="utf-8") as f:
            events = [json.loads(line) for line in f if line.strip().startswith("{")]
        events = [e for e in events if "k" in e]
        failure = replay(args, desk, events, args.verbose)
        print(f"monkey: replay of {len(events)} events: {failure or 'no failure'}")
        return 1 if failure else 0

    seed = args.seed if args.seed is not None else int.from_bytes(os.urandom(4), "little")
    print(f"monkey: seed {seed}, {args.seconds:g} s", flush=True)
    rng = random.Random(seed)
    log = open(args.log or os.devnull, "w", encoding="utf-8")
    log.write(json.dumps({"seed": seed}) + "\n")
    program = Program(args.program, args.book, args.verbose)
    monkey = Monkey(desk, program, args.pace)
    failure = None
    logged = 0
    try:
        monkey.ensure_running()
        start = time.monotonic()
        next_check = start + args.check_every
        while time.monotonic() - start < args.seconds:
            monkey.run_event(random_event(rng))
            for event in monkey.done[logged:]:
                log.write(json.dumps(event, ensure_ascii=False) + "\n")
            logged = len(monkey.done)
            if time.monotonic() >= next_check:
                monkey.check()
                next_check = time.monotonic() + args.check_every
        monkey.check()
    except Failure as found:
        failure = found
        shot = (args.log or f"monkey-{seed}.log") + ".png"
        desk.screenshot(shot)
        print(f"monkey: the screen at the failure: {shot}", flush=True)
    finally:
        for event in monkey.done[logged:]:
            log.write(json.dumps(event, ensure_ascii=False) + "\n")
        log.close()
        program.stop()
    events = monkey.done
    print(f"monkey: {len(events)} events, {program.ended} ends by the program's own "
          "commands", flush=True)
    if failure is None:
        print(f"monkey: seed {seed}: no failure")
        return 0

    print(f"monkey: seed {seed}: FAILED after {len(events)} events: {failure}", flush=True)
    shortest = shrink(args, desk, events, failure.kind, args.shrink_seconds)
    if shortest is None:
        print("monkey: the events did not fail again on replay; the whole list is in "
              f"{args.log or '(no log)'}")
        return 1
    out = (args.log or f"monkey-{seed}.log") + ".replay"
    with open(out, "w", encoding="utf-8") as f:
        for event in shortest:
            f.write(json.dumps(event, ensure_ascii=False) + "\n")
    print(f"monkey: seed {seed}: shortest replay found, {len(shortest)} events "
          f"(--replay {out}):")
    for event in shortest[:60]:
        print("  " + json.dumps(event, ensure_ascii=False))
    return 1


if __name__ == "__main__":
    sys.exit(main())
