"""Key scripts (the headless host's notation) as the key events a user's keyboard gives chromium:
each key with its DOM key and code values, its Windows virtual key code and its modifiers."""

import re

ALT, CTRL, SHIFT = 1, 2, 8  # the DevTools protocol's modifier bits

# Printable characters of a US keyboard: (code, virtual key, shifted).
_US_ROWS = [
    ("`1234567890-=", "~!@#$%^&*()_+",
     ["Backquote"] + [f"Digit{d}" for d in "1234567890"] + ["Minus", "Equal"],
     [192] + [ord(d) for d in "1234567890"] + [189, 187]),
    ("[]\\;',./", "{}|:\"<>?",
     ["BracketLeft", "BracketRight", "Backslash", "Semicolon", "Quote", "Comma", "Period", "Slash"],
     [219, 221, 220, 186, 222, 188, 190, 191]),
]
CHARACTERS = {" ": ("Space", 32, False)}
for plain, shifted, codes, vks in _US_ROWS:
    for p, s, code, vk in zip(plain, shifted, codes, vks):
        CHARACTERS[p] = (code, vk, False)
        CHARACTERS[s] = (code, vk, True)
for letter in "abcdefghijklmnopqrstuvwxyz":
    CHARACTERS[letter] = (f"Key{letter.upper()}", ord(letter.upper()), False)
    CHARACTERS[letter.upper()] = (f"Key{letter.upper()}", ord(letter.upper()), True)

# Named keys: (key, code, virtual key, modifiers).
NAMED = {
    "Enter": ("Enter", "Enter", 13, 0), "Tab": ("Tab", "Tab", 9, 0),
    "S-Tab": ("Tab", "Tab", 9, SHIFT), "Esc": ("Escape", "Escape", 27, 0),
    "BS": ("Backspace", "Backspace", 8, 0), "Space": (" ", "Space", 32, 0),
    "Up": ("ArrowUp", "ArrowUp", 38, 0), "Down": ("ArrowDown", "ArrowDown", 40, 0),
    "Left": ("ArrowLeft", "ArrowLeft", 37, 0), "Right": ("ArrowRight", "ArrowRight", 39, 0),
    "Home": ("Home", "Home", 36, 0), "End": ("End", "End", 35, 0),
    "PgUp": ("PageUp", "PageUp", 33, 0), "PgDn": ("PageDown", "PageDown", 34, 0),
    "Ins": ("Insert", "Insert", 45, 0), "Del": ("Delete", "Delete", 46, 0),
    "lt": ("<", "Comma", 188, SHIFT), "gt": (">", "Period", 190, SHIFT),
}
for n in range(1, 13):
    NAMED[f"F{n}"] = (f"F{n}", f"F{n}", 111 + n, 0)
    NAMED[f"A-F{n}"] = (f"F{n}", f"F{n}", 111 + n, ALT)
for letter in "abcdefghijklmnopqrstuvwxyz":
    NAMED[f"A-{letter}"] = (letter, f"Key{letter.upper()}", ord(letter.upper()), ALT)
NAMED["A-X"] = NAMED["A-x"]


def parse(script):
    """The steps of a key script: ("key", key, code, vk, modifiers, text), ("wait", ticks) and
    ("rshift",). Raises ValueError on notation this driver does not know."""
    steps = []
    for token in re.findall(r"<[^>]*>|[^<\r\n]", script):
        if token.startswith("<") and len(token) > 1:
            name = token[1:-1]
            if name.startswith("wait "):
                steps.append(("wait", int(name[5:])))
            elif name == "RShift":
                steps.append(("rshift",))
            elif name in NAMED:
                key, code, vk, mods = NAMED[name]
                text = key if len(key) == 1 and not mods & ALT else ("\r" if key == "Enter" else "")
                steps.append(("key", key, code, vk, mods, text))
            else:
                raise ValueError(f"unknown key {token}")
        else:
            code, vk, shifted = CHARACTERS[token]
            steps.append(("key", token, code, vk, SHIFT if shifted else 0, token))
    return steps
