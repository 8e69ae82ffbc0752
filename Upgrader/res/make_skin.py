#!/usr/bin/env python3
"""Draws the launcher's skin: bitmaps 180-191, 194 and 197 and icon 136.

Usage: make_skin.py OUTPUT_DIR

Standard library only. Magenta RGB(255, 0, 255) marks the pixels that the
windows cut out (the main window's corners, the buttons' corners).
"""
import os
import struct
import sys

KEY = (255, 0, 255)
NAVY = (0x1F, 0x2F, 0x48)
DEEP = (0x0E, 0x17, 0x26)
STEEL = (0x4A, 0x6F, 0xA5)
ICE = (0xC8, 0xD8, 0xF0)
GOLD = (0xF2, 0xC0, 0x4A)
WHITE = (0xFF, 0xFF, 0xFF)

# A 5 by 7 pixel font: '#' is ink.
FONT = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "X": ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    ".": ["     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "],
    " ": ["     "] * 7,
}


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, self.height)):
            row = self.rows[y]
            for x in range(max(x0, 0), min(x1, self.width)):
                row[x] = colour

    def gradient(self, x0, y0, x1, y1, top, bottom):
        span = max(y1 - y0 - 1, 1)
        for y in range(y0, y1):
            t = (y - y0) / span
            self.fill(x0, y, x1, y + 1, mix(top, bottom, t))

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0 + 1, colour)
        self.fill(x0, y1 - 1, x1, y1, colour)
        self.fill(x0, y0, x0 + 1, y1, colour)
        self.fill(x1 - 1, y0, x1, y1, colour)

    def cut_corners(self, radius):
        """Paints the key colour outside a rounded rectangle of the whole canvas."""
        w, h = self.width, self.height
        for dy in range(radius):
            for dx in range(radius):
                cx, cy = radius - dx - 0.5, radius - dy - 0.5
                if cx * cx + cy * cy > radius * radius:
                    for x, y in ((dx, dy), (w - 1 - dx, dy), (dx, h - 1 - dy), (w - 1 - dx, h - 1 - dy)):
                        self.put(x, y, KEY)

    def text(self, x, y, text, colour, sx, sy=None, shadow=None):
        sy = sy or sx
        if shadow:
            self.text(x + max(sx // 2, 1), y + max(sy // 2, 1), text, shadow, sx, sy)
        for i, ch in enumerate(text):
            glyph = FONT[ch]
            for gy, line in enumerate(glyph):
                for gx, ink in enumerate(line):
                    if ink == "#":
                        left, top = x + (i * 6 + gx) * sx, y + gy * sy
                        self.fill(left, top, left + sx, top + sy, colour)

    def centred_text(self, text, colour, sx, sy=None, dy=0, shadow=None):
        sy = sy or sx
        width = (len(text) * 6 - 1) * sx
        self.text((self.width - width) // 2, (self.height - 7 * sy) // 2 + dy, text, colour, sx, sy, shadow)

    def bmp(self):
        """A 24-bit BMP file, bottom-up rows padded to four bytes."""
        stride = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        for row in reversed(self.rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            pixels += line + b"\0" * (stride - len(line))
        header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
        return file_header + header + bytes(pixels)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def lighter(colour, amount):
    return mix(colour, WHITE, amount)


def button(width, height, label, top, bottom, ink, sx, sy=None, pressed=False):
    c = Canvas(width, height, bottom)
    if pressed:
        top, bottom = bottom, top
    c.gradient(0, 0, width, height, top, bottom)
    c.frame(0, 0, width, height, lighter(bottom, 0.45))
    c.cut_corners(3)
    c.centred_text(label, ink, sx, sy, dy=1 if pressed else 0, shadow=DEEP)
    return c


def background():
    c = Canvas(727, 486, NAVY)
    c.gradient(0, 0, 727, 44, (0x2A, 0x40, 0x64), NAVY)
    c.gradient(0, 446, 727, 486, NAVY, DEEP)
    c.text(16, 12, "IRON VALE", GOLD, 3, shadow=DEEP)
    # The web page's place, framed.
    c.fill(10, 44, 720, 444, DEEP)
    c.frame(9, 43, 721, 445, STEEL)
    c.frame(0, 0, 727, 486, STEEL)
    c.frame(1, 1, 726, 485, DEEP)
    c.cut_corners(12)
    return c


def splash():
    c = Canvas(480, 300, NAVY)
    c.gradient(0, 0, 480, 300, (0x2A, 0x40, 0x64), DEEP)
    c.frame(0, 0, 480, 300, STEEL)
    c.frame(6, 6, 474, 294, (0x33, 0x4C, 0x73))
    c.centred_text("IRON VALE", GOLD, 6, dy=-20, shadow=DEEP)
    c.centred_text("CARREGANDO...", ICE, 2, dy=50)
    return c


def launching():
    c = Canvas(640, 360, NAVY)
    c.gradient(0, 0, 640, 360, (0x2A, 0x40, 0x64), DEEP)
    c.frame(0, 0, 640, 360, STEEL)
    c.centred_text("IRON VALE", GOLD, 5, dy=-40, shadow=DEEP)
    c.centred_text("PREPARANDO O JOGO...", ICE, 2, dy=30)
    return c


def icon():
    """Icon 136: 32 and 16 pixel images, 32 bits a pixel."""
    images = []
    for size, scale in ((32, 2), (16, 1)):
        c = Canvas(size, size, NAVY)
        c.gradient(0, 0, size, size, (0x2A, 0x40, 0x64), DEEP)
        c.frame(0, 0, size, size, GOLD)
        c.cut_corners(size // 8)
        width = (2 * 6 - 1) * scale
        c.text((size - width) // 2, (size - 7 * scale) // 2, "IV", GOLD, scale)
        xor = bytearray()
        mask = bytearray()
        mask_stride = ((size + 31) // 32) * 4
        for row in reversed(c.rows):
            bits = 0
            line = bytearray()
            for x, (r, g, b) in enumerate(row):
                clear = (r, g, b) == KEY
                xor += bytes((0, 0, 0, 0)) if clear else bytes((b, g, r, 255))
                bits = bits << 1 | clear
                if x % 8 == 7:
                    line.append(bits)
                    bits = 0
            mask += line + b"\0" * (mask_stride - len(line))
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, header + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def skin():
    blue = ((0x3B, 0x5E, 0x93), (0x1C, 0x30, 0x52))
    blue_hover = ((0x56, 0x7D, 0xB8), (0x2A, 0x45, 0x70))
    gold = ((0xF7, 0xD0, 0x6A), (0xB8, 0x7A, 0x1A))
    gold_hover = ((0xFF, 0xE2, 0x8C), (0xD0, 0x92, 0x2A))
    dark = (0x2A, 0x1A, 0x05)
    files = {
        "bg_main.bmp": background(),
        "btn_play_normal.bmp": button(177, 37, "JOGAR", *gold, dark, 3),
        "btn_play_hover.bmp": button(177, 37, "JOGAR", *gold_hover, dark, 3),
        "btn_play_pressed.bmp": button(177, 37, "JOGAR", *gold, dark, 3, pressed=True),
        "btn_quit_normal.bmp": button(72, 17, "SAIR", *blue, ICE, 2),
        "btn_quit_hover.bmp": button(72, 17, "SAIR", *blue_hover, WHITE, 2),
        "btn_site_normal.bmp": button(95, 20, "SITE", *blue, ICE, 2),
        "btn_site_hover.bmp": button(95, 20, "SITE", *blue_hover, WHITE, 2),
        "btn_site_pressed.bmp": button(95, 20, "SITE", *blue, ICE, 2, pressed=True),
        "btn_account_normal.bmp": button(95, 20, "CRIAR CONTA", *blue, ICE, 1, 2),
        "btn_account_hover.bmp": button(95, 20, "CRIAR CONTA", *blue_hover, WHITE, 1, 2),
        "btn_account_pressed.bmp": button(95, 20, "CRIAR CONTA", *blue, ICE, 1, 2, pressed=True),
        "splash.bmp": splash(),
        "launching.bmp": launching(),
    }
    return {name: canvas.bmp() for name, canvas in files.items()}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    outputs = skin()
    outputs["upgrader.ico"] = icon()
    for name, data in outputs.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
