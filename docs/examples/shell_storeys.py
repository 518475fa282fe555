#!/usr/bin/env python3
"""Writes a three-storey building of shell floors on columns and shear walls (.pvxdb) with nothing
but Python's sqlite3.

    python3 docs/examples/shell_storeys.py shells.pvxdb
    pvxhost --db shells.pvxdb export --mode 16 --load DL --option unit=0 --option numbers=1 --view plan --storey 1 --out m.emf
    pvxhost --db shells.pvxdb show 7501 --load WX --set values=1 --set output=1 --view plan --storey 1 --out r.emf
    python3 docs/examples/shell_storeys.py --expect ssfr 1   # what a display writes (ssfr, smnt, swdf, wall)

The project (floors at z = 3, 6 and 9 m: storeys 1 to 3; storey 0 holds the supports only):
  floor slabs  member 100 s + 1 (type 302) of storey s, 6 m along x by 4 m along y, 0.2 m thick,
               six plates of 2 m x 2 m (elements 1000 s + 501 ...); node 1000 s + 10 j + i + 1
               at (2 i, 2 j, 3 s)
  columns      members 100 s + 11 to 14 (type 101) at (4, 0), (6, 0), (0, 4) and (2, 4), 3 m high
  shear walls  members 100 s + 21 at y = 0 from x = 0 to 2 and 100 s + 22 at y = 4 from x = 4 to 6
               (type 209, one plate of 2 m x 3 m each, PWALL with dx = 1: local z along +X)
  wall on slab member 100 s + 31 (type 202) on floor s from (1, 1) to (1, 3): SWDF
  strips       two a floor (CTLN kind 1, width 2 m): 10 s + 1 along x at y = 2, 10 s + 2 along y
               at x = 3, with their floor's level as z
Load cases 1 "DL", 2 "LL", 3 "WX"; combination 101 "1.2DL+1.4LL".

Results from closed forms (nothing from pvxhost):
  wind WX      F = 30 kN along +X at each floor: storey s carries V = 30 (4 - s) kN; each wall takes
               40 %, each column 5 % (SSFR ratio0 0.4 and 0.05, ratio45 the same, force90 and
               ratio90 0); a wall's My at height z is 0.4 F sum over floors above (z_k - z):
               216 kN m at the foot of storey 1, 108 at its top; Vz = -0.4 V
  slab, DL     q = 8 kN/m2 (LL 2; the roof three quarters of it) spanning 6 m along x: Mxx = q x (6 - x) / 2, Myy = 0.2 Mxx;
               SMNT centre (qL^2/8, 0.2 qL^2/8), pos / neg three values an edge from the strip
               (the x-spanning edges take Mxx at 1/6, 1/2, 5/6 of them; neg -qL^2/12 at the ends)
  strips       the strip along x carries q b x (L - x) / 2 (b = 2 m) at its five stations, shear
               q b (L / 2 - x); the strip along y none (0)
  wall on slab m = -q (1 + s) kN m/m and v = 2 q kN/m at both ends (a line load on the floor)
`--expect NAME STOREY` prints the numbers a display writes for that storey, one a line:
ssfr (ratio0 then force0, page 7501), wall (mode 9 My at the foot and the top of each wall), smnt
(mode 16 per member: centre, pos, neg), swdf (mode 20: m then v), strip (mode 21: m, then v).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import (TABLES, comb_entries, insert_model_rows, insert_result_rows, keys, new_project,  # noqa: E402
                          node_array, plate_block, reals)

DL, LL, WX, COMB = 1, 2, 3, 101
Q = {DL: 8.0, LL: 2.0}
ROOF = 0.75  # the roof (storey 3) carries three quarters of a floor's load
F, SPAN, WIDTH, H, THICK = 30.0, 6.0, 4.0, 3.0, 0.2
STOREYS = (1, 2, 3)
COLUMNS = ((4.0, 0.0), (6.0, 0.0), (0.0, 4.0), (2.0, 4.0))
WALLS = (((0.0, 0.0), (2.0, 0.0)), ((4.0, 4.0), (6.0, 4.0)))
WALL_SHARE, COLUMN_SHARE = 0.4, 0.05


def node(s, x, y):
    return 1000 * s + 10 * int(round(y / 2.0)) + int(round(x / 2.0)) + 1


def load(lc, s):
    return Q[lc] * (ROOF if s == STOREYS[-1] else 1.0)


def storey_shear(s):
    return F * (len(STOREYS) + 1 - s)


def wall_moment(z):
    """My of a wall at height z under WX: its share of the floors' forces above."""
    return WALL_SHARE * sum(F * (H * k - z) for k in STOREYS if H * k > z)


def slab_moments(q, x):
    m = q * x * (SPAN - x) / 2.0
    return m, 0.2 * m, 0.0, q * (SPAN / 2.0 - x), 0.0


def smnt(q):
    """centre_x, centre_y, pos (3 an edge), neg (3 an edge) of a floor: edges 0 and 2 run along x."""
    along = [slab_moments(q, SPAN * f)[0] for f in (1 / 6, 1 / 2, 5 / 6)]
    pos = along + [0.0] * 3 + along[::-1] + [0.0] * 3
    end = -q * SPAN ** 2 / 12.0
    neg = [0.0] * 3 + [end] * 3 + [0.0] * 3 + [end] * 3
    return q * SPAN ** 2 / 8.0, 0.2 * q * SPAN ** 2 / 8.0, pos, neg


def strip(q, x_strip):
    """m, v at the five stations of a 2 m wide strip (only the one along x carries them)."""
    if not x_strip:
        return [0.0] * 5, [0.0] * 5
    xs = [SPAN * k / 4.0 for k in range(5)]
    return [2.0 * q * x * (SPAN - x) / 2.0 for x in xs], [2.0 * q * (SPAN / 2.0 - x) for x in xs]


def swdf(q, s):
    return [-q * (1 + s)] * 2, [2.0 * q] * 2


def write_project(path):
    tables = dict(TABLES, STRIPF=("id INTEGER PRIMARY KEY", "m BLOB", "v BLOB"))
    db = new_project(path, tables)

    def model_rows(table, rows):
        insert_model_rows(db, table, rows)

    def result_rows(table, load, rows):
        insert_result_rows(db, table, load, rows)

    nodes = {node(s, 2.0 * i, 2.0 * j): (2.0 * i, 2.0 * j, H * s) for s in range(4) for j in range(3) for i in range(4)}
    for s in STOREYS:
        nodes[1000 * s + 50], nodes[1000 * s + 51] = (1.0, 1.0, H * s), (1.0, 3.0, H * s)
    model_rows("PNODE", [(k,) + xyz for k, xyz in sorted(nodes.items())])
    model_rows("PMATL", [(1, "C30", 3.0e7, 0.2, 25.0)])
    plate_set = [THICK, 0.0, 0.0, 0.0, THICK ** 3 / 12.0, 0.0] + [0.0] * 7
    col_set = [0.16, 0.133, 0.133, 0.0036, 0.00213, 0.00213] + [0.0] * 7
    model_rows("PSECT", [(1, 1, "PLATE200", reals(THICK, 0.0, 0.0, 0.0), reals(*(plate_set * 3))),
                         (2, 1, "COL400", reals(0.4, 0.4, 0.0, 0.0), reals(*(col_set * 3)))])
    elems, membs, walls, slabs, ctln = [], [], [], [], []
    for s in STOREYS:
        z = H * s
        plates = []
        for j in range(2):
            for i in range(3):
                e = 1000 * s + 501 + 3 * j + i
                corners = [node(s, 2 * i + dx, 2 * j + dy) for dx, dy in ((0, 0), (2, 0), (2, 2), (0, 2))]
                elems.append((e, 3, 302, 1, 1, 1, 0.0, 4, node_array(*corners), 0))
                plates.append(e)
        outline = (node(s, 0, 0), node(s, 6, 0), node(s, 6, 4), node(s, 0, 4))
        membs.append((100 * s + 1, 302, 0, 0, 0, 0, 0, 0.0, 0.0, keys(*outline), keys(*plates)))
        slabs.append((100 * s + 1, 302, keys(*outline)))
        for c, (x, y) in enumerate(COLUMNS):
            k = 100 * s + 11 + c
            ends = (node(s - 1, x, y), node(s, x, y))
            elems.append((1000 * s + 600 + c, 2, 101, 1, 1, 2, 0.0, 2, node_array(*ends), 0))
            membs.append((k, 101, 0, 0, 0, 0, 0, H, 0.0, keys(*ends), keys(1000 * s + 600 + c)))
        for w, ((x1, y1), (x2, y2)) in enumerate(WALLS):
            k, e = 100 * s + 21 + w, 1000 * s + 700 + w
            corners = (node(s - 1, x1, y1), node(s - 1, x2, y2), node(s, x2, y2), node(s, x1, y1))
            elems.append((e, 3, 209, 1, 1, 1, 0.0, 4, node_array(*corners), 0))
            membs.append((k, 209, 0, 0, 0, 0, 0, 0.0, 0.0, keys(*corners), keys(e)))
            walls.append((k, (x1 + x2) / 2.0, y1, 1.0, 0.0, 209, k, x1, y1, z - H, x1, y1, z))
        membs.append((100 * s + 31, 202, 0, 0, 0, 0, 0, 2.0, 0.0, keys(1000 * s + 50, 1000 * s + 51), keys()))
        ctln += [(10 * s + 1, 1, "S%d-X" % s, 2.0, 0.0, 2.0, z, SPAN, 2.0, z),
                 (10 * s + 2, 1, "S%d-Y" % s, 2.0, 3.0, 0.0, z, 3.0, WIDTH, z)]
    model_rows("PELEM", elems)
    model_rows("PMEMB", membs)
    model_rows("PWALL", walls)
    model_rows("PSLAB", slabs)
    model_rows("CTLN", ctln)
    model_rows("PRTND", [(node(0, x, y), 1, 63) for x, y in COLUMNS + WALLS[0] + WALLS[1]])
    model_rows("PSTLD", [(DL, 1, "DL"), (LL, 1, "LL"), (WX, 1, "WX")])
    model_rows("PLCOM", [(COMB, 0, "1.2DL+1.4LL", comb_entries((1, DL, 1.2), (1, LL, 1.4)))])

    head = reals(*[0.0] * 24)
    for lc in Q:
        rows, membs_m, strips, walls_f, cols = [], [], [], [], []
        for s in STOREYS:
            q = load(lc, s)
            for j in range(2):
                for i in range(3):
                    xs = [2.0 * i + 1.0, 2.0 * i, 2.0 * i + 2.0, 2.0 * i + 2.0, 2.0 * i]
                    rows.append((1000 * s + 501 + 3 * j + i, head,
                                 reals(*sum((plate_block(*slab_moments(q, x), THICK) for x in xs), []))))
            cx, cy, pos, neg = smnt(q)
            membs_m.append((100 * s + 1, cx, cy, reals(*pos), reals(*neg)))
            for k in (1, 2):
                m, v = strip(q, k == 1)
                strips.append((10 * s + k, reals(*m), reals(*v)))
            m, v = swdf(q, s)
            walls_f.append((100 * s + 31, reals(*m), reals(*v), 170))
            n = -sum(load(lc, k) for k in STOREYS if k >= s) * SPAN * WIDTH / 8.0  # a column's share of the floors above
            cols += [(100 * s + 11 + c, [n] + [0.0] * 5) for c in range(4)]
        result_rows("STRP", lc, rows)
        result_rows("SMNT", lc, membs_m)
        result_rows("STRIPF", lc, strips)
        result_rows("SWDF", lc, walls_f)
        result_rows("MBCL", lc, [(k, reals(*(d * 2 + [0.0] * 12))) for k, d in cols])
        result_rows("MBWG", lc, [(k, reals(*(d * 9))) for k, d in cols])
        result_rows("STRG", lc, [(k, reals(*(d * 16))) for k, d in cols])
    ssfr, wallf = [], []
    for s in STOREYS:
        v = storey_shear(s)
        for c in range(4):
            ssfr.append((100 * s + 11 + c, s, COLUMN_SHARE * v, COLUMN_SHARE * v * 0.5 ** 0.5, 0.0,
                         COLUMN_SHARE, COLUMN_SHARE, 0.0))
        for w in range(2):
            ssfr.append((100 * s + 21 + w, s, WALL_SHARE * v, WALL_SHARE * v * 0.5 ** 0.5, 0.0, WALL_SHARE, WALL_SHARE, 0.0))
            bottom = [0.0, 0.0, -WALL_SHARE * v, 0.0, wall_moment(H * (s - 1)), 0.0]
            top = [0.0, 0.0, -WALL_SHARE * v, 0.0, wall_moment(H * s), 0.0]
            wallf.append((100 * s + 21 + w, reals(*(bottom + top + [0.0] * 12))))
    result_rows("SSFR", WX, ssfr)
    result_rows("MBWC", WX, wallf)
    db.commit()
    db.close()


def expected(name, s):
    if name == "ssfr":  # ratio0 and force0 of the storey's members
        v = storey_shear(s)
        return [COLUMN_SHARE] * 4 + [WALL_SHARE] * 2 + [COLUMN_SHARE * v] * 4 + [WALL_SHARE * v] * 2
    if name == "wall":  # My of a storey's walls at their foot and top
        return [wall_moment(H * (s - 1)), wall_moment(H * s)] * 2
    if name == "smnt":
        cx, cy, pos, neg = smnt(load(DL, s))
        return [cx, cy] + pos + neg
    if name == "swdf":
        return sum(swdf(load(DL, s), s), [])
    if name == "strip":  # stations 0, 2 and 4 of the strip along x, then along y
        return sum(([v[0], v[2], v[4]] for v in strip(load(DL, s), True) + strip(load(DL, s), False)), [])
    sys.exit("no display named " + name)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--expect":
        print("\n".join("%.3f" % v for v in expected(sys.argv[2], int(sys.argv[3]))))
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        write_project(sys.argv[1])
        print("Wrote %s: 3 floors of 6 plates on 4 columns and 2 shear walls, a wall on each floor, 2 strips a "
              "floor; DL, LL, WX and %d" % (sys.argv[1], COMB))
    else:
        sys.exit("usage: shell_storeys.py OUT.pvxdb | --expect ssfr|wall|smnt|swdf|strip STOREY")
