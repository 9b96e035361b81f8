"""Starts Debian's Orca with its debug log written line by line.

  orca_logged.py ORCA-ARGUMENTS...   as /usr/bin/orca, e.g. --debug-file LOG

Orca opens its --debug-file with Python's default buffering, so what it
speaks reaches the file in blocks of 8 KiB or at exit: a test reading the
log while Orca runs would wait on Orca's buffer, not on Orca. Here Orca's
own launcher runs with its debug file opened line-buffered instead.

Orca refuses to start while any other process of the same user is named
"orca", whatever display or bus that one serves; the screen-reader suite
runs Orca on a session and display of its own, so that check is left out:
a developer's own screen reader, or a second suite beside this one, must
not stop it (and is never touched by it).
"""
import sys

LAUNCHER = "/usr/bin/orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return open(file, mode, *args, **kwargs)


def main():
    with open(LAUNCHER, encoding="utf-8") as f:
        source = f.read()
    launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
    exec(compile(source, LAUNCHER, "exec"), launcher)
    # The launcher's own names are looked up in its globals first.
    launcher["open"] = line_buffered_open
    launcher["otherOrcas"] = lambda: []
    sys.argv = ["orca", *sys.argv[1:]]
    return launcher["main"]()


sys.exit(main())
