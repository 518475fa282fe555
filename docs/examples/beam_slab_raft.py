#!/usr/bin/env python3
"""Writes a beam-slab raft on springs (.pvxdb) with nothing but Python's sqlite3.

    python3 docs/examples/beam_slab_raft.py slab.pvxdb
    pvxhost --db slab.pvxdb figure 511 --load 101 --set precision=2 --out raft511.dxf
    pvxhost --db slab.pvxdb figure 510 --load 101 --out raft510.dxf
    python3 docs/examples/beam_slab_raft.py --expect 511

The project: a 12 m x 12 m raft slab, 0.5 m thick, of 576 plates of 0.5 m (elements 1 to 576),
the raft member 1 (type 301) over all of them, a rib (type 201, sub-kind 2) on each grid line
x, y = 0, 6, 12 per 6 m span (members 301 to 312, twelve line elements of 0.5 m each), and a link
beam of sub-kind 3 (member 401, BEAM.link 1) from the raft's edge (12, 6) to a footing point
(18, 6). The member keys are plate keys too: plate 1 is not member 1, plate 301 is not rib 301.
The raft is a beam-and-slab raft (MTSB 50, type 2). Every raft node stands on a spring (PRTND
type 1, dof 4), the link beam's far end on the footing; its inner nodes carry nothing. Load case
DL; check group 101 "1.35DL" (basic, design use; no PLCOM row under its key, so the sheets take
its terms). Every table and column used here is described in docs/DATABASE.md.

The results are written from closed forms. A raft node at (x, y) carries R = A + B x + C y
(kN, the reaction of a slab on springs tilting under an eccentric load), the footing point R_F.
Sheet 511 writes per member the sum of FZ over the nodes of its elements, x 1.35:
  raft member 1   over the 625 nodes: 625 A + 25 (B + C) (0.5 x 300) = 15,312.5 kN, / 144 m2
                  = 106.337 kN/m2, x 1.35 = 143.555 kN/m2
  rib 301         (y = 0, x 0..6, 13 nodes): 13 A + B (0.5 x 78) = 279.5 kN, / 6 m = 46.583 kN/m,
                  x 1.35 = 62.888 kN/m
  link beam 401   R(12, 6) + R_F = 27.5 + 60 = 87.5 kN, / 6 m = 14.583 kN/m, x 1.35 = 19.688 kN/m
The ribs' and the link beam's values are per metre; the sheet writes their unit with them.
Sheets 510 and 513 write the four bays (PDDSLAB panels 1 to 4, 6 m x 6 m between the ribs) under
a panel load q = 1.35 x 15,312.5 / 144 = 143.555 kN/m2: direction values q l^2 / 24 = 215.33,
edge values -q l^2 / 12 = -430.66, 215.33, -430.66 kN.m/m, reinforcement |M| x 10^6 /
(0.9 x 360 x 450) = 1,476.8 and 2,953.7 mm2/m. `--expect 511` (or 510, 513) prints the numbers a
sheet writes at precision 0, one a line: a test draws the sheet and compares.

Each rib carries a T-section rib of the slab design (RIBB 90001 to 90012, the raft's member 1,
1 m of slab either side) with RIBF rows under DL, and its member (301 to 312) has MBWG forces and
a PDDBEAM design. Rib r is a 6 m span fixed at both ends under w_r = 152.71 + 9.23 r kN/m (its
member alone 0.873 w_r): M(s) = w (s (6 - s) / 2 - 3), V = w (3 - s). Under 1.35 DL sheet 518
writes per rib -4.05 w, 2.025 w, -4.05 w at stations 0, 2, 4 of five (rib 0: -618.48, 309.24),
then per member the same of 0.873 w at stations 0, 4, 8 of nine; 519 the shears 4.05 w, 0,
-4.05 w (--expect gives both with two decimals: draw them with --set precision=2). Sheet 520
writes the member's design (500 x 1000, as 40, HRB400, C30) by the PDDBEAM closed forms (rib 0:
top steel 1.35 x 3 x 0.873 x 152.71 = 539.94 kN.m x 10^6 / (0.9 x 360 x 960) = 1,736 mm2 at its
ends), 526 the crack widths under 301 (1.0 DL).
The four bays are bottom-slab regions 1 to 4 of raft 50 (PCDMTSB, kind 2): under 101 the action
is 1.35 x the reactions of the 169 nodes in a bay (bay 1: 5,076 kN), the punching resistance
0.7 x 1430 x (24 + 4 x 0.45) x 0.45 = 11,621.6 kN and the shear resistance 0.7 x 1430 x
(24 + 8 x 0.45) x 0.45 = 12,432.4 kN (h0 0.45 m taken as 0.8 in beta_hs, which is 1): sheets
506 and 507 write the ratios, 2.29 and 2.45 in bay 1. Base map 46 draws a mesh of 16 settlement
cells of 3 m; base map 47 the four bays with their rebar directions 0 and 90 degrees.
`--expect` takes 506, 507, 510, 511, 513, 518, 519, 520 and 526 (526 under group 301).
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import (CHECK_TABLES, insert_model_rows, insert_result_rows, keys, new_project, reals,  # noqa: E402
                          result_id as rid)

MODEL = ("key INTEGER PRIMARY KEY", "seq INTEGER NOT NULL")
RESULT = ("id INTEGER PRIMARY KEY",)
TABLES = {
    "PNODE": MODEL + ("x REAL", "y REAL", "z REAL"),
    "PELEM": MODEL + ("kind INTEGER", "type INTEGER", "active INTEGER", "matl INTEGER", "sect INTEGER",
                      "beta REAL", "nnode INTEGER", "node BLOB", "se_result INTEGER"),
    "PMEMB": MODEL + ("type INTEGER", "subkind INTEGER", "model_key INTEGER", "pile_key INTEGER",
                      "node3 INTEGER", "node4 INTEGER", "length REAL", "offset_z REAL", "nodes BLOB",
                      "elems BLOB"),
    "PSECT": MODEL + ("type INTEGER", "name TEXT", "dim BLOB", "stiff BLOB"),
    "PMATL": MODEL + ("name TEXT", "E REAL", "nu REAL", "gamma REAL"),
    "PSLAB": MODEL + ("result_type INTEGER", "nodes BLOB"),
    "PSTLD": MODEL + ("type INTEGER", "name TEXT"),
    "PESPR": MODEL + ("elem INTEGER", "kv REAL", "width REAL"),
    "PRTND": MODEL + ("type INTEGER", "dof INTEGER"),
    "DISP": RESULT + ("DX REAL", "DY REAL", "DZ REAL", "RX REAL", "RY REAL", "RZ REAL"),
    "REAC": RESULT + ("FX REAL", "FY REAL", "FZ REAL", "MX REAL", "MY REAL", "MZ REAL"),
    "STWS": RESULT + ("d BLOB",),
    "PDDELEM": RESULT + ("moments BLOB", "areas BLOB", "cracks BLOB"),
    "PDDSLAB": MODEL + ("raft INTEGER", "nodes BLOB", "chords BLOB", "angle1 REAL", "angle2 REAL",
                        "edge_values INTEGER", "combs BLOB", "moments BLOB", "areas BLOB"),
    # The foundation model.
    "PONT": MODEL + ("x REAL", "y REAL"),
    "MEMB": MODEL + ("type INTEGER", "angle REAL", "fosp INTEGER", "ponts BLOB", "text_x BLOB", "text_y BLOB"),
    "MTSB": MODEL + ("type INTEGER", "parent INTEGER", "thick REAL"),
    "BEAM": MODEL + ("type INTEGER", "link INTEGER", "beam_group INTEGER"),
    "CKLG": CHECK_TABLES["CKLG"],
    "GBPA": CHECK_TABLES["GBPA"],
    # The ribs' T-sections, the rib members' forces and design, the bays' checks, the settlement mesh.
    "RIBB": MODEL + ("memb INTEGER", "width_pos REAL", "width_neg REAL", "width REAL", "x1 REAL", "y1 REAL",
                     "z1 REAL", "x2 REAL", "y2 REAL", "z2 REAL", "arc REAL"),
    "RIBF": RESULT + ("m BLOB", "v BLOB"),
    "MBWG": RESULT + ("d BLOB",),
    "PDDBEAM": MODEL + ("b REAL", "h REAL", '"as" REAL', "fy REAL", "ft REAL", "ftk REAL", "combs BLOB",
                        "areas BLOB", "over INTEGER", "extra BLOB", "crack_start BLOB", "crack_middle BLOB",
                        "crack_end BLOB"),
    "PCDMTSB": CHECK_TABLES["PCDMTSB"],
    "SRCT": MODEL + ("x REAL", "y REAL", "width REAL", "height REAL", "angle REAL"),
}

PELEM_KIND_FRAME, PELEM_KIND_PLATE = 2, 3
TYPE_BEAM, TYPE_RAFT = 201, 301
SUBKIND_RIB, SUBKIND_OTHER = 2, 3
MEMB_BEAM, MEMB_RAFT = 201, 402
MTSB_BEAM_SLAB = 2
SUPPORT, DOF_DZ = 1, 4
PLOAD_STATIC, DL = 1, 1
GROUP, FACTOR = 101, 1.35
QUASI = 301                             # "1.0DL", quasi-permanent: the crack widths
CKLG_BASIC, CKLG_QUASI = 1, 2

SIDE, PLATE, SPAN = 12.0, 0.5, 6.0      # m
N = int(SIDE / PLATE)                   # plates along a side
THICK, KV = 0.5, 20000.0                # m, kN/m3
A, B, C = 20.0, 0.5, 0.25               # R = A + B x + C y, kN
R_FOOTING = 60.0                        # kN at the link beam's far end
RAFT, RAFT_MEMB = 50, 1                 # MTSB key, its analysis member
FIRST_RIB, LINK = 301, 401              # analysis member keys
LINK_END = (18.0, 6.0)
FIRST_RIBB = 90001                      # RIBB keys, long on purpose
W_RIB, W_STEP = 152.71, 9.23            # kN/m under DL on the T-section of rib r: W_RIB + W_STEP r
W_MEMBER = 0.873                        # the rib member alone carries this share of it
RIB_B, RIB_H, RIB_AS = 500.0, 1000.0, 40.0  # the rib member's design section, mm
FY, FT, FTK = 360.0, 1.43, 2.01              # N/mm2
F_T = 1430.0                            # kPa, the raft's concrete (C30) in the bays' checks
MESH = 3.0                              # m, settlement mesh cells


def node_key(i, j):
    """The raft node at (0.5 i, 0.5 j)."""
    return j * (N + 1) + i + 1


def plate_key(i, j):
    return j * N + i + 1


def reaction(x, y):
    return A + B * x + C * y


class Model:
    """Nodes, elements and members; the closed forms read them as the sheets do."""

    def __init__(self):
        self.nodes = {node_key(i, j): (PLATE * i, PLATE * j) for j in range(N + 1) for i in range(N + 1)}
        self.plates = {plate_key(i, j): (node_key(i, j), node_key(i + 1, j), node_key(i + 1, j + 1),
                                         node_key(i, j + 1)) for j in range(N) for i in range(N)}
        self.lines = {}      # element key -> (node, node)
        self.members = []    # (key, subkind, foundation key, end points, element keys)
        steps = int(SPAN / PLATE)
        ribs = []  # along x on y = 0, 6, 12, then along y on x = 0, 6, 12; two spans each
        for along_x in (True, False):
            for line in range(3):
                for span in range(2):
                    a = span * steps
                    pts = [(a + s, line * steps) if along_x else (line * steps, a + s) for s in range(steps + 1)]
                    ribs.append([node_key(i, j) for i, j in pts])
        for r, chain in enumerate(ribs):
            self.members.append((FIRST_RIB + r, SUBKIND_RIB, 61 + r, chain, self._line(chain)))
        # The link beam: from the raft's edge (12, 6) out to the footing point.
        chain = [node_key(N, N // 2)]
        for s in range(1, steps + 1):
            k = len(self.nodes) + 1
            self.nodes[k] = (SIDE + PLATE * s, SPAN)
            chain.append(k)
        self.members.append((LINK, SUBKIND_OTHER, 80, chain, self._line(chain)))
        self.footing_node = chain[-1]

    def _line(self, chain):
        first = 1001 + len(self.lines)
        for n, (a, b) in enumerate(zip(chain, chain[1:])):
            self.lines[first + n] = (a, b)
        return list(range(first, first + len(chain) - 1))

    def reac(self, node):
        if node == self.footing_node:
            return R_FOOTING
        if node <= (N + 1) ** 2:
            return reaction(*self.nodes[node])
        return 0.0


def expected_511(model):
    """Member key -> the value 511 writes: 1.35 x the sum of FZ over the nodes of its elements,
    over the raft's area or along a line member's length."""
    out = {RAFT_MEMB: FACTOR * sum(model.reac(n) for n in range(1, (N + 1) ** 2 + 1)) / (SIDE * SIDE)}
    for key, _, _, chain, elems in model.members:
        nodes = {n for e in elems for n in model.lines[e]}
        out[key] = FACTOR * sum(model.reac(n) for n in nodes) / SPAN
    return out


def panel_values():
    """The bays' design under group 101: q l^2 / 24 in both directions, then per edge -q l^2 / 12,
    q l^2 / 24, -q l^2 / 12; the reinforcement |M| x 10^6 / (0.9 x 360 x h0)."""
    q = FACTOR * sum(reaction(PLATE * i, PLATE * j) for j in range(N + 1) for i in range(N + 1)) / (SIDE * SIDE)
    mid, end = q * SPAN ** 2 / 24.0, -q * SPAN ** 2 / 12.0
    moments = [mid, mid] + [end, mid, end] * 4
    h0 = (THICK - 0.05) * 1000.0
    return moments, [abs(m) * 1e6 / (0.9 * 360.0 * h0) for m in moments]


def rib_load(r):
    return W_RIB + W_STEP * r


def fixed_span(w, s):
    """A span fixed at both ends under w (kN/m): the moment (sagging positive) and the shear dM/ds
    at s from its first end."""
    return w * (s * (SPAN - s) / 2.0 - SPAN ** 2 / 12.0), w * (SPAN / 2.0 - s)


def stations(w, n):
    return [fixed_span(w, SPAN * k / (n - 1)) for k in range(n)]


def steel(m, h0):
    """Tension steel (mm2) of a moment (kN.m), at least 0.002 b h."""
    return max(max(m, 0.0) * 1e6 / (0.9 * FY * h0), 0.002 * RIB_B * RIB_H)


def crack(mq, a_s, h0):
    """Crack width (m) of the quasi-permanent moment on its tension steel; negative on the top face."""
    sigma = abs(mq) * 1e6 / (0.87 * h0 * a_s)
    rho = max(0.01, a_s / (0.5 * RIB_B * RIB_H))
    psi = min(1.0, max(0.2, 1.1 - 0.65 * FTK / (rho * sigma)))
    w = 1.9 * psi * sigma / 2.0e5 * (1.9 * (RIB_AS - 10.0) + 0.08 * 20.0 / rho)
    return math.copysign(w / 1000.0, mq)


def rib_design(r):
    """Rib member r under group 101 at its start, middle and end: (A1, A2, A3, A4, A5) each, and
    the crack widths under 301 (1.0 DL)."""
    h0 = RIB_H - RIB_AS
    w = W_MEMBER * rib_load(r)
    sections, cracks = [], []
    for s in (0.0, SPAN / 2.0, SPAN):
        m, v = fixed_span(FACTOR * w, s)
        a1, a2 = steel(-m, h0), steel(m, h0)
        a3 = 100.0 * max(0.24 * FT / FY * RIB_B, (abs(v) * 1e3 - 0.7 * FT * RIB_B * h0) / (FY * h0))
        sections.append((a1, a2, a3, 0.001 * RIB_B * h0, 0.0))
        mq = fixed_span(w, s)[0]
        cracks.append(crack(mq, a2 if mq >= 0 else a1, h0))
    return sections, cracks


def bays():
    """The four 6 m bays between the ribs: their lower-left plate indices."""
    s = int(SPAN / PLATE)
    return ((0, 0), (s, 0), (0, s), (s, s))


def bay_checks():
    """Per bay under group 101: F = 1.35 x the reactions of the nodes inside or on it, punching
    0.7 f_t u_m h0 (u_m = 2 (a + b) + 4 h0, beta_hp 1 below 0.8 m) and shear
    0.7 beta_hs f_t (2 (a + b) + 8 h0) h0 (beta_hs = (0.8 / h0)^1/4, h0 within 0.8 .. 2 m)."""
    h0 = THICK - 0.05
    s = int(SPAN / PLATE)
    beta_hs = (0.8 / min(2.0, max(0.8, h0))) ** 0.25
    out = []
    for i, j in bays():
        f = FACTOR * sum(reaction(PLATE * a, PLATE * b) for b in range(j, j + s + 1) for a in range(i, i + s + 1))
        out.append((f, 0.7 * F_T * (4 * SPAN + 4 * h0) * h0, 0.7 * beta_hs * F_T * (4 * SPAN + 8 * h0) * h0))
    return out


def region_map(check):
    """PCDMTSB.cq or .jq: bays 1 to 4 as bottom-slab regions (kind 2) with their outlines and the
    check (action, resistance) of group 101."""
    out = struct.pack("<I", 4)
    for n, ((i, j), c) in enumerate(zip(bays(), bay_checks())):
        x, y = PLATE * i, PLATE * j
        corners = ((x, y), (x + SPAN, y), (x + SPAN, y + SPAN), (x, y + SPAN))
        out += struct.pack("<III", n + 1, 2, 0) + struct.pack("<I", 4) + reals(*[v for p in corners for v in p])
        out += struct.pack("<IIdd", 1, GROUP, c[0], c[check])
    return out


def write_project(path):
    model = Model()
    db = new_project(path, TABLES)

    def model_rows(table, rows):
        insert_model_rows(db, table, rows)

    # ---- Analysis model ----
    model_rows("PNODE", [(k, x, y, 0.0) for k, (x, y) in sorted(model.nodes.items())])
    model_rows("PMATL", [(1, "C30", 3.0e7, 0.2, 25.0)])
    model_rows("PSECT", [(1, 1, "RAFT500", reals(THICK, 0.0, 0.0, 0.0), reals(*[0.0] * 39)),
                         (2, 1, "RIB500x1000", reals(0.5, 1.0, 0.0, 0.0), reals(*[0.0] * 39))])
    elems = [(k, PELEM_KIND_PLATE, TYPE_RAFT, 1, 1, 1, 0.0, 4, keys(*(list(n) + [0] * 4)), 0)
             for k, n in sorted(model.plates.items())]
    elems += [(k, PELEM_KIND_FRAME, TYPE_BEAM, 1, 1, 2, 0.0, 2, keys(a, b, 0, 0, 0, 0, 0, 0), 0)
              for k, (a, b) in sorted(model.lines.items())]
    model_rows("PELEM", elems)
    # The raft's outline listed anticlockwise: the sheet's text stays level all the same.
    outline = (node_key(0, 0), node_key(N, 0), node_key(N, N), node_key(0, N))
    membs = [(RAFT_MEMB, TYPE_RAFT, 0, RAFT, 0, 0, 0, 0.0, 0.0, keys(*outline), keys(*sorted(model.plates)))]
    membs += [(k, TYPE_BEAM, sub, fk, 0, 0, 0, SPAN, 0.0, keys(chain[0], chain[-1]), keys(*el))
              for k, sub, fk, chain, el in model.members]
    model_rows("PMEMB", membs)
    model_rows("PSLAB", [(RAFT_MEMB, TYPE_RAFT, keys(*outline))])
    model_rows("PSTLD", [(DL, PLOAD_STATIC, "DL")])
    model_rows("PESPR", [(k, k, KV, 0.0) for k in sorted(model.plates)])
    supported = sorted(list(range(1, (N + 1) ** 2 + 1)) + [model.footing_node])
    model_rows("PRTND", [(n, SUPPORT, DOF_DZ) for n in supported])

    # ---- Results of DL: reactions, settlements R / k, pressures, the plates' design ----
    node_k = KV * PLATE * PLATE
    db.executemany("INSERT INTO REAC VALUES (?, 0, 0, ?, 0, 0, 0)", [(rid(DL, n), model.reac(n)) for n in supported])
    db.executemany("INSERT INTO DISP VALUES (?, 0, 0, ?, 0, 0, 0)",
                   [(rid(DL, n), -1000.0 * model.reac(n) / node_k) for n in sorted(model.nodes)])
    h0 = (THICK - 0.05) * 1000.0
    for k, ns in sorted(model.plates.items()):
        press = [model.reac(n) / (PLATE * PLATE) for n in ns]
        db.execute("INSERT INTO STWS VALUES (?, ?)", (rid(DL, k), reals(*(press + [0.0] * 4))))
        x, y = (sum(model.nodes[n][0] for n in ns) / 4.0, sum(model.nodes[n][1] for n in ns) / 4.0)
        m = [FACTOR * (30.0 + 10.0 * x), 0.0, FACTOR * (20.0 + 10.0 * y), 0.0]
        areas = [abs(v) * 1e6 / (0.9 * 360.0 * h0) for v in m]
        db.execute("INSERT INTO PDDELEM VALUES (?, ?, ?, ?)", (rid(GROUP, k), reals(*m), reals(*areas), b""))

    # ---- The bays' design (PDDSLAB): four 6 m x 6 m panels between the ribs ----
    moments, areas = panel_values()
    s = int(SPAN / PLATE)
    panels = []
    for p, (i, j) in enumerate(((0, 0), (s, 0), (0, s), (s, s))):
        corners = keys(node_key(i, j), node_key(i + s, j), node_key(i + s, j + s), node_key(i, j + s))
        panels.append((p + 1, RAFT, corners, reals(0, 0, 0, 0), 0.0, 90.0, 3, keys(GROUP), reals(*moments),
                       reals(*areas)))
    model_rows("PDDSLAB", panels)

    # ---- Foundation model: the raft, its ribs, the link beam ----
    points = {}

    def pont(x, y):
        return points.setdefault((x, y), len(points) + 1)

    slots = reals(*[0.0] * 8)
    fmembs = [(RAFT, MEMB_RAFT, 0.0, 0, keys(*(pont(*model.nodes[n]) for n in outline)), slots, slots)]
    fmembs += [(fk, MEMB_BEAM, 0.0, 0, keys(pont(*model.nodes[c[0]]), pont(*model.nodes[c[-1]])), slots, slots)
               for _, _, fk, c, _ in model.members]
    model_rows("PONT", [(k, x, y) for (x, y), k in points.items()])
    model_rows("MEMB", fmembs)
    model_rows("MTSB", [(RAFT, MTSB_BEAM_SLAB, 0, THICK)])
    model_rows("BEAM", [(fk, sub, 1 if k == LINK else 0, 0) for k, sub, fk, _, _ in model.members])
    model_rows("CKLG", [(GROUP, 1, CKLG_BASIC, 0, 0, 1, 0, "1.35DL"), (QUASI, 2, CKLG_QUASI, 0, 0, 0, 0, "1.0DL")])
    model_rows("GBPA", [(2, slots, slots, 0.002, 0.004, 0.004, 200.0, 0.0005, 1)])

    # ---- The ribs: their T-sections (RIBB, RIBF) and the rib members alone (MBWG, PDDBEAM) ----
    ribs = [m for m in model.members if m[1] == SUBKIND_RIB]
    ribb, ribf, mbwg, design = [], [], [], []
    for r, (key, _, _, chain, _) in enumerate(ribs):
        (x1, y1), (x2, y2) = model.nodes[chain[0]], model.nodes[chain[-1]]
        ribb.append((FIRST_RIBB + r, RAFT_MEMB, 1.0, 1.0, 2.0, x1, y1, 0.0, x2, y2, 0.0, 0.0))
        rib = stations(rib_load(r), 5)
        ribf.append((FIRST_RIBB + r, reals(*[m for m, _ in rib]), reals(*[v for _, v in rib])))
        member = stations(W_MEMBER * rib_load(r), 9)
        mbwg.append((key, reals(*[x for m, v in member for x in (0.0, 0.0, v, 0.0, m, 0.0)])))
        sections, cracks = rib_design(r)
        design.append((key, RIB_B, RIB_H, RIB_AS, FY, FT, FTK, keys(GROUP), reals(*[v for sec in sections for v in sec]), 0,
                       struct.pack("<I", 0), *[struct.pack("<IId", 1, QUASI, c) for c in cracks]))
    model_rows("RIBB", ribb)
    insert_result_rows(db, "RIBF", DL, ribf)
    insert_result_rows(db, "MBWG", DL, mbwg)
    model_rows("PDDBEAM", design)

    # ---- The bays' punching and shear as bottom-slab regions; the settlement mesh ----
    empty = struct.pack("<I", 0)
    model_rows("PCDMTSB", [(RAFT, 400.0, empty, empty, empty, empty, empty, b"", region_map(1), region_map(2))])
    cells = int(SIDE / MESH)
    model_rows("SRCT", [(j * cells + i + 1, MESH * (i + 0.5), MESH * (j + 0.5), MESH, MESH, 0.0)
                        for j in range(cells) for i in range(cells)])
    db.commit()
    db.close()
    return model


def rib_sheet_values(component):
    """518 (0, moments) or 519 (1, shears) under group 101: each rib's T-section at stations 0, 2, 4
    of five, then each rib member at stations 0, 4, 8 of nine; 1.35 x the fixed-span values."""
    ribs = range(2 * 2 * 3)
    out = [FACTOR * stations(rib_load(r), 5)[k][component] for r in ribs for k in (0, 2, 4)]
    return out + [FACTOR * stations(W_MEMBER * rib_load(r), 9)[k][component] for r in ribs for k in (0, 4, 8)]


def expected(sheet):
    """The numbers a sheet writes under group 101 (526: 301), in no particular order."""
    if sheet == 511:
        return ["%.0f" % v for _, v in sorted(expected_511(Model()).items())]
    if sheet in (510, 513):
        moments, areas = panel_values()
        return ["%.0f" % v for v in (moments if sheet == 510 else areas)] * 4
    if sheet in (518, 519):
        return ["%.2f" % v for v in rib_sheet_values(sheet - 518)]
    if sheet == 520:  # "G" A4, A1 at start-middle-end, A2 likewise, "VT" A3 and A5
        out = []
        for r in range(12):
            sec = rib_design(r)[0]
            out += [max(x[3] for x in sec)] + [x[0] for x in sec] + [x[1] for x in sec]
            out += [max(x[2] for x in sec), max(x[4] for x in sec)]
        return ["%.0f" % v for v in out]
    if sheet == 526:
        return ["%.2f" % abs(1000.0 * w) for r in range(12) for w in rib_design(r)[1]]
    check = 1 if sheet == 506 else 2
    return ["%.2f" % (c[check] / c[0]) for c in bay_checks()]


SHEETS = ("506", "507", "510", "511", "513", "518", "519", "520", "526")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--expect" and sys.argv[2] in SHEETS:
        print("\n".join(expected(int(sys.argv[2]))))
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        m = write_project(sys.argv[1])
        print("Wrote %s: a beam-slab raft of %d plates, %d ribs and a link beam, check group %d"
              % (sys.argv[1], len(m.plates), len(m.members) - 1, GROUP))
    else:
        sys.exit("usage: beam_slab_raft.py OUT.pvxdb | --expect " + "|".join(SHEETS))
