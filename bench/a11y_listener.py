"""Listens on the accessibility bus as a screen reader does, for the benchmark.

Registers for the events a screen reader follows (text, name, state and
focus changes) and keeps, in the file named by its argument, how many came
from the widget. Only the bus's side of listening: it reads and speaks
nothing.
"""
import sys

import pyatspi

count_file = sys.argv[1]
received = 0


def save():
    with open(count_file, "w") as f:
        f.write(f"{received}\n")


def on_event(event):
    global received
    try:
        app = event.host_application
        if app is not None and app.name == "coinlark":
            received += 1
            save()
    except Exception:  # an object gone while the event travelled
        pass


save()
pyatspi.Registry.registerEventListener(
    on_event,
    "object:text-changed",
    "object:property-change",
    "object:state-changed",
    "object:children-changed",
    "focus:",
)
pyatspi.Registry.start()
