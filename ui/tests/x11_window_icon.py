#!/usr/bin/python3
"""Checks the icon an X window gives the taskbar (_NET_WM_ICON): every size of the program's
icon pictures (SIZE.argb in the folder), each with their pixels.
usage: x11_window_icon.py WINDOW-ID ICON-FOLDER"""
import os
import sys

from Xlib import Xatom, display as xdisplay


def premultiplied(argb):
    # Qt's own rounding, which gives back exactly the premultiplied pixels it started from.
    alpha = argb >> 24
    channels = []
    for shift in (16, 8, 0):
        t = ((argb >> shift) & 0xFF) * alpha
        channels.append((t + (t >> 8) + 0x80) >> 8)
    red, green, blue = channels
    return bytes((blue, green, red, alpha))


def main():
    window_id, folder = int(sys.argv[1], 0), sys.argv[2]
    sizes = [int(name.split(".")[0]) for name in os.listdir(folder) if name.endswith(".argb")]
    connection = xdisplay.Display()
    window = connection.create_resource_object("window", window_id)
    prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    if prop is None:
        sys.exit("the window has no _NET_WM_ICON")
    data, shown = list(prop.value), {}
    while len(data) >= 2:
        width, height = data[0], data[1]
        shown[width] = (height, data[2:2 + width * height])
        data = data[2 + width * height:]
    if sorted(shown) != sorted(sizes):
        sys.exit(f"icon sizes {sorted(shown)}, not {sorted(sizes)}")
    for size in sizes:
        height, pixels = shown[size]
        expected = open(os.path.join(folder, f"{size}.argb"), "rb").read()
        got = b"".join(premultiplied(p & 0xFFFFFFFF) for p in pixels)
        if height != size or got != expected:
            sys.exit(f"the {size}-pixel icon differs from {size}.argb")


if __name__ == "__main__":
    main()
