#!/usr/bin/env python3
"""Rewrites 8-bit RGB or RGBA PNGs as 256-colour palette PNGs, in place.

The game's screenshots of the farm are full of fine texture noise and come out at over a
megabyte; a median-cut palette keeps them looking the same at a fraction of the size.
Standard library only. Usage: shrink-png.py FILE...
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing")
    channels = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1 : i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def key(row, x):
    """A colour cut to 5 bits a channel, as one number."""
    return (row[x] >> 3) << 10 | (row[x + 1] >> 3) << 5 | (row[x + 2] >> 3)


def spread(box):
    """The widest channel of a box of colours: its range and its shift."""
    best = (0, 0)
    for shift in (10, 5, 0):
        values = [(k >> shift) & 31 for k, _ in box]
        best = max(best, (max(values) - min(values), shift))
    return best


def palette_for(counts, size=256):
    boxes = [list(counts.items())]
    while len(boxes) < size:
        # Split the box whose colours are spread widest over the most pixels.
        boxes.sort(key=lambda b: spread(b)[0] * sum(c for _, c in b) ** 0.5)
        box = boxes.pop()
        width, shift = spread(box)
        if width == 0:
            boxes.append(box)
            break
        box.sort(key=lambda kc: (kc[0] >> shift) & 31)
        half, seen, cut = sum(c for _, c in box) / 2, 0, 1
        for cut, (_, c) in enumerate(box, 1):
            seen += c
            if seen >= half:
                break
        cut = max(1, min(cut, len(box) - 1))
        boxes += [box[:cut], box[cut:]]
    palette, index = [], {}
    for i, box in enumerate(boxes):
        total = sum(c for _, c in box)
        mean = [sum(((k >> s) & 31) * c for k, c in box) / total for s in (10, 5, 0)]
        palette.append(bytes(int(v * 255 / 31 + 0.5) for v in mean))
        for k, _ in box:
            index[k] = i
    return palette, index


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def shrink(path):
    width, height, channels, rows = read_png(path)
    counts = {}
    for row in rows:
        for x in range(0, width * channels, channels):
            k = key(row, x)
            counts[k] = counts.get(k, 0) + 1
    palette, index = palette_for(counts)
    pixels = bytearray()
    for row in rows:
        pixels.append(0)
        pixels += bytes(index[key(row, x)] for x in range(0, width * channels, channels))
    png = (
        SIGNATURE
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
        + chunk(b"PLTE", b"".join(palette))
        + chunk(b"IDAT", zlib.compress(bytes(pixels), 9))
        + chunk(b"IEND", b"")
    )
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        shrink(name)
