"""Small pixel-art toolkit for the program's artwork: shapes as pixel sets,
bevel shading, and a PNG writer, with nothing beyond the standard library so
that the pictures can be remade on any machine with Python 3."""

import math
import struct
import zlib


# ---- shapes: sets of (x, y) pixels, sampled at pixel centres -------------

def rect(x0, y0, x1, y1):
    """Inclusive corners."""
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def rounded(x0, y0, x1, y1, cut=1):
    """A rectangle whose corners lose a staircase of `cut` pixels."""
    s = rect(x0, y0, x1, y1)
    for i in range(cut):
        for j in range(cut - i):
            for cx, cy in ((x0 + i, y0 + j), (x1 - i, y0 + j), (x0 + i, y1 - j), (x1 - i, y1 - j)):
                s.discard((cx, cy))
    return s


def poly(points):
    """Pixels whose centres lie inside the polygon (even-odd rule)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = set()
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        for x in range(int(math.floor(min(xs))), int(math.ceil(max(xs))) + 1):
            px, py = x + 0.5, y + 0.5
            inside = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > py) != (by > py):
                    t = (py - ay) / (by - ay)
                    if px < ax + t * (bx - ax):
                        inside = not inside
            if inside:
                out.add((x, y))
    return out


def disc(cx, cy, r):
    out = set()
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                out.add((x, y))
    return out


def segment(x0, y0, x1, y1, width):
    """A stroke of the given width between two points, with round ends."""
    out = set()
    r = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    for y in range(int(min(y0, y1) - r) - 1, int(max(y0, y1) + r) + 2):
        for x in range(int(min(x0, x1) - r) - 1, int(max(x0, x1) + r) + 2):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            qx, qy = x0 + t * dx, y0 + t * dy
            if (px - qx) ** 2 + (py - qy) ** 2 <= r * r:
                out.add((x, y))
    return out


def dilate(shape, diagonal=True):
    steps = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        steps += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    out = set(shape)
    for x, y in shape:
        for dx, dy in steps:
            out.add((x + dx, y + dy))
    return out


def edge(shape):
    """Pixels of the shape with a side neighbour outside it."""
    return {(x, y) for x, y in shape
            if not {(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)} <= shape}


# ---- the canvas -----------------------------------------------------------

class Canvas:
    """RGB pixels, None where transparent."""

    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def put(self, x, y, colour):
        if self.inside(x, y):
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else None

    def fill(self, shape, colour):
        for x, y in shape:
            self.put(x, y, colour)

    def clear_around(self, shape, keep=frozenset()):
        """A transparent gap of one pixel round a shape that lies over
        another, so that each keeps its own outline, also in the embossed
        silhouette of a disabled button; `keep` are pixels it joins."""
        for x, y in dilate(shape) - shape - keep:
            self.put(x, y, None)

    def bevel(self, shape, ramp, outline=True):
        """Light from the top left: the outline, a highlight along the top
        and left inner edge, a shadow along the bottom and right one."""
        rim = edge(shape) if outline else set()
        body = shape - rim
        inner = edge(body)
        for x, y in shape:
            if (x, y) in rim:
                c = ramp.outline
            elif (x, y) in inner and ((x, y - 1) not in body or (x - 1, y) not in body):
                c = ramp.light
            elif (x, y) in inner:
                c = ramp.shadow
            else:
                c = ramp.mid
            self.put(x, y, c)

    def plot(self, rows, legend, x0=0, y0=0):
        """Hand-placed pixels: one string a row, one character a pixel;
        a space or '.' leaves the pixel as it is."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch not in ' .':
                    self.put(x0 + i, y0 + j, legend[ch])

    def colours(self):
        return {c for row in self.px for c in row if c is not None}

    def opaque(self):
        return {(x, y) for y in range(self.height) for x in range(self.width)
                if self.px[y][x] is not None}


class Ramp:
    """Shades of one material, darkest first."""

    def __init__(self, outline, shadow, mid, light, glint=None):
        self.outline = outline
        self.shadow = shadow
        self.mid = mid
        self.light = light
        self.glint = glint or light


# ---- PNG files ------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def write_indexed_png(path, canvas, palette, depth):
    """A palette PNG over the given palette; a transparent pixel takes the
    palette's None entry, which becomes the one fully transparent entry."""
    index = {c: i for i, c in enumerate(palette)}
    assert len(palette) <= (1 << depth), (path, len(palette))
    raw = bytearray()
    per_byte = 8 // depth
    for row in canvas.px:
        raw.append(0)
        indices = [index[c] for c in row]
        for i in range(0, len(indices), per_byte):
            b = 0
            group = indices[i:i + per_byte]
            for k, v in enumerate(group):
                b |= v << (8 - depth * (k + 1))
            raw.append(b)
    plte = b''.join(bytes(c if c is not None else (0, 0, 0)) for c in palette)
    png = b'\x89PNG\r\n\x1a\n'
    png += _chunk(b'IHDR', struct.pack('>IIBBBBB', canvas.width, canvas.height, depth, 3, 0, 0, 0))
    png += _chunk(b'PLTE', plte)
    if None in palette:
        alpha = bytes(0 if c is None else 255 for c in palette)
        png += _chunk(b'tRNS', alpha.rstrip(b'\xff'))
    png += _chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += _chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def write_rgb_png(path, canvas):
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)
        for c in row:
            raw.extend(c)
    png = b'\x89PNG\r\n\x1a\n'
    png += _chunk(b'IHDR', struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 2, 0, 0, 0))
    png += _chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += _chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


# ---- previews ---------------------------------------------------------------

def blit(dst, src, x0, y0, scale=1):
    for y in range(src.height):
        for x in range(src.width):
            c = src.px[y][x]
            if c is None:
                continue
            for j in range(scale):
                for i in range(scale):
                    dst.put(x0 + x * scale + i, y0 + y * scale + j, c)


def embossed(src, highlight=(255, 255, 255), shadow=(128, 128, 128)):
    """What the painter draws for a disabled icon: the opaque shape in the
    highlight colour one pixel down and right, then in the shadow colour."""
    out = Canvas(src.width + 1, src.height + 1)
    shape = src.opaque()
    out.fill({(x + 1, y + 1) for x, y in shape}, highlight)
    out.fill(shape, shadow)
    return out
