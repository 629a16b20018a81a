"""What the tests that hold a command against a peer program share: one processor for the
command, and a failure told in one line."""
import os
import sys


def one_processor():
    """Keeps the command to one processor: its answers are the same on any number (the filter's
    own tests hold that), and the run costs the same on every machine, an emulated one too."""
    if hasattr(os, "sched_setaffinity"):
        os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)
