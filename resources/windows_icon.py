#!/usr/bin/python3
"""windows_icon.py OUT.ico IMAGE.png...: a Windows icon of the images, in the
order given (a load at the icon's own size takes the first). A 256-pixel image goes in as its PNG file, as
Windows has kept that size since Vista; a smaller one as the bitmap that
ImageMagick's convert makes of it, which every loader reads."""
import os
import struct
import subprocess
import sys
import tempfile

HEADER = struct.Struct('<HHH')   # reserved, type 1 (icon), image count
ENTRY = struct.Struct('<BBBBHHII')  # width, height, colours, reserved, planes, bits, size, offset


def png_size(data):
    return struct.unpack('>II', data[16:24])


def bitmap_entry(png, scratch):
    """The one image of ImageMagick's icon of png: its entry's first fields and its data."""
    ico = os.path.join(scratch, 'one.ico')
    subprocess.run(['convert', png, ico], check=True)
    with open(ico, 'rb') as f:
        data = f.read()
    fields = ENTRY.unpack_from(data, HEADER.size)
    size, offset = fields[6], fields[7]
    return fields[:6], data[offset:offset + size]


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: windows_icon.py OUT.ico IMAGE.png...')
    out, pngs = sys.argv[1], sys.argv[2:]
    images = []
    with tempfile.TemporaryDirectory() as scratch:
        for png in pngs:
            with open(png, 'rb') as f:
                data = f.read()
            width, height = png_size(data)
            if width >= 256 or height >= 256:
                # 0 stands for 256 in an entry's one-byte size.
                images.append(((width % 256, height % 256, 0, 0, 1, 32), data))
            else:
                images.append(bitmap_entry(png, scratch))
    offset = HEADER.size + ENTRY.size * len(images)
    with open(out, 'wb') as f:
        f.write(HEADER.pack(0, 1, len(images)))
        for fields, data in images:
            f.write(ENTRY.pack(*fields, len(data), offset))
            offset += len(data)
        for _, data in images:
            f.write(data)


if __name__ == '__main__':
    main()
