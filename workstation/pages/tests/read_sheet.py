#!/usr/bin/env python3
"""Dumps a saved sign-off sheet, one fact a line, for the page tests to compare.

xlsx: "sheets <names>", "merged <range>", "width <column> <width>", then per cell with a value or a
format "cell <ref> <type> <value>|size=<pt>|bold=<0/1>|align=<h>|fill=<rgb>|border=<l,r,t,b>|colour=<rgb>".
csv: "row <n> <cells joined by a tab>".
"""
import csv
import sys


def dump_xlsx(path):
    import openpyxl
    with open(path, "rb") as f:  # whatever the file's ending
        book = openpyxl.load_workbook(f)
    print("sheets " + ",".join(book.sheetnames))
    ws = book.worksheets[0]
    for m in ws.merged_cells.ranges:
        print("merged " + m.coord)
    for letter, dim in sorted(ws.column_dimensions.items()):
        if dim.customWidth:
            print("width %s %g" % (letter, dim.width))
        if dim.alignment is not None and dim.alignment.horizontal:
            print("colalign %s %s" % (letter, dim.alignment.horizontal))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            b = c.border
            fill = c.fill.fgColor.rgb if c.fill and c.fill.fill_type == "solid" else "-"
            colour = "-"
            if b.left and b.left.color is not None:
                colour = b.left.color.rgb if b.left.color.type == "rgb" else b.left.color.type
            value = c.value
            kind = type(value).__name__
            print("cell %s %s %s|size=%g|bold=%d|align=%s|fill=%s|border=%s,%s,%s,%s|colour=%s" % (
                c.coordinate, kind, "" if value is None else value, c.font.sz or 0, 1 if c.font.b else 0,
                c.alignment.horizontal or "-", fill, b.left.style, b.right.style, b.top.style, b.bottom.style,
                colour))


def dump_csv(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        for n, row in enumerate(csv.reader(f), 1):
            print("row %d %s" % (n, "\t".join(c.replace("\n", "\\n") for c in row)))


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    dump_xlsx(path) if kind == "xlsx" else dump_csv(path)
