#!/usr/bin/env python3
"""The yardstick of bench/running_cost.sh: the card as a plain Tk program
would make it.

A borderless window of the card's size that stays on top, with eleven
labels and an 8-pixel bar. Every 100 ms it reads the wall clock, works out
the day's figures (a monthly salary of 3,000,000, 09:00-18:00 with lunch
12:00-13:00, every weekday before today paid in full) and writes the clock,
today's and the month's amounts and the bar again, changed or not, the way
a Tk program on an `after` loop usually does; the other labels are written
once. It judges nothing and prints nothing; the benchmark measures it from
outside.

    python3 bench/tk_reference.py
"""
import datetime
import tkinter as tk

WIDTH, HEIGHT = 340, 352
BAR_HEIGHT = 8
TICK_MS = 100

CARD = "#121c33"
BAR_BG = "#1c2740"
INK = "#f2efe6"
INK_DIM = "#8a97b5"
GOLD = "#e3b23c"
GREEN = "#59b98a"

MONTHLY = 3_000_000
PER_SECOND = MONTHLY / 209 / 3600
DAY_SECONDS = 8 * 3600


def paid_seconds(now):
    """Seconds paid so far today on a weekday."""
    def at(hour):
        return now.replace(hour=hour, minute=0, second=0, microsecond=0)

    if now < at(9):
        return 0.0
    if now < at(12):
        return (now - at(9)).total_seconds()
    if now < at(13):
        return 3 * 3600.0
    if now < at(18):
        return 3 * 3600.0 + (now - at(13)).total_seconds()
    return float(DAY_SECONDS)


def weekdays_before(today):
    first = today.replace(day=1)
    return sum(1 for d in range(today.day - 1)
               if (first + datetime.timedelta(days=d)).weekday() < 5)


class Reference:
    def __init__(self, root):
        self.root = root
        root.title("tk-reference")
        root.overrideredirect(True)
        root.attributes("-topmost", True)
        root.geometry(f"{WIDTH}x{HEIGHT}+40+40")
        root.configure(bg=CARD)

        def label(text, fg=INK_DIM, font=("DejaVu Sans", 10), **place):
            widget = tk.Label(root, text=text, fg=fg, bg=CARD, font=font)
            widget.place(**place)
            return widget

        mono_big = ("DejaVu Sans Mono", 26, "bold")
        mono_med = ("DejaVu Sans Mono", 15, "bold")
        mono_small = ("DejaVu Sans Mono", 10)
        self.clock = label("", font=mono_small, x=18, y=44)
        self.status = label("", fg=GREEN, x=18, y=70)
        label("오늘", font=("DejaVu Sans", 9), x=18, y=100)
        self.today = label("", fg=INK, font=mono_big, x=18, y=118)
        label("이번 달", font=("DejaVu Sans", 9), x=18, y=172)
        self.month = label("", fg=INK, font=mono_med, x=18, y=190)
        self.bar = tk.Canvas(root, width=WIDTH - 36, height=BAR_HEIGHT, bg=BAR_BG,
                             highlightthickness=0)
        self.bar.place(x=18, y=236)
        self.fill = self.bar.create_rectangle(0, 0, 0, BAR_HEIGHT, fill=GOLD, width=0)
        self.pct = label("", font=mono_small, x=18, y=252)
        self.remain = label("", font=mono_small, x=150, y=252)
        self.hours = label("", x=18, y=280)
        self.hourly = label(f"시급 {round(MONTHLY / 209):,}원", x=18, y=310)
        self.date = label("", x=230, y=310)
        self.first = True
        self.tick()

    def tick(self):
        now = datetime.datetime.now()
        weekday = now.weekday() < 5
        paid = paid_seconds(now) if weekday else 0.0
        month = weekdays_before(now.date()) * DAY_SECONDS + paid
        if self.first:
            self.first = False
            self.status.config(text="근무 중" if weekday else "휴무일")
            self.pct.config(text=f"{round(paid / DAY_SECONDS * 100)}%")
            left = max(0, int((now.replace(hour=18, minute=0, second=0, microsecond=0)
                               - now).total_seconds()))
            self.remain.config(
                text=f"퇴근까지 {left // 3600:02}:{left // 60 % 60:02}:{left % 60:02}")
            minutes = int(month) // 60
            self.hours.config(text=f"{minutes // 60}시간 {minutes % 60}분")
            self.date.config(text=f"{now.month}월 {now.day}일")

        self.clock.config(text=now.strftime("%H:%M:%S"))
        self.today.config(text=f"{int(paid * PER_SECOND):,}")
        self.month.config(text=f"{int(month * PER_SECOND):,}")
        fill = int((WIDTH - 36) * paid / DAY_SECONDS)
        self.bar.coords(self.fill, 0, 0, fill, BAR_HEIGHT)
        self.root.after(TICK_MS, self.tick)


def main():
    root = tk.Tk()
    Reference(root)
    root.mainloop()


if __name__ == "__main__":
    main()
