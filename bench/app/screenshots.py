#!/usr/bin/env python3
"""Screenshots of the program for docs/, under Xvfb with the SDL display.

    bench/app/screenshots.py [BUILD_DIR] [OUT_DIR]     (defaults: build, docs)

Drives the program as a technician does, against simulated instruments:
the generation dialog; the main dialog with the INFO page; a PROFIBUS card
found and read (with the "Upload Complete" box, then without); a DeviceNet
card found and read; the PROFIBUS card read again at scale 2, as on a dense
screen. Then each page and the standard controls alone, from their gallery
programs.
"""
import os
import sys

import xsession

GENERATION = (356, 114)  # template sizes in dialog units
MAIN = (391, 258)
OK_BUTTON = (286 + 31, 90 + 9)
SECOND_RADIO = (19 + 6, 35 + 14)
SEARCH_BUTTON = (7 + 32, 96 + 19)


def start_main_dialog(session, second_generation=False):
    session.start_program()
    session.window(xsession.TITLE)
    session.settle()
    if second_generation:
        session.click_units(xsession.TITLE, GENERATION, SECOND_RADIO)
    session.click_units(xsession.TITLE, GENERATION, OK_BUTTON)
    session.settle()


def search(session):
    session.click_units(xsession.TITLE, MAIN, SEARCH_BUTTON)
    session.window("fieldbus-configurator")
    session.settle()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(xsession.ROOT, "build"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(xsession.ROOT, "docs"))
    os.makedirs(out, exist_ok=True)

    with xsession.Session(build, decorations=True, sim_args=["--kind", "1", "--node", "12", "--table", "2",
                                           "--firmware", "PB-DPV1 2.05"]) as s:
        s.start_program()
        s.window(xsession.TITLE)
        s.settle()
        s.screenshot(os.path.join(out, "generation.png"))
        s.click_units(xsession.TITLE, GENERATION, OK_BUTTON)
        s.settle()
        s.screenshot(os.path.join(out, "main-info.png"))
        search(s)
        s.screenshot(os.path.join(out, "message-box.png"))
        s.answer_message_box()
        s.settle()
        s.screenshot(os.path.join(out, "main-profibus.png"))

    with xsession.Session(build, decorations=True, sim_args=["--kind", "2", "--address", "63", "--node", "7", "--baud", "1",
                                           "--table", "1", "--firmware", "DN 1.12"]) as s:
        start_main_dialog(s, second_generation=True)
        search(s)
        s.answer_message_box()
        s.settle()
        s.screenshot(os.path.join(out, "main-devicenet.png"))

    with xsession.Session(build, decorations=True, screen="2048x1536x24", env={"FIELDBUS_SCALE": "2"},
                          sim_args=["--kind", "1", "--node", "12", "--table", "2", "--firmware", "PB-DPV1 2.05"]) as s:
        start_main_dialog(s)
        search(s)
        s.answer_message_box()
        s.settle()
        s.screenshot(os.path.join(out, "main-profibus-scale2.png"))

    # The pages and the standard controls alone, from their gallery programs.
    galleries = [("page-profibus", "tests/pages/pages_gallery", "profibus"),
                 ("page-devicenet", "tests/pages/pages_gallery", "devicenet"),
                 ("page-info", "tests/pages/pages_gallery", "info"),
                 ("controls", "tests/stdctl/controls_demo")]
    for name, program, *args in galleries:
        with xsession.Session(build) as s:
            s.start(program, *args)
            s.any_window()
            s.settle()
            s.screenshot(os.path.join(out, name + ".png"))

    for name in ("generation", "main-info", "message-box", "main-profibus", "main-devicenet", "main-profibus-scale2",
                 *(gallery[0] for gallery in galleries)):
        print(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
