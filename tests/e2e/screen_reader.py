"""Reads Gleaner and the control gallery as a screen reader does, over the accessibility bus.

    screen_reader.py PATH-TO-GLEANER PATH-TO-GALLERY

Run it inside with_accessibility_bus.sh. It starts each program, finds it among the desktop's
applications, and checks the names, roles, values and states that assistive technology is told,
the focus after Tab, the actions, and that a scroll bar's move is announced.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

FAILURES = []


def check(condition, what):
    print(("ok     " if condition else "FAILED ") + what)
    if not condition:
        FAILURES.append(what)
    return condition


def pump(seconds):
    """Lets the bus deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(predicate, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        pump(0.1)
    return predicate()


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def nodes(root, depth=40):
    """Every node below root, depth first, root included."""
    if root is None:
        return
    yield root
    if depth == 0:
        return
    try:
        count = root.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = root.getChildAtIndex(index)
        except Exception:
            continue
        yield from nodes(child, depth - 1)


def find(root, role, name=None):
    for node in nodes(root):
        try:
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        except Exception:
            continue
    return None


def find_all(root, role):
    return [n for n in nodes(root) if n.getRoleName() == role]


def has(node, state):
    return node is not None and node.getState().contains(state)


def value(node):
    v = node.queryValue()
    return v.currentValue, v.minimumValue, v.maximumValue


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def do_action(node, name):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == name:
            return action.doAction(index)
    return False


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


class Events:
    """Records the bus's events of some kinds while it lives."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.heard = []
        pyatspi.Registry.registerEventListener(self.heard.append, *kinds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.heard.append, *self.kinds)

    def of(self, kind, source=None):
        found = []
        for event in self.heard:
            if not event.type.startswith(kind):
                continue
            if source is not None and event.source != source:
                continue
            found.append(event)
        return found


def start(path, name):
    process = subprocess.Popen([path])
    app = wait_for(lambda: application(name), 30)
    if not check(app is not None, "%s appears on the accessibility bus" % name):
        process.kill()
        return process, None
    return process, app


def key(keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + keys.split(), check=False)


def program(path):
    process, app = start(path, "Gleaner")
    if app is None:
        return
    try:
        main = wait_for(lambda: find(app, "frame", "Gleaner V1.0"))
        check(main is not None, "the main window is a frame named by its caption")
        check(find(app, "frame", "Gleaner Help") is not None, "the help window is a frame")
        for name in ("Input:", "Output:", "Minimum word length:"):
            check(find(main, "label", name) is not None, "the label %r is there" % name)
            check(find(main, "text", name) is not None, "the edit of %r is named by it" % name)
        minimum = find(main, "text", "Minimum word length:")
        check(minimum is not None and text_of(minimum) == "3", "the minimum's text is 3")
        for name in ("Help", "About"):
            button = find(main, "push button", name)
            check(button is not None, "the speed button %r is a named push button" % name)
            check(button is not None and "Press" in action_names(button),
                  "the speed button %r can be pressed" % name)
        check(has(find(main, "push button", "Help"), pyatspi.STATE_CHECKED),
              "the help button is down while the help window shows")
        for name in ("Convert", "Close"):
            check(find(main, "push button", name) is not None, "the button %r is there" % name)
        panel = main.getChildAtIndex(0)
        roles = [panel.getChildAtIndex(i).getRoleName() for i in range(panel.childCount)]
        check(panel.getRoleName() == "panel" and "filler" not in roles,
              "every control of the main window has a role of its own: %s" % roles)

        # The focus starts on Convert; Tab takes it to Close, and a screen reader hears of it.
        events = Events("object:state-changed:focused", "focus:")
        pump(0.5)
        key("Tab")
        close = find(main, "push button", "Close")
        wait_for(lambda: has(close, pyatspi.STATE_FOCUSED), 5)
        pump(0.3)
        focused = [e.source.name for e in events.of("object:state-changed:focused") if e.detail1]
        check(has(close, pyatspi.STATE_FOCUSED), "after Tab the Close button has the focus")
        check("Close" in focused, "the move of the focus to Close is announced")
        events.close()
    finally:
        process.kill()
        process.wait()


def gallery(path):
    process, app = start(path, "gleaner-gallery")
    if app is None:
        return
    try:
        frame = wait_for(lambda: find(app, "frame", "Gleaner control gallery"))
        check(frame is not None, "the gallery is a frame named by its caption")
        tabs = find(frame, "page tab list")
        check(tabs is not None, "the pages are a page tab list")
        names = [t.name for t in find_all(tabs, "page tab")] if tabs else []
        check(names[:4] == ["TTexturedPanel", "THyperLabel", "TDirectoryTreeView", "TNewScrollBar"],
              "the tabs are named by their pages: %s" % names[:4])

        def page(name):
            return find(tabs, "panel", name)

        # The scroll bar: its figures, an action, and the move announced.
        tab = find(tabs, "page tab", "TNewScrollBar")
        check(do_action(tab, "Press"), "a tab is chosen by its press action")
        check(wait_for(lambda: has(tab, pyatspi.STATE_SELECTED), 5), "the chosen tab is selected")
        bar = find(page("TNewScrollBar"), "scroll bar", "The bar the column sets:")
        check(bar is not None, "the drawn scroll bar is a scroll bar named by its label")
        if bar is not None:
            check(value(bar) == (0.0, 0.0, 900.0), "the bar's value is 0 of 0 to 900: %s" % (value(bar),))
            check(action_names(bar) == ["Decrease", "PageDecrease", "PageIncrease", "Increase"],
                  "its arrows and page areas are its actions: %s" % action_names(bar))
            events = Events("object:property-change:accessible-value", "object:value-changed")
            do_action(bar, "PageIncrease")
            wait_for(lambda: value(bar)[0] == 100.0, 5)
            pump(0.5)
            check(value(bar)[0] == 100.0, "a page step moves it to 100: %s" % (value(bar),))
            check(len(events.of("object:", bar)) > 0, "the move is announced as a value change")
            events.heard.clear()
            bar.queryValue().currentValue = 450
            wait_for(lambda: value(bar)[0] == 450.0, 5)
            pump(0.5)
            check(value(bar)[0] == 450.0, "setting its value moves it: %s" % (value(bar),))
            check(len(events.of("object:", bar)) > 0, "that move is announced too")
            events.close()

        boxes = page("TCheckBoxEx")
        sample = find(boxes, "check box",
                      "Keep the words that begin with a capital letter as they are")
        check(sample is not None, "a check box with label is one check box named by its caption")
        check(find(boxes, "label", "Keep the words that begin with a capital letter as they are")
              is None, "its caption is not a label of its own")
        if sample is not None:
            # Tab from the tabs goes to the page's control: the screen reader hears the check
            # box by its caption.
            tab = find(tabs, "page tab", "TCheckBoxEx")
            do_action(tab, "Press")
            wait_for(lambda: has(tab, pyatspi.STATE_SELECTED), 5)
            events = Events("object:state-changed:focused")
            key("ctrl+Tab")
            key("ctrl+shift+Tab")
            pump(0.3)
            key("Tab")
            wait_for(lambda: has(sample, pyatspi.STATE_FOCUSED), 5)
            pump(0.3)
            heard = [(e.source.getRoleName(), e.source.name)
                     for e in events.of("object:state-changed:focused") if e.detail1]
            check(has(sample, pyatspi.STATE_FOCUSED), "after Tab the check box has the focus")
            check(heard and heard[-1] == ("check box", sample.name),
                  "the focus is announced on the check box with its caption: %s" % heard[-1:])
            events.close()
            was = has(sample, pyatspi.STATE_CHECKED)
            do_action(sample, "Toggle")
            check(wait_for(lambda: has(sample, pyatspi.STATE_CHECKED) != was, 5),
                  "its toggle action checks it")

        progress = page("TProgressPanel")
        bars = find_all(progress, "progress bar")
        check(len(bars) >= 2 and all(b.name for b in bars),
              "each row of the progress panel is a progress bar named by its label: %s"
              % [b.name for b in bars])

        font = page("TFontControl")
        toolbar = find(font, "tool bar", "Font")
        check(toolbar is not None, "the font bar is a tool bar")
        check(find(toolbar, "combo box", "Font name") is not None, "its name list is 'Font name'")
        check(find(toolbar, "text", "Font size") is not None, "its size field is 'Font size'")
        for name in ("Bold", "Italic"):
            check(find(toolbar, "push button", name) is not None,
                  "its %s button is named by its function" % name)

        tree = find(page("TDirectoryTreeView"), "tree")
        check(tree is not None, "the folder tree is a tree")
        items = [n for n in nodes(tree) if n is not tree and n.name] if tree else []
        check(any(n.name == "Desktop" and has(n, pyatspi.STATE_EXPANDED) for n in items),
              "its items have the folder names, the desktop expanded")

        history = find(page("THistoryComboBox"), "combo box")
        check(history is not None, "the history combo box is a combo box")

        grid = find(page("TMyStringGrid"), "table")
        check(grid is not None, "the string grid is a table")
        if grid is not None:
            table = grid.queryTable()
            check(table.nRows > 1 and table.nColumns > 1,
                  "the table has its rows and columns: %d x %d" % (table.nRows, table.nColumns))
            header = table.getAccessibleAt(0, 1)
            check(header is not None and header.getRoleName() == "table column header",
                  "a fixed row is a column header")

        link = find(page("THyperLabel"), "link")
        check(link is not None and link.description.startswith("http"),
              "the hyperlink label is a link whose description is its address")
        check(find(page("TTexturedPanel"), "panel") is not None, "the textured panel is a panel")
    finally:
        process.kill()
        process.wait()


def main():
    program(sys.argv[1])
    gallery(sys.argv[2])
    print("%d failed" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
