#!/usr/bin/env python3
"""Draws the program's icons and logo, pixel by pixel, and writes them as
PNG files into resources/png/ (plus the desktop icon and docs/icons.png).

    python3 resources/make_artwork.py

Needs only Python 3. The build embeds the PNG files that this writes; run it
again after changing a picture here and commit its output with it."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixels import (Canvas, Ramp, blit, dilate, disc, embossed, poly, rect, rounded,
                    segment, write_indexed_png, write_rgb_png)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..'))

# ---- the classic 16-colour palette ------------------------------------------

BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)
WHITE = (255, 255, 255)
VGA16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
         GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE]
# A 16-colour icon needs one entry for its transparent pixels; olive is the
# colour the application icon can best do without.
ICON16 = [None] + [c for c in VGA16 if c != OLIVE]

BUTTON_FACE = (212, 208, 200)

# ---- materials of the button icons (one light, one outline weight) -----------

STEEL = Ramp((38, 46, 64), (92, 104, 128), (146, 158, 180), (196, 206, 222), (236, 240, 248))
PANEL = Ramp((38, 46, 64), (60, 68, 86), (78, 88, 108), (104, 114, 134))
LCD = Ramp((24, 52, 40), (96, 150, 92), (150, 200, 120), (184, 224, 150))
LCD_INK = (28, 72, 44)
GO = Ramp((18, 78, 24), (36, 128, 40), (72, 176, 64), (140, 216, 116), (210, 246, 190))
SKY = Ramp((16, 42, 112), (32, 84, 176), (56, 128, 220), (124, 178, 244), (200, 226, 255))
STOP = Ramp((112, 18, 18), (172, 30, 28), (222, 54, 40), (248, 124, 100), (255, 200, 180))
WOOD = Ramp((74, 40, 14), (124, 72, 30), (170, 110, 54), (210, 156, 96), (240, 200, 146))
GLASS = Ramp((38, 46, 64), (150, 196, 222), (196, 226, 244), (228, 244, 252), (255, 255, 255))
GRIP = Ramp((26, 28, 36), (48, 52, 64), (72, 78, 96), (112, 120, 140))
DARK = (30, 34, 46)
LED_GREEN = (64, 230, 72)
LED_AMBER = (255, 176, 32)


# ---- the instrument, as every button icon shows it ----------------------------

def instrument(cv, x0, y0, x1, y1):
    """A bench instrument seen from the front: steel case, display window on
    the left, two status lamps and two keys on the right."""
    case = rounded(x0, y0, x1, y1, 1)
    cv.bevel(case, STEEL)
    # Display window: a dark bezel with the lit screen inside.
    wx1 = x0 + (x1 - x0) * 11 // 20
    bezel = rect(x0 + 3, y0 + 3, wx1, y1 - 3)
    cv.fill(bezel, PANEL.outline)
    screen = rect(x0 + 4, y0 + 4, wx1 - 1, y1 - 4)
    cv.bevel(screen, LCD, outline=False)
    # Reading on the screen: a short bar graph, legible at this size.
    sx0, sy1 = x0 + 5, y1 - 5
    heights = [2, 3, 4, 3, 5, 4]
    for i, h in enumerate(heights):
        x = sx0 + i * 2
        if x >= wx1 - 1:
            break
        cv.fill(rect(x, sy1 - h + 1, x, sy1), LCD_INK)
    # Lamps and keys on the right of the front.
    lx = x1 - 9
    cv.fill(rect(lx, y0 + 3, lx + 1, y0 + 4), LED_GREEN)
    cv.fill(rect(lx + 4, y0 + 3, lx + 5, y0 + 4), LED_AMBER)
    for kx in (lx, lx + 4):
        key = rect(kx, y1 - 5, kx + 2, y1 - 3)
        cv.fill(key, PANEL.outline)
        cv.put(kx, y1 - 5, STEEL.glint)


def arrow_down(x_mid, top, shaft_half, head_half, head_top, tip):
    shaft = rect(x_mid - shaft_half, top, x_mid + shaft_half - 1, head_top)
    head = poly([(x_mid - head_half, head_top), (x_mid + head_half, head_top), (x_mid, tip + 1)])
    return shaft | head


def flip_v(shape, y_sum):
    return {(x, y_sum - y) for x, y in shape}


def icon_apply():
    cv = Canvas(32, 32)
    instrument(cv, 1, 17, 30, 30)
    # Pointing into the case, where the settings go.
    arrow = arrow_down(16, 2, 4, 9, 10, 18)
    cv.clear_around(arrow)
    cv.bevel(arrow, GO)
    return cv


def icon_read():
    cv = Canvas(32, 32)
    instrument(cv, 1, 17, 30, 30)
    # Rising out of the case, as the settings come up from it.
    arrow = flip_v(arrow_down(16, 0, 4, 9, 9, 18), 18)
    cv.clear_around(arrow)
    cv.bevel(arrow, SKY)
    return cv


def icon_search():
    cv = Canvas(32, 32)
    instrument(cv, 0, 17, 23, 30)
    lens = disc(15.5, 12.5, 9.7)
    glass = disc(15.5, 12.5, 6.6)
    handle = segment(22, 19, 27.5, 24.5, 6) - lens
    cv.clear_around(handle | lens)
    cv.bevel(handle, GRIP)
    cv.bevel(lens, STEEL)
    cv.bevel(glass, GLASS)
    cv.plot(["  ##",
             " #",
             "#",
             "#"], {'#': GLASS.glint}, 11, 9)
    return cv


def icon_exit():
    cv = Canvas(32, 32)
    frame = rect(4, 1, 20, 30)
    cv.bevel(frame, WOOD)
    cv.fill(rect(6, 3, 18, 29), DARK)
    # The leaf stands open into the dark room, hinged on the left jamb, so
    # its far edge is shorter than the near one.
    leaf = poly([(6, 3), (14, 6.5), (14, 27.5), (6, 30)])
    cv.bevel(leaf, WOOD)
    cv.fill(poly([(8, 7), (12, 8.5), (12, 15), (8, 15)]), WOOD.shadow)
    cv.fill(poly([(8, 18), (12, 18), (12, 24), (8, 25.5)]), WOOD.shadow)
    cv.fill(rect(12, 16, 12, 17), LED_AMBER)
    arrow = arrow_down(15, 0, 3, 7, 5, 12)
    arrow = {(y + 17, x + 1) for x, y in arrow}
    cv.clear_around(arrow)
    cv.bevel(arrow, STOP)
    return cv


# ---- the application icon: the instrument and its fieldbus plug ---------------

VGA_LEGEND = {'K': BLACK, 'm': MAROON, 'g': GREEN, 'M': MAGENTA, 'N': NAVY, 'P': PURPLE,
              'T': TEAL, 'S': SILVER, 'G': GREY, 'R': RED, 'L': LIME, 'Y': YELLOW,
              'B': BLUE, 'C': CYAN, 'W': WHITE}
CASE16 = Ramp(BLACK, GREY, SILVER, WHITE)
ZINC16 = Ramp(BLACK, BLACK, GREY, SILVER)


def app_icon_32():
    cv = Canvas(32, 32)
    # Bus cable (violet, as fieldbus cables are) from the instrument's side
    # down into a 9-pin plug.
    cable = rect(24, 9, 28, 12) | rect(26, 9, 29, 21)
    cable.discard((29, 9))
    cv.fill(dilate(cable, diagonal=False), BLACK)
    cv.fill(cable, PURPLE)
    # Lit from the left and above, so the cable stands out on a dark title bar.
    cv.fill(rect(24, 9, 28, 9) | rect(26, 10, 26, 21), MAGENTA)
    cv.bevel(rounded(0, 2, 24, 18, 1), CASE16)
    cv.fill(rect(3, 5, 13, 15), BLACK)
    cv.fill(rect(4, 6, 12, 14), GREEN)
    for i, h in enumerate([2, 4, 3, 6, 5]):
        x = 5 + i * 2
        cv.fill(rect(x, 14 - h, x, 13), LIME)
    cv.fill(rect(16, 5, 17, 6), LIME)
    cv.fill(rect(20, 5, 21, 6), RED)
    knob = disc(18.5, 12.5, 3.6)
    cv.bevel(knob, CASE16)
    cv.put(18, 11, BLACK)
    cv.put(18, 10, BLACK)
    cv.bevel(rect(10, 21, 31, 30), ZINC16)
    cv.fill(poly([(12.5, 22), (29.5, 22), (27, 30), (15, 30)]), WHITE)
    cv.fill(poly([(14, 23), (28, 23), (26, 29), (16, 29)]), BLACK)
    for i in range(5):
        cv.put(17 + i * 2, 24, YELLOW)
    for i in range(4):
        cv.put(18 + i * 2, 26, YELLOW)
    return cv


def app_icon_16():
    """Drawn for its size: the same instrument, cable and plug, each part
    reduced to the pixels that still tell what it is."""
    cv = Canvas(16, 16)
    cv.plot(["................",
             ".KKKKKKKKKKK....",
             "KWWWWWWWWWWGKKK.",
             "KWKKKKKSLSRGKMPK",
             "KWKggLKSSSSGKMPK",
             "KWKgLLKSSKSGKMPK",
             "KWKLLLKSKWKGKMPK",
             "KWKKKKKSSKSGKMPK",
             "KWGGGGGGGGGGKMPK",
             ".KKKKKKKKKKKKMPK",
             "...KKKKKKKKKKMPK",
             "...KSWWWWWWWWWGK",
             "...KSWKYKYKYKWGK",
             "...KSGWKKKKKWGGK",
             "...KSGGWWWWWGGGK",
             "...KKKKKKKKKKKKK"], VGA_LEGEND)
    return cv


CABLE = Ramp((58, 16, 72), (104, 36, 128), (136, 56, 164), (176, 104, 204))
GOLD = (232, 188, 64)


def desktop_icon():
    """The application icon for the desktop's menus, 64 x 64, drawn again at
    that size with the button icons' materials."""
    cv = Canvas(64, 64)
    cable = rect(46, 18, 57, 26) | rect(51, 18, 59, 44)
    for x, y in [(59, 18), (58, 18), (59, 19)]:
        cable.discard((x, y))
    cv.bevel(cable, CABLE)
    cv.bevel(rounded(0, 5, 48, 38, 2), STEEL)
    cv.fill(rect(5, 10, 27, 33), PANEL.outline)
    cv.bevel(rect(7, 12, 25, 31), LCD, outline=False)
    for i, h in enumerate([5, 9, 7, 13, 11, 16]):
        x = 9 + i * 3
        cv.fill(rect(x, 30 - h, x + 1, 29), LCD_INK)
    for lx, colour in ((32, LED_GREEN), (40, LED_AMBER)):
        cv.fill(rounded(lx, 10, lx + 4, 14, 1), PANEL.outline)
        cv.fill(rect(lx + 1, 11, lx + 3, 13), colour)
    knob = disc(37.5, 26.5, 7.5)
    cv.bevel(knob, STEEL)
    cv.bevel(disc(37.5, 26.5, 4.6), PANEL)
    cv.fill(rect(37, 20, 38, 24), STEEL.glint)
    cv.bevel(rect(19, 43, 63, 62), STEEL)
    cv.fill(poly([(24, 46), (59, 46), (54.5, 59), (28.5, 59)]), STEEL.outline)
    cv.fill(poly([(25.5, 47), (57.5, 47), (53.5, 58), (29.5, 58)]), PANEL.shadow)
    for i in range(5):
        cv.fill(rect(30 + i * 5, 50, 31 + i * 5, 51), GOLD)
    for i in range(4):
        cv.fill(rect(32 + i * 5, 54, 33 + i * 5, 55), GOLD)
    for sx in (22.5, 60.5):
        cv.bevel(disc(sx, 52.5, 2.6), PANEL)
    return cv


# ---- the maker's logo --------------------------------------------------------

LETTER_H = 18
STROKE = 4


def letter_v():
    w = 2 * (5 + STROKE)
    out = set()
    for r in range(LETTER_H):
        off = r // 3
        out |= rect(off, r, off + STROKE - 1, r)
        out |= rect(w - off - STROKE, r, w - 1 - off, r)
    return out, w


def letter_o():
    w = 17
    ring = rounded(0, 0, w - 1, LETTER_H - 1, 3)
    hole = rounded(STROKE, STROKE, w - 1 - STROKE, LETTER_H - 1 - STROKE, 1)
    return ring - hole, w


def letter_r():
    w = 16
    bowl_bottom = 10
    outer = rounded(0, 0, w - 1, bowl_bottom, 3) | rect(0, 0, STROKE - 1, LETTER_H - 1)
    hole = rounded(STROKE, STROKE, w - 1 - STROKE, bowl_bottom - STROKE + 1, 1)
    out = outer - hole
    # The leg: a stroke that steps right one pixel every two rows.
    for r in range(bowl_bottom + 1, LETTER_H):
        off = (r - bowl_bottom) // 2
        x1 = w - 1 - (3 - off) if off < 3 else w - 1
        out |= rect(x1 - STROKE, r, x1, r)
    return out, w


def letter_n():
    w = 17
    out = rect(0, 0, STROKE - 1, LETTER_H - 1) | rect(w - STROKE, 0, w - 1, LETTER_H - 1)
    for r in range(LETTER_H):
        off = r * (w - STROKE - 1) // (LETTER_H - 1)
        out |= rect(off, r, min(off + STROKE, w - 1), r)
    return out, w


def logo():
    cv = Canvas(89, 31, WHITE)
    letters = [make() for make in (letter_v, letter_o, letter_r, letter_n)]
    # The V leaves room at its foot, so the O comes a pixel closer.
    gaps = [3, 4, 4]
    width = sum(w for _, w in letters) + sum(gaps)
    left = x = (cv.width - width) // 2
    top = 4
    for i, (shape, w) in enumerate(letters):
        cv.fill({(x + px, top + py) for px, py in shape}, NAVY)
        x += w + (gaps[i] if i < len(gaps) else 0)
    cv.fill(rect(left, top + LETTER_H + 2, left + width - 1, top + LETTER_H + 4), RED)
    return cv


# ---- output ------------------------------------------------------------------

def palette_of(canvases):
    colours = set()
    for cv in canvases:
        colours |= cv.colours()
    return [None] + sorted(colours)


def main():
    out = os.path.join(HERE, 'png')
    os.makedirs(out, exist_ok=True)
    buttons = {'apply_icon': icon_apply(), 'search_icon': icon_search(),
               'read_icon': icon_read(), 'exit_icon': icon_exit()}
    shared = palette_of(buttons.values())
    assert len(shared) <= 256
    for name, cv in buttons.items():
        write_indexed_png(os.path.join(out, name + '.png'), cv, shared, 8)

    app32 = app_icon_32()
    write_indexed_png(os.path.join(out, 'app_icon_32.png'), app32, ICON16, 4)
    app16 = app_icon_16()
    write_indexed_png(os.path.join(out, 'app_icon_16.png'), app16, ICON16, 4)
    vorn = logo()
    write_indexed_png(os.path.join(out, 'vorn_logo.png'), vorn, VGA16, 4)
    desktop = desktop_icon()
    write_indexed_png(os.path.join(HERE, 'fieldbus-configurator.png'), desktop,
                      palette_of([desktop]), 8)
    write_rgb_png(os.path.join(ROOT, 'docs', 'icons.png'), contact_sheet(buttons, app32, app16, vorn))


def sunken(sheet, x, y, w, h):
    """The static control's sunken edge round a picture at (x, y)."""
    sheet.fill(rect(x - 1, y - 1, x + w, y - 1) | rect(x - 1, y - 1, x - 1, y + h), GREY)
    sheet.fill(rect(x - 1, y + h, x + w, y + h) | rect(x + w, y - 1, x + w, y + h), WHITE)


def contact_sheet(buttons, app32, app16, vorn):
    """Every picture on the button face: 4x above, 1x below; the button icons
    also as a disabled button draws them, the application icon at both sizes."""
    column = 140
    sheet = Canvas(8 + 5 * column, 8 + 128 + 8 + 64 + 8 + 124 + 8, BUTTON_FACE)
    for i, cv in enumerate(list(buttons.values()) + [app32]):
        x = 8 + i * column
        blit(sheet, cv, x, 8, 4)
        blit(sheet, cv, x, 144)
        if cv is app32:
            blit(sheet, app16, x + 40, 144)
            blit(sheet, app16, x + 64, 144, 4)
        else:
            blit(sheet, embossed(cv), x + 40, 144)
    y = 8 + 128 + 8 + 64 + 8
    blit(sheet, vorn, 9, y, 4)
    sunken(sheet, 9, y, vorn.width * 4, vorn.height * 4)
    blit(sheet, vorn, 9 + vorn.width * 4 + 24, y)
    sunken(sheet, 9 + vorn.width * 4 + 24, y, vorn.width, vorn.height)
    return sheet


if __name__ == '__main__':
    main()
