#!/usr/bin/env python3
"""Writes a floor slab on two shear walls and a roof truss (.pvxdb) with nothing but Python's sqlite3.

    python3 docs/examples/truss_floor.py truss.pvxdb
    pvxhost --db truss.pvxdb export --mode 7 --component N --load G --option numbers=1 --view front --out n.emf
    pvxhost --db truss.pvxdb render --mode 16 --component MXX --load G --storey 1 --out m.bmp
    pvxhost --db truss.pvxdb render --mode 11 --component SIG-MAX --load 101 --out s.bmp
    python3 docs/examples/truss_floor.py --expect truss   # what a display writes (truss, slab, stress, cut)

The project (storey 1 from z = 0 to the floor at 3.6 m; the truss above it is in storey 1 too):
  floor slab   member 1 (type 302), 6 m along x by 4 m along y at z = 3.6 m, 0.2 m thick, 24 plates
               of 1 m x 1 m (elements 1 to 24; node 1 + i + 7 j at (i, j, 3.6))
  shear walls  members 2 (x = 0) and 3 (x = 6), type 209 with a PWALL row each, 4 m long, 3.6 m
               high, 0.2 m thick, 4 x 2 plates of 1 m x 1.8 m (elements 31 to 38 and 41 to 48), the
               slab's edge nodes their top; their feet (z = 0) supported (PRTND)
  roof truss   members 61 to 73 (type 206, one element each), a Pratt truss of 4 panels of 2 m, 1.5 m
               deep, in the plane y = 8 m from (0, 8, 3.6) to (8, 8, 3.6): bottom nodes 201 to 205,
               top nodes 206 to 208; pinned at 201, on a roller at 205
Load cases 1 "G" and 2 "W"; combination 101 "1.2G+1.4W" (PLCOM: the program combines the rows).

Results from closed forms (nothing from pvxhost):
  slab, G      q = 10 kN/m2 spanning 6 m between the walls (cylindrical bending, nu = 0.2):
               Mxx = q x (6 - x) / 2 (45 kN m/m at x = 3), Myy = nu Mxx, Mxy = 0, Vxx = q (3 - x)
  rebar        the slab's X rebar at 30 degrees from x (SDIR): the slab force display turns them,
               Mxx' = Mxx c^2 + Myy s^2 + 2 Mxy s c = 36, Mxy' = (Myy - Mxx) s c = -15.588 kN m/m at
               x = 3; Vxx' = Vxx c + Vyy s, Vyy' = Vyy c - Vxx s
  walls, G     the slab's edge load q x 3 m x 4 m = 120 kN on each wall: syy = -120 / (0.2 x 4)
               = -150 kN/m2, sxx = txy = 0
  walls, W     H = 60 kN along +Y at each wall's top: a cantilever, c = y - 2 (m) from the wall's
               middle, I = t b^3 / 12 = 1.0667 m4: syy = -H (3.6 - z) c / I (405 kN/m2 at the foot of
               its -Y end), txy = 1.5 H / (t b) (1 - c^2 / 4) (112.5 kN/m2 in the middle)
               A wall plate's local x runs along +Y, its local y up; its stresses are membrane
               stresses, the same on both surfaces.
  principal    s1, s2 = (sxx + syy) / 2 +- sqrt(((sxx - syy) / 2)^2 + txy^2) (Mohr's circle): at the
               middle of a wall's foot under 101, -90 +- 181.4: 91.4 and -271.4 kN/m2
  truss, G     P = 30 kN at each inner bottom node: reactions 45 kN; by the method of joints the end
               diagonals carry -2.5 P = -75 kN, the end bottom chords 2 P = 60 kN (tension positive)
  deflection   the same strip: w = q x (L^3 - 2 L x^2 + x^3) / (24 D), D = E t^3 / (12 (1 - nu^2)),
               E = 3e7 kN/m2: 5 q L^4 / (384 D) = 8.1 mm at mid-span (DISP DZ -8.1 at the slab's nodes)
  sway, W      each wall a cantilever under H at its top: DY = H z^2 (3 h - z) / (6 E I), h = 3.6 m
               (0.0091 mm at z = 1.8, 0.0292 mm at the top); the slab's nodes move as the tops
  cutting line the corner values interpolated linearly along each element edge the line crosses
               (docs/DATABASE.md, CTLN): CUT over the slab (display 7204, the nodes' deflections:
               5.08 mm where it crosses y = 1 at x = 4/3, between 4.1 and 7.04 mm), WALL_CUT across
               the wall at x = 0, y = 1.5 (display 7308, the corners' largest principal stress under
               101: 136.06 kN/m2 at its foot, between 180.71 and 91.40), SWAY_CUT across the wall at
               x = 0 and on over the slab (display 7204 under W: in plan the wall's sway at its foot,
               middle and top, 0, 0.009 and 0.029 mm, one value each beside the crossing)
`--expect NAME` prints the extremes a display prints and the numbers it draws, one a line.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_elements import (TABLES, comb_entries, insert_model_rows, insert_result_rows, keys, new_project,  # noqa: E402
                          plate_block, reals)

PELEM_KIND_TRUSS, PELEM_KIND_PLATE = 1, 3
TYPE_WALL_COLUMN, TYPE_TRUSS, TYPE_FLOOR = 209, 206, 302
PLOAD_STATIC, PLCOM_LINEAR = 1, 0
G, W, COMB = 1, 2, 101
FACTORS = {G: 1.2, W: 1.4}

LEVEL, THICK, NU, E = 3.6, 0.2, 0.2, 3.0e7  # m, m, -, kN/m2
Q, SPAN, WIDTH = 10.0, 6.0, 4.0         # kN/m2, m (along x), m (along y)
P_WALL, H_WALL = Q * SPAN / 2.0 * WIDTH, 60.0   # kN: the slab's load on a wall, the wind at its top
I_WALL = THICK * WIDTH ** 3 / 12.0
P_TRUSS, PANEL, DEPTH, TRUSS_Y = 30.0, 2.0, 1.5, 8.0
SLAB, WALLS = 1, (2, 3)
REBAR = 30.0                            # degrees: the slab's X rebar from global X (SDIR)
CUT = (0.5, 0.5, 5.5, 3.5)              # the cutting line written into CTLN, plan x1, y1, x2, y2
WALL_CUT = (-1.0, 1.0, 1.0, 2.0)        # a cutting line across the wall at x = 0
SWAY_CUT = (-1.0, 0.5, 2.0, 1.5)        # across the wall at x = 0 and on over the slab


def slab_node(i, j):
    return 1 + i + 7 * j


def wall_node(w, level, j):
    """Node at y = j, z = 1.8 level of the wall w (0 at x = 0, 1 at x = 6); its top is the slab's."""
    return slab_node(6 * w, j) if level == 2 else 100 + 50 * w + 5 * level + j


def principal(a, c, xy):
    """Mohr's circle: the largest and smallest value and the angle of the largest from x (degrees)."""
    r = math.sqrt(0.25 * (a - c) ** 2 + xy * xy)
    return 0.5 * (a + c) + r, 0.5 * (a + c) - r, (math.degrees(0.5 * math.atan2(2 * xy, a - c)) if r > 0 else 0.0)


def wall_stress(load, y, z):
    """sxx, syy, txy (kN/m2) of a wall at y along it and height z under a load case."""
    if load == G:
        return 0.0, -P_WALL / (THICK * WIDTH), 0.0
    c = y - WIDTH / 2.0
    return 0.0, -H_WALL * (LEVEL - z) * c / I_WALL, 1.5 * H_WALL / (THICK * WIDTH) * (1.0 - (2.0 * c / WIDTH) ** 2)


def membrane_block(sxx, syy, txy):
    """A plate block of membrane stresses, alike on both surfaces."""
    p1, p2, ang = principal(sxx, syy, txy)
    face = [sxx, syy, txy, p1, p2, ang, math.sqrt(p1 * p1 - p1 * p2 + p2 * p2)]
    f = [THICK * v for v in (sxx, syy, txy)]
    return face + face + f + list(principal(*f)) + [0.0] * 8 + [0.5 * (p1 - p2)] * 2


def slab_deflection(x):
    """w (mm, down) of the slab strip: q x (L^3 - 2 L x^2 + x^3) / (24 D), D = E t^3 / (12 (1 - nu^2))."""
    d = E * THICK ** 3 / (12.0 * (1.0 - NU * NU))
    return 1000.0 * Q * x * (SPAN ** 3 - 2.0 * SPAN * x * x + x ** 3) / (24.0 * d)


def wall_sway(z):
    """DY (mm) of a wall at height z under W: a cantilever, H z^2 (3 h - z) / (6 E I)."""
    return 1000.0 * H_WALL * z * z * (3.0 * LEVEL - z) / (6.0 * E * I_WALL)


def slab_moments(x):
    m = Q * x * (SPAN - x) / 2.0
    return m, NU * m, 0.0, Q * (SPAN / 2.0 - x), 0.0


def rebar_moments(x):
    """Mxx, Myy, Mxy, Vxx, Vyy of the slab turned into its rebar directions (REBAR from x)."""
    mx, my, mxy, vx, vy = slab_moments(x)
    c, s = math.cos(math.radians(REBAR)), math.sin(math.radians(REBAR))
    return (mx * c * c + my * s * s + 2 * mxy * s * c, mx * s * s + my * c * c - 2 * mxy * s * c,
            (my - mx) * s * c + mxy * (c * c - s * s), vx * c + vy * s, vy * c - vx * s)


class Model:
    def __init__(self):
        self.nodes = {slab_node(i, j): (float(i), float(j), LEVEL) for j in range(5) for i in range(7)}
        self.plates = {1 + i + 6 * j: (slab_node(i, j), slab_node(i + 1, j), slab_node(i + 1, j + 1),
                                       slab_node(i, j + 1)) for j in range(4) for i in range(6)}
        self.walls = {}  # element -> corner nodes; first edge along +Y, so local y is up
        for w in range(2):
            for lv in range(3):
                for j in range(5):
                    self.nodes.setdefault(wall_node(w, lv, j), (SPAN * w, float(j), 1.8 * lv))
            for lv in range(2):
                for j in range(4):
                    self.walls[31 + 10 * w + 4 * lv + j] = (wall_node(w, lv, j), wall_node(w, lv, j + 1),
                                                            wall_node(w, lv + 1, j + 1), wall_node(w, lv + 1, j))
        bottom = [201 + k for k in range(5)]
        top = [206 + k for k in range(3)]
        for k, n in enumerate(bottom):
            self.nodes[n] = (PANEL * k, TRUSS_Y, LEVEL)
        for k, n in enumerate(top):
            self.nodes[n] = (PANEL * (k + 1), TRUSS_Y, LEVEL + DEPTH)
        bars = [(bottom[k], bottom[k + 1]) for k in range(4)] + [(top[0], top[1]), (top[1], top[2])]
        bars += [(bottom[0], top[0]), (top[2], bottom[4])] + [(bottom[k + 1], top[k]) for k in range(3)]
        bars += [(top[0], bottom[2]), (top[2], bottom[2])]
        self.bars = {61 + k: b for k, b in enumerate(bars)}
        self.truss_supports = (bottom[0], bottom[4])
        self.truss_loads = {n: P_TRUSS for n in bottom[1:4]}

    def truss_forces(self):
        """Member key -> axial force (kN, tension positive), by the method of joints: at every
        joint the bar forces, the load and the reactions (x and z at 201, z at 205) balance."""
        joints = sorted({n for b in self.bars.values() for n in b})
        bars = sorted(self.bars)
        unknowns = len(bars) + 3
        rows, rhs = [], []
        for n in joints:
            for axis in (0, 2):
                row = [0.0] * unknowns
                for c, key in enumerate(bars):
                    a, b = self.bars[key]
                    if n in (a, b):
                        o = b if n == a else a
                        d = [self.nodes[o][i] - self.nodes[n][i] for i in range(3)]
                        row[c] = d[axis] / math.sqrt(sum(v * v for v in d))
                if n == self.truss_supports[0]:
                    row[len(bars) + (0 if axis == 0 else 1)] = 1.0
                if n == self.truss_supports[1] and axis == 2:
                    row[len(bars) + 2] = 1.0
                rows.append(row)
                rhs.append(self.truss_loads.get(n, 0.0) if axis == 2 else 0.0)
        x = solve(rows, rhs)
        return dict(zip(bars, (round(v, 9) + 0.0 for v in x[:len(bars)])))


def solve(a, b):
    """Gaussian elimination with partial pivoting of a square system."""
    n = len(b)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c and m[r][c] != 0.0:
                f = m[r][c] / m[c][c]
                m[r] = [u - f * v for u, v in zip(m[r], m[c])]
    return [m[r][n] / m[r][r] for r in range(n)]


def slab_blocks(model, elem):
    ns = model.plates[elem]
    xs = [model.nodes[n][0] for n in ns]
    return [plate_block(*slab_moments(sum(xs) / 4.0), THICK)] + [plate_block(*slab_moments(x), THICK) for x in xs]


def wall_points(model, elem):
    """The centre, then the corners, of a wall plate: (y along the wall, z)."""
    pts = [(model.nodes[n][1], model.nodes[n][2]) for n in model.walls[elem]]
    return [(sum(p[0] for p in pts) / 4.0, sum(p[1] for p in pts) / 4.0)] + pts


def wall_values(model, load):
    """Element -> [(sxx, syy, txy) at the centre and the four corners] of a load or the combination."""
    loads = FACTORS.items() if load == COMB else ((load, 1.0),)
    out = {}
    for e in model.walls:
        out[e] = [tuple(sum(f * wall_stress(lc, y, z)[i] for lc, f in loads) for i in range(3))
                  for y, z in wall_points(model, e)]
    return out


def write_project(path):
    model = Model()
    db = new_project(path, TABLES)

    def model_rows(table, rows):
        insert_model_rows(db, table, rows)

    def result_rows(table, load, rows):
        insert_result_rows(db, table, load, rows)

    model_rows("PNODE", [(k,) + xyz for k, xyz in sorted(model.nodes.items())])
    model_rows("PMATL", [(1, "C30", 3.0e7, 0.2, 25.0), (2, "Q355", 2.06e8, 0.3, 78.5)])
    plate_set = [THICK, 0.0, 0.0, 0.0, THICK ** 3 / 12.0, 0.0] + [0.0] * 7
    model_rows("PSECT", [(1, 1, "SLAB200", reals(THICK, 0.0, 0.0, 0.0), reals(*(plate_set * 3))),
                         (2, 1, "WALL200", reals(THICK, 0.0, 0.0, 0.0), reals(*(plate_set * 3)))])

    def node_blob(ns):
        return keys(*(list(ns) + [0] * (8 - len(ns))))

    elems = [(k, PELEM_KIND_PLATE, TYPE_FLOOR, 1, 1, 1, 0.0, 4, node_blob(n), 0) for k, n in sorted(model.plates.items())]
    elems += [(k, PELEM_KIND_PLATE, TYPE_WALL_COLUMN, 1, 1, 2, 0.0, 4, node_blob(n), 0)
              for k, n in sorted(model.walls.items())]
    elems += [(k, PELEM_KIND_TRUSS, TYPE_TRUSS, 1, 2, 0, 0.0, 2, node_blob(b), 0) for k, b in sorted(model.bars.items())]
    model_rows("PELEM", elems)
    outline = (slab_node(0, 0), slab_node(6, 0), slab_node(6, 4), slab_node(0, 4))
    membs = [(SLAB, TYPE_FLOOR, 0, 0, 0, 0, 0, 0.0, 0.0, keys(*outline), keys(*sorted(model.plates)))]
    for w, m in enumerate(WALLS):
        wall_elems = sorted(e for e in model.walls if e // 10 == 3 + w)
        corners = (wall_node(w, 0, 0), wall_node(w, 0, 4), wall_node(w, 2, 4), wall_node(w, 2, 0))
        membs.append((m, TYPE_WALL_COLUMN, 0, 0, 0, 0, 0, 0.0, 0.0, keys(*corners), keys(*wall_elems)))
    for k, (a, b) in sorted(model.bars.items()):
        length = math.dist(model.nodes[a], model.nodes[b])
        membs.append((k, TYPE_TRUSS, 0, 0, 0, 0, 0, length, 0.0, keys(a, b), keys(k)))
    model_rows("PMEMB", membs)
    model_rows("PWALL", [(m, SPAN * w, WIDTH / 2.0, 0.0, 1.0, TYPE_WALL_COLUMN, m, SPAN * w, 0.0, 0.0, SPAN * w,
                          WIDTH, LEVEL) for w, m in enumerate(WALLS)])
    model_rows("PSLAB", [(SLAB, TYPE_FLOOR, keys(*outline))])
    model_rows("SDIR", [(SLAB, 0, REBAR, REBAR + 90.0)])
    feet = sorted(wall_node(w, 0, j) for w in range(2) for j in range(5))
    model_rows("PRTND", [(n, 1, 63) for n in feet] + [(n, 1, 63) for n in model.truss_supports])
    model_rows("PSTLD", [(G, PLOAD_STATIC, "G"), (W, PLOAD_STATIC, "W")])
    terms = [(PLOAD_STATIC, lc, f) for lc, f in FACTORS.items()]
    model_rows("PLCOM", [(COMB, PLCOM_LINEAR, "1.2G+1.4W", comb_entries(*terms))])
    model_rows("CTLN", [(1, 0, "Cut-1", 0.0, CUT[0], CUT[1], LEVEL, CUT[2], CUT[3], LEVEL)])

    zero_head = reals(*[0.0] * 24)
    result_rows("STRP", G, [(e, zero_head, reals(*sum(slab_blocks(model, e), []))) for e in sorted(model.plates)])
    for load in (G, W):
        vals = wall_values(model, load)
        result_rows("STRP", load, [(e, zero_head, reals(*sum((membrane_block(*v) for v in vals[e]), [])))
                                   for e in sorted(model.walls)])
    result_rows("DISP", G, [(slab_node(i, j), 0.0, 0.0, -slab_deflection(float(i)), 0.0, 0.0, 0.0)
                            for j in range(5) for i in range(7)])
    sway = {n: wall_sway(model.nodes[n][2]) for ns in list(model.walls.values()) + list(model.plates.values()) for n in ns}
    result_rows("DISP", W, [(n, 0.0, d, 0.0, 0.0, 0.0, 0.0) for n, d in sorted(sway.items())])
    forces = model.truss_forces()
    result_rows("MBBR", G, [(k, reals(*([n] + [0.0] * 5) * 2)) for k, n in sorted(forces.items())])
    db.commit()
    db.close()
    return model


def crossings(model, plates, value, a, b):
    """The values a cutting line from a to b (plan) writes on plates (element: corner nodes), one
    per point where it crosses an element edge: value() of the edge's end nodes interpolated
    linearly there. A wall, edge-on in plan, is crossed on its bottom and top edges."""
    out = {}
    for ns in plates.values():
        for n1, n2 in zip(ns, ns[1:] + ns[:1]):
            p1, p2 = model.nodes[n1], model.nodes[n2]
            den = (b[0] - a[0]) * (p2[1] - p1[1]) - (b[1] - a[1]) * (p2[0] - p1[0])
            if den == 0.0:
                continue
            u = ((p1[0] - a[0]) * (p2[1] - p1[1]) - (p1[1] - a[1]) * (p2[0] - p1[0])) / den  # along the cut
            v = ((p1[0] - a[0]) * (b[1] - a[1]) - (p1[1] - a[1]) * (b[0] - a[0])) / den  # along the edge
            if -1e-9 <= u <= 1 + 1e-9 and -1e-9 <= v <= 1 + 1e-9:
                at = tuple(round(p1[i] + v * (p2[i] - p1[i]), 6) for i in range(3))
                out[at] = value(p1) + (value(p2) - value(p1)) * v
    return list(out.values())


def larger(values):
    """Of an element's corner values, the one of larger magnitude (the positive of equal ones)."""
    hi, lo = max(values), min(values)
    return lo if abs(lo) > abs(hi) else hi


def expected(name):
    """What a display writes: "max V" and "min V" (the printed extremes), then each number drawn
    on the model (3 decimals), in no particular order."""
    model = Model()
    if name == "truss":  # mode 7, N under G: each bar's force at its two ends and its middle
        forces = model.truss_forces()
        return list(forces.values()), [v for v in forces.values() for _ in range(3)]
    if name.startswith("slab-"):  # mode 16 under G or 101 (x 1.2) in the rebar directions: per element its corners' larger
        comp = {"mxx": 0, "myy": 1, "mxy": 2, "vxx": 3, "vyy": 4}[name.split("-")[1]]
        f = FACTORS[G] if name.endswith("-101") else 1.0
        per = [[f * rebar_moments(model.nodes[n][0])[comp] for n in ns] for ns in model.plates.values()]
        return sum(per, []), [larger(v) for v in per]
    if name == "stress-vector":  # mode 11's principal stresses of each element's centre
        centres = [principal(*wall_values(model, COMB)[e][0])[:2] for e in sorted(model.walls)]
        return sum(map(list, centres), []), [larger(c) for c in centres]
    if name.startswith("stress-") or name.startswith("force-"):  # modes 11 and 10 under 101
        pick = {"sig-max": lambda p: p[0], "sig-min": lambda p: p[1], "shear-max": lambda p: 0.5 * (p[0] - p[1]),
                "fmax": lambda p: THICK * p[0], "fmin": lambda p: THICK * p[1]}[name.split("-", 1)[1]]
        vals = wall_values(model, COMB)
        per = [[pick(principal(*c)) for c in vals[e][1:]] for e in sorted(model.walls)]
        return sum(per, []), [larger(v) for v in per]
    if name == "cut":  # mode 2 (DXYZ, the slab's |DZ|) along CUT, each crossing point once
        values = crossings(model, model.plates, lambda p: slab_deflection(p[0]), CUT[:2], CUT[2:])
        return [slab_deflection(float(i)) for i in range(7)], values
    if name == "cut-sway":  # mode 2 (DXYZ, the sway) along SWAY_CUT over the wall and the slab
        def sway(p):
            return wall_sway(p[2])
        walls_and_slab = {**model.walls, **model.plates}
        return [0.0, wall_sway(LEVEL)], crossings(model, walls_and_slab, sway, SWAY_CUT[:2], SWAY_CUT[2:])
    if name == "cut-wall":  # mode 11, SIG-MAX under 101, across the wall x = 0 at y = 1.5
        extremes, _ = expected("stress-sig-max")

        def sig_max(p):
            return principal(*[sum(f * wall_stress(lc, p[1], p[2])[i] for lc, f in FACTORS.items()) for i in range(3)])[0]
        return extremes, crossings(model, model.walls, sig_max, WALL_CUT[:2], WALL_CUT[2:])
    sys.exit("no display named " + name)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--expect":
        extremes, numbers = expected(sys.argv[2])
        print("max %r\nmin %r" % (max(extremes), min(extremes)))
        digits = 0 if sys.argv[2] == "cut-wall" else 3  # the stress page writes its cut values so
        print("\n".join("%.*f" % (digits, v + 0.0) for v in numbers))
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        m = write_project(sys.argv[1])
        print("Wrote %s: a floor of %d plates on 2 walls of %d plates, a truss of %d bars; G, W and %d"
              % (sys.argv[1], len(m.plates), len(m.walls) // 2, len(m.bars), COMB))
    else:
        sys.exit("usage: truss_floor.py OUT.pvxdb | --expect truss|slab-mxx|slab-myy|slab-mxy|slab-vxx|slab-vyy|slab-mxx-101|"
                 "stress-sig-max|stress-sig-min|stress-shear-max|stress-vector|force-fmax|force-fmin|cut|cut-wall|cut-sway")
