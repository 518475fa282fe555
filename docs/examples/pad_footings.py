#!/usr/bin/env python3
"""Writes a 3-storey frame on stepped pad footings (.pvxdb) with nothing but Python's sqlite3.

    python3 docs/examples/pad_footings.py pads.pvxdb
    pvxhost --db pads.pvxdb figure 130 --load 101 --out punching.dxf
    pvxhost --db pads.pvxdb figure 601 --load 1 --out differential.dxf
    pvxhost --db pads.pvxdb graph history --load THX --node 302 --click 0.5 --out h.bmp
    python3 docs/examples/pad_footings.py pads.pvxdb --expect   # also prints what the sheets write

The frame: 2 x 2 bays, 5.4 m along x and 6.0 m along y, 3 storeys of 3.6 m; columns 0.5 x 0.5 m
(type 101), beams 0.3 x 0.6 m (type 201, the roof's 205), fixed at z = 0 (PRTND dof 63, every
direction). Node keys 100 x level + 3 x row + column + 1 (level 0 the column feet).
Under each column a pad footing (COLF) of 1, 2 or 3 rectangular steps, four of them with joined
(sloped) steps; no FOSP row (MEMB.fosp 0). Foundation points 301 to 309, columns 101 to 109,
footings 401 to 409, axes "1" to "3" (along y) and "A" to "C" (along x), each through three
footings: corner, edge, corner (or edge, centre, edge).

Loads, worked out by hand: every floor carries DL 7.5 kN/m2 and LL 2.0 kN/m2; a column carries
its tributary plan area (corner 2.7 x 3.0 = 8.1 m2, edge 16.2 m2, centre 32.4 m2) from each of
the three floors, so its foot reacts REAC FZ = 3 x area x load (corner DL 182.25 kN, LL 48.6 kN).
Combination 1 "1.3DL+1.5LL" (PLCOM). Check groups (CKLG): 201 "1.0DL+1.0LL" (number 1,
standard), 101 "1.3DL+1.5LL" (number 2, basic) and 102 "1.0DL+1.5LL" (number 3, basic).

Footing checks (PCDCOLF, the closed forms of docs/DATABASE.md, "Foundation checks"): N the
group's sum of factor x REAC FZ at the footing's centre, pj = N / (b h) of the bottom step; part
k is the step s = n - 1 - k (part 0 the top step) checked over its own thickness,
h0 = t_s - 0.05; B = b of the bottom step and at = b of the step above s (the column's larger
side for the top step), both along the footing's local x; ab = min(at + 2 h0, B);
ft = 1270 kPa (C25):
  punching  action pj (B^2 - ab^2) / 4, resistance 0.7 x 1.0 x ft x (at + ab) / 2 x h0
  shear     action pj B (B - at) / 2,   resistance 0.7 x (0.8 / max(h0, 0.8))^0.25 x ft x B x h0
Footing 402 (2.8 x 2.4 x 0.45 m under 1.6 x 1.4 x 0.4 m, joined), group 101: N = 1.3 x 364.5 +
1.5 x 97.2 = 619.65 kN, pj = 619.65 / 6.72 = 92.21 kPa; part 1 (the bottom step): h0 = 0.4,
ab = min(1.6 + 0.8, 2.8) = 2.4, punching 711.2 / 47.95 = 14.83, shear 995.68 / 154.91 = 6.43.
Sheets 130 and 131 write every part's ratio in its step, joined steps or not: the twins under
the other join flag (403 and 407, 402 and 408, 404 and 406) write the same numbers.

Settlement (LDGP 1 "SETTLE", one point at each footing's centre): s = 0.88 p0 b / Es x 1000 mm,
p0 = (DL + 0.5 LL) / (b h), Es = 6000 kPa. Sheet 601 writes |s1 - s2| / L between neighbouring
footings of every axis ("%.4f L", L in mm): 12 values.

Time history THX (a ground acceleration along X; PSTLD type 3, DISPHIS rows only, no DISP
rows): the floors ring in the first sway mode, DX = 20 mm x sin(i pi / 7) / sin(3 pi / 7) x
sin(w t) at level i, w = 2 pi 1.5 rad/s, 301 steps of 0.02 s: step 0 at t = 0, step 300 at 6 s.
A click at 0.5 s selects step 25. The deformed shape of THX has no film: it draws a load's DISP
rows, and THX has none. One mode (FREQ, MODE): the same shape normalised to a largest DX of 1.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import (CHECK_TABLES, TABLES as ANALYSIS, comb_entries, insert_model_rows, insert_result_rows,  # noqa: E402
                          keys, new_project, node_array, reals, result_id)

MODEL = ("key INTEGER PRIMARY KEY", "seq INTEGER NOT NULL")
FOUNDATION = {
    "PONT": MODEL + ("x REAL", "y REAL"),
    "AXIS": MODEL + ("pont1 INTEGER", "pont2 INTEGER", "chord REAL", "name TEXT"),
    "MEMB": MODEL + ("type INTEGER", "angle REAL", "fosp INTEGER", "ponts BLOB", "text_x BLOB", "text_y BLOB"),
    "COLM": MODEL + ("b REAL", "h REAL"),
    "COLF": MODEL + ("kind INTEGER", "circle INTEGER", "join_flag INTEGER", "steps INTEGER", "cx REAL",
                     "cy REAL", "step_data BLOB"),
    "GBPA": CHECK_TABLES["GBPA"],
    "CKLG": CHECK_TABLES["CKLG"],
    "PCDCOLF": MODEL + ("depth REAL", "fa REAL", "faz REAL", "ft REAL", "czl BLOB", "weak BLOB", "cq BLOB",
                        "jq BLOB", "pnet BLOB"),
    "LDGP": CHECK_TABLES["LDGP"],
    "PCDSINK": CHECK_TABLES["PCDSINK"],
}

TYPE_COLUMN, TYPE_BEAM, TYPE_ROOF_BEAM = 101, 201, 205
MEMB_COLUMN, MEMB_FOOTING = 101, 401
PLOAD_STATIC, PLOAD_TIMEHISTORY = 1, 3
SUPPORT, FIXED = 1, 63  # PRTND: a support held in all six directions
CKLG_STANDARD, CKLG_BASIC = 0, 1
LDGP_SETTLEMENT = 2
SLOTS = reals(*[0.0] * 8)

H, BAY_X, BAY_Y, LEVELS = 3.6, 5.4, 6.0, 3
GRID = [(BAY_X * c, BAY_Y * r) for r in range(3) for c in range(3)]  # footing j at GRID[j]
DL, LL = 7.5, 2.0                      # kN/m2 per floor
COLUMN = 0.5                           # column side, m
FT, FA, FAZ, DEPTH, COVER = 1270.0, 160.0, 100.0, 1.5, 0.05
ES, OMEGA = 6000.0, 0.88               # settlement: soil modulus kPa, shape factor
CASES = {"DL": 1, "LL": 2}
#          key  number kind          terms
GROUPS = [(201, 1, CKLG_STANDARD, {"DL": 1.0, "LL": 1.0}),
          (101, 2, CKLG_BASIC, {"DL": 1.3, "LL": 1.5}),
          (102, 3, CKLG_BASIC, {"DL": 1.0, "LL": 1.5})]
# Footing j: join flag and steps (b, h, t) from the bottom.
FOOTINGS = [(0, [(2.0, 2.0, 0.5)]),
            (1, [(2.8, 2.4, 0.45), (1.6, 1.4, 0.4)]),
            (0, [(2.4, 2.2, 0.4), (1.4, 1.2, 0.35)]),
            (1, [(3.0, 2.6, 0.35), (2.2, 1.8, 0.3), (1.4, 1.0, 0.3)]),
            (1, [(3.6, 3.6, 0.4), (2.6, 2.6, 0.35), (1.6, 1.6, 0.35)]),
            (0, [(3.0, 2.6, 0.35), (2.2, 1.8, 0.3), (1.4, 1.0, 0.3)]),
            (1, [(2.4, 2.2, 0.4), (1.4, 1.2, 0.35)]),
            (0, [(2.8, 2.4, 0.45), (1.6, 1.4, 0.4)]),
            (0, [(2.0, 2.0, 0.5)])]
TH_STEPS, TH_DT, TH_W, TH_PEAK = 301, 0.02, 2 * math.pi * 1.5, 20.0
SHAPE = [math.sin(i * math.pi / 7) / math.sin(3 * math.pi / 7) for i in range(LEVELS + 1)]


def node(level, j):
    return 100 * level + j + 1


def area(j):
    x, y = GRID[j]
    return (BAY_X / 2 if x in (0.0, 2 * BAY_X) else BAY_X) * (BAY_Y / 2 if y in (0.0, 2 * BAY_Y) else BAY_Y)


def reaction(j, case):
    return LEVELS * area(j) * (DL if case == "DL" else LL)


def group_load(j, terms):
    return sum(f * reaction(j, case) for case, f in terms.items())


def check_map(entries):
    """A keyed map of checks: {key: (action, resistance)}."""
    return struct.pack("<I", len(entries)) + b"".join(
        struct.pack("<Idd", k, a, r) for k, (a, r) in sorted(entries.items()))


def part_map(entries):
    """A keyed map of part checks: {key: [(action, resistance) of part 0, 1, ...]}."""
    blob = struct.pack("<I", len(entries))
    for k, parts in sorted(entries.items()):
        blob += struct.pack("<I", k) + check_map({0: parts[0]}) + struct.pack("<I", len(parts) - 1)
        blob += b"".join(struct.pack("<dd", a, r) for a, r in parts[1:])
    return blob


def parts(j, n_load):
    """(punching, shear) checks of each part of footing j under column load n_load, part 0 first."""
    steps = FOOTINGS[j][1]
    n, big_b = len(steps), steps[0][0]
    pj = n_load / (steps[0][0] * steps[0][1])
    punch, shear = [], []
    for k in range(n):
        s = n - 1 - k
        at = COLUMN if s == n - 1 else steps[s + 1][0]
        h0 = steps[s][2] - COVER
        ab = min(at + 2 * h0, big_b)
        punch.append((pj * (big_b ** 2 - ab ** 2) / 4, 0.7 * 1.0 * FT * (at + ab) / 2 * h0))
        beta = (0.8 / max(h0, 0.8)) ** 0.25
        shear.append((pj * big_b * (big_b - at) / 2, 0.7 * beta * FT * big_b * h0))
    return punch, shear


def settlement(j):
    b, h, _ = FOOTINGS[j][1][0]
    return 1000.0 * OMEGA * (reaction(j, "DL") + 0.5 * reaction(j, "LL")) / (b * h) * b / ES


def history(level, step):
    """DX (mm), VX (m/s), AX (m/s2) of a floor at a step of THX."""
    t, amp = step * TH_DT, TH_PEAK * SHAPE[level]
    return (amp * math.sin(TH_W * t), amp / 1000 * TH_W * math.cos(TH_W * t),
            -amp / 1000 * TH_W ** 2 * math.sin(TH_W * t))


def write_project(path):
    db = new_project(path, {**ANALYSIS, **FOUNDATION})

    def model_rows(table, rows):
        insert_model_rows(db, table, rows)

    def result_rows(table, load, rows):
        insert_result_rows(db, table, load, rows)

    # ---- The analysis model ----
    model_rows("PNODE", [(node(i, j), x, y, H * i) for i in range(LEVELS + 1) for j, (x, y) in enumerate(GRID)])
    model_rows("PMATL", [(1, "C30", 3.0e7, 0.2, 25.0)])
    col_i, b_i3, b_i2 = COLUMN ** 4 / 12, 0.3 * 0.6 ** 3 / 12, 0.6 * 0.3 ** 3 / 12
    col_set = [COLUMN ** 2, COLUMN ** 2 * 5 / 6, COLUMN ** 2 * 5 / 6, 0.141 * COLUMN ** 4, col_i, col_i] + [0.0] * 7
    beam_set = [0.18, 0.15, 0.15, 0.0, b_i3, b_i2] + [0.0] * 7
    model_rows("PSECT", [(1, 1, "C500x500", reals(COLUMN, COLUMN, 0.0, 0.0), reals(*(col_set * 3))),
                         (2, 1, "B300x600", reals(0.3, 0.6, 0.0, 0.0), reals(*(beam_set * 3)))])
    elems, membs = [], []
    for i in range(1, LEVELS + 1):
        for j in range(9):  # the column under node (i, j): member 1000 + 10 i + j
            k = 1000 + 10 * i + j
            elems.append((k, 2, TYPE_COLUMN, 1, 1, 1, 0.0, 2, node_array(node(i - 1, j), node(i, j)), 0))
            membs.append((k, TYPE_COLUMN, 0, 101 + j if i == 1 else 0, 0, 0, 0, H, 0.0,
                          keys(node(i - 1, j), node(i, j)), keys(k)))
        for a, b in [(a, a + 1) for a in range(9) if a % 3 < 2] + [(a, a + 3) for a in range(6)]:
            k, t = 2000 + 100 * i + a + 10 * b, TYPE_ROOF_BEAM if i == LEVELS else TYPE_BEAM
            span = BAY_X if b == a + 1 else BAY_Y
            elems.append((k, 2, t, 1, 1, 2, 0.0, 2, node_array(node(i, a), node(i, b)), 0))
            membs.append((k, t, 1, 0, 0, 0, 0, span, 0.0, keys(node(i, a), node(i, b)), keys(k)))
    model_rows("PELEM", elems)
    model_rows("PMEMB", membs)
    model_rows("PRTND", [(node(0, j), SUPPORT, FIXED) for j in range(9)])
    model_rows("PSTLD", [(1, PLOAD_STATIC, "DL"), (2, PLOAD_STATIC, "LL"), (3, PLOAD_TIMEHISTORY, "THX")])
    model_rows("PLCOM", [(1, 0, "1.3DL+1.5LL", comb_entries((PLOAD_STATIC, 1, 1.3), (PLOAD_STATIC, 2, 1.5)))])

    # ---- Results: static cases, one mode, the time history ----
    for case, load in CASES.items():
        result_rows("REAC", load, [(node(0, j), 0.0, 0.0, reaction(j, case), 0.0, 0.0, 0.0) for j in range(9)])
        disp = []
        for j in range(9):  # each storey of column shortens by N h / (E A)
            sink = 0.0
            for i in range(LEVELS + 1):
                if i:
                    sink += reaction(j, case) * (LEVELS + 1 - i) / LEVELS * H / (3.0e7 * COLUMN ** 2) * 1000.0
                disp.append((node(i, j), 0.0, 0.0, -sink, 0.0, 0.0, 0.0))
        result_rows("DISP", load, disp)
    db.execute("INSERT INTO FREQ VALUES (1, 0, ?, 1.5, ?, 0.0, 0.05)", (TH_W, 1 / 1.5))
    result_rows("MODE", 1, [(node(i, j), SHAPE[i], 0.0, 0.0, 0.0, 0.0, 0.0)
                            for i in range(LEVELS + 1) for j in range(9)])
    for i in range(1, LEVELS + 1):
        for j in range(9):
            values = []
            for s in range(TH_STEPS):
                d, v, a = history(i, s)
                values += [d] + [0.0] * 5 + [v] + [0.0] * 5 + [a] + [0.0] * 5
            db.execute('INSERT INTO DISPHIS VALUES (?, ?, ?, ?)',
                       (result_id(3, node(i, j)), TH_STEPS, TH_DT, reals(*values)))

    # ---- The foundation model ----
    model_rows("PONT", [(301 + j, x, y) for j, (x, y) in enumerate(GRID)])
    axes = [(1 + c, 301 + c, 307 + c, 0.0, str(1 + c)) for c in range(3)]
    axes += [(4 + r, 301 + 3 * r, 303 + 3 * r, 0.0, "ABC"[r]) for r in range(3)]
    model_rows("AXIS", axes)
    model_rows("MEMB", [(101 + j, MEMB_COLUMN, 0.0, 0, keys(301 + j), SLOTS, SLOTS) for j in range(9)] +
               [(401 + j, MEMB_FOOTING, 0.0, 0, keys(301 + j), SLOTS, SLOTS) for j in range(9)])
    model_rows("COLM", [(101 + j, COLUMN, COLUMN) for j in range(9)])
    colf = []
    for j, (join, steps) in enumerate(FOOTINGS):
        flat = [v for st in steps for v in st]
        colf.append((401 + j, 0, 0, join, len(steps), GRID[j][0], GRID[j][1], reals(*(flat + [0.0] * (12 - len(flat))))))
    model_rows("COLF", colf)
    model_rows("GBPA", [(2, SLOTS, SLOTS, 0.002, 0.004, 0.004, 200.0, 0.002, 1)])
    model_rows("CKLG", [(k, num, kind, 0, 0, 1 if kind == CKLG_BASIC else 0, 0,
                         "+".join("%.1f%s" % (f, c) for c, f in terms.items())) for k, num, kind, terms in GROUPS])
    checks = []
    for j, (_, steps) in enumerate(FOOTINGS):
        b, h, _ = steps[0]
        a, g = b * h, 20.0 * b * h * DEPTH
        czl, weak, cq, jq, pnet = {}, {}, {}, {}, {}
        for key, _, kind, terms in GROUPS:
            n_load = group_load(j, terms)
            if kind == CKLG_STANDARD:
                p = (n_load + g) / a
                czl[key] = [(p, FA), (p, 1.2 * FA)]
                weak[key] = ((n_load + g) / ((b + 1) * (h + 1)), FAZ)
                continue
            punch, shear = parts(j, n_load)
            if any(act > 0 for act, _ in punch):
                cq[key] = punch
            jq[key] = shear
            pnet[key] = n_load / a
        czl_blob = struct.pack("<I", len(czl)) + b"".join(
            struct.pack("<Idddd", k, v[0][0], v[0][1], v[1][0], v[1][1]) for k, v in sorted(czl.items()))
        pnet_blob = struct.pack("<I", len(pnet)) + b"".join(struct.pack("<Id", k, v) for k, v in sorted(pnet.items()))
        checks.append((401 + j, DEPTH, FA, FAZ, FT, czl_blob, check_map(weak), part_map(cq), part_map(jq), pnet_blob))
    model_rows("PCDCOLF", checks)
    model_rows("LDGP", [(1, LDGP_SETTLEMENT, "SETTLE")])
    model_rows("PCDSINK", [(1 + j, x, y, -DEPTH, 0.0, keys(1), reals(settlement(j))) for j, (x, y) in enumerate(GRID)])
    db.commit()
    db.close()


def expected():
    """What the sheets write, one line each: "130|131 LOAD FOOTING PART TEXT" and "601 1 X Y TEXT" (X, Y
    the midpoint of the two footings)."""
    lines = []
    for fig, pick in ((130, 0), (131, 1)):
        for load in (0, 101, 102):
            for j in range(9):
                ratios = {}  # part -> [(ratio, group number)]
                for key, num, kind, terms in GROUPS:
                    if kind != CKLG_BASIC or load not in (0, key):
                        continue
                    checks = parts(j, group_load(j, terms))[pick]
                    if fig == 130 and not any(act > 0 for act, _ in checks):
                        continue
                    for k, (act, res) in enumerate(checks):
                        ratios.setdefault(k, []).append((res / act, num))
                for k in sorted(ratios):
                    ratio, num = min(ratios[k])  # the governing group: the smallest ratio
                    lines.append("%d %d %d %d %.2f%s" % (fig, load, 401 + j, k, ratio, "(%d)" % num if load == 0 else ""))
    pairs = [(c, c + 3) for c in range(3)] + [(c + 3, c + 6) for c in range(3)]
    pairs += [(3 * r, 3 * r + 1) for r in range(3)] + [(3 * r + 1, 3 * r + 2) for r in range(3)]
    for p, q in pairs:
        (x1, y1), (x2, y2) = GRID[p], GRID[q]
        ratio = abs(settlement(p) - settlement(q)) / (math.hypot(x2 - x1, y2 - y1) * 1000.0)
        lines.append("601 1 %.3f %.3f %.4f L" % ((x1 + x2) / 2, (y1 + y2) / 2, ratio))
    return lines


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--expect"):
        sys.exit("usage: pad_footings.py OUT.pvxdb [--expect]")
    write_project(sys.argv[1])
    print("Wrote %s: 36 nodes, 27 columns, 36 beams, 9 pad footings, load cases DL, LL and THX, 1 mode" % sys.argv[1])
    if len(sys.argv) == 3:
        print("\n".join(expected()))
