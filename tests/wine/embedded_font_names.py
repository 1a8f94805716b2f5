"""Prints the family names that the TrueType fonts embedded in a PDF carry in their own name
table, one per line: what the glyphs really are, whatever name the PDF gives them."""
import re
import struct
import sys
import zlib


def family_names(font):
    count = struct.unpack(">H", font[4:6])[0]
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i : 28 + 16 * i])
        if tag != b"name":
            continue
        table = font[offset : offset + length]
        records, strings = struct.unpack(">HH", table[2:6])
        for r in range(records):
            platform, _, _, name_id, size, start = struct.unpack(
                ">HHHHHH", table[6 + 12 * r : 18 + 12 * r])
            if name_id != 1:  # the font family
                continue
            raw = table[strings + start : strings + start + size]
            yield raw.decode("utf-16-be" if platform in (0, 3) else "latin-1")


def main(path):
    pdf = open(path, "rb").read()
    names = set()
    for match in re.finditer(rb"stream\r?\n", pdf):
        end = pdf.find(b"endstream", match.end())
        try:
            data = zlib.decompress(pdf[match.end() : end])
        except zlib.error:
            continue
        if data[:4] in (b"\x00\x01\x00\x00", b"true"):
            names.update(family_names(data))
    for name in sorted(names):
        print(name)


main(sys.argv[1])
