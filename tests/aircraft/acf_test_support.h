// acf_test_support.h -- a small flyable design and the aircraft files made from it, shared by
// the aircraft tests.
//
// The design is a single-engine propeller aeroplane in the file's units: one carburetted piston
// engine with a two-bladed adjustable propeller, wing 1 (slots 8/9, right half the master),
// a fuselage (body 56), two fuel tanks. It passes every design check; each check's test breaks
// one value of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "aircraft/OLD_io_acf.h"
#include "core/acf_body.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "scenery/IO_OBJ.h"
#include "support/test_support.h"

namespace acf_test {

// Body offsets (file offset less the 5-byte header) of what the tests reach into.
constexpr size_t WING_AT    = 157144 + 8 * 160;  // first wing record, current layout
constexpr size_t WING_BYTES = 2228;
constexpr size_t WING_OLD   = 1740;
constexpr size_t WATT_AT    = 1424652;
constexpr size_t BODY       = 1437228;
constexpr size_t BODY_OLD   = 1409900;

// Global records the aircraft code reads, reset for each test: the records
// as before the entry point (test_reset_records), then every slot's design
// forgotten and the panel texts the loaders name.
inline void reset_aircraft_records() {
  test_reset_records();
  set_unit_factors();
  for (int p = 0; p < VEH_SLOTS; ++p) {
    clear_acf(p);
    ACF_forget_design(p);
  }
  for (int p = 0; p < FLT_SLOT_COUNT; ++p) clear_flt(p);
  nav.otto_ah_is_elec = 0;
  nav.otto_dg_is_elec = 0;
  for (int n = 1200; n < 1300; ++n) stl.text[n] = "slot " + std::to_string(n - 1200);
  build_obs_set_test_hook(nullptr);
  app_path.clear();
  test_alerts().clear();
}

// The flyable design, written into the cleared slot p.
inline void make_design(int p) {
  clear_acf(p);
  veh_struct& v = veh[p];
  TEXT_copy(v.tailnum, "N172K");
  TEXT_copy(v.author, "Test bench");
  TEXT_copy(v.descrip, "A four-seat trainer");
  TEXT_copy(v.ICAO, "C172");
  v.Vne_kts = 163.0f;
  v.Gneg    = 1.76f;
  v.Gpos    = 3.8f;
  v.m_empty = 1500.0f;
  v.m_max   = 2400.0f;

  v.num_engines         = 1;
  v.num_thrustpoints    = 1;
  v.throt_max_FWD       = 1.0f;
  v.power_max           = 160.0f;
  v.MP_max              = 29.92f;
  v.RSC_idlespeed_ENGN  = 600.0f;
  v.RSC_redline_ENGN    = 2700.0f;
  v.RSC_maxgreen_ENGN   = 2500.0f;
  v.rotor_mi_rat        = 1.0f;
  v.inertia_rat_prop    = 1.0f;
  v.max_CHT             = 500.0f;
  veh_engn_struct& e    = v.engn[0];
  e.engn_type           = 0;
  e.prop_type           = 1;
  e.num_blades          = 2.0f;
  e.prop_gear_rat       = 1.0f;
  e.min_pitch           = 12.0f;
  e.max_pitch           = 28.0f;
  e.SFC_idle            = 0.45f;
  v.wing[0].els         = 4;  // the propeller's blade elements
  v.wing[0].semilen_SEG = 3.0f;
  v.wing[0].Croot       = 0.5f;
  v.wing[0].Ctip        = 0.3f;

  v.m_fuel_tot  = 318.0f;
  v.num_tanks   = 2;
  v.tank_rat[0] = 0.5f;
  v.tank_rat[1] = 0.5f;

  veh_wing_struct& w = v.wing[9];
  w.els              = 4;
  w.semilen_SEG      = 18.0f;
  w.Croot            = 5.3f;
  w.Ctip             = 3.7f;
  w.dihed1           = 1.5f;
  TEXT_copy(w.Rafl0, "NACA 2412");
  for (int el = 2; el < 4; ++el) w.ail1[el] = 1;
  // The left half's length as the design program stores it: the part flags are decided from
  // the stored lengths before the halves are mirrored.
  v.wing[8].semilen_SEG = w.semilen_SEG;
  v.part[9].part_x      = 2.0f;
  v.part[9].part_z      = 8.0f;

  v.part[56].part_eq = 1;
  v.part[56].s_dim   = 12;
  v.part[56].r_dim   = 16;

  v.cgZ = 9.0f;
  for (int s = 0; s < VEH_INS; ++s) v.ins_type[s] = -1;
}

// The header of a little-endian file: 'i', then the version.
inline std::string file_header(int version) {
  std::string f(5, '\0');
  f[0] = 'i';
  for (int b = 0; b < 4; ++b) f[1 + b] = (char)((uint32_t)version >> (8 * b));
  return f;
}

// A whole file of the slot as it stands: 'i', the version, the body in the current layout (810)
// or with each wing record cut to the older length (8000).
inline std::string file_of(int p, int version = 810) {
  std::vector<uint8_t> body;
  ACFB_write(veh[p], body);
  std::string f;
  f.reserve(5 + body.size());  // one block for the file: a copy grown by the body costs fresh pages
  f.append(file_header(version));
  if (version != 8000) return f.append((const char*)body.data(), body.size());
  f.append((const char*)body.data(), WING_AT);
  for (size_t w = 0; w < VEH_WING; ++w) f.append((const char*)body.data() + WING_AT + w * WING_BYTES, WING_OLD);
  const size_t rest = WING_AT + VEH_WING * WING_BYTES;
  f.append((const char*)body.data() + rest, body.size() - rest);
  return f;
}

// Writes file_of(p) (the current layout) to 'out', from a body kept between calls: the file's
// and the body's blocks (1.4 MB each for a whole design) are fresh memory each time they are made
// under the address sanitizer, which maps such blocks on their own. True when all was written.
inline bool write_file_of(int p, FILE* out) {
  static std::vector<uint8_t> body;
  ACFB_write(veh[p], body);
  const std::string head = file_header(810);
  return std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
         std::fwrite(body.data(), 1, body.size(), out) == body.size();
}

// The big-endian twin of a current 'i' file, as a big-endian machine writes its memory image:
// every 4-byte word reversed, except the texts, whose bytes stand in reading order.
inline std::string twin_of(const std::string& le) {
  std::string f = le;
  f[0]          = 'a';
  auto rev      = [&](size_t at, size_t n) {
    for (size_t i = at; i + 4 <= at + n; i += 4) {
      std::swap(f[5 + i], f[5 + i + 3]);
      std::swap(f[5 + i + 1], f[5 + i + 2]);
    }
  };
  std::swap(f[1], f[4]);
  std::swap(f[2], f[3]);
  rev(0, f.size() - 5);
  rev(1012, 40);   // tailnum
  rev(1052, 500);  // author
  rev(1552, 500);  // descrip
  for (size_t a = 0; a < VEH_WATT; ++a) rev(WATT_AT + a * 72, 40);
  for (size_t w = 0; w < VEH_WING; ++w)
    for (size_t t = 0; t < 4; ++t) rev(WING_AT + w * WING_BYTES + 12 + t * 40, 40);
  return f;
}

// [SECTION] Legacy files (versions 700 and 740)

// The flyable design of make_design in the legacy record: engines and slots as parallel arrays,
// wing slot 9 the right wing half, legacy slot 44 the fuselage (part 56).
inline void make_old_design(OLD_veh_stored_struct& o) {
  std::memset(&o, 0, sizeof o);
  TEXT_copy(o.tailnum, "N172K");
  TEXT_copy(o.author, "Test bench");
  TEXT_copy(o.descrip, "A four-seat trainer");
  TEXT_copy(o.ICAO, "C172");
  o.Vne_kts            = 163.0f;
  o.Gneg               = 1.76f;
  o.Gpos               = 3.8f;
  o.m_empty            = 1500.0f;
  o.m_max              = 2400.0f;
  o.num_engines        = 1;
  o.num_thrustpoints   = 1;
  o.throt_max_FWD      = 1.0f;
  o.power_max          = 160.0f;
  o.MP_max             = 29.92f;
  o.RSC_idlespeed_ENGN = 600.0f;
  o.RSC_redline_ENGN   = 2700.0f;
  o.RSC_maxgreen_ENGN  = 2500.0f;
  o.rotor_mi_rat       = 1.0f;
  o.inertia_rat_prop   = 1.0f;
  o.max_CHT            = 500.0f;
  o.engn_type[0]       = 0;
  o.prop_type[0]       = 1;
  o.num_blades[0]      = 2.0f;
  o.prop_gear_rat[0]   = 1.0f;
  o.min_pitch[0]       = 12.0f;
  o.max_pitch[0]       = 28.0f;
  o.SFC[0]             = 0.45f;
  o.els[0]             = 4;
  o.semilen_SEG[0]     = 3.0f;
  o.Croot[0]           = 0.5f;
  o.Ctip[0]            = 0.3f;
  o.m_fuel_tot         = 318.0f;
  o.num_tanks          = 2;
  o.tank_rat[0]        = 0.5f;
  o.tank_rat[1]        = 0.5f;
  o.els[9]             = 4;
  o.semilen_SEG[9]     = 18.0f;
  o.Croot[9]           = 5.3f;
  o.Ctip[9]            = 3.7f;
  o.dihed1[9]          = 1.5f;
  TEXT_copy(o.Rafl0[9], "NACA 2412");
  for (int el = 2; el < 4; ++el) o.ail1[9][el] = 1;
  o.semilen_SEG[8] = 18.0f;
  o.part_x[9]      = 2.0f;
  o.part_z[9]      = 8.0f;
  o.part_eq[44]    = 1;
  o.cgZ            = 9.0f;
  for (int s = 0; s < VEH_INS; ++s) o.ins_type[s] = -1;
  // The fuselage's sections run aft, as the converter wants them.
  for (int s = 0; s < VEH_SECTIONS; ++s)
    for (int r = 0; r < VEH_SECT_PTS; ++r) o.body_Z[44][s][r] = (float)s;
}

// A legacy 'i' file of the record: header, then the stored record. For version 700 the first 200
// instrument entries are packed as that version holds them (four arrays of 200, then 1600 unused
// bytes).
inline std::string old_file_of(const OLD_veh_stored_struct& o, int version = 740) {
  std::string f = file_header(version);
  f.append(reinterpret_cast<const char*>(&o), sizeof o);
  if (version == 700) {
    char* block = f.data() + 5 + offsetof(OLD_veh_stored_struct, ins_type);
    std::memset(block, 0, 4800);
    std::memcpy(block, o.ins_type, 800);
    std::memcpy(block + 800, o.ins_size, 800);
    std::memcpy(block + 1600, o.ins_x, 800);
    std::memcpy(block + 2400, o.ins_y, 800);
  }
  return f;
}

// The 'a' twin of a legacy 'i' file, as a big-endian machine writes its memory image: every word
// reversed but the texts, whose bytes stand in reading order.
inline std::string old_twin_of(const std::string& le) {
  std::string f = le;
  f[0]          = 'a';
  auto rev      = [&](size_t at, size_t n) {
    for (size_t i = at; i + 4 <= at + n; i += 4) {
      std::swap(f[5 + i], f[5 + i + 3]);
      std::swap(f[5 + i + 1], f[5 + i + 2]);
    }
  };
  std::swap(f[1], f[4]);
  std::swap(f[2], f[3]);
  rev(0, f.size() - 5);
  using O = OLD_veh_stored_struct;
  for (size_t at : {offsetof(O, name), offsetof(O, path), offsetof(O, author), offsetof(O, descrip)}) rev(at, 500);
  rev(offsetof(O, tailnum), 40);
  // The byte fields from is_hm to the ICAO's spare bytes, and rev_con with its spare bytes: in
  // reading order (the ICAO begins at a half word, so the reader's word reversal mixes it).
  rev(offsetof(O, is_hm), 44);
  rev(offsetof(O, rev_con), 80);
  for (size_t a = 0; a < 73; ++a)
    for (size_t t : {offsetof(O, Rafl0), offsetof(O, Rafl1), offsetof(O, Tafl0), offsetof(O, Tafl1)})
      rev(t + a * 40, 40);
  for (size_t a = 0; a < 24; ++a) rev(offsetof(O, wpn_name) + a * 500, 500);
  return f;
}

// Points slot p at a file: its caller's name and path.
inline void aim(int p, const std::string& path, const std::string& name = "Test.acf") {
  TEXT_copy(veh[p].path, path);
  TEXT_copy(veh[p].name, name);
}

// Runs f, which must raise a fatal alert; returns its record.
template <class F>
AlertRecord fatal_of(F&& f) {
  try {
    f();
  } catch (const TestAlert& a) {
    return a.rec;
  }
  ADD_FAILURE() << "no fatal alert";
  return AlertRecord{0, "", "", "", "", -1, "", 0};
}

}  // namespace acf_test
