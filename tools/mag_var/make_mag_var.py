#!/usr/bin/env python3
"""Writes the magnetic-variation grid src/sim/mag_var_table.cpp from the
World Magnetic Model coefficients beside this script (WMM2025.COF, public
domain), at the model's epoch and at sea level on the WGS-84 ellipsoid.

Row r is latitude -90 + 5r, column c longitude -180 + 5c (the last column
repeats the first). The variation is minus the model's declination: positive
when magnetic north lies west of true north. At the poles the declination
is the limit a hair's breadth inside the pole (0.001 degree), where it
winds once through +-180 around the pole.

Usage: make_mag_var.py [COF file] [output .cpp]
"""
import math
import os
import sys

A = 6378.137  # WGS-84 semi-major axis, km
F = 1 / 298.257223563
E2 = F * (2 - F)
RE = 6371.2  # the model's reference radius, km


def read_cof(path):
    g, h, nmax = {}, {}, 0
    with open(path) as f:
        next(f)
        for line in f:
            t = line.split()
            if len(t) < 4 or t[0].startswith('9999'):
                break
            n, m = int(t[0]), int(t[1])
            g[n, m], h[n, m] = float(t[2]), float(t[3])
            nmax = max(nmax, n)
    return g, h, nmax


def declination(g, h, nmax, lat_deg, lon_deg):
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    # Geodetic (height 0) to geocentric spherical.
    rc = A / math.sqrt(1 - E2 * math.sin(lat) ** 2)
    x = rc * math.cos(lat)
    z = rc * (1 - E2) * math.sin(lat)
    r = math.hypot(x, z)
    phi = math.asin(z / r)  # geocentric latitude
    theta = math.pi / 2 - phi  # colatitude
    ct, st = math.cos(theta), math.sin(theta)
    # Schmidt semi-normalised associated Legendre functions and derivatives.
    P = {(0, 0): 1.0}
    dP = {(0, 0): 0.0}
    for n in range(1, nmax + 1):
        for m in range(0, n + 1):
            if n == m:
                k = math.sqrt(1 - 1 / (2 * m)) if m > 1 else 1.0
                P[n, m] = k * st * P[n - 1, m - 1]
                dP[n, m] = k * (st * dP[n - 1, m - 1] + ct * P[n - 1, m - 1])
            else:
                k1 = (2 * n - 1) / math.sqrt(n * n - m * m)
                k2 = math.sqrt(((n - 1) ** 2 - m * m) / (n * n - m * m)) if n - 1 >= m else 0.0
                p2 = P.get((n - 2, m), 0.0)
                d2 = dP.get((n - 2, m), 0.0)
                P[n, m] = k1 * ct * P[n - 1, m] - k2 * p2
                dP[n, m] = k1 * (ct * dP[n - 1, m] - st * P[n - 1, m]) - k2 * d2
    bt = bp = br = 0.0
    for n in range(1, nmax + 1):
        ar = (RE / r) ** (n + 2)
        for m in range(0, n + 1):
            cm, sm = math.cos(m * lon), math.sin(m * lon)
            gh = g[n, m] * cm + h[n, m] * sm
            bt += ar * gh * dP[n, m]
            bp += ar * m * (g[n, m] * sm - h[n, m] * cm) * P[n, m]
            br += ar * (n + 1) * gh * P[n, m]
    # Spherical components: north X = (1/r) dV/dtheta (dP is the derivative
    # by colatitude), east Y, and the radial component Z = -br (down).
    xs = bt
    ys = bp / st
    # Turn the north component from the geocentric to the geodetic vertical.
    psi = phi - lat
    xg = xs * math.cos(psi) + br * math.sin(psi)
    return math.degrees(math.atan2(ys, xg))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    cof = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'WMM2025.COF')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, '..', '..', 'src', 'sim', 'mag_var_table.cpp')
    g, h, nmax = read_cof(cof)
    rows = []
    for r in range(37):
        lat = -90 + 5 * r
        lat = max(-89.999, min(89.999, lat))
        row = []
        for c in range(73):
            lon = -180 + 5 * (c % 72)
            row.append(-declination(g, h, nmax, lat, lon))
        rows.append(row)
    with open(out, 'w', newline='\n') as f:
        f.write('// mag_var_table.cpp -- the magnetic variation on a 5-degree grid, made by\n')
        f.write('// tools/mag_var/make_mag_var.py from the World Magnetic Model 2025 at its\n')
        f.write('// epoch, at sea level. Do not edit: run the tool.\n')
        f.write('// Runs: anywhere (constant data).\n\n')
        f.write('#include "sim/mag_var_table.h"\n\n')
        f.write('// clang-format off\n')
        f.write('const float raw_mag_var[MAG_VAR_ROWS][MAG_VAR_COLS] = {\n')
        for r, row in enumerate(rows):
            f.write('  // %d\n  {' % (-90 + 5 * r))
            for c, v in enumerate(row):
                if c and c % 12 == 0:
                    f.write('\n   ')
                f.write('%.1ff%s' % (v, ', ' if c < 72 else ''))
            f.write('},\n')
        f.write('};\n// clang-format on\n')


if __name__ == '__main__':
    main()
