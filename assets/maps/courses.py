#!/usr/bin/env python3
"""Writes the four course descriptions (maps/courseNN.txt), their mini-map
pictures (art/maps/courseNN.svg) and the course list (maps/info.csv).

A course is drawn as a turtle walk of its first edge along the grid: moves of
a sector (0 to 7, the sectors of the race: 2 along the columns, 4 along the
rows, 1 across the screen to the right, 3 down the screen) and a count of
grid steps, starting at a grid corner and coming back to it. The second edge
follows the first at the road's width, to its left for the start directions
2 and 3 and to its right for 0 and 1 (a mirrored course), as the race reads
them. The road is every cell whose centre lies between the two edges; the
barriers stand a little off the road beside each edge; the grid slots line
up three abreast behind the start point on the first straight, where the
finish line crosses the road; the stands line the start straight and trees
stand on the grass. Run it again after a change rather than editing the
files it writes:

    python3 assets/maps/courses.py
"""

import os
import random
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, '..', 'art', 'maps')

# Grid steps of the eight sectors (column, row).
STEP = {0: (0, -1), 1: (1, -1), 2: (1, 0), 3: (1, 1), 4: (0, 1), 5: (-1, 1), 6: (-1, 0), 7: (-1, -1)}
# The road's width in grid steps across a straight of the sector: three cells
# across the grid's axes (80 units), three diagonal steps across a straight
# that runs across the screen (90 units) and two across one that runs up or
# down it (120 units).
WIDTH = {0: 3, 2: 3, 4: 3, 6: 3, 1: 3, 5: 3, 3: 2, 7: 2}


def map_point(c, r):
    """The map point of grid corner (c, r), as the bundle tool reads it."""
    return ((c - r) * 30 + 30, (c + r) * 15)


def moves_of(vertices):
    """The moves of a walk through the grid corners, back to the first."""
    moves = []
    for i, (c, r) in enumerate(vertices):
        nc, nr = vertices[(i + 1) % len(vertices)]
        dc, dr = nc - c, nr - r
        count = max(abs(dc), abs(dr))
        step = (dc // count, dr // count)
        if (step[0] * count, step[1] * count) != (dc, dr) or step not in STEP.values():
            raise SystemExit('from %s to %s is no straight of the eight sectors' % ((c, r), (nc, nr)))
        moves.append(([k for k, v in STEP.items() if v == step][0], count))
    return moves


def walk(start, moves):
    points = [start]
    c, r = start
    for sector, count in moves:
        dc, dr = STEP[sector]
        c += dc * count
        r += dr * count
        points.append((c, r))
    if points[-1] != start:
        raise SystemExit('the walk ends at %s, not at its start %s' % (points[-1], start))
    return points[:-1], [m[0] for m in moves]


def side_vector(sector, left):
    dc, dr = STEP[sector]
    # Left of (dc, dr) on the grid (rows grow downwards, as on the screen).
    return (dr, -dc) if left else (-dr, dc)


def offset_polyline(points, sectors, left):
    """The second edge: each straight moved across by the road's width, the
    corners where the moved straights meet (whole grid corners)."""
    n = len(points)
    lines = []
    for i in range(n):
        s = sectors[i]
        sc, sr = side_vector(s, left)
        w = WIDTH[s]
        p = points[i]
        lines.append(((p[0] + sc * w, p[1] + sr * w), STEP[s]))
    out = []
    for i in range(n):
        (p1, d1) = lines[i - 1]
        (p2, d2) = lines[i]
        # p1 + t d1 = p2 + u d2
        det = d1[0] * (-d2[1]) - d1[1] * (-d2[0])
        if det == 0:
            raise SystemExit('straights %d and %d are parallel' % (i - 1, i))
        bx, by = p2[0] - p1[0], p2[1] - p1[1]
        t_num = bx * (-d2[1]) - by * (-d2[0])
        if t_num % det != 0:
            raise SystemExit('corner %d of the second edge is no grid corner' % i)
        t = t_num // det
        out.append((p1[0] + t * d1[0], p1[1] + t * d1[1]))
    return out


def inside(poly, x, y):
    hit = False
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xc > x:
                hit = not hit
    return hit


def area(poly):
    a = 0
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        a += x1 * y2 - x2 * y1
    return a / 2


def offset_away(poly_map, road_inside_poly, distance):
    """The polyline (map points) moved `distance` units away from the road:
    outwards for the outer edge, inwards for the inner one."""
    n = len(poly_map)
    sign = 1 if area(poly_map) > 0 else -1
    outward = 1 if road_inside_poly else -1
    moved = []
    for i in range(n):
        a, b, c = poly_map[i - 1], poly_map[i], poly_map[(i + 1) % n]
        def normal(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            length = (dx * dx + dy * dy) ** 0.5
            # The left-hand normal in a y-down plane: outwards of a clockwise ring.
            return (dy / length * sign * outward, -dx / length * sign * outward)
        n1, n2 = normal(a, b), normal(b, c)
        bis = (n1[0] + n2[0], n1[1] + n2[1])
        dot = bis[0] * n1[0] + bis[1] * n1[1]
        k = distance / dot
        moved.append((b[0] + bis[0] * k, b[1] + bis[1] * k))
    return moved


class Course:
    def __init__(self, number, about, start, direction, moves, ground, road, header, surroundings,
                 seed, trees=0.06, kerbs=True, stands_inside=False, slot_at=0.5, scenery=None):
        self.number = number
        self.about = about
        self.direction = direction
        self.points, self.sectors = walk(start, moves)
        if self.sectors[0] != 2 * direction:
            raise SystemExit('course %d: the first straight runs in sector %d, the start faces %d' %
                             (number, self.sectors[0], 2 * direction))
        self.left = direction >= 2
        self.second = offset_polyline(self.points, self.sectors, self.left)
        self.ground = ground
        self.road = road
        self.header = header
        self.surroundings = surroundings
        self.seed = seed
        self.trees = trees
        self.kerbs = kerbs
        self.stands_inside = stands_inside
        self.slot_at = slot_at
        self.scenery = scenery or {}
        allc = [p[0] for p in self.points + self.second]
        allr = [p[1] for p in self.points + self.second]
        if min(allc) < 1 or min(allr) < 1:
            raise SystemExit('course %d leaves the grid at the top' % number)
        self.columns = max(allc) + 2
        self.rows = max(allr) + 2

    def build(self):
        first, second = self.points, self.second
        outer, inner = (first, second) if abs(area(first)) > abs(area(second)) else (second, first)
        self.first_is_outer = outer is first
        cells = [['.'] * self.columns for _ in range(self.rows)]
        road = set()
        for r in range(self.rows):
            for c in range(self.columns):
                x, y = c + 0.5, r + 0.5
                if inside(outer, x, y) and not inside(inner, x, y):
                    cells[r][c] = '#'
                    road.add((c, r))
        self.road_cells = road
        self.check_apart(road)
        # Kerbs on the road's outer cells at each corner.
        if self.kerbs:
            for i, p in enumerate(outer):
                c, r = p
                for dc in (-1, 0):
                    for dr in (-1, 0):
                        if (c + dc, r + dr) in road:
                            cells[r + dr][c + dc] = '='
        # The first straight: the start point, the slots, the finish line.
        s = self.sectors[0]
        dc, dr = STEP[s]
        sc, sr = side_vector(s, self.left)
        a, b = first[0], first[1]
        length = abs(b[0] - a[0]) + abs(b[1] - a[1])
        # Cells of the first straight, lane k (0 beside the first edge).
        def lane_cell(step, k):
            c = a[0] + dc * step + (-1 if dc < 0 else 0) + sc * k + (-1 if sc < 0 else 0)
            r = a[1] + dr * step + (-1 if dr < 0 else 0) + sr * k + (-1 if sr < 0 else 0)
            return (c, r)
        finish = int(length * self.slot_at) + 3
        self.slots = []
        for row in range(4):
            for k in range(3):
                cell = lane_cell(finish - 2 - row, k)
                if cell not in road:
                    raise SystemExit('course %d: slot %s is no road cell' % (self.number, cell))
                self.slots.append(cell)
        for k in range(3):
            c, r = lane_cell(finish, k)
            cells[r][c] = 'F'
        # The start point: the middle of the road at the finish line.
        fc = a[0] + dc * (finish + 0.5) + sc * 1.5
        fr = a[1] + dr * (finish + 0.5) + sr * 1.5
        x, y = (fc - fr) * 30 + 30, (fc + fr) * 15
        self.start_point = (int(round(x)), int(round(y)))
        self.finish_column_line = dc != 0  # the finish line crosses a road along the columns
        # Stands beside the start straight, outside the road (or inside too).
        rnd = random.Random(self.seed)
        for step in range(2, length - 2):
            for k, char in ((-1, 'S'), (3, 's')):
                if k == 3 and not self.stands_inside:
                    continue
                c, r = lane_cell(step, k)
                if 0 <= r < self.rows and 0 <= c < self.columns and (c, r) not in road and cells[r][c] == '.':
                    cells[r][c] = 'S' if step % 2 == 0 else 's'
        for r in range(self.rows):
            for c in range(self.columns):
                if cells[r][c] != '.':
                    continue
                near = any((c + i, r + j) in road for i in (-1, 0, 1) for j in (-1, 0, 1))
                if not near and rnd.random() < self.trees:
                    cells[r][c] = 'T'
        for (c, r), char in self.scenery.items():
            cells[r][c] = char
        self.cells = cells
        # The marker: the cell at the middle of the first straight, a little off it.
        mc, mr = lane_cell(length // 2, 1)
        self.marker = (mc + sc * 6, mr + sr * 6)
        self.marker = (min(max(self.marker[0], 0), self.columns - 1), min(max(self.marker[1], 0), self.rows - 1))

    def check_apart(self, road):
        """Every road cell lies beside its own straight or the ones next to
        it: two parts of the course never touch."""
        n = len(self.points)

        def nearest(c, r):
            x, y = c + 0.5, r + 0.5
            best, where = None, -1
            for i in range(n):
                (x1, y1), (x2, y2) = self.points[i], self.points[(i + 1) % n]
                (u1, v1), (u2, v2) = self.second[i], self.second[(i + 1) % n]
                mx1, my1, mx2, my2 = (x1 + u1) / 2, (y1 + v1) / 2, (x2 + u2) / 2, (y2 + v2) / 2
                dx, dy = mx2 - mx1, my2 - my1
                t = max(0, min(1, ((x - mx1) * dx + (y - my1) * dy) / (dx * dx + dy * dy)))
                d = (x - mx1 - t * dx) ** 2 + (y - my1 - t * dy) ** 2
                if best is None or d < best:
                    best, where = d, i
            return where
        part = {cell: nearest(*cell) for cell in road}
        for (c, r), i in part.items():
            for dc in (-2, -1, 0, 1, 2):
                for dr in (-2, -1, 0, 1, 2):
                    j = part.get((c + dc, r + dr))
                    if j is not None and min((i - j) % n, (j - i) % n) > 1:
                        raise SystemExit('course %d: straights %d and %d meet at cell %d,%d' %
                                         (self.number, i, j, c, r))

    def barriers(self, points, road_inside):
        m = [map_point(*p) for p in points]
        moved = offset_away(m, road_inside, 15)
        out = []
        n = len(moved)
        for i in range(n):
            p, q = moved[i], moved[(i + 1) % n]
            dx, dy = q[0] - p[0], q[1] - p[1]
            length = (dx * dx + dy * dy) ** 0.5
            # The step back towards the road.
            sign = 1 if area(m) > 0 else -1
            inward = -1 if road_inside else 1
            nx, ny = dy / length * sign * inward, -dx / length * sign * inward
            out.append((int(round(p[0])), int(round(p[1])), int(round(q[0])), int(round(q[1])),
                        int(round(nx * 2)), int(round(ny * 2))))
        return out

    def course_text(self):
        about = textwrap.wrap('course%02d.mab: %s Written by maps/courses.py: edit the script and run '
                              'it again.' % (self.number, self.about), 76)
        lines = ['# ' + line for line in about]
        lines.append('size %d %d' % (self.columns, self.rows))
        lines.append('image-list 0')
        lines.append('header %d %d' % self.header)
        lines.append('start-direction %d' % self.direction)
        for c, r in self.slots:
            lines.append('slot %d,%d' % (c, r))
        lines.append('start-point %d %d' % self.start_point)
        lines.append('marker %d,%d' % self.marker)
        lines.append('edge ' + ' '.join('%d,%d' % p for p in self.points))
        lines.append('edge ' + ' '.join('%d,%d' % p for p in self.second))
        for group, pts in ((0, self.points), (1, self.second)):
            road_inside = (group == 0) == self.first_is_outer
            for b in self.barriers(pts, road_inside):
                lines.append('barrier %d %d %d %d %d %d %d' % ((group,) + b))
        lines.append('surroundings %s' % ' '.join(str(s) for s in self.surroundings))
        lines.append('legend . %d' % self.ground)
        lines.append('legend # %d' % self.road)
        lines.append('legend = %d' % (4 if self.road == 1 else self.road))
        lines.append('legend F 19' + ('' if self.finish_column_line else ':1'))
        lines.append('legend S %d 5' % self.ground)
        lines.append('legend s %d 6' % self.ground)
        lines.append('legend T %d 7' % self.ground)
        for row in self.cells:
            lines.append('row ' + ''.join(row))
        return '\n'.join(lines) + '\n'

    def minimap(self):
        """The mini-map: 64 x 32 at the scale that fits the map's bounding
        rectangle, as info.csv says."""
        width = (self.columns + self.rows) * 30
        height = (self.columns + self.rows) * 15
        scale = min(64 * 1000 // width, 32 * 1000 // height)
        left = -self.rows * 30 + 30

        def pt(c, r):
            x, y = map_point(c, r)
            return (x - left) * scale / 1000, y * scale / 1000

        def path(points):
            return 'M' + ' L'.join('%.1f,%.1f' % pt(*p) for p in points) + ' Z'
        sx, sy = self.start_point
        ground = {0: '#2c6e2a', 10: '#dfe8ef'}.get(self.ground, '#2c6e2a')
        road = {1: '#a4a4ac', 2: '#c89c5c', 3: '#4f9fd0'}[self.road]
        # The road a little wider than its scale makes it, along the middle
        # of the two edges, so that it reads at 64 pixels.
        middle = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(self.points, self.second)]
        svg = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<!-- The mini-map of course%02d (written by maps/courses.py): the road along the middle of its two '
               'edges, the start marked. -->' % self.number,
               # The race's panel sets the lap list below the picture's
               # 58 rows; the map fills the top 32.
               '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="58" viewBox="0 0 64 58">',
               '  <rect x="0" y="0" width="64" height="32" fill="%s"/>' % ground,
               '  <path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' %
               (path(middle), road),
               '  <circle cx="%.1f" cy="%.1f" r="1.5" fill="#ffffff"/>' % ((sx - left) * scale / 1000,
                                                                        sy * scale / 1000),
               '  <rect x="0.5" y="0.5" width="63" height="31" fill="none" stroke="#121c2a" '
               'stroke-opacity="0.8"/>',
               '</svg>']
        return '\n'.join(svg) + '\n', scale


def courses():
    return [
        Course(0, 'the seaside circuit on asphalt: the start straight along the top, the long '
               'run down the right and three legs up and down the inland hills, back along the '
               'beach; run clockwise on screen, a mirrored map (the second edge to the right of '
               'the first, inside the ring).',
               start=(2, 2), direction=1,
               moves=moves_of([(2, 2), (78, 2), (78, 64), (66, 76), (58, 76), (58, 20), (46, 20), (46, 76),
                               (34, 76), (34, 20), (22, 20), (22, 76), (2, 76)]),
               ground=0, road=1, header=(0, 1), surroundings=(27, 28, 35, 36), seed=1),
        Course(1, 'the valley circuit on gravel: down the left side, two legs through the woods, a '
               'long sweep across the valley floor and a chicane of hairpins on the far side, '
               'back along the ridge; the start faces sector 4, the second edge lies to the left '
               'of the first.',
               start=(2, 2), direction=2,
               moves=moves_of([(2, 2), (2, 88), (16, 88), (16, 36), (32, 36), (32, 90), (52, 90), (76, 66),
                               (90, 66), (90, 50), (74, 50), (74, 36), (90, 36), (90, 2), (52, 2), (38, 16),
                               (18, 16), (18, 2)]),
               ground=0, road=2, header=(1, 0), surroundings=(27, 28, 29, 30), seed=2, kerbs=False),
        Course(2, 'the frozen lake: down the west shore with a loop over the ice, a bend onto the '
               'long south straight, three switchbacks on the east side and a hairpin in the north bay; the '
               'start faces sector 4, the second edge lies to the left of the first.',
               start=(8, 2), direction=2,
               moves=moves_of([(8, 2), (8, 36), (26, 36), (26, 50), (44, 50), (44, 64), (8, 64), (8, 80),
                               (20, 92), (92, 92), (92, 74), (68, 74), (68, 58), (92, 58), (92, 42), (62, 42),
                               (62, 24), (92, 24), (92, 2), (50, 2), (50, 28), (30, 28), (30, 2)]),
               ground=10, road=3, header=(2, 0), surroundings=(31, 32, 33, 34), seed=3, kerbs=False),
        Course(3, 'the harbour street circuit on asphalt: the quay along the top, then right-angle '
               'corners round the warehouse blocks; grandstands along the start straight and '
               'inside it; run clockwise on screen, a mirrored map as course00.',
               start=(2, 2), direction=1,
               moves=moves_of([(2, 2), (86, 2), (86, 22), (66, 22), (66, 42), (94, 42), (94, 78), (62, 78),
                               (62, 58), (44, 58), (44, 92), (2, 92), (2, 54), (24, 54), (24, 34), (2, 34)]),
               ground=0, road=1, header=(0, 1), surroundings=(27, 28, 35, 36), seed=4, stands_inside=True),
    ]


def main():
    info = ['course,scale,x,y,width,height']
    for course in courses():
        course.build()
        with open(os.path.join(HERE, 'course%02d.txt' % course.number), 'w') as f:
            f.write(course.course_text())
        svg, scale = course.minimap()
        with open(os.path.join(ART, 'course%02d.svg' % course.number), 'w') as f:
            f.write(svg)
        info.append('%d,%d,0,0,64,32' % (course.number, scale))
    with open(os.path.join(HERE, 'info.csv'), 'w') as f:
        f.write('\n'.join(info) + '\n')


if __name__ == '__main__':
    main()
