// The world from orbit and the rendering statistics as a user meets them:
// the whole program run in this process on an offscreen window, the
// airliner on KSBD on a clear day, the statistics ticked and the first
// start's texture resolution in the user's preferences. First the airliner,
// its engines running, is lifted to -40 C and flown north; the orbit camera,
// abeam on its right and a little below, sees the contrail stream aft
// against the sky. Then a situation file places the aircraft, nose north,
// at 400 km over the demo region, over 175 E and near 85 S, looking
// straight down, and at 100 km over the demo region at dusk, where the free
// camera looks 12 degrees down toward the set sun and then away from it;
// each at the local hour of its case. One frame each is drawn and written
// for a person to check the seams between the orbit tiles and against the
// low-resolution sphere, north up, the light, the terminator and the
// readable statistics boxes.
// ctest: one process (the program starts once for every case).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_sitmov.h"
#include "shell_test_support.h"
#include "support/clear_weather.h"
#include "support/picture_support.h"

namespace orbit_program_test {

namespace sr = scripted_run;
constexpr int W = 1024, H = 768;

// One placement: where, how high, at what local hour, where the camera
// looks (straight down from the cockpit, or the free camera at the
// aircraft turned from the sun's bearing and pitched), and the picture's
// name.
struct Place {
  const char* png;
  double      lat, lon, ele_m;
  float       hour;
  bool        free_camera;
  float       from_sun_deg, look_the;  // degrees right of the sun's bearing, degrees up
};
// Dusk: the sun a few degrees under the horizon below the aircraft, so
// that the ground under it is in the night while the ground toward the
// sun, out to the horizon 1100 km away at 100 km up, is still in daylight.
constexpr float kDuskHour = 18.4f;
const Place kPlaces[] = {
    {"orbit_400km_demo_region.png", 34.1, -117.3, 400000.0, 12.0f, false, 0.0f, -90.0f},
    {"orbit_100km_dusk_toward_sun.png", 34.1, -117.3, 100000.0, kDuskHour, true, 0.0f, -12.0f},
    {"orbit_100km_dusk_away.png", 34.1, -117.3, 100000.0, kDuskHour, true, 180.0f, -12.0f},
    {"orbit_400km_175E.png", 20.5, 175.5, 400000.0, 12.0f, false, 0.0f, -90.0f},
    {"orbit_400km_85S.png", -85.0, 0.5, 400000.0, 12.0f, false, 0.0f, -90.0f},
};
constexpr int kDuskToward = 1, kDuskAway = 2;
constexpr int kPlaceCount = (int)(sizeof kPlaces / sizeof kPlaces[0]);

// Frames: first the orbit camera is set and swings out while the airliner
// waits on the runway, its engines running; at kContrail it is lifted and
// flies on, the contrail's picture kTrail frames on (the puffs move in the
// drawn frames); then the situation of case c is loaded at kFirst + c *
// kEach, the picture read kSettle frames later (the region follows the
// load).
constexpr int kCamera = 3, kContrail = 240, kTrail = 60;
constexpr int kFirst = kContrail + kTrail + 3, kEach = 12, kSettle = 10;
constexpr int kEnd   = kFirst + kPlaceCount * kEach;

struct Seen {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<int>                  ren_cells;  // statistics boxes in each picture (their grey)
  std::vector<double>               lat, lon, ele;
  std::vector<float>                sun_deg;   // the sun's elevation at each picture
  int                               contrail_puffs = 0, other_puffs = 0;
  std::vector<uint8_t>              contrail, no_trail;
  bool                              loaded = true;
  bool                              orbit_view = false;
};
Seen s_seen;

// The situation saved at the start, its snapshot moved to a place and an hour.
std::vector<uint8_t> s_sit;
std::string          s_sit_path;
bool write_situation(const std::string& path, double lat, double lon, double ele, float hour) {
  std::vector<uint8_t> b = s_sit;
  if (b.size() != (size_t)PRF_SIT_BYTES) return false;
  uint8_t*     snap = &b[PRF_MAIN_BYTES];
  const double lle[3] = {lat, lon, ele};
  std::memcpy(snap + offsetof(snap_struct, lat_lon_ele), lle, sizeof lle);
  const float t = hour * 3600.0f;
  std::memcpy(snap + offsetof(snap_struct, lcl_tot_time), &t, sizeof t);
  // A snapshot in use, of the user's aircraft, level, nose north, standing still.
  snap[offsetof(snap_struct, byt_dat) + SNAP_BYT_VALID] = 1;
  snap[offsetof(snap_struct, byt_dat) + SNAP_BYT_SLOT]  = 0;
  float vel_angs[9] = {};
  std::memcpy(snap + offsetof(snap_struct, pln_vel_angs), vel_angs, sizeof vel_angs);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

// The statistics' boxes with their text: the cells (of the 9 x 7 grid)
// holding pixels of the interface's light text colour in their 90 x 40 box.
int text_boxes(const std::vector<uint8_t>& px) {
  int n = 0;
  for (int r = 0; r < 7; r++)
    for (int c = 0; c < 9; c++) {
      const int x0 = 17 + 100 * c, y0 = 683 - 50 * r;
      int       ink = 0;
      for (int y = y0; y < y0 + 40; y++)
        for (int x = x0; x < x0 + 90; x++) {
          const uint8_t* p = &px[((size_t)y * W + x) * 4];
          ink += p[0] > 170 && p[1] > 170;
        }
      n += ink >= 5;
    }
  return n;
}

// What the trail adds to the frame without it, on each side of the
// aircraft: pixels changed, and of those the ones made whiter (red, the
// channel the blue sky lacks, up) and darker.
struct TrailSide {
  int changed = 0, whiter = 0, darker = 0;
};
void trail_sides(const std::vector<uint8_t>& with, const std::vector<uint8_t>& without, int x0, int x1,
                 TrailSide* side) {
  for (int y = 0; y < H; y++)
    for (int x = x0; x < x1; x++) {
      const uint8_t* a = &with[((size_t)y * W + x) * 4];
      const uint8_t* b = &without[((size_t)y * W + x) * 4];
      const int      d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      if (d <= 24) continue;
      side->changed++;
      side->whiter += a[0] > b[0] + 16;
      side->darker += a[0] + a[1] + a[2] + 24 < b[0] + b[1] + b[2];
    }
}

// Mean colour of the lowest 'rows' rows of a picture (read bottom row
// first): the ground below the horizon, under the statistics boxes.
struct Mean {
  double r = 0, g = 0, b = 0;
  double sum() const { return r + g + b; }
};
Mean low_rows(const std::vector<uint8_t>& px, int rows) {
  Mean m;
  for (int y = 0; y < rows; y++)
    for (int x = 0; x < W; x++) {
      const uint8_t* p = &px[((size_t)y * W + x) * 4];
      m.r += p[0], m.g += p[1], m.b += p[2];
    }
  const double n = (double)rows * W;
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}

class OrbitProgram : public sr::ScriptedProgramTest {};

TEST_F(OrbitProgram, PlanetFromOrbitStatisticsAndContrail) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV              = 45.0f;  // a user's file holds one; a stored 0 leaves the world undrawn
    stg.output_ren_specs = 1;      // "output rendering tech-specs"
    stg.draw_planet      = 1;
    mnw.tex_res          = 3;      // the first start's texture resolution (0 shrinks a tile to 8 x 8)
  }));
  s_seen = Seen{};
  s_sit.clear();
  s_sit_path   = app_.file("orbit.sit");
  sr::s_script = [] {
    const std::string& sit = s_sit_path;
    const int f = sr::s_frame;
    // Drawn: the frames read, and the contrail's while its puffs move.
    const int n = f + 1;
    bool draw = n >= kContrail && n <= kContrail + kTrail + 1;
    for (int c = 0; c < kPlaceCount; c++) draw = draw || n == kFirst + c * kEach + kSettle;
    sr::s_draw_every = draw ? 1 : 1 << 20;
    if (f == kFirst - 1) {
      ASSERT_EQ(save_sitmov(PRF_SITUATION, sit), 1);
      const std::string bytes = test_read_file(sit);
      s_sit.assign(bytes.begin(), bytes.end());
    }
    for (int c = 0; c < kPlaceCount; c++) {
      const Place& p = kPlaces[c];
      if (f == kFirst + c * kEach) {
        s_seen.loaded = s_seen.loaded && write_situation(sit, p.lat, p.lon, p.ele_m, p.hour) &&
                        load_sitmov(303, PRF_SITUATION, "orbit.sit", sit) == 1;
        // Straight down from the cockpit, or the free camera at the aircraft.
        zoom.poke_view(p.free_camera ? 1542 : 1514);
        // The sun of the hour at the place: local solar time from the longitude.
        mnw.locl_time = p.hour * 3600.0f;
        mnw.zulu_time = (float)std::fmod((p.hour - p.lon / 15.0 + 48.0) * 3600.0, 86400.0);
      }
      // The free camera keeps the angles it is given from its second frame
      // on: turned from the sun's bearing of the frame before.
      if (p.free_camera && f > kFirst + c * kEach && f < kFirst + c * kEach + kSettle) {
        ren.viewer_psi = std::fmod(skyc.lgt_psi_sun_mon_any[0] + p.from_sun_deg + 360.0f, 360.0f);
        ren.viewer_the = p.look_the;
      }
      if (f == kFirst + c * kEach + kSettle) {
        // The sun's elevation there, for the person who checks the light.
        std::printf("%s: sun %.1f degrees up at %.1f h local, bearing %.0f; looking at %.0f, %.0f up\n", p.png,
                    skyc.lgt_the_sun_mon_any[0], mnw.locl_time / 3600.0, skyc.lgt_psi_sun_mon_any[0],
                    ren.final_psi, ren.final_the);
        s_seen.sun_deg.push_back(skyc.lgt_the_sun_mon_any[0]);
        s_seen.pictures.push_back(test_read_frame(W, H));
        s_seen.ren_cells.push_back(text_boxes(s_seen.pictures.back()));
        s_seen.lat.push_back(flt[0].dob_lat), s_seen.lon.push_back(flt[0].dob_lon), s_seen.ele.push_back(flt[0].dob_ele);
      }
    }
    if (f == kCamera) {
      // The orbit camera 120 m out on the right of an aircraft flying
      // north, 15 degrees aft of abeam and 4 degrees below it: the airliner
      // (60 m long) in the middle, the sky behind it, north to the right of
      // the picture. The distance eases toward its request in about a
      // second, the angles faster.
      zoom.poke_view(1520);
      zoom.Pcirc_dist    = 120.0f;
      zoom.Pcirc_psi_rad = -75.0f * con.degtorad;
      zoom.Pcirc_the_rad = -4.0f * con.degtorad;
    }
    if (f == kContrail) {
      // The airliner's engines run on the runway: lifted to -40 C in the
      // day's standard atmosphere, nose north, flying north at 200 m/s.
      const double h = (con.sl_T_cel + 40.0) * 11019.0 / 71.5;
      flt[0].dob_y += h - flt[0].dob_ele;
      flt[0].psi = 0.0f, flt[0].the = 2.0f, flt[0].phi = 0.0f;
      flt[0].vx = 0.0f, flt[0].vy = 0.0f, flt[0].vz = -200.0f;
      s_seen.orbit_view = ren.view_type_act == 1520;
      PUFF_test_record(true);
    }
    // The last frames paused: the aircraft and its engines stop, so that
    // the two pictures differ by the puffs alone.
    if (f == kContrail + kTrail - 1) mnw.paused = 1;
    if (f == kContrail + kTrail) {
      for (const PuffCall& c : PUFF_test_calls()) (c.color == 22 ? s_seen.contrail_puffs : s_seen.other_puffs)++;
      PUFF_test_record(false);
      s_seen.contrail = test_read_frame(W, H);
      // Then the same view a frame on without the trail: every puff gone.
      for (vec_puf_struct& p : puff.vec_puf) p.in_play = 0;
    }
    if (f == kContrail + kTrail + 1) {
      s_seen.no_trail = test_read_frame(W, H);
      mnw.paused      = 0;
    }
    if (f == kEnd) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  EXPECT_TRUE(test_alerts().empty()) << test_alerts()[0].l1;
  EXPECT_TRUE(s_seen.loaded) << "every situation written and loaded";
  ASSERT_EQ((int)s_seen.pictures.size(), kPlaceCount);
  for (int c = 0; c < kPlaceCount; c++) {
    const Place& p = kPlaces[c];
    EXPECT_TRUE(test_write_build_png(p.png, W, H, s_seen.pictures[(size_t)c])) << p.png;
    std::printf("%s: at %.2f %.2f %.0f m, %d statistics boxes\n", p.png, s_seen.lat[(size_t)c], s_seen.lon[(size_t)c],
                s_seen.ele[(size_t)c], s_seen.ren_cells[(size_t)c]);
    EXPECT_NEAR(s_seen.lat[(size_t)c], p.lat, 0.5) << p.png;
    EXPECT_NEAR(s_seen.lon[(size_t)c], p.lon, 0.5) << p.png;
    EXPECT_GT(s_seen.ele[(size_t)c], 0.9 * p.ele_m) << p.png;
    EXPECT_GE(s_seen.ren_cells[(size_t)c], 30) << p.png << ": the statistics boxes";
  }

  // Dusk: the sun a few degrees down; the ground under the horizon (the
  // lowest 300 rows: the horizon lies some 400 rows up) lit by the red of
  // the sunset toward the sun, night blue-grey away from it.
  const Mean toward = low_rows(s_seen.pictures[kDuskToward], 300);
  const Mean away   = low_rows(s_seen.pictures[kDuskAway], 300);
  std::printf("dusk: sun %.1f degrees up; the ground toward the sun %.0f %.0f %.0f, away %.0f %.0f %.0f\n",
              s_seen.sun_deg[kDuskToward], toward.r, toward.g, toward.b, away.r, away.g, away.b);
  EXPECT_LT(s_seen.sun_deg[kDuskToward], 0.0f) << "the sun has set";
  EXPECT_GT(s_seen.sun_deg[kDuskToward], -6.0f) << "civil dusk";
  EXPECT_GT(toward.sum(), 1.5 * away.sum()) << "brighter toward the sun";
  EXPECT_GT(toward.r, 1.5 * toward.b) << "red toward the sun";
  EXPECT_GE(away.b, away.r) << "no red away from it";

  // The contrail: white puffs streaming aft (left of the picture) from the
  // engines, nothing ahead of the aircraft.
  ASSERT_FALSE(s_seen.contrail.empty());
  ASSERT_FALSE(s_seen.no_trail.empty());
  EXPECT_TRUE(test_write_build_png("orbit_contrail.png", W, H, s_seen.contrail));
  EXPECT_TRUE(test_write_build_png("orbit_contrail_removed.png", W, H, s_seen.no_trail));
  TrailSide aft, ahead;
  trail_sides(s_seen.contrail, s_seen.no_trail, 0, 400, &aft);
  trail_sides(s_seen.contrail, s_seen.no_trail, 624, W, &ahead);
  std::printf("contrail puffs: %d (other puffs %d); aft %d changed, %d whiter, %d darker; ahead %d changed\n",
              s_seen.contrail_puffs, s_seen.other_puffs, aft.changed, aft.whiter, aft.darker, ahead.changed);
  EXPECT_TRUE(s_seen.orbit_view) << "the orbit view";
  EXPECT_GT(s_seen.contrail_puffs, 10) << "the engines trail contrails at -40 C";
  // The trail 200 m long aft, some 400 pixels at 120 m; ahead of the nose
  // nothing moved (the aircraft stood paused); white on the blue sky.
  EXPECT_GT(aft.changed, 2000) << "the trail aft of the aircraft";
  EXPECT_LT(ahead.changed, aft.changed / 20) << "nothing ahead of it";
  EXPECT_GT(aft.whiter, aft.darker) << "a white trail, not smoke";
}

}  // namespace orbit_program_test
