#!/usr/bin/env python3
"""Writes a raft with its overall checks, two bottom slabs and a settlement analysis (.pvxdb) with
nothing but Python's sqlite3.

    python3 docs/examples/raft_checks.py checks.pvxdb
    pvxhost --db checks.pvxdb figure 515 --load 201 --out raft515.dxf
    python3 docs/examples/raft_checks.py --expect 515 201

The project: a plain raft (member 10, MTSB type 1, 1.0 m thick) over x 0..20, y 0..12 m with
fifteen analysis nodes on a 5 m x 6 m grid (nodes 1 to 15); a spread footing (member 30) at
(26, 6) and a grade beam (member 40) from (0, -5) to (8, -5). Two bottom slabs (PDDSLAB, raft 0):
panel 1 from the raft's edge to the footing, x 20..26, y 2..10 (its edge 1 passes the footing's
point: sheets 161 and 162), panel 2 from the raft's edge to the beam, x 0..8, y -5..0 (sheets 262
and 263). Load cases DL, LL, WX (sway) and WM (a moment at every node). Every table and column
used here is described in docs/DATABASE.md.

The nodes' reactions: DL FZ = 300 + 10 x + 5 y, LL FZ = 80 + 4 x kN, WX FX = 12 kN, WM MX = 50
kN·m. The checks follow the guide's closed forms for the sample (PCDMTSB), with A = 240 m2,
centroid (10, 6), Wx = 8000 / 10 = 800 m3, Wy = 2880 / 6 = 480 m3, b = 12 m, G = 20 A x 1.5 =
7200 kN:
  501 under 301 (1.0DL+0.5LL): N = 6450 + 0.5 x 1800 = 7350 kN, V = N + G = 14,550 kN,
      ex = (Σ FZ x + G xc) / V - xc = (82,500 + 72,000) / 14,550 - 10 = 0.619 m, ey = 0.124 m
      against 0.1 Wx / A = 0.33 m and 0.1 Wy / A = 0.20 m
  515 sliding 1.3 hypot(Hx, Hy) against 0.3 V; overturning 1.6 Mc, Mc = 1.5 hypot(Hx, Hy) +
      hypot(Mx, My), against V b / 2: under 201 (1.0DL+1.4WX) 0.3 x 13,650 / (1.3 x 252) = 12.50
      and 13,650 x 6 / (1.6 x 378) = 135.42
  514 the buoyancy 10 A (level + 6) = 9600 kN (WDLD level -2 m) against V of group 201, 13,650 kN:
      1.42
  516, 517, 521 per basic group F = Σ factor x FZ over the nodes in or on the region; h0 = 0.95 m,
      f_t 1430 kPa; punching 0.7 β_hp f_t (2 (a + b) + 4 h0) h0, β_hp = 1 - 0.1 (1.0 - 0.8) / 1.2;
      shear 0.7 β_hs f_t (2 (a + b) + 8 h0) h0, β_hs = (0.8 / 0.95)^¼. The core tube x 5..15,
      y 3..9 holds nodes 6, 8, 10 (punching 517, shear 516), the thickness change x 15..20,
      y 0..12 the six nodes of x 15 and 20 (shear 521).
  161, 162, 262, 263 a bottom slab fixed on its four edges under the soil pressure q = Σ factor x
      (60 DL, 15 LL) kN/m2: direction values q l0^2 / 24 and q l1^2 / 24 (l0, l1 the lengths of
      edges 0 and 1); edge i -q l^2 / 12, q l^2 / 24, -q l^2 / 12 with l the span across it (the
      length of edge i + 1); steel |M| x 10^6 / (0.9 x 360 x 450) mm2/m (0.5 m thick). Panel 1
      under 101 (1.35DL, q = 81): 121.50 and 216.00, edge 0 -432.00 / 216.00 / -432.00.
  602 settlement group 1 at the fifteen nodes s = 20 + 1.5 x + 0.8 y mm and 3 mm more at the
      centre (10, 6), a point beside the footing (26, 6) outside the raft: the plane fitted through
      the raft's points has the slopes 1.5 and 0.8 mm/m (the grid is symmetric about its centre),
      so tilts 0.0015 and 0.0008; the mean 20 + 15 + 4.8 + 3 / 15 = 40.00 mm; the largest distance
      from the plane 3 - 0.2 = 2.8 mm over the diagonal hypot(20, 12) m: 0.12/1000.

`--expect SHEET LOAD` prints the number tokens the sheet writes under that load, one a line, in
no particular order (a ratio, then "(n)" for the number of its group under load 0), at the
precision the test sets: 2 decimals.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import CHECK_TABLES, insert_model_rows, insert_result_rows, keys, new_project, reals  # noqa: E402

MODEL = ("key INTEGER PRIMARY KEY", "seq INTEGER NOT NULL")
RESULT = ("id INTEGER PRIMARY KEY",)
TABLES = {
    "PNODE": MODEL + ("x REAL", "y REAL", "z REAL"),
    "PSTLD": MODEL + ("type INTEGER", "name TEXT"),
    "REAC": RESULT + ("FX REAL", "FY REAL", "FZ REAL", "MX REAL", "MY REAL", "MZ REAL"),
    "PDDSLAB": MODEL + ("raft INTEGER", "nodes BLOB", "chords BLOB", "angle1 REAL", "angle2 REAL",
                        "edge_values INTEGER", "combs BLOB", "moments BLOB", "areas BLOB"),
    "PONT": MODEL + ("x REAL", "y REAL"),
    "MEMB": MODEL + ("type INTEGER", "angle REAL", "fosp INTEGER", "ponts BLOB", "text_x BLOB", "text_y BLOB"),
    "MTSB": MODEL + ("type INTEGER", "parent INTEGER", "thick REAL"),
    "COLF": MODEL + ("kind INTEGER", "circle INTEGER", "join_flag INTEGER", "steps INTEGER", "cx REAL",
                     "cy REAL", "step_data BLOB"),
    "BEAM": MODEL + ("type INTEGER", "link INTEGER", "beam_group INTEGER"),
    "GBPA": CHECK_TABLES["GBPA"],
    "WDLD": MODEL + ("level REAL",),
    "CKLG": CHECK_TABLES["CKLG"],
    "PCDMTSB": CHECK_TABLES["PCDMTSB"],
    "LDGP": CHECK_TABLES["LDGP"],
    "PCDSINK": CHECK_TABLES["PCDSINK"],
}

MEMB_BEAM, MEMB_FOOTING, MEMB_RAFT = 201, 401, 402
PLOAD_STATIC = 1
CKLG_STANDARD, CKLG_BASIC, CKLG_QUASI = 0, 1, 2
LDGP_SETTLEMENT = 2
CJ_CORE_TUBE, CJ_THICKNESS = 3, 4
SLOTS = reals(*[0.0] * 8)

RAFT, FOOTING, BEAM = 10, 30, 40
LX, LY, THICK = 20.0, 12.0, 1.0                       # m
GRID_X, GRID_Y = (0.0, 5.0, 10.0, 15.0, 20.0), (0.0, 6.0, 12.0)
NODES = {1 + j * len(GRID_X) + i: (x, y) for j, y in enumerate(GRID_Y) for i, x in enumerate(GRID_X)}
CASES = {"DL": 1, "LL": 2, "WX": 3, "WM": 4}
WATER_LEVEL, FT = -2.0, 1430.0                        # m, kPa
# key: (number, kind, design use, lc_type, {case: factor})
GROUPS = {101: (1, CKLG_BASIC, 1, 0, {"DL": 1.35}),
          102: (2, CKLG_BASIC, 1, 2, {"DL": 1.2, "LL": 1.4}),   # kept off the bottom-slab sheets
          201: (11, CKLG_STANDARD, 0, 0, {"DL": 1.0, "WX": 1.4}),
          202: (12, CKLG_STANDARD, 0, 0, {"DL": 1.0, "LL": 1.0, "WX": 0.6, "WM": 1.0}),
          301: (21, CKLG_QUASI, 0, 0, {"DL": 1.0, "LL": 0.5})}
SETTLE = 1                                            # LDGP key
REGIONS = {"cq": [(1, CJ_CORE_TUBE, (5.0, 3.0, 15.0, 9.0))],
           "jq": [(1, CJ_CORE_TUBE, (5.0, 3.0, 15.0, 9.0)), (2, CJ_THICKNESS, (15.0, 0.0, 20.0, 12.0))]}
# Bottom slabs: key -> corners (anticlockwise), thickness 0.5 m; slab soil pressure per case.
PANELS = {1: ((20.0, 2.0), (26.0, 2.0), (26.0, 10.0), (20.0, 10.0)),
          2: ((0.0, -5.0), (8.0, -5.0), (8.0, 0.0), (0.0, 0.0))}
PANEL_H0 = 450.0                                      # mm
SLAB_PRESSURE = {"DL": 60.0, "LL": 15.0}              # kN/m2
FOOTING_AT = (26.0, 6.0)


def reaction(case, x, y):
    """(FX, FY, FZ, MX, MY, MZ) of a raft node."""
    return {"DL": (0, 0, 300.0 + 10.0 * x + 5.0 * y, 0, 0, 0), "LL": (0, 0, 80.0 + 4.0 * x, 0, 0, 0),
            "WX": (12.0, 0, 0, 0, 0, 0), "WM": (0, 0, 0, 50.0, 0, 0)}[case]


def group_sum(key, nodes, component):
    terms = GROUPS[key][4]
    return sum(f * reaction(c, *NODES[n])[component] for c, f in terms.items() for n in nodes)


def raft_values(key):
    """N, Hx, Hy, Mx, My and the first moments Σ FZ x, Σ FZ y of a group over the raft."""
    all_nodes = list(NODES)
    n_load = group_sum(key, all_nodes, 2)
    terms = GROUPS[key][4]
    fx = sum(f * reaction(c, *NODES[n])[2] * NODES[n][0] for c, f in terms.items() for n in all_nodes)
    fy = sum(f * reaction(c, *NODES[n])[2] * NODES[n][1] for c, f in terms.items() for n in all_nodes)
    return (n_load, group_sum(key, all_nodes, 0), group_sum(key, all_nodes, 1), group_sum(key, all_nodes, 3),
            group_sum(key, all_nodes, 4), fx, fy)


AREA, XC, YC = LX * LY, LX / 2, LY / 2
WX_, WY_ = (LY * LX ** 3 / 12) / (LX / 2), (LX * LY ** 3 / 12) / (LY / 2)
WEIGHT = 20.0 * AREA * 1.5


def stability(key):
    """(sliding action, resistance), (overturning action, resistance) of a standard group."""
    n_load, hx, hy, mx, my, _, _ = raft_values(key)
    v = n_load + WEIGHT
    h = math.hypot(hx, hy)
    mc = 1.5 * h + math.hypot(mx, my)
    return (1.3 * h, 0.3 * v), (1.6 * mc, v * min(LX, LY) / 2)


def load_centre(key):
    """x, y, V, (ex, limit), (ey, limit)."""
    n_load, _, _, _, _, fx, fy = raft_values(key)
    v = n_load + WEIGHT
    ex, ey = (fx + WEIGHT * XC) / v - XC, (fy + WEIGHT * YC) / v - YC
    return XC, YC, v, (ex, 0.1 * WX_ / AREA), (ey, 0.1 * WY_ / AREA)


def buoyancy():
    return 10.0 * AREA * max(0.0, WATER_LEVEL + 6.0), raft_values(201)[0] + WEIGHT


def region_check(kind_map, key, rect):
    x0, y0, x1, y1 = rect
    inside = [n for n, (x, y) in NODES.items() if x0 - 1e-9 <= x <= x1 + 1e-9 and y0 - 1e-9 <= y <= y1 + 1e-9]
    f = group_sum(key, inside, 2)
    a, b, h0 = x1 - x0, y1 - y0, THICK - 0.05
    if kind_map == "cq":
        beta = 1.0 if THICK <= 0.8 else 0.9 if THICK >= 2.0 else 1.0 - 0.1 * (THICK - 0.8) / 1.2
        return f, 0.7 * beta * FT * (2 * (a + b) + 4 * h0) * h0
    beta = (0.8 / min(max(h0, 0.8), 2.0)) ** 0.25
    return f, 0.7 * beta * FT * (2 * (a + b) + 8 * h0) * h0


def panel_moments(panel, key):
    """2 direction values, then per edge three: the moments (kN·m/m) of a panel under a group."""
    pts = PANELS[panel]
    q = sum(f * SLAB_PRESSURE.get(c, 0.0) for c, f in GROUPS[key][4].items())
    length = [math.dist(pts[i], pts[(i + 1) % 4]) for i in range(4)]
    out = [q * length[0] ** 2 / 24, q * length[1] ** 2 / 24]
    for i in range(4):
        span = length[(i + 1) % 4]
        out += [-q * span ** 2 / 12, q * span ** 2 / 24, -q * span ** 2 / 12]
    return out


def panel_areas(panel, key):
    return [abs(m) * 1e6 / (0.9 * 360.0 * PANEL_H0) for m in panel_moments(panel, key)]


def settlement(x, y):
    return 20.0 + 1.5 * x + 0.8 * y + (3.0 if (x, y) == (XC, YC) else 0.0)


def check_map(entries):
    return struct.pack("<I", len(entries)) + b"".join(struct.pack("<Idd", k, a, r) for k, (a, r) in entries)


def region_map(kind_map):
    blob = struct.pack("<I", len(REGIONS[kind_map]))
    for number, kind, rect in REGIONS[kind_map]:
        x0, y0, x1, y1 = rect
        outline = ((x0, y0), (x1, y0), (x1, y1), (x0, y1))
        checks = [(k, region_check(kind_map, k, rect)) for k in sorted(GROUPS) if GROUPS[k][1] == CKLG_BASIC]
        blob += (struct.pack("<III", number, kind, 0) + struct.pack("<I", len(outline)) +
                 b"".join(struct.pack("<dd", x, y) for x, y in outline) + check_map(checks))
    return blob


def write_project(path):
    db = new_project(path, TABLES)

    def rows(table, values):
        insert_model_rows(db, table, values)

    # ---- Analysis nodes and their reactions; the bottom slabs' corners ----
    pnodes = [(k, x, y, 0.0) for k, (x, y) in NODES.items()]
    panel_nodes = {}
    for p, pts in PANELS.items():
        for xy in pts:
            if xy not in panel_nodes.values() and xy not in NODES.values():
                panel_nodes[100 + len(panel_nodes) + 1] = xy
    pnodes += [(k, x, y, 0.0) for k, (x, y) in panel_nodes.items()]
    rows("PNODE", pnodes)
    rows("PSTLD", [(k, PLOAD_STATIC, name) for name, k in CASES.items()])
    for name, case in CASES.items():
        insert_result_rows(db, "REAC", case, [(n,) + reaction(name, x, y) for n, (x, y) in NODES.items()])
    node_of = {xy: k for k, xy in list(NODES.items()) + list(panel_nodes.items())}
    design = [k for k in sorted(GROUPS) if GROUPS[k][2]]
    slabs = []
    for p, pts in PANELS.items():
        moments = [m for k in design for m in panel_moments(p, k)]
        areas = [a for k in design for a in panel_areas(p, k)]
        slabs.append((p, 0, keys(*(node_of[xy] for xy in pts)), reals(0, 0, 0, 0), 0.0, 90.0, 3, keys(*design),
                      reals(*moments), reals(*areas)))
    rows("PDDSLAB", slabs)

    # ---- Foundation model: the raft, the footing, the beam ----
    ponts = [(1, 0.0, 0.0), (2, LX, 0.0), (3, LX, LY), (4, 0.0, LY), (5,) + FOOTING_AT, (6, 0.0, -5.0), (7, 8.0, -5.0)]
    rows("PONT", ponts)
    rows("MEMB", [(RAFT, MEMB_RAFT, 0.0, 0, keys(1, 2, 3, 4), SLOTS, SLOTS),
                  (FOOTING, MEMB_FOOTING, 0.0, 0, keys(5), SLOTS, SLOTS),
                  (BEAM, MEMB_BEAM, 0.0, 0, keys(6, 7), SLOTS, SLOTS)])
    rows("MTSB", [(RAFT, 1, 0, THICK)])
    rows("COLF", [(FOOTING, 0, 0, 0, 1, FOOTING_AT[0], FOOTING_AT[1], reals(2.0, 2.0, 0.6, *[0.0] * 9))])
    rows("BEAM", [(BEAM, 0, 0, 0)])
    rows("GBPA", [(2, SLOTS, SLOTS, 0.002, 0.004, 0.004, 200.0, 0.002, 1)])
    rows("WDLD", [(1, WATER_LEVEL)])
    rows("CKLG", [(k, num, kind, 0, 0, use, lc, "+".join("%g%s" % (f, c) for c, f in terms.items()))
                  for k, (num, kind, use, lc, terms) in GROUPS.items()])

    # ---- The raft's checks ----
    standard = [k for k in sorted(GROUPS) if GROUPS[k][1] == CKLG_STANDARD]
    slide = check_map([(k, stability(k)[0]) for k in standard])
    turn = check_map([(k, stability(k)[1]) for k in standard])
    lc = struct.pack("<I", 1)
    x, y, v, (ex, lx), (ey, ly) = load_centre(301)
    lc += struct.pack("<Iddddddd", 301, x, y, v, ex, lx, ey, ly)
    f, w = buoyancy()
    kf = check_map([(0, (f, w))] + [(k, (f, raft_values(k)[0] + WEIGHT)) for k in standard])
    worst_slide = min(standard, key=lambda k: stability(k)[0][1] / stability(k)[0][0])
    worst_turn = min(standard, key=lambda k: stability(k)[1][1] / stability(k)[1][0])
    bad = "".join("%d\t%s\n" % (k, "+".join("%g%s" % (f, c) for c, f in GROUPS[k][4].items()))
                  for k in sorted({worst_slide, worst_turn})).encode()
    rows("PCDMTSB", [(RAFT, 150.0, struct.pack("<I", 0), slide, turn, lc, kf, bad, region_map("cq"),
                      region_map("jq"))])

    # ---- Settlement: the raft's nodes and a point beside the footing ----
    rows("LDGP", [(SETTLE, LDGP_SETTLEMENT, "SETTLE")])
    sinks = [(k, x, y, 0.0, 0.0, keys(SETTLE), reals(settlement(x, y))) for k, (x, y) in NODES.items()]
    sinks.append((len(sinks) + 1, FOOTING_AT[0], FOOTING_AT[1], 0.0, 0.0, keys(SETTLE), reals(35.0)))
    rows("PCDSINK", sinks)
    db.commit()
    db.close()


def tilt():
    """Mean, tilts along x and y, deflection of the raft's settlement points (least squares)."""
    pts = [(x, y, settlement(x, y)) for x, y in NODES.values()]
    n = len(pts)
    mx, my, ms = (sum(p[i] for p in pts) / n for i in range(3))
    sxx = sum((p[0] - mx) ** 2 for p in pts)
    syy = sum((p[1] - my) ** 2 for p in pts)
    sxs = sum((p[0] - mx) * (p[2] - ms) for p in pts)
    sys_ = sum((p[1] - my) * (p[2] - ms) for p in pts)
    bx, by = sxs / sxx / 1000.0, sys_ / syy / 1000.0   # the grid is symmetric: Σ dx dy = 0
    worst = max(abs(s - ms - 1000.0 * (bx * (x - mx) + by * (y - my))) for x, y, s in pts)
    return ms, bx, by, worst / 1000.0 / math.hypot(LX, LY)


def ratio(check):
    action, resistance = check
    return "%.2f" % (resistance / action)


def expected(sheet, load):
    """The number tokens a sheet writes under a load at 2 decimals."""
    basic = [k for k in sorted(GROUPS) if GROUPS[k][1] == CKLG_BASIC]

    def governing(checks):  # (key, check): the smallest ratio, or the load's own
        if load:
            return [(load, checks[load])] if load in checks else []
        return [min(checks.items(), key=lambda kc: kc[1][1] / kc[1][0])]

    def labelled(key, check):
        return [ratio(check)] + ([] if load else [str(GROUPS[key][0])])

    if sheet in (161, 162, 262, 263):
        panel = 1 if sheet in (161, 162) else 2
        key = load or 101
        values = panel_areas(panel, key) if sheet in (161, 263) else panel_moments(panel, key)
        if sheet == 263:  # one value per edge: its middle one
            values = values[:2] + values[3::3]
        return ["%.2f" % v for v in values] + ([] if load else [str(GROUPS[key][0])] * len(values))
    if sheet == 501:
        x, y, v, (ex, lx), (ey, ly) = load_centre(load)
        # the limits' labels "0.1*Wx/A", "0.1*Wy/A" hold a number each
        return ["%.2f" % t for t in (x, y, v, x + ex, y + ey, ex, ey, lx, ly)] + ["0.1", "0.1"]
    if sheet == 514:
        f, w = buoyancy()
        return [ratio((f, w)), "%.2f" % f, "%.2f" % w, "%.2f" % WATER_LEVEL]
    if sheet == 515:
        std = {k: stability(k) for k in GROUPS if GROUPS[k][1] == CKLG_STANDARD}
        out = []
        for i in range(2):
            for k, c in governing({k: s[i] for k, s in std.items()}):
                out += labelled(k, c)
        return out
    if sheet in (516, 517, 521):
        kind_map = "cq" if sheet == 517 else "jq"
        kind = CJ_THICKNESS if sheet == 521 else CJ_CORE_TUBE
        out = []
        for _, k_, rect in REGIONS[kind_map]:
            if k_ == kind:
                for k, c in governing({k: region_check(kind_map, k, rect) for k in basic}):
                    out += labelled(k, c)
        return out
    if sheet == 602:
        ms, bx, by, d = tilt()
        return ["%.2f" % ms, "%.4f" % bx, "%.4f" % by, "%.2f" % (d * 1000.0), "1000"]
    return []


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--expect":
        print("\n".join(expected(int(sys.argv[2]), int(sys.argv[3]))))
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        write_project(sys.argv[1])
        print("Wrote %s: a raft with its checks, two bottom slabs and %d settlement points"
              % (sys.argv[1], len(NODES) + 1))
    else:
        sys.exit("usage: raft_checks.py OUT.pvxdb | --expect SHEET LOAD")
