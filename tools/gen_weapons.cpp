// gen_weapons.cpp -- writes the project's own weapons into the app folder's "Weapons" folder:
// one version-800 weapon file per release kind, each with a ".png" image beside it. Run at
// build time.
// Usage: gen_weapons <app folder>
//
// Every file goes through the program's own writer (IO_wpn), so it is exactly what the
// program reads. The output is deterministic. Values are in the file's units (feet, pounds,
// square inches for a bullet's section, feet per second for a muzzle speed, pounds-force for
// thrust, degrees), each taken from the published figure named beside it; where a figure is
// rounded or derived, the comment says how.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/IO_WPN.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_veh.h"
#include "png_out.h"

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "gen_weapons: %s\n", what.c_str());
  std::exit(1);
}

constexpr float kPi = 3.14159265f;

// A body of revolution along z (feet from the nose): 'stations' radii at the given z, the
// right half of each ring described from top to bottom (the model build mirrors the left).
struct Station {
  float z, r;
};
void revolve(wpn_struct& w, const std::vector<Station>& st) {
  veh_part_struct& b = w.part;
  const int        half = 8;  // points down the right side
  b.s_dim              = (int32_t)st.size();
  b.r_dim              = 2 * half;
  for (size_t s = 0; s < st.size(); s++)
    for (int k = 0; k < half; k++) {
      const float a          = kPi * (float)k / (float)(half - 1);
      b.geo_xyz[s][k][0] = st[s].r * std::sin(a);
      b.geo_xyz[s][k][1] = st[s].r * std::cos(a);
      b.geo_xyz[s][k][2] = st[s].z;
    }
}

// A cylinder of diameter d and length l (feet) with an ogive nose of 'nose' feet and a boat
// tail of 'tail' feet narrowing to 'tail_r'.
std::vector<Station> store(float d, float l, float nose, float tail, float tail_r) {
  const float          r = 0.5f * d;
  std::vector<Station> st;
  st.push_back({0.0f, 0.0f});
  for (int i = 1; i <= 4; i++) {
    const float f = (float)i / 4.0f;
    st.push_back({nose * f, r * std::sqrt(f * (2.0f - f))});  // tangent ogive, approximated by a circle arc
  }
  st.push_back({l - tail, r});
  st.push_back({l - 0.5f * tail, 0.5f * (r + tail_r)});
  st.push_back({l, tail_r});
  return st;
}

// Fin set i: root and tip chords, semi-span (feet), sweep, the two dihedral angles (degrees)
// and the set's position z (feet from the nose, at the quarter root chord).
void fins(wpn_struct& w, int i, float z, float cr, float ct, float semilen, float sweep, float d0, float d1,
          float steer) {
  w.mis_fin_z[i]        = z;
  w.mis_fin_cr[i]       = cr;
  w.mis_fin_ct[i]       = ct;
  w.mis_fin_semilen[i]  = semilen;
  w.mis_fin_sweep[i]    = sweep;
  w.mis_fin_dihed[i][0] = d0;
  w.mis_fin_dihed[i][1] = d1;
  w.mis_fin_steer[i]    = steer;
  w.mis_fin_conrat[i]   = steer > 0.0f ? 1.0f : 0.0f;
  TEXT_copy(w.mis_afl[i], "NACA 0009.afl");
}

// A cross of four fins from two sets at the same z: upper pair and lower pair.
void cross(wpn_struct& w, int i, float z, float cr, float ct, float semilen, float sweep, float steer) {
  fins(w, i, z, cr, ct, semilen, sweep, 45.0f, 45.0f, steer);
  fins(w, i + 1, z, cr, ct, semilen, sweep, -45.0f, -45.0f, steer);
}

wpn_struct blank(int type) {
  wpn_struct w;
  std::memset(&w, 0, sizeof w);
  w.type = type;
  return w;
}

// 3: a 0.50-inch heavy machine gun. Published: 750 to 850 rounds a minute (13 a second taken),
// muzzle velocity 2,910 ft/s, 0.50 in bore (section pi/4 x 0.5^2 = 0.196 sq in), bullet of
// 660 grains (0.094 lb), gun 84 lb, a box of 400 rounds (62 lb of linked rounds: 400 x 0.155).
wpn_struct gun() {
  wpn_struct w            = blank(3);
  w.bul_rounds_per_sec    = 13.0f;
  w.bul_rounds            = 400.0f;
  w.bul_muzzle_speed      = 2910.0f;
  w.bul_area              = 0.196f;
  w.total_weapon_mass_max = 0.094f;  // what leaves the muzzle: one bullet
  w.added_mass            = 84.0f + 62.0f;
  w.conv_range            = 1000.0f;  // a common harmonisation range, 1,000 ft
  w.gun_del_psi_deg_max   = 0.0f;     // fixed forward
  w.gun_del_the_deg_max   = 0.0f;
  w.part.part_z           = 0.0f;
  revolve(w, {{0.0f, 0.0f}, {0.3f, 0.07f}, {5.4f, 0.07f}, {5.5f, 0.25f}});  // 5.4 ft barrel, 5.5 ft gun
  return w;
}

// 4: a pod of seven 2.75-inch folding-fin rockets. Published: rocket 2.75 in diameter (section
// 5.94 sq in), about 23.6 lb with a 10-lb warhead, motor thrust 1,335 lbf for 1.1 s, pod
// 15.8 in diameter and 63.6 in long, empty 77 lb, ripple interval 0.1 s (10 a second).
wpn_struct rocket_pod() {
  wpn_struct w            = blank(4);
  w.bul_rounds_per_sec    = 10.0f;
  w.bul_rounds            = 7.0f;
  w.bul_muzzle_speed      = 100.0f;  // leaves the tube slowly: the motor does the rest
  w.bul_area              = 5.94f;
  w.total_weapon_mass_max = 23.6f;   // one rocket
  w.fuel_warhead_mass_max = 10.0f;
  w.mis_thrust[0]         = 1335.0f;
  w.mis_duration[0]       = 1.1f;
  w.added_mass            = 77.0f + 7.0f * 23.6f;
  w.part.part_y           = 0.66f;  // hung by its top: half the 15.8 in diameter
  w.part.part_z           = 2.65f;
  revolve(w, store(1.32f, 5.3f, 0.6f, 0.2f, 0.55f));
  return w;
}

// 8: a short-range heat-seeking air-to-air missile. Published: 9.4 ft long, 5 in diameter,
// 188 lb with a 20.8-lb warhead, canards of 1.8 ft span near the nose, tail fins of 2.1 ft
// span; boost motor of about 4,000 lbf. Three stages: boost, then sustain at a quarter of
// the boost thrust, then a short tail-off at a tenth (burn 2.2 s + 2.0 s + 1.0 s, total
// impulse that of the published 5.2 s motor at its mean thrust).
wpn_struct missile() {
  wpn_struct w            = blank(8);
  w.total_weapon_mass_max = 188.0f;
  w.fuel_warhead_mass_max = 20.8f + 61.0f;  // warhead and propellant (61 lb)
  w.cgY                   = 0.0f;
  w.cgZ                   = 4.9f;  // a little aft of mid-length
  w.part.cd               = 0.35f; // a slender body's zero-lift drag on its frontal area
  w.mis_thrust[0] = 4000.0f, w.mis_duration[0] = 2.2f;
  w.mis_thrust[1] = 1000.0f, w.mis_duration[1] = 2.0f;
  w.mis_thrust[2] = 400.0f, w.mis_duration[2] = 1.0f;
  w.mis_cone_width          = 25.0f;  // the seeker's published look angle of 25 degrees
  w.part.part_y             = 0.21f;  // on its rail by its top: half the 5 in diameter
  w.part.part_z             = 4.9f;
  revolve(w, store(0.42f, 9.4f, 0.8f, 0.1f, 0.2f));
  // Canards: 1.8 ft span across (0.9 ft semi-span less the body's 0.21 ft radius).
  cross(w, 0, 1.5f, 0.7f, 0.2f, 0.69f, 45.0f, 10.0f);
  // Tail fins: 2.1 ft span across.
  cross(w, 2, 8.6f, 1.0f, 0.4f, 0.84f, 40.0f, 0.0f);
  return w;
}

// 14: a 500-lb low-drag general-purpose bomb. Published: 500 lb, 87.4 in long, 10.75 in
// diameter, 192 lb of explosive, conical fin assembly of four fins of about 1.6 ft span.
wpn_struct bomb() {
  wpn_struct w            = blank(14);
  w.total_weapon_mass_max = 500.0f;
  w.fuel_warhead_mass_max = 192.0f;
  w.cgZ                   = 3.2f;
  w.part.cd               = 0.3f;
  w.part.part_y           = 0.45f;  // hung by its lugs on top: half the diameter
  w.part.part_z           = 3.2f;
  revolve(w, store(0.9f, 7.3f, 2.0f, 1.5f, 0.3f));
  cross(w, 0, 6.6f, 1.2f, 1.0f, 0.8f, 10.0f, 0.0f);
  return w;
}

// 15: the same bomb with a laser guidance kit. Published: about 800 lb, 10.9 ft long,
// canards at the nose (the seeker's control section) and a folding wing of about 4.4 ft span.
wpn_struct guided_bomb() {
  wpn_struct w            = blank(15);
  w.total_weapon_mass_max = 800.0f;
  w.fuel_warhead_mass_max = 192.0f;
  w.cgZ                   = 5.0f;
  w.part.cd               = 0.35f;
  w.las_range             = 30000.0f;  // a designator's laser seen from about 5 nm
  w.part.part_y           = 0.45f;
  w.part.part_z           = 5.0f;
  revolve(w, store(0.9f, 10.9f, 2.5f, 1.5f, 0.3f));
  cross(w, 0, 1.0f, 0.6f, 0.3f, 0.45f, 30.0f, 10.0f);
  cross(w, 2, 9.9f, 1.4f, 1.0f, 1.75f, 10.0f, 0.0f);
  return w;
}

// 22: the 500-lb bomb with a ballute retarder. Published: 510 lb, the retarder's inflated
// diameter about 4 ft (area pi x 2^2 = 12.6 sq ft), no fins once it opens.
wpn_struct chute_bomb() {
  wpn_struct w            = bomb();
  w.type                  = 22;
  w.total_weapon_mass_max = 510.0f;
  w.mis_drag_chute_S      = 12.6f;
  for (int i = 0; i < 4; i++) w.mis_fin_semilen[i] = 0.0f;
  return w;
}

// A 64 x 64 image: the store's colour along s, a darker band across t.
void write_image(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
  const int            n = 64;
  std::vector<uint8_t> px((size_t)n * n * 3);
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      const float k = (y > 28 && y < 36) ? 0.5f : 1.0f;
      uint8_t*    p = &px[((size_t)y * n + x) * 3];
      p[0] = (uint8_t)(r * k), p[1] = (uint8_t)(g * k), p[2] = (uint8_t)(b * k);
    }
  if (!png_out(path, n, n, 3, px.data(), 0.0, 9)) die("could not write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) die("usage: gen_weapons <app folder>");
  namespace fs          = std::filesystem;
  const std::string dir = std::string(argv[1]) + "/Weapons/";
  fs::create_directories(dir);
  set_unit_factors();
  clear_acf(0);
  const struct {
    const char* name;
    wpn_struct  w;
    uint8_t     r, g, b;
  } weapons[] = {
      {"gun_50.wpn", gun(), 60, 60, 60},
      {"rocket_pod_7.wpn", rocket_pod(), 120, 130, 110},
      {"missile_ir.wpn", missile(), 230, 230, 225},
      {"bomb_500.wpn", bomb(), 90, 100, 70},
      {"bomb_500_guided.wpn", guided_bomb(), 100, 110, 80},
      {"bomb_500_chute.wpn", chute_bomb(), 90, 100, 70},
  };
  for (const auto& e : weapons) {
    veh[0].wpn[0]          = e.w;
    const std::string path = dir + e.name;
    IO_wpn(1, 0, 0, e.name, path, 1);
    if (!fs::exists(path)) die("could not write " + path);
    write_image(dir + std::string(e.name).substr(0, std::strlen(e.name) - 4) + ".png", e.r, e.g, e.b);
  }
  return 0;
}
