"""Reads the pixels of the PNGs a browser's screenshots are (8-bit RGB or RGBA, not interlaced)."""

import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def pixels(data):
    """(width, height, rows) with rows a list of bytes objects of width * 3 RGB values."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    offset, idat, header = 8, b"", None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        offset += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, previous[i - channels] if i >= channels else 0)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def colour_spread(data):
    """(distinct colours, the share of pixels the commonest colour covers) of a PNG."""
    width, height, rows = pixels(data)
    counts = {}
    for row in rows:
        for x in range(0, width * 3, 3):
            key = row[x:x + 3]
            counts[key] = counts.get(key, 0) + 1
    return len(counts), max(counts.values()) / (width * height)


def share_within(a, b, tolerance):
    """The share of the pixels of two PNGs of one size whose channels all lie within tolerance."""
    width, height, rows_a = pixels(a)
    other_width, other_height, rows_b = pixels(b)
    if (width, height) != (other_width, other_height):
        return 0.0
    within = 0
    for row_a, row_b in zip(rows_a, rows_b):
        for x in range(0, width * 3, 3):
            within += all(abs(row_a[x + c] - row_b[x + c]) <= tolerance for c in range(3))
    return within / (width * height)
