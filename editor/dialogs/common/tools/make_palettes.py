#!/usr/bin/python3
"""Writes data/dane/palety/*.rgb: code page 1250, CR LF, no empty lines.

Colour lines are $00BBGGRR hex, the colour constant names or decimal
values, as the palette reader accepts them.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "data", "dane", "palety")


def value(r, g, b):
    return "$00%02X%02X%02X" % (b, g, r)


def write(name, title, colours):
    lines = ["Paleta kolorów programu Kestrune", "RUDEDU1", title] + colours
    assert all(lines)
    with open(os.path.join(OUT, name + ".rgb"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1250"))


def web():
    steps = [0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF]
    # The 216 web-safe colours, the 16 basic ones, then 18 greys: 250.
    colours = [value(r, g, b) for r in steps for g in steps for b in steps]
    basic = ["clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray",
             "clSilver", "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite"]
    greys = [value(v, v, v) for v in range(0x11, 0x11 + 18 * 0x0D, 0x0D)]
    colours += basic + greys
    assert len(colours) == 250, len(colours)
    return colours


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Internet Explorer", "Internet Explorer", web())
    greys = [str(v * 65536 + v * 256 + v) for v in (round(i * 255 / 249) for i in range(250))]
    write("Szarości", "Szarości", greys)
    write("Podstawowe", "Podstawowe kolory HTML", [
        "clBlack", "clSilver", "clGray", "clWhite", "clMaroon", "clRed", "clPurple", "clFuchsia",
        "clGreen", "clLime", "clOlive", "clYellow", "clNavy", "clBlue", "clTeal", "clAqua"])


if __name__ == "__main__":
    main()
