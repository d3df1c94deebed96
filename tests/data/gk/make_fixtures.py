#!/usr/bin/env python3
"""Writes the hand-designed pallet fixtures of the kernel tests (plain tables, negative kinds, so no scrambling).

eur_block.pa4   kind -2, 1200 x 800: three flat bottom boards, nine standing blocks, five turned flat top boards.
stringer.pa4    kind -2, 1200 x 1000: three stringers on edge, seven turned flat deck boards on top.

Load files (.DLF) with a viewer's marker outer and one report whose page 1 shows a picture of outer 1 (in the tree
named "tree"):
tree_8_of_8.dlf    outer 1 places eight of outer 2 (2 x 2 x 2), outer 2 eight of outer 3, ... down to outer 9, a
                   100 mm cube: a tree 8 levels deep of 8, whose picture in full would be 16,777,216 boxes.
tree_pictures.dlf  the same tree, its page 1 showing 1,000 small pictures of it (25 across, 40 down): each alone
                   would be 4,096 boxes, the page together 4,096,000.
ring_of_two.dlf    outers 1 and 2 each place the other twice.
ring_of_three.dlf  outer 1 places 2, 2 places 3, 3 places 1, each twice; outer 4 places outer 1 from outside.
"""
import os

def count(v): return f"{v:>5}"
def measure(v):
    cut = f"{v:.4f}"[:6]
    if "." in cut:
        cut += "0" * (4 - len(cut.split(".")[1]))
    return cut.rjust(10)

def header(kind, desc, units, L, W, H, wt, colour):
    line3 = " " + count(units) + measure(L) + measure(W) + measure(H) + measure(wt) + " " * 10
    line3 += (str(colour) if colour else "").ljust(10)
    line3 = line3.ljust(117)
    lines = [" " + count(kind), " " + desc.ljust(25), line3]
    lines += [" \\" + " " * 70 + "\\"] * 6
    lines += [" " + "\\" + " " * 15 + "\\" + ("\\" + " " * 15 + "\\") * 3]
    lines += [" \\" + " " * 15 + "\\\\     \\\\     \\"]
    return lines

def table(rows, heights, boards, sizes, closing):
    nums = []
    for r in rows: nums += list(r)
    nums += heights
    nums += [b[0] for b in boards]
    for b in boards: nums += [b[1], b[2]]
    for s in sizes: nums += list(s)
    nums += list(closing)
    v = len(nums)
    assert v == 4 * len(rows) + 3 * (len(boards) + len(sizes)) + 4
    e = (v + 13) // 14 * 14
    nums += [0] * (e - v)
    out = [" " + count(len(rows)) + count(len(boards)) + count(len(sizes))]
    for i in range(0, e, 14):
        out.append(" " + "".join(count(n) for n in nums[i:i + 14]))
    return out

def write(name, lines):
    with open(os.path.join(os.path.dirname(__file__), name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))

# Block pallet: sizes 1 bottom board, 2 block (standing: length vertical), 3 top board (turned: runs along y).
bottom = [(2, 0, y) for y in (0, 350, 700)]
blocks = [(4, x, y) for x in (0, 550, 1100) for y in (0, 328, 655)]
top = [(7, x, 0) for x in (0, 275, 550, 825, 1100)]
write("eur_block.pa4",
      header(-2, "block pallet", 0, 1200, 800, 144, 25, 5278910) +
      table([(1, 3, 3), (4, 9, 4), (13, 5, 6)], [0, 22, 122, 144], bottom + blocks + top,
            [(1200, 100, 22), (100, 100, 145), (800, 100, 22)], (1200, 800, 800)))

# Stringer pallet: size 1 stringer on edge (its width vertical), size 2 deck board turned.
stringers = [(2, 0, y) for y in (0, 478, 956)]
deck = [(5, x, 0) for x in (0, 183, 366, 550, 733, 916, 1100)]
write("stringer.pa4",
      header(-2, "stringer pallet", 0, 1200, 1000, 122, 20, 0) +
      table([(1, 3, 5), (4, 7, 6)], [0, 100, 122], stringers + deck,
            [(1200, 100, 44), (1000, 100, 22)], (1200, 1000, 800)))


# ---- Load files -------------------------------------------------------------------------------------------------
def outer(ref, size, inners, name=None):
    lines = [f'    <outer ref="{ref}" kind="box" nextSequence="{len(inners)}">']
    lines += [f'      <double id="{1001 + i}" value="{size}" />' for i in range(3)]
    if name:
        lines.append(f'      <string id="0" value="{name}" />')
    for seq, (places, x, y, z) in enumerate(inners):
        lines.append(f'      <inner places="{places}" x="{x}" y="{y}" z="{z}" orientation="0" sequence="{seq}" />')
    return lines + ["    </outer>"]

def load_file(outers, pictures=((100, 100, 700, 700),)):
    marker = len(outers) + 1
    lines = ['<?xml version="1.0"?>', '<dovoLoadFile version="1">', "  <load>"]
    for o in outers:
        lines += o
    lines += [f'    <outer ref="{marker}" kind="box" nextSequence="0">',
              '      <string id="5005" value="dvViewerData" />', "    </outer>",
              "    <reports>", '      <report width="794" height="1123">', '        <page n="0" />',
              '        <page n="1">']
    lines += [f'          <picture left="{l}" top="{t}" right="{r}" bottom="{b}" outer="1" />'
              for l, t, r, b in pictures]
    lines += ["        </page>", "      </report>", "    </reports>", "  </load>", "</dovoLoadFile>"]
    return lines

def write_text(name, lines):
    with open(os.path.join(os.path.dirname(__file__), name), "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))

def corners(places, step):
    return [(places, x * step, y * step, z * step) for z in (0, 1) for y in (0, 1) for x in (0, 1)]

tree = [outer(k, 100 * 2 ** (9 - k), corners(k + 1, 100 * 2 ** (8 - k)) if k < 9 else [], "tree" if k == 1 else None)
        for k in range(1, 10)]
write_text("tree_8_of_8.dlf", load_file(tree))
write_text("tree_pictures.dlf", load_file(tree, [(20 + c * 30, 20 + r * 27, 48 + c * 30, 45 + r * 27)
                                                 for r in range(40) for c in range(25)]))
write_text("ring_of_two.dlf", load_file([outer(1, 200, [(2, 0, 0, 0), (2, 100, 0, 0)]),
                                         outer(2, 200, [(1, 0, 0, 0), (1, 0, 100, 0)])]))
write_text("ring_of_three.dlf", load_file([outer(1, 200, [(2, 0, 0, 0), (2, 100, 0, 0)]),
                                           outer(2, 200, [(3, 0, 0, 0), (3, 0, 100, 0)]),
                                           outer(3, 200, [(1, 0, 0, 0), (1, 0, 0, 100)]),
                                           outer(4, 400, [(1, 0, 0, 0)])]))
