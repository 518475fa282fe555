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
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import insert_model_rows, keys, new_project, reals, result_id as rid  # noqa: E402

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
    "CKLG": MODEL + ("number INTEGER", "kind INTEGER", "blast INTEGER", "seismic INTEGER", "design_use INTEGER",
                     "lc_type INTEGER", "sort_text TEXT"),
}

PELEM_KIND_FRAME, PELEM_KIND_PLATE = 2, 3
TYPE_BEAM, TYPE_RAFT = 201, 301
SUBKIND_RIB, SUBKIND_OTHER = 2, 3
MEMB_BEAM, MEMB_RAFT = 201, 402
MTSB_BEAM_SLAB = 2
SUPPORT, DOF_DZ = 1, 4
PLOAD_STATIC, DL = 1, 1
GROUP, FACTOR = 101, 1.35
CKLG_BASIC = 1

SIDE, PLATE, SPAN = 12.0, 0.5, 6.0      # m
N = int(SIDE / PLATE)                   # plates along a side
THICK, KV = 0.5, 20000.0                # m, kN/m3
A, B, C = 20.0, 0.5, 0.25               # R = A + B x + C y, kN
R_FOOTING = 60.0                        # kN at the link beam's far end
RAFT, RAFT_MEMB = 50, 1                 # MTSB key, its analysis member
FIRST_RIB, LINK = 301, 401              # analysis member keys
LINK_END = (18.0, 6.0)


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
    model_rows("CKLG", [(GROUP, 1, CKLG_BASIC, 0, 0, 1, 0, "1.35DL")])
    db.commit()
    db.close()
    return model


def expected(sheet):
    """The numbers a sheet writes at precision 0 under group 101, in no particular order."""
    if sheet == 511:
        return ["%.0f" % v for _, v in sorted(expected_511(Model()).items())]
    moments, areas = panel_values()
    values = moments if sheet == 510 else areas
    return ["%.0f" % v for v in values] * 4


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--expect" and sys.argv[2] in ("510", "511", "513"):
        print("\n".join(expected(int(sys.argv[2]))))
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        m = write_project(sys.argv[1])
        print("Wrote %s: a beam-slab raft of %d plates, %d ribs and a link beam, check group %d"
              % (sys.argv[1], len(m.plates), len(m.members) - 1, GROUP))
    else:
        sys.exit("usage: beam_slab_raft.py OUT.pvxdb | --expect 510|511|513")
