"""Triangle meshes built from simple solids, and the binary 3DS file that carries one.

Coordinates are the scene's: y up, lengths in scene units, an object's origin on the floor under
its centre, its front towards -z. Faces are counter-clockwise seen from outside. Every mesh
carries mapping coordinates inside 0..1 (no texture repeat needed) and smoothing groups, so a
reader can shade round surfaces smoothly and keep the edges of boxes sharp.
"""

import math
import struct

# Smoothing groups: 0 is flat (each face its own normal); the others smooth faces that share a
# vertex and a group bit.
FLAT = 0
ROUND = 1


class Mesh:
    def __init__(self):
        self.vertices = []  # (x, y, z)
        self.uvs = []  # (u, v)
        self.faces = []  # (a, b, c)
        self.groups = []  # smoothing group bits per face

    def vertex(self, position, uv):
        self.vertices.append(tuple(float(c) for c in position))
        self.uvs.append((min(max(float(uv[0]), 0.0), 1.0), min(max(float(uv[1]), 0.0), 1.0)))
        return len(self.vertices) - 1

    def face(self, a, b, c, group=FLAT):
        if a != b and b != c and a != c:
            self.faces.append((a, b, c))
            self.groups.append(group)

    def quad(self, a, b, c, d, group=FLAT):
        """Two triangles of the quad a b c d, given counter-clockwise."""
        self.face(a, b, c, group)
        self.face(a, c, d, group)

    def add(self, other):
        base = len(self.vertices)
        self.vertices.extend(other.vertices)
        self.uvs.extend(other.uvs)
        self.faces.extend((a + base, b + base, c + base) for a, b, c in other.faces)
        self.groups.extend(other.groups)
        return self

    def transformed(self, function):
        """A copy whose vertices went through function(x, y, z) -> (x, y, z)."""
        copy = Mesh()
        copy.vertices = [tuple(function(*v)) for v in self.vertices]
        copy.uvs = list(self.uvs)
        copy.faces = list(self.faces)
        copy.groups = list(self.groups)
        return copy

    def moved(self, dx, dy, dz):
        return self.transformed(lambda x, y, z: (x + dx, y + dy, z + dz))

    def two_sided(self, back_group=2):
        """Adds the back of every face on vertices of its own, so culling keeps both sides and
        the back's smoothing never mixes with the front's."""
        back = Mesh()
        back.vertices = list(self.vertices)
        back.uvs = list(self.uvs)
        back.faces = [(a, c, b) for a, b, c in self.faces]
        back.groups = [back_group if g else FLAT for g in self.groups]
        return self.add(back)

    def bounds(self):
        xs, ys, zs = zip(*self.vertices)
        return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))

    def signed_volume(self):
        """Positive for a closed solid whose faces look outwards."""
        total = 0.0
        for a, b, c in self.faces:
            (ax, ay, az), (bx, by, bz), (cx, cy, cz) = self.vertices[a], self.vertices[b], self.vertices[c]
            total += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)
        return total / 6.0


def lathe(profile, segments=32, creases=(), u_range=(0.0, 1.0), group_base=0):
    """Turns a profile of (radius, height) points about the y axis.

    Trace the profile from the axis at the bottom, out and up the outside and back to the axis at
    the top, and the faces look outwards. Points listed in `creases` (indices) keep a sharp edge.
    """
    mesh = Mesh()
    lengths = [0.0]
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        lengths.append(lengths[-1] + math.hypot(r1 - r0, y1 - y0))
    total = lengths[-1] or 1.0
    rings = []
    for (r, y), length in zip(profile, lengths):
        ring = []
        for j in range(segments + 1):
            a = 2 * math.pi * j / segments
            u = u_range[0] + (u_range[1] - u_range[0]) * j / segments
            ring.append(mesh.vertex((r * math.sin(a), y, r * math.cos(a)), (u, length / total)))
        rings.append(ring)
    bit = group_base
    for i in range(len(profile) - 1):
        if i in creases:
            bit = (bit + 1) % 8
        group = ROUND << bit
        r0, r1 = profile[i][0], profile[i + 1][0]
        flat_span = abs(profile[i][1] - profile[i + 1][1]) < 1e-9
        for j in range(segments):
            a, b = rings[i][j], rings[i][j + 1]
            d, c = rings[i + 1][j], rings[i + 1][j + 1]
            g = FLAT if flat_span else group
            if r0 < 1e-9:
                mesh.face(a, c, d, g)
            elif r1 < 1e-9:
                mesh.face(a, b, c, g)
            else:
                mesh.quad(a, b, c, d, g)
    return mesh


def cylinder(radius, y0, y1, segments=16):
    return lathe([(0, y0), (radius, y0), (radius, y1), (0, y1)], segments, creases=(1, 2))


def sphere(radius, segments=16, rings=8):
    profile = []
    for i in range(rings + 1):
        a = math.pi * i / rings
        profile.append((radius * math.sin(a), radius - radius * math.cos(a)))
    profile[0] = (0.0, 0.0)
    profile[-1] = (0.0, 2 * radius)
    return lathe(profile, segments)


def hexahedron(corners, extent):
    """A solid of eight corners: the bottom four counter-clockwise seen from above
    (-x-z, +x-z, +x+z, -x+z), then the top four in the same order. Each side is flat and takes
    the picture projected along its main axis, scaled to the object's extent ((min), (max))."""
    (x0, y0, z0), (x1, y1, z1) = extent
    sx, sy, sz = (x1 - x0) or 1.0, (y1 - y0) or 1.0, (z1 - z0) or 1.0

    def uv(p, axis):
        x, y, z = p
        if axis == 0:
            return ((z - z0) / sz, (y - y0) / sy)
        if axis == 1:
            return ((x - x0) / sx, (z - z0) / sz)
        return ((x - x0) / sx, (y - y0) / sy)

    mesh = Mesh()
    sides = [
        ((0, 1, 2, 3), 1),  # bottom
        ((4, 7, 6, 5), 1),  # top
        ((0, 4, 5, 1), 2),  # -z
        ((1, 5, 6, 2), 0),  # +x
        ((2, 6, 7, 3), 2),  # +z
        ((3, 7, 4, 0), 0),  # -x
    ]
    for indices, axis in sides:
        ids = [mesh.vertex(corners[i], uv(corners[i], axis)) for i in indices]
        mesh.quad(*ids)
    return mesh


def box(x0, x1, y0, y1, z0, z1, extent):
    corners = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1),
               (x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]
    return hexahedron(corners, extent)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(a):
    n = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


def frames(path):
    """Tangent, normal and binormal along a path, the normal carried without twist."""
    tangents = []
    for i in range(len(path)):
        before = path[max(i - 1, 0)]
        after = path[min(i + 1, len(path) - 1)]
        tangents.append(_unit(_sub(after, before)))
    seed = (1.0, 0.0, 0.0) if abs(tangents[0][0]) < 0.9 else (0.0, 0.0, 1.0)
    normal = _unit(_cross(_cross(tangents[0], seed), tangents[0]))
    result = []
    for t in tangents:
        normal = _unit(_sub(normal, _scale(t, _dot(normal, t))))
        result.append((t, normal, _cross(t, normal)))
    return result


def tube(path, radii, segments=12, cap_top=True, cap_bottom=True):
    """A round tube along a path of points with a radius at each point."""
    mesh = Mesh()
    rings = []
    fr = frames(path)
    lengths = [0.0]
    for a, b in zip(path, path[1:]):
        lengths.append(lengths[-1] + math.sqrt(_dot(_sub(b, a), _sub(b, a))))
    total = lengths[-1] or 1.0
    for point, radius, (t, n, b), length in zip(path, radii, fr, lengths):
        ring = []
        for j in range(segments + 1):
            a = 2 * math.pi * j / segments
            offset = _add(_scale(n, radius * math.cos(a)), _scale(b, radius * math.sin(a)))
            ring.append(mesh.vertex(_add(point, offset), (j / segments, length / total)))
        rings.append(ring)
    for i in range(len(path) - 1):
        for j in range(segments):
            a, b = rings[i][j], rings[i][j + 1]
            d, c = rings[i + 1][j], rings[i + 1][j + 1]
            # Wind so that the face looks away from the path.
            pa, pb, pc = mesh.vertices[a], mesh.vertices[b], mesh.vertices[c]
            normal = _cross(_sub(pb, pa), _sub(pc, pa))
            if _dot(normal, _sub(pa, path[i])) >= 0:
                mesh.quad(a, b, c, d, ROUND)
            else:
                mesh.quad(a, d, c, b, ROUND)
    for index, cap, outward in ((0, cap_bottom, -1.0), (len(path) - 1, cap_top, 1.0)):
        if not cap or radii[index] <= 0:
            continue
        t = fr[index][0]
        centre = mesh.vertex(path[index], (0.5, 0.5))
        ring = rings[index]
        for j in range(segments):
            a, b = ring[j], ring[j + 1]
            pa, pb = mesh.vertices[a], mesh.vertices[b]
            normal = _cross(_sub(pa, path[index]), _sub(pb, path[index]))
            if _dot(normal, t) * outward >= 0:
                mesh.face(centre, a, b)
            else:
                mesh.face(centre, b, a)
    return mesh


def strip(spine, widths, sides, fold=0.0, group=ROUND):
    """A leaf: a band along a spine whose half-width at each point is `widths[i]`, spread along
    the unit vectors `sides[i]`; `fold` lifts the middle so the band has a shallow V. One-sided,
    facing the side of sides x tangent."""
    mesh = Mesh()
    fr = frames(spine)
    rows = []
    count = len(spine)
    for i, (point, width, side, (t, _, _)) in enumerate(zip(spine, widths, sides, fr)):
        up = _unit(_cross(side, t))
        v = i / (count - 1)
        left = mesh.vertex(_add(point, _scale(side, -width)), (0.0, v))
        middle = mesh.vertex(_add(point, _scale(up, fold * width)), (0.5, v))
        right = mesh.vertex(_add(point, _scale(side, width)), (1.0, v))
        rows.append((left, middle, right))
    for (l0, m0, r0), (l1, m1, r1) in zip(rows, rows[1:]):
        mesh.quad(l0, l1, m1, m0, group)
        mesh.quad(m0, m1, r1, r0, group)
    return mesh


# The file

def _chunk(chunk_id, payload):
    return struct.pack("<HI", chunk_id, 6 + len(payload)) + payload


def encode_3ds(name, mesh):
    """The bytes of a 3DS file holding the mesh as one object without materials."""
    if len(mesh.vertices) > 0xFFFF or len(mesh.faces) > 0xFFFF:
        raise ValueError(f"{name}: too many vertices or faces for one 3DS object")
    if len(name) > 10:
        raise ValueError(f"{name}: 3DS object names hold at most 10 characters")
    vertices = struct.pack("<H", len(mesh.vertices)) + b"".join(struct.pack("<3f", *v) for v in mesh.vertices)
    uvs = struct.pack("<H", len(mesh.uvs)) + b"".join(struct.pack("<2f", *uv) for uv in mesh.uvs)
    smoothing = _chunk(0x4150, b"".join(struct.pack("<I", g) for g in mesh.groups))
    faces = _chunk(
        0x4120,
        struct.pack("<H", len(mesh.faces))
        + b"".join(struct.pack("<4H", a, b, c, 0x0007) for a, b, c in mesh.faces)
        + smoothing,
    )
    identity = struct.pack("<12f", 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
    trimesh = _chunk(0x4100, _chunk(0x4110, vertices) + _chunk(0x4140, uvs) + _chunk(0x4160, identity) + faces)
    obj = _chunk(0x4000, name.encode("ascii") + b"\0" + trimesh)
    editor = _chunk(0x3D3D, _chunk(0x3D3E, struct.pack("<I", 3)) + _chunk(0x0100, struct.pack("<f", 1.0)) + obj)
    return _chunk(0x4D4D, _chunk(0x0002, struct.pack("<I", 3)) + editor + _keyframer(name))


def _track(value):
    """A track of one key at frame 0."""
    return struct.pack("<HIII", 0, 0, 0, 1) + struct.pack("<IH", 0, 0) + value


def _keyframer(name):
    """One node for the object that leaves it where it is, so readers that place objects by
    their nodes find one."""
    node = (
        _chunk(0xB030, struct.pack("<H", 0))
        + _chunk(0xB010, name.encode("ascii") + b"\0" + struct.pack("<HHH", 0, 0, 0xFFFF))
        + _chunk(0xB013, struct.pack("<3f", 0, 0, 0))
        + _chunk(0xB020, _track(struct.pack("<3f", 0, 0, 0)))
        + _chunk(0xB021, _track(struct.pack("<4f", 0, 0, 0, 1)))
        + _chunk(0xB022, _track(struct.pack("<3f", 1, 1, 1)))
    )
    header = _chunk(0xB00A, struct.pack("<H", 5) + b"\0" + struct.pack("<I", 100))
    frames = _chunk(0xB008, struct.pack("<II", 0, 100))
    return _chunk(0xB000, header + frames + _chunk(0xB002, node))
