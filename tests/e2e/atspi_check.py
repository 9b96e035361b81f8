"""What a screen reader reads of the running widget, through the AT-SPI bus.

  atspi_check.py full   the card: every live figure by name and text, the
                        three glyphs as buttons, the hidden mini amount not
                        showing; then "최소화" pressed through its action
  atspi_check.py mini   the strip: its amount readable, the body not showing;
                        then "이전 크기로 복원" pressed

Expected texts are those of Wednesday 2025-03-12 at 14:00 at 3,000,000 a
month. Exits non-zero with a message on the first difference.
"""
import sys
import time

import pyatspi

FIGURES = {
    "현재 시각": "14:00:00",
    "근무 상태": "근무 중",
    "오늘 번 금액": "57,416",
    "이번달 누적 금액": "861,244",
    "오늘 진행률": "50%",
    "남은 시간": "퇴근까지 04:00:00",
    "이번달 누적 근무시간": "60시간 0분",
    "시급": "시급 14,354원",
    "오늘 날짜": "3월 12일(수)",
}


def fail(msg):
    print("FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "coinlark":
            return app
    return None


def nodes(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def text_of(acc):
    try:
        t = acc.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, t.characterCount)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def snapshot(app):
    out = []
    for n in nodes(app):
        out.append((n.getRoleName(), n.name, text_of(n), showing(n), n))
    return out


def press(items, name):
    for role, n, _, shown, acc in items:
        if role == "push button" and n == name and shown:
            action = acc.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if "Press" not in names:
                fail(f"button {name} has no Press action: {names}")
            action.doAction(names.index("Press"))
            return
    fail(f"no showing button named {name}")


def check_full(items):
    for name, want in FIGURES.items():
        got = [(t, s) for r, n, t, s, _ in items if n == name and t is not None]
        if not got:
            fail(f"no figure named {name} with a text")
        shown = [t for t, s in got if s]
        if shown != [want]:
            fail(f"{name}: {got}, want {want!r} showing")
    for glyph in ("최소화", "설정", "닫기"):
        roles = [(r, s) for r, n, _, s, _ in items if n == glyph]
        if roles != [("push button", True)]:
            fail(f"glyph {glyph}: {roles}")
    # The mini amount exists but is hidden on the full card.
    mini = [(t, s) for r, n, t, s, _ in items if n == "오늘 번 금액" and t == "₩57,416"]
    if mini != [("₩57,416", False)]:
        fail(f"mini amount on the full card: {mini}")
    print("ok: through AT-SPI the card's figures read " + ", ".join(FIGURES.values()))
    print("ok: the three glyphs are buttons; the hidden mini amount is not showing")


def check_mini(items):
    mini = [(t, s) for r, n, t, s, _ in items if n == "오늘 번 금액" and s]
    if mini != [("₩57,416", True)]:
        fail(f"mini strip amount: {mini}")
    body = [n for r, n, t, s, _ in items if s and n in FIGURES and n != "오늘 번 금액"]
    if body:
        fail(f"hidden body reported as showing: {body}")
    print("ok: through AT-SPI the mini strip reads ₩57,416 and nothing hidden shows")


def main():
    form = sys.argv[1]
    deadline = time.monotonic() + 15
    last = None
    # The bridge registers the window's tree shortly after it maps.
    while time.monotonic() < deadline:
        app = find_app()
        if app is not None:
            items = snapshot(app)
            names = {n for _, n, t, s, _ in items if s}
            want = "현재 시각" if form == "full" else "이전 크기로 복원"
            if want in names:
                break
            last = items
        time.sleep(0.2)
    else:
        fail(f"program not readable through AT-SPI ({form}): {last}")
    if form == "full":
        check_full(items)
        press(items, "최소화")
    else:
        check_mini(items)
        press(items, "이전 크기로 복원")


main()
