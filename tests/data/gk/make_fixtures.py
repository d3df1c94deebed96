#!/usr/bin/env python3
"""Writes the hand-designed pallet fixtures of the kernel tests (plain tables, negative kinds, so no scrambling).

eur_block.pa4   kind -2, 1200 x 800: three flat bottom boards, nine standing blocks, five turned flat top boards.
stringer.pa4    kind -2, 1200 x 1000: three stringers on edge, seven turned flat deck boards on top.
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
