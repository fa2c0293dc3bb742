#!/usr/bin/env python3
"""Draws Tavix's icon: a letter whose lines form a reply thread.

Writes app/desktop/tavix.svg (48 x 48, installed as the scalable icon of the
desktop entry). It is committed; run this again only to change the picture.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "app", "desktop")


def svg():
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">',
        # The sheet.
        '<rect x="4" y="6" width="40" height="36" rx="4" fill="#f4f1e8" stroke="#3c5a78" stroke-width="2"/>',
        # The envelope's flap.
        '<path d="M5 8 L24 21 L43 8" fill="none" stroke="#3c5a78" stroke-width="2" stroke-linejoin="round"/>',
    ]
    # The thread: a root and its replies, each one step further in.
    rows = [(0, 26), (1, 31), (2, 36)]
    for depth, y in rows:
        x = 10 + depth * 6
        parts.append(f'<circle cx="{x}" cy="{y}" r="2" fill="#d2691e"/>')
        parts.append(f'<rect x="{x + 4}" y="{y - 1}" width="{26 - depth * 6}" height="2" fill="#3c5a78"/>')
    parts.append('<path d="M10 28 V31 H14 M16 33 V36 H20" fill="none" stroke="#d2691e" stroke-width="1.2"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    svg_path = os.path.join(OUT, "tavix.svg")
    with open(svg_path, "w", encoding="ascii") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
