"""What a screen reader reads of the running widget, through the AT-SPI bus.

  atspi_check.py full   the card: a frame named "Coinlark"; every live figure
                        read as its figure (name and text) with its caption
                        as description; the three glyphs as focusable
                        buttons; the hidden mini amount not showing; then
                        "최소화" pressed through its action
  atspi_check.py mini   the strip: its amount readable, the body not showing;
                        then "이전 크기로 복원" pressed
  atspi_check.py hidden the card with its amounts hidden ("금액 가리기"):
                        every amount read as "가려짐" (the hourly line as
                        "시급 가려짐"), the other figures as on the full card,
                        and no amount's digits anywhere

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


# What stands in for each amount while the amounts are hidden.
HIDDEN = dict(FIGURES)
HIDDEN.update({"오늘 번 금액": "가려짐", "이번달 누적 금액": "가려짐", "시급": "시급 가려짐"})
AMOUNTS = ("57,416", "861,244", "14,354")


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


def figures(items, caption):
    """(name, text, showing) of every object described by `caption`."""
    return [(n, t, s) for _, n, t, s, acc in items if acc.description == caption]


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
    frames = [(r, n) for r, n, _, _, _ in items if r == "frame"]
    if frames != [("frame", "Coinlark")]:
        fail(f"windows of the card: {frames}")
    for caption, want in FIGURES.items():
        got = figures(items, caption)
        shown = [(n, t) for n, t, s in got if s]
        if shown != [(want, want)]:
            fail(f"{caption}: {got}, want {want!r} as name and text, showing")
    for glyph in ("최소화", "설정", "닫기"):
        found = [(r, s, acc.getState().contains(pyatspi.STATE_FOCUSABLE))
                 for r, n, _, s, acc in items if n == glyph]
        if found != [("push button", True, True)]:
            fail(f"glyph {glyph}: {found}")
    # The mini amount exists but is hidden on the full card.
    mini = [(n, t, s) for n, t, s in figures(items, "오늘 번 금액") if t == "₩57,416"]
    if mini != [("₩57,416", "₩57,416", False)]:
        fail(f"mini amount on the full card: {mini}")
    print("ok: through AT-SPI the card's figures read " + ", ".join(FIGURES.values()))
    print("ok: the three glyphs are focusable buttons; the hidden mini amount is not showing")


def check_hidden(items):
    for caption, want in HIDDEN.items():
        got = figures(items, caption)
        shown = [(n, t) for n, t, s in got if s]
        if shown != [(want, want)]:
            fail(f"{caption}: {got}, want {want!r} as name and text, showing")
    # The strip's amount, not showing on the card, is hidden too.
    mini = [(n, t) for n, t, s in figures(items, "오늘 번 금액") if not s]
    if mini != [("가려짐", "가려짐")]:
        fail(f"the strip's amount on the card with hidden amounts: {mini}")
    told = [(n, t) for _, n, t, _, _ in items
            if any(a in (n or "") or a in (t or "") for a in AMOUNTS)]
    if told:
        fail(f"an amount is still read out: {told}")
    print("ok: through AT-SPI the hidden amounts read " + ", ".join(
        HIDDEN[c] for c in ("오늘 번 금액", "이번달 누적 금액", "시급")) + ", no amount anywhere")


def check_mini(items):
    mini = [(n, t) for n, t, s in figures(items, "오늘 번 금액") if s]
    if mini != [("₩57,416", "₩57,416")]:
        fail(f"mini strip amount: {mini}")
    body = [c for c in FIGURES if c != "오늘 번 금액" and any(s for _, _, s in figures(items, c))]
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
            want = {"full": "14:00:00", "hidden": "가려짐"}.get(form, "이전 크기로 복원")
            if want in names and (form != "full" or "57,416" in names):
                break
            last = items
        time.sleep(0.2)
    else:
        fail(f"program not readable through AT-SPI ({form}): {last}")
    if form == "full":
        check_full(items)
        press(items, "최소화")
    elif form == "hidden":
        check_hidden(items)
    else:
        check_mini(items)
        press(items, "이전 크기로 복원")


main()
