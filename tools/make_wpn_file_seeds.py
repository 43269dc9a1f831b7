#!/usr/bin/env python3
# make_wpn_file_seeds.py -- writes the seed files of the weapon-file fuzz target into
# fuzz/corpus/wpn_file/: a missile with a box body as a current file (version 800) in both byte
# orders ('i', 'a'), a gun as an older file (version 1) in both byte orders, and a short file;
# given the app folder (make_wpn_file_seeds.py <app folder>), also the project's own weapons that
# tools/gen_weapons wrote into its "Weapons" folder, one of each release kind, as "own_<name>".
# Offsets are the records' own (the weapon record and its body from tools/veh_layout.txt).
import os
import shutil
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus", "wpn_file")
AFL_AT = 224  # fin airfoil names in both records
PART_AT = 656  # the body inside the current record


def put_f(rec, at, v):
    rec[at:at + 4] = struct.pack("<f", v)


def put_i(rec, at, v):
    rec[at:at + 4] = struct.pack("<i", v)


def current():
    rec = bytearray(13060)
    put_i(rec, 0, 5)                # type
    put_f(rec, 20, 1.0)             # cgY
    put_f(rec, 24, 5.0)             # cgZ
    put_f(rec, 48, 144.0)           # bul_area
    put_f(rec, 60, 200.0)           # total_weapon_mass_max
    put_f(rec, 384, 1000.0)         # mis_thrust[0]
    rec[AFL_AT:AFL_AT + 9] = b"NACA 0009"
    put_f(rec, PART_AT + 24, 3.0)   # part_y
    put_i(rec, PART_AT + 116, 12)   # s_dim
    put_i(rec, PART_AT + 120, 8)    # r_dim
    ring = [(0.0, 0.5), (0.5, 0.5), (0.5, -0.5), (0.0, -0.5)]
    for s in range(12):
        for r, (x, y) in enumerate(ring):
            at = PART_AT + 124 + ((s * 18 + r) * 3) * 4
            rec[at:at + 12] = struct.pack("<fff", x, y + 1.0, 10.0 * s / 11.0)
    return rec


def older():
    rec = bytearray(13880)
    put_i(rec, 0, 2)                # type
    put_f(rec, 12, 10.0)            # x_wpn_att
    put_f(rec, 44, 500.0)           # bul_rounds
    put_f(rec, 72, 0.3)             # mis_drag_co
    rec[AFL_AT:AFL_AT + 7] = b"Old fin"
    put_f(rec, 9556, 0.5)           # part_r
    for s in range(20):
        for r in range(18):
            put_f(rec, 12440 + (s * 18 + r) * 4, float(s))  # body_z
    return rec


def reversed_twin(rec):
    out = bytearray(rec)
    for i in range(0, len(out) - 3, 4):
        out[i:i + 4] = out[i:i + 4][::-1]
    out[AFL_AT:AFL_AT + 160] = rec[AFL_AT:AFL_AT + 160]
    return out


def write(name, order, version, rec):
    head = order + (struct.pack(">i", version) if order == b"a" else struct.pack("<i", version))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(head + bytes(rec))


os.makedirs(OUT, exist_ok=True)
write("i800", b"i", 800, current())
write("a800", b"a", 800, reversed_twin(current()))
write("i1", b"i", 1, older())
write("a1", b"a", 1, reversed_twin(older()))
write("i800_short", b"i", 800, current()[:700])

if len(sys.argv) > 1:
    own = os.path.join(sys.argv[1], "Weapons")
    for name in sorted(os.listdir(own)):
        if name.endswith(".wpn"):
            shutil.copyfile(os.path.join(own, name), os.path.join(OUT, "own_" + name[:-4]))
