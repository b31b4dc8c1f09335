#!/usr/bin/env python3
"""Draws the reader template's default pictures (icon, loading picture, page thumbnail).

Usage: make_icons.py OUTDIR
Writes OUTDIR/icon.png, OUTDIR/load.png and OUTDIR/thumbnail.png. Plain Python, no image
library: shapes are sampled 4x4 per pixel for smooth edges and written as RGBA PNG.
"""
import struct
import sys
import zlib
from pathlib import Path

SAMPLES = 4


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with x, y in [0, 1) over the picture."""
    rows = bytearray()
    step = 1.0 / SAMPLES
    for py in range(height):
        rows.append(0)
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = pixel((px + (sx + 0.5) * step) / width, (py + (sy + 0.5) * step) / height)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rows += bytes(round(acc[i] / acc[3]) for i in range(3))
            else:
                rows += b"\0\0\0"
            rows.append(round(alpha * 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


TEAL = (18, 110, 130, 1.0)
PAPER = (250, 247, 240, 1.0)
PAPER_SHADE = (226, 220, 206, 1.0)
INK = (70, 80, 90, 1.0)
ACCENT = (236, 140, 60, 1.0)
CLEAR = (0, 0, 0, 0.0)


def open_magazine(x, y):
    """Two facing pages with a few lines of text and a picture block, on the unit square."""
    if abs(x - 0.5) < 0.012 and 0.2 < y < 0.8:
        return PAPER_SHADE
    for left in (0.14, 0.52):
        right = left + 0.34
        if left <= x <= right and 0.2 <= y <= 0.8:
            inner_x = x - left
            if left < 0.5 and 0.04 <= inner_x <= 0.3 and 0.26 <= y <= 0.44:
                return ACCENT
            first = 0.5 if left < 0.5 else 0.27
            for line in range(6):
                top = first + line * 0.05
                if line * 0.05 + first > 0.74:
                    break
                if top <= y <= top + 0.018 and 0.04 <= inner_x <= 0.3 - (0.08 if line % 3 == 2 else 0):
                    return INK
            return PAPER
    return None


def icon(x, y):
    if not rounded_rect(x, y, 0.04, 0.04, 0.96, 0.96, 0.2):
        return CLEAR
    return open_magazine(x, y) or TEAL


def loading(x, y):
    # A page with a circle of dots that reads as "please wait".
    import math
    cx, cy = 0.5, 0.5
    for i in range(8):
        angle = i * math.pi / 4
        dx, dy = cx + 0.3 * math.cos(angle), cy + 0.3 * math.sin(angle)
        radius = 0.03 + 0.006 * i
        if (x - dx) ** 2 + (y - dy) ** 2 <= radius ** 2:
            shade = 0.35 + 0.65 * i / 7
            return (round(TEAL[0] + (255 - TEAL[0]) * (1 - shade)), round(TEAL[1] + (255 - TEAL[1]) * (1 - shade)),
                    round(TEAL[2] + (255 - TEAL[2]) * (1 - shade)), 1.0)
    if rounded_rect(x, y, 0.38, 0.36, 0.62, 0.64, 0.02):
        if 0.42 <= x <= 0.58 and any(t <= y <= t + 0.02 for t in (0.41, 0.46, 0.51, 0.56)):
            return INK
        return PAPER
    return CLEAR


def thumbnail(x, y):
    if not rounded_rect(x, y, 0.05, 0.04, 0.95, 0.96, 0.06):
        return PAPER_SHADE
    if 0.15 <= x <= 0.85 and 0.12 <= y <= 0.42:
        return ACCENT
    for top in (0.5, 0.6, 0.7, 0.8):
        if top <= y <= top + 0.05 and 0.15 <= x <= (0.6 if top == 0.8 else 0.85):
            return INK
    return PAPER


def main_into(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "icon.png", 144, 144, icon)
    write_png(out / "load.png", 192, 192, loading)
    write_png(out / "thumbnail.png", 40, 50, thumbnail)


def main():
    main_into(sys.argv[1])


if __name__ == "__main__":
    main()
