// make_default_aircraft.cpp -- writes the default aircraft into the app folder at build time: the
// aircraft file the program loads when the one asked for cannot be read (the start-up defaults
// name it), with its airfoils beside it. A plain four-seat, single-engine trainer: a two-bladed
// propeller, a tapered wing with ailerons, a stabiliser and a fin, a box fuselage and
// a cowling, two fuel tanks, no panel instruments (the default panel of its kind serves), in the
// aircraft file's English units. Figures are round values typical of the class.
// Usage: make_default_aircraft <app folder>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/acf_body.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"

namespace {

constexpr float FT = 3.2808399f;  // feet per metre
float           ft(float m) { return m * FT; }

// Airfoils: the 613 text layout, one line of section values (thickness ratio, Reynolds number in
// millions, zero-lift angle, stall angle, ...) and the span-efficiency exponent.
std::string foil(const char* descrip, float t_rat, float re, float almax) {
  char b[400];
  std::snprintf(b, sizeof b,
                "I\n613 version\n1234 device type code\n%s %g %g -2 %g 0.2 0.1 2 1.6 0.4 0.3 1 0.2 0.006 0.0106 2 "
                "-5 5 -0.02 -0.05 -0.06 -0.1 0 0 0 0\n0.8\n",
                descrip, t_rat, re, almax);
  return b;
}

// A trapezoidal wing slot with its root at (x, y, z) m from the reference centre of gravity.
void wing(veh_struct& v, int w, float semilen, float croot, float ctip, int els, float x, float y, float z,
          float sweep, float dihed, const char* root_foil, const char* tip_foil) {
  veh_wing_struct& wg = v.wing[w];
  veh_part_struct& pt = v.part[w];
  pt.part_eq          = 1;
  pt.part_x           = ft(x);
  pt.part_y           = ft(y) + v.cgY;
  pt.part_z           = ft(z) + v.cgZ;
  wg.lat_sign         = (w >= 8 && w % 2 == 0) ? -1.0f : 1.0f;
  wg.is_left          = wg.lat_sign < 0;
  wg.els              = els;
  wg.semilen_SEG      = ft(semilen);
  wg.Croot            = ft(croot);
  wg.Ctip             = ft(ctip);
  wg.sweep1           = sweep;
  wg.dihed1           = dihed;
  TEXT_copy(wg.Rafl0, root_foil);
  TEXT_copy(wg.Rafl1, root_foil);
  TEXT_copy(wg.Tafl0, tip_foil);
  TEXT_copy(wg.Tafl1, tip_foil);
}

// A box body: half-width hw, height h (m), from z0 to z1 about its reference point at (x, y, z).
void box(veh_struct& v, int b, float hw, float h, float z0, float z1, int stations, float x, float y, float z) {
  veh_part_struct& pt    = v.part[b];
  pt.part_eq             = 1;
  pt.part_x              = ft(x);
  pt.part_y              = ft(y) + v.cgY;
  pt.part_z              = ft(z) + v.cgZ;
  pt.s_dim               = stations;
  pt.r_dim               = 8;
  pt.cd                  = 0.1f;
  const float ring[4][2] = {{0, h / 2}, {hw, h / 2}, {hw, -h / 2}, {0, -h / 2}};
  for (int s = 0; s < stations; s++)
    for (int r = 0; r < 8; r++) {
      const int k         = r < 4 ? r : 7 - r;  // the second half mirrors the first
      pt.geo_xyz[s][r][0] = ft(r < 4 ? ring[k][0] : -ring[k][0]);
      pt.geo_xyz[s][r][1] = ft(ring[k][1]);
      pt.geo_xyz[s][r][2] = ft(z0 + (z1 - z0) * s / (stations - 1));
    }
}

void design(veh_struct& v) {
  TEXT_copy(v.tailnum, "N101KV");
  TEXT_copy(v.author, "Kavrel");
  TEXT_copy(v.descrip, "The default aircraft: a plain four-seat trainer.");
  TEXT_copy(v.ICAO, "KVTR");
  v.cockpit_type = 0;
  v.Vso_kts      = 48.0f;
  v.Vs_kts       = 52.0f;
  v.Vfe_kts      = 85.0f;
  v.Vno_kts      = 127.0f;
  v.Vne_kts      = 163.0f;
  v.Gneg         = 1.76f;
  v.Gpos         = 3.8f;
  v.m_empty      = 1500.0f;
  v.m_max        = 2400.0f;
  v.m_fuel_tot   = 318.0f;
  v.num_tanks    = 2;
  v.tank_rat[0]  = 0.5f;
  v.tank_rat[1]  = 0.5f;
  v.cgY          = 1.0f;
  v.cgZ          = 8.0f;
  v.h_eqlbm      = 4.0f;  // the reference point's height above the ground at rest

  v.num_engines        = 1;
  v.num_thrustpoints   = 1;
  v.throt_max_FWD      = 1.0f;
  v.power_max          = 160.0f;
  v.MP_max             = 29.92f;
  v.RSC_idlespeed_ENGN = 600.0f;
  v.RSC_redline_ENGN   = 2700.0f;
  v.RSC_maxgreen_ENGN  = 2500.0f;
  v.rotor_mi_rat       = 1.0f;
  v.inertia_rat_prop   = 1.0f;
  v.max_CHT            = 500.0f;
  veh_engn_struct& e   = v.engn[0];
  e.engn_type          = 0;
  e.prop_type          = 1;
  e.num_blades         = 2.0f;
  e.prop_gear_rat      = 1.0f;
  e.min_pitch          = 12.0f;
  e.max_pitch          = 28.0f;
  e.SFC_idle           = 0.45f;
  for (float& s : e.bladesweep) s = 5.0f;

  // The propeller's blade (slot 0), ahead of the fuselage.
  wing(v, 0, 0.95f, 0.2f, 0.1f, 4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "Kavrel prop.afl", "Kavrel prop.afl");
  v.part[0].part_z = v.cgZ + ft(-2.2f);
  // Wing 1, ailerons on the outer elements.
  wing(v, 8, 5.5f, 1.6f, 1.1f, 8, -0.5f, -0.3f, 0.1f, 2.0f, 1.5f, "Kavrel 12.afl", "Kavrel 12 tip.afl");
  wing(v, 9, 5.5f, 1.6f, 1.1f, 8, 0.5f, -0.3f, 0.1f, 2.0f, 1.5f, "Kavrel 12.afl", "Kavrel 12 tip.afl");
  for (int el = 0; el < 8; el++) {
    v.wing[8].incidence[el] = v.wing[9].incidence[el] = 2.0f - 0.3f * el;
    v.wing[8].ail1[el] = v.wing[9].ail1[el] = el >= 5;
  }
  // Stabiliser halves with elevators, and the fin with its rudder.
  wing(v, 16, 1.7f, 1.0f, 0.7f, 4, -0.1f, 0.2f, 4.6f, 4.0f, 0.0f, "Kavrel 9.afl", "Kavrel 9.afl");
  wing(v, 17, 1.7f, 1.0f, 0.7f, 4, 0.1f, 0.2f, 4.6f, 4.0f, 0.0f, "Kavrel 9.afl", "Kavrel 9.afl");
  for (int el = 0; el < 4; el++) v.wing[16].elv1[el] = v.wing[17].elv1[el] = 1;
  wing(v, 18, 1.4f, 1.2f, 0.7f, 4, 0.0f, 0.3f, 4.4f, 30.0f, 90.0f, "Kavrel 9.afl", "Kavrel 9.afl");
  for (int el = 0; el < 4; el++) v.wing[18].rud1[el] = 1;
  // Control travel, degrees.
  v.elv1_up = v.elv1_dn = 20.0f;
  v.rud1_lft = v.rud1_rgt = 20.0f;
  v.ail1_up = v.ail1_dn = 15.0f;

  // Fuselage and cowling.
  box(v, 56, 0.6f, 1.3f, -2.2f, 5.0f, 8, 0.0f, 0.1f, 0.0f);
  box(v, 77, 0.45f, 0.7f, -0.5f, 0.8f, 3, 0.0f, 0.1f, -1.6f);

  for (int s = 0; s < VEH_INS; ++s) v.ins_type[s] = -1;
}

bool write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_aircraft <app folder>\n");
    return 2;
  }
  // The folder the start-up defaults name (stg.def_pln_path), made by the build.
  const std::string folder = std::string(argv[1]) + "/Aircraft/Heavy Metal/B747-400 United/";

  clear_acf(0);
  design(veh[0]);
  std::vector<uint8_t> body;
  ACFB_write(veh[0], body);
  std::string file(5, '\0');
  file[0] = 'i';
  for (int b = 0; b < 4; ++b) file[1 + b] = (char)((uint32_t)810 >> (8 * b));
  file.append(body.begin(), body.end());

  const bool ok = write_file(folder + "United-Air.acf", file) &&
                  write_file(folder + "airfoils/Kavrel 12.afl", foil("Kavrel_12", 0.12f, 3.0f, 15.0f)) &&
                  write_file(folder + "airfoils/Kavrel 12 tip.afl", foil("Kavrel_12_tip", 0.12f, 3.0f, 16.0f)) &&
                  write_file(folder + "airfoils/Kavrel 9.afl", foil("Kavrel_9", 0.09f, 3.0f, 14.0f)) &&
                  write_file(folder + "airfoils/Kavrel prop.afl", foil("Kavrel_prop", 0.10f, 1.0f, 14.0f));
  if (!ok) {
    std::fprintf(stderr, "make_default_aircraft: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
