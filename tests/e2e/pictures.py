"""Pictures for the end-to-end tests: 24-bit BMP files in, PNG files out,
row runs of pixels and of regions. Standard library only."""
import struct
import zlib

KEY = (255, 0, 255)


class Picture:
    """Pixels as rows of (r, g, b), top row first."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return self.rows[y][x]


def read_bmp(path):
    """A 24-bit uncompressed BMP file (bottom-up or top-down)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", path
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert bits == 24 and compression == 0, (path, bits, compression)
    stride = (width * 3 + 3) & ~3
    rows = []
    for i in range(abs(height)):
        start = offset + i * stride
        line = data[start:start + width * 3]
        rows.append([(line[x + 2], line[x + 1], line[x]) for x in range(0, width * 3, 3)])
    if height > 0:
        rows.reverse()
    return Picture(width, abs(height), rows)


def write_png(picture, path):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in picture.rows)
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def opaque_runs(picture, key=KEY):
    """For each row, the [start, end) runs of pixels that are not the key colour."""
    runs = []
    for row in picture.rows:
        spans, start = [], None
        for x, px in enumerate(row + [key]):
            if px != key and start is None:
                start = x
            elif px == key and start is not None:
                spans.append((start, x))
                start = None
        runs.append(spans)
    return runs


def region_runs(rects, height):
    """For each row, the [start, end) runs that the rectangles cover, merged."""
    rows = [[] for _ in range(height)]
    for left, top, right, bottom in rects:
        for y in range(max(top, 0), min(bottom, height)):
            rows[y].append((left, right))
    merged = []
    for spans in rows:
        out = []
        for start, end in sorted(spans):
            if out and start <= out[-1][1]:
                out[-1] = (out[-1][0], max(out[-1][1], end))
            else:
                out.append((start, end))
        merged.append(out)
    return merged
