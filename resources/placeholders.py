#!/usr/bin/env python3
"""Draws the placeholder pictures that sit beside the program (Resources/*, default_cover.png).

Run from this folder: python3 placeholders.py. Plain Python, no picture library: the shapes are
rasterised here with 4x4 supersampling and written as PNG (with alpha) or 24-bit BMP.
"""
import math
import struct
import zlib


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(background) for _ in range(width * height)]

    def _blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = color
        a = a * coverage / 255.0
        dst = self.px[y * self.w + x]
        out_a = a + dst[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            dst[i] = round((c * a + dst[i] * dst[3] / 255.0 * (1 - a)) / out_a)
        dst[3] = round(out_a * 255)

    def fill(self, inside, color, box=None):
        """Fills every pixel whose samples fall inside(x, y); box limits the scan."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)) + 1)):
                hits = sum(1 for sy in range(4) for sx in range(4)
                           if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
                self._blend(x, y, color, hits / 16.0)

    def rect(self, x0, y0, x1, y1, color, radius=0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, color, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, color):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color, (cx - r, cy - r, cx + r, cy + r))

    def polygon(self, points, color):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)] + [255]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data
                                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save_bmp(self, path, background=(255, 255, 255)):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for r, g, b, a in self.px[y * self.w:(y + 1) * self.w]:
                k = a / 255.0
                line += bytes(round(c * k + bg * (1 - k)) for c, bg in ((b, background[2]), (g, background[1]), (r, background[0])))
            data += line + b"\0" * (row - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + data)


GREY = (90, 98, 110, 255)
LIGHT = (236, 239, 243, 255)
ACCENT = (46, 125, 196, 255)
WHITE = (255, 255, 255, 255)


def picture_placeholder():
    c = Canvas(128, 96)
    c.rect(0, 0, 128, 96, LIGHT, 6)
    c.rect(4, 4, 124, 92, (210, 226, 240, 255), 4)
    c.circle(96, 28, 11, (250, 196, 60, 255))
    c.polygon([(8, 88), (48, 36), (80, 88)], (86, 150, 90, 255))
    c.polygon([(50, 88), (84, 50), (120, 88)], (60, 120, 70, 255))
    c.save_bmp("Resources/image.bmp")


def audio_player():
    c = Canvas(200, 40)
    c.rect(0, 0, 200, 40, (40, 44, 52, 235), 8)
    c.circle(20, 20, 13, ACCENT)
    c.polygon([(15, 12), (15, 28), (28, 20)], WHITE)
    c.rect(42, 18, 150, 22, (120, 126, 136, 255), 2)
    c.rect(42, 18, 80, 22, ACCENT, 2)
    c.circle(80, 20, 5, WHITE)
    c.polygon([(162, 16), (168, 16), (176, 10), (176, 30), (168, 24), (162, 24)], LIGHT)
    c.save_png("Resources/audioPlayer.png")


def video_player():
    c = Canvas(320, 180)
    c.rect(0, 0, 320, 180, (28, 30, 36, 255))
    for x in range(8, 320, 24):
        c.rect(x, 6, x + 12, 16, (70, 74, 84, 255), 2)
        c.rect(x, 164, x + 12, 174, (70, 74, 84, 255), 2)
    c.rect(12, 24, 308, 156, (52, 58, 70, 255), 4)
    c.save_bmp("Resources/videoPlayer.bmp")


def gif_placeholder():
    c = Canvas(96, 96)
    for i, shade in enumerate(((170, 178, 190, 255), (200, 206, 214, 255), LIGHT)):
        o = 8 * i
        c.rect(20 - o + 8, 8 + o, 88 - o, 72 + o, shade, 5)
    c.rect(12, 24, 72, 88, (236, 239, 243, 255), 5)
    c.circle(42, 56, 18, ACCENT)
    c.polygon([(36, 46), (36, 66), (52, 56)], WHITE)
    c.save_png("Resources/gif.png")


def play_button():
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (0, 0, 0, 140))
    c.circle(32, 32, 27, (255, 255, 255, 230))
    c.polygon([(25, 18), (25, 46), (47, 32)], (40, 44, 52, 255))
    c.save_png("Resources/playButton.png")


def default_cover():
    c = Canvas(240, 400)
    c.gradient((46, 125, 196), (24, 52, 96))
    c.rect(50, 70, 190, 270, (255, 255, 255, 40), 6)
    c.rect(60, 80, 180, 260, WHITE, 4)
    for i, y in enumerate(range(100, 240, 18)):
        c.rect(76, y, 164 - (i % 3) * 16, y + 6, (170, 184, 204, 255), 3)
    c.rect(60, 80, 180, 92, (250, 196, 60, 255), 4)
    c.circle(120, 330, 8, (255, 255, 255, 160))
    c.circle(96, 330, 5, (255, 255, 255, 110))
    c.circle(144, 330, 5, (255, 255, 255, 110))
    c.save_png("default_cover.png")


if __name__ == "__main__":
    picture_placeholder()
    audio_player()
    video_player()
    gif_placeholder()
    play_button()
    default_cover()
