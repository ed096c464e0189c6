# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# A real accessibility client against the real program: it starts the AT-SPI bus and
# the program on the session bus it is given, then asks every text object of the main
# window and of every dialog for every kind of text unit at several offsets, checks the
# page's character boxes, that read-only boxes refuse edits, and that presses of 開く
# and 保存 answer while their file dialog is still to come. A call left unanswered for
# the limit below counts as a hang and fails the run.
# usage: atspi_client.py BUS_LAUNCHER REDADAR BOOK
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Orca still reads by the older boundary calls, so they are the ones asked.
warnings.filterwarnings("ignore", category=DeprecationWarning)

LIMIT_MS = 5000  # far beyond any answer; a hung program never answers
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def wait_for(what, probe, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit("atspi: gave up waiting for " + what)


def children(obj):
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield child


def walk(obj, depth=0):
    yield obj
    if depth < 30:
        for child in children(obj):
            yield from walk(child, depth + 1)


def label(obj):
    return "%s '%s'" % (obj.get_role_name(), obj.get_name())


def find(root, role, name):
    for obj in walk(root):
        if obj.get_role() == role and obj.get_name() == name:
            return obj
    return None


def the_program(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


KINDS = [
    Atspi.TextBoundaryType.CHAR,
    Atspi.TextBoundaryType.WORD_START,
    Atspi.TextBoundaryType.WORD_END,
    Atspi.TextBoundaryType.SENTENCE_START,
    Atspi.TextBoundaryType.SENTENCE_END,
    Atspi.TextBoundaryType.LINE_START,
    Atspi.TextBoundaryType.LINE_END,
]


def ask_every_unit(obj):
    """Every boundary kind before, at and after several offsets; ranges must hold."""
    where = label(obj)
    count = Atspi.Text.get_character_count(obj)
    whole = Atspi.Text.get_text(obj, 0, -1)
    offsets = sorted({o for o in (0, 1, 2, count // 2, count - 1, count) if 0 <= o <= count})
    for kind in KINDS:
        for offset in offsets:
            at = Atspi.Text.get_text_at_offset(obj, offset, kind)
            if offset < count and not (at.start_offset <= offset < at.end_offset):
                fail("%s: %s at %d gives %d..%d" % (where, kind.value_nick, offset,
                                                     at.start_offset, at.end_offset))
            elif at.start_offset >= 0 and at.content != whole[at.start_offset:at.end_offset]:
                fail("%s: %s at %d gives other text" % (where, kind.value_nick, offset))
            Atspi.Text.get_text_before_offset(obj, offset, kind)
            Atspi.Text.get_text_after_offset(obj, offset, kind)
    # Granularities (paragraph among them) go through another call, which the toolkit's
    # bridge may not offer: an error is an answer, silence is not.
    for granularity in (Atspi.TextGranularity.CHAR, Atspi.TextGranularity.WORD,
                        Atspi.TextGranularity.SENTENCE, Atspi.TextGranularity.LINE,
                        Atspi.TextGranularity.PARAGRAPH):
        try:
            Atspi.Text.get_string_at_offset(obj, 0, granularity)
        except GLib.Error as error:
            if "imeout" in error.message or "NoReply" in error.message:
                fail("%s: no answer to %s" % (where, granularity.value_nick))
    return count


def is_text(obj):
    return "Text" in obj.get_interfaces()


def check_texts(root, seen):
    for obj in walk(root):
        if is_text(obj):
            ask_every_unit(obj)
            seen.append(label(obj))


def word_at(obj, offset):
    return Atspi.Text.get_text_at_offset(obj, offset, Atspi.TextBoundaryType.WORD_START).content


def check_read_only(box, expected):
    where = label(box)
    if "EditableText" in box.get_interfaces():
        fail(where + ": a read-only box offers editable text")
    states = box.get_state_set()
    if states.contains(Atspi.StateType.EDITABLE):
        fail(where + ": a read-only box says it is editable")
    # Forced through all the same: the box keeps its text.
    for edit in (lambda: Atspi.EditableText.set_text_contents(box, "x"),
                 lambda: Atspi.EditableText.insert_text(box, 0, "x", 1),
                 lambda: Atspi.EditableText.delete_text(box, 0, 1)):
        try:
            edit()
        except GLib.Error:
            pass
    if Atspi.Text.get_text(box, 0, -1) != expected:
        fail(where + ": an edit went through: " + Atspi.Text.get_text(box, 0, -1))


def check_page(page):
    count = Atspi.Text.get_character_count(page)
    if count == 0:
        fail("the page has no text")
        return
    text = Atspi.Text.get_text(page, 0, -1)
    first_word = word_at(page, 0).strip()
    if first_word != "庭":
        fail("the page's first word is '%s'" % first_word)
    checked = 0
    for offset in range(min(count, 40)):
        if text[offset].isspace():
            continue
        box = Atspi.Text.get_character_extents(page, offset, Atspi.CoordType.SCREEN)
        if box.width <= 0 or box.height <= 0:
            fail("page character %d has no box" % offset)
            continue
        back = Atspi.Text.get_offset_at_point(page, box.x + box.width // 2,
                                              box.y + box.height // 2, Atspi.CoordType.SCREEN)
        if back != offset:
            fail("page character %d: the point in its box gives %d" % (offset, back))
        checked += 1
    if checked == 0:
        fail("no page character was checked")


def press(item):
    """Presses through the action interface; the answer must come before the dialog."""
    Atspi.Action.do_action(item, 0)


def check_file_dialog(app, command, seen):
    item = find(app, Atspi.Role.MENU_ITEM, command)
    if item is None:
        fail("no menu item " + command)
        return
    windows_before = app.get_child_count()
    press(item)  # would not return until the dialog closed, were it run inside the call
    dialog = wait_for("the dialog of " + command,
                      lambda: app.get_child_count() > windows_before
                      and app.get_child_at_index(app.get_child_count() - 1))
    wait_for("the dialog's controls", lambda: dialog.get_child_count() > 0)
    check_texts(dialog, seen)
    for name in ("Cancel", "キャンセル", "取消"):
        cancel = find(dialog, Atspi.Role.PUSH_BUTTON, name)
        if cancel is not None:
            press(cancel)
            break
    else:
        fail("the dialog of %s has no cancel button" % command)
        return
    wait_for("the dialog of %s to close" % command,
             lambda: app.get_child_count() == windows_before)


def main():
    launcher, redadar, book = sys.argv[1:4]
    Atspi.set_timeout(LIMIT_MS, 4 * LIMIT_MS)
    bus = subprocess.Popen([launcher, "--launch-immediately"])
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([redadar, book], env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: the_program(program.pid))
        page = wait_for("the page", lambda: find(app, Atspi.Role.DOCUMENT_FRAME, "ページ")
                        or find(app, Atspi.Role.DOCUMENT_TEXT, "ページ"))
        wait_for("the book's index", lambda: Atspi.Text.get_character_count(page) > 0)
        check_page(page)

        status = find(app, Atspi.Role.TEXT, "目次表示")
        if status is None:
            fail("no status field 目次表示")
        else:
            check_read_only(status, "目次")
            if word_at(status, 0) != "目次":
                fail("the word at 0 of 目次表示 is '%s'" % word_at(status, 0))

        notes = find(app, Atspi.Role.TEXT, "メモ")
        if notes is None or "EditableText" not in notes.get_interfaces():
            fail("the notes area takes no text")
        else:
            Atspi.EditableText.set_text_contents(notes, "日本語のテキスト。Second line")
            if word_at(notes, 0) != "日本語":
                fail("the notes' first word is '%s'" % word_at(notes, 0))

        # Every dialog with text boxes, opened as a user of the tool would open them.
        for command in ("Head", "ヴァージョン情報"):
            item = find(app, Atspi.Role.MENU_ITEM, command)
            if item is None:
                fail("no menu item " + command)
            else:
                press(item)
        colour = find(app, Atspi.Role.PUSH_BUTTON, "色の設定")
        if colour is None:
            fail("no button 色の設定")
        else:
            press(colour)
        wait_for("the three dialogs", lambda: app.get_child_count() >= 4)

        seen = []
        check_texts(app, seen)
        about = find(app, Atspi.Role.TEXT, "ソフトウェアの情報")
        if about is None:
            fail("no about text")
        else:
            check_read_only(about, Atspi.Text.get_text(about, 0, -1))

        for command in ("開く", "保存"):
            check_file_dialog(app, command, seen)

        print("atspi: asked %d text objects" % len(seen))
        for where in seen:
            print("  " + where)
        expected = ["ページ番号", "状態", "目次表示", "ページ", "メモ", "FLMLのヴァージョン",
                    "タイトル", "著作者", "ページ数", "項目数", "作成日時", "ソフトウェアの情報",
                    "値"]
        for name in expected:
            if not any(where.endswith("'%s'" % name) for where in seen):
                fail("no text object named " + name)
        # Each file dialog has at least its file name box.
        if len(seen) < len(expected) + 2:
            fail("the file dialogs showed no text box")
        if program.poll() is not None:
            fail("the program ended")
    finally:
        # The launcher ends the accessibility bus it started when asked to end.
        program.kill()
        program.wait()
        bus.terminate()
        bus.wait()
    if failures:
        sys.exit(1)


main()
