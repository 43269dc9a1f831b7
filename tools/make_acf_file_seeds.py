#!/usr/bin/env python3
# make_acf_file_seeds.py -- writes the seed files of the aircraft-file fuzz target into
# fuzz/corpus/acf_file/: one small flyable design (a single-engine propeller aeroplane that
# passes every design check) as whole files of both layouts (810, 8000) and both byte orders
# ('i', 'a'), plus a copy with one check broken, and the same design as legacy files (740 'i' and
# 'a', 700 'i'). Field offsets come from tools/veh_layout.txt and tools/old_veh_layout.txt.
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "tools", "veh_layout.txt")
OLD_TABLE = os.path.join(ROOT, "tools", "old_veh_layout.txt")
OUT = os.path.join(ROOT, "fuzz", "corpus", "acf_file")

WIDTH = {"int32": 4, "float32": 4, "int8": 1, "uint8": 1, "char": 1}


def read_layout(table=TABLE):
    recs, cur = {}, None
    for raw in open(table, encoding="utf-8"):
        line = raw.split("#", 1)[0].split()
        if not line or line[0] == "not_copied":
            continue
        if line[0] == "record":
            cur = recs.setdefault(line[1], {"size": int(line[2]), "fields": {}})
            continue
        cur["fields"][line[1]] = (int(line[0]), line[2])
    return recs


L = read_layout()
SEQ = [("veh_engn_struct", 8), ("veh_wing_struct", 56), ("veh_part_struct", 95), ("veh_gear_struct", 10),
       ("veh_watt_struct", 24), ("veh_door_struct", 20), ("veh_door_struct", 4)]


class Body:
    def __init__(self):
        self.start = {}
        at = L["veh_stored_struct"]["size"]
        self.start["veh_stored_struct"] = [0]
        for rec, n in SEQ:
            size = L[rec]["size"]
            self.start.setdefault(rec, [])
            self.start[rec] += [at + i * size for i in range(n)]
            at += n * size
        self.b = bytearray(at)

    def put(self, rec, index, field, value, elem=0):
        off, typ = L[rec]["fields"][field]
        at = self.start[rec][index] + off + elem * WIDTH[typ]
        if typ == "char":
            data = value.encode() + b"\0"
            self.b[at:at + len(data)] = data
        else:
            self.b[at:at + 4] = struct.pack("<i" if typ == "int32" else "<f", value)


def design():
    d = Body()
    s = lambda f, v, e=0: d.put("veh_stored_struct", 0, f, v, e)
    s("tailnum", "N172K"); s("author", "Kavrel seeds"); s("descrip", "Trainer"); s("ICAO", "C172")
    for f, v in [("Vne_kts", 163.0), ("Gneg", 1.76), ("Gpos", 3.8), ("m_empty", 1500.0), ("m_max", 2400.0),
                 ("throt_max_FWD", 1.0), ("power_max", 160.0), ("MP_max", 29.92), ("RSC_idlespeed_ENGN", 600.0),
                 ("RSC_redline_ENGN", 2700.0), ("RSC_maxgreen_ENGN", 2500.0), ("rotor_mi_rat", 1.0),
                 ("inertia_rat_prop", 1.0), ("max_CHT", 500.0), ("m_fuel_tot", 318.0), ("cgZ", 9.0)]:
        s(f, v)
    for f in ("num_engines", "num_thrustpoints"):
        s(f, 1)
    s("num_tanks", 2); s("tank_rat", 0.5, 0); s("tank_rat", 0.5, 1)
    for i in range(300):
        s("ins_type", -1, i)
    s("ins_type", 230, 10); s("ins_x", 400.0, 10); s("ins_y", 500.0, 10)
    e = lambda f, v: d.put("veh_engn_struct", 0, f, v)
    e("engn_type", 0); e("prop_type", 1); e("num_blades", 2.0); e("prop_gear_rat", 1.0)
    e("min_pitch", 12.0); e("max_pitch", 28.0); e("SFC_idle", 0.45)
    for w, semilen, croot, ctip, els in [(0, 3.0, 0.5, 0.3, 4), (8, 18.0, 0, 0, 0), (9, 18.0, 5.3, 3.7, 4),
                                         (17, 6.0, 3.0, 2.0, 2), (18, 5.0, 3.5, 2.0, 2)]:
        g = lambda f, v, el=0: d.put("veh_wing_struct", w, f, v, el)
        g("semilen_SEG", semilen)
        if els:
            g("els", els); g("Croot", croot); g("Ctip", ctip); g("Rafl0", "NACA 2412"); g("Tafl1", "NACA 0012")
    for el in (2, 3):
        d.put("veh_wing_struct", 9, "ail1", 1, el)
    d.put("veh_wing_struct", 17, "elv1", 1, 1)
    d.put("veh_wing_struct", 18, "rud1", 1, 1)
    d.put("veh_wing_struct", 16, "semilen_SEG", 6.0)
    for p, x, z in [(9, 2.0, 8.0), (17, 0.5, 20.0), (18, 0.0, 20.0)]:
        d.put("veh_part_struct", p, "part_x", x); d.put("veh_part_struct", p, "part_z", z)
    for f, v in [("part_eq", 1), ("s_dim", 12), ("r_dim", 16)]:
        d.put("veh_part_struct", 56, f, v)
    for g, z, steers in [(0, -4.0, 1), (1, 6.0, 0), (2, 6.0, 0)]:
        for f, v in [("gear_type", 1), ("steers", steers), ("leg_len", 2.0), ("gear_z", z)]:
            d.put("veh_gear_struct", g, f, v)
    d.put("veh_watt_struct", 3, "watt_name", "gun.wpn")
    return d


def old_layout(b):
    wings = L["veh_stored_struct"]["size"] + 8 * L["veh_engn_struct"]["size"]
    size = L["veh_wing_struct"]["size"]
    out = bytearray(b[:wings])
    for w in range(56):
        out += b[wings + w * size: wings + w * size + 1740]
    out += b[wings + 56 * size:]
    return out


def big_endian(b, wing_bytes):
    """The twin a big-endian machine writes: numbers word-reversed, texts in reading order."""
    out = bytearray(b)
    for i in range(0, len(out) - 3, 4):
        out[i:i + 4] = out[i:i + 4][::-1]
    # Texts back in reading order (a whole-word reversal of each field again).
    spans = []
    f = L["veh_stored_struct"]["fields"]
    spans += [(f[n][0], 40 if n == "tailnum" else 500) for n in ("tailnum", "author", "descrip")]
    wings = L["veh_stored_struct"]["size"] + 8 * L["veh_engn_struct"]["size"]
    for w in range(56):
        for n in ("Rafl0", "Rafl1", "Tafl0", "Tafl1"):
            spans.append((wings + w * wing_bytes + L["veh_wing_struct"]["fields"][n][0], 40))
    watt = wings + 56 * wing_bytes + 95 * L["veh_part_struct"]["size"] + 10 * L["veh_gear_struct"]["size"]
    spans += [(watt + a * 72, 40) for a in range(24)]
    for at, n in spans:
        for i in range(at, at + n, 4):
            out[i:i + 4] = out[i:i + 4][::-1]
    return out


OLD = read_layout(OLD_TABLE)["OLD_veh_stored_struct"]


def old_design():
    """The design as a legacy record: parallel arrays of 73 slots, 10 elements each, the fuselage
    in slot 44, gear in 67 to 72."""
    b = bytearray(OLD["size"])

    def put(field, value, elem=0):
        off, typ = OLD["fields"][field]
        at = off + elem * WIDTH[typ]
        if typ == "char":
            data = value.encode() + b"\0"
            b[at:at + len(data)] = data
        else:
            b[at:at + 4] = struct.pack("<i" if typ == "int32" else "<f", value)

    put("tailnum", "N172K"); put("author", "Kavrel seeds"); put("descrip", "Trainer"); put("ICAO", "C172")
    for f, v in [("Vne_kts", 163.0), ("Gneg", 1.76), ("Gpos", 3.8), ("m_empty", 1500.0), ("m_max", 2400.0),
                 ("throt_max_FWD", 1.0), ("power_max", 160.0), ("MP_max", 29.92), ("RSC_idlespeed_ENGN", 600.0),
                 ("RSC_redline_ENGN", 2700.0), ("RSC_maxgreen_ENGN", 2500.0), ("rotor_mi_rat", 1.0),
                 ("inertia_rat_prop", 1.0), ("max_CHT", 500.0), ("m_fuel_tot", 318.0), ("cgZ", 9.0)]:
        put(f, v)
    put("num_engines", 1); put("num_thrustpoints", 1)
    put("num_tanks", 2); put("tank_rat", 0.5, 0); put("tank_rat", 0.5, 1)
    for i in range(300):
        put("ins_type", -1, i)
    put("ins_type", 57, 10); put("ins_x", 400.0, 10); put("ins_y", 500.0, 10)
    put("engn_type", 0, 0); put("prop_type", 1, 0); put("num_blades", 2.0, 0); put("prop_gear_rat", 1.0, 0)
    put("min_pitch", 12.0, 0); put("max_pitch", 28.0, 0); put("SFC", 0.45, 0)
    for w, semilen, croot, ctip, els in [(0, 3.0, 0.5, 0.3, 4), (8, 18.0, 0, 0, 0), (9, 18.0, 5.3, 3.7, 4)]:
        put("semilen_SEG", semilen, w)
        if els:
            put("els", els, w); put("Croot", croot, w); put("Ctip", ctip, w); put("Rafl0", "NACA 2412", w * 40)
    for el in (2, 3):
        put("ail1", 1, 9 * 10 + el)
    put("part_x", 2.0, 9); put("part_z", 8.0, 9)
    put("part_eq", 1, 44)
    for s_ in range(20):
        for r in range(18):
            put("body_Z", float(s_), (44 * 20 + s_) * 18 + r)
    for a, z in [(67, -4.0), (68, 10.0), (69, 10.0)]:
        put("part_eq", 1, a); put("gear_type", 2, a); put("gear_leglen", 2.0, a); put("part_z", z, a)
    put("wpn_name", "gun.wpn", 3 * 500)
    return b


def old_big_endian(b):
    """The legacy twin a big-endian machine writes: numbers word-reversed, texts in reading order."""
    out = bytearray(b)
    for i in range(0, len(out) - 3, 4):
        out[i:i + 4] = out[i:i + 4][::-1]
    f = OLD["fields"]
    spans = [(f[n][0], 500) for n in ("name", "path", "author", "descrip")] + [(f["tailnum"][0], 40)]
    spans += [(f["is_hm"][0], 44), (f["rev_con"][0], 80)]
    spans += [(f[n][0] + a * 40, 40) for n in ("Rafl0", "Rafl1", "Tafl0", "Tafl1") for a in range(73)]
    spans += [(f["wpn_name"][0] + a * 500, 500) for a in range(24)]
    for at, n in spans:
        for i in range(at, at + n, 4):
            out[i:i + 4] = out[i:i + 4][::-1]
    return out


def old_700(b):
    """The version-700 form: the first 200 instrument entries packed as four arrays of 200."""
    out = bytearray(b)
    at = OLD["fields"]["ins_type"][0]
    block = bytearray(4800)
    for k, name in enumerate(("ins_type", "ins_size", "ins_x", "ins_y")):
        src = OLD["fields"][name][0]
        block[k * 800:(k + 1) * 800] = b[src:src + 800]
    out[at:at + 4800] = block
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    d = design()
    size = L["veh_wing_struct"]["size"]
    for version, body, wing_bytes in [(810, d.b, size), (8000, old_layout(d.b), 1740)]:
        for letter in "ia":
            data = body if letter == "i" else big_endian(body, wing_bytes)
            head = letter.encode() + struct.pack("<i" if letter == "i" else ">i", version)
            open(os.path.join(OUT, f"{letter}{version}"), "wb").write(head + data)
    bad = design()
    bad.put("veh_engn_struct", 0, "num_blades", -3.0)
    open(os.path.join(OUT, "i810_refused"), "wb").write(b"i" + struct.pack("<i", 810) + bad.b)
    old = old_design()
    open(os.path.join(OUT, "i740"), "wb").write(b"i" + struct.pack("<i", 740) + old)
    open(os.path.join(OUT, "a740"), "wb").write(b"a" + struct.pack(">i", 740) + old_big_endian(old))
    open(os.path.join(OUT, "i700"), "wb").write(b"i" + struct.pack("<i", 700) + old_700(old))


if __name__ == "__main__":
    main()
