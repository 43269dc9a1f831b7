// The world from orbit and the rendering statistics as a user meets them:
// the whole program run in this process on an offscreen window, the
// airliner on KSBD on a clear day, the statistics ticked and the first
// start's texture resolution in the user's preferences. First the airliner,
// its engines running, is lifted to -40 C and leaves contrail puffs, seen
// in the close orbit view. Then a situation file places the aircraft, nose
// north and looking straight down, at 400 km over the demo region, at
// 100 km in the late afternoon, over 175 E and near 85 S, each at the local
// hour of its case; one frame each is drawn and written for a person to
// check the seams between the orbit tiles and against the low-resolution
// sphere, north up, the light and the readable statistics boxes.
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

// One placement: where, how high, at what local hour, and the picture's name.
struct Place {
  const char* png;
  double      lat, lon, ele_m;
  float       hour;
};
const Place kPlaces[] = {
    {"orbit_400km_demo_region.png", 34.1, -117.3, 400000.0, 12.0f},
    {"orbit_100km_late_afternoon.png", 34.1, -117.3, 100000.0, 16.5f},
    {"orbit_400km_175E.png", 20.5, 175.5, 400000.0, 12.0f},
    {"orbit_400km_85S.png", -85.0, 0.5, 400000.0, 12.0f},
};
constexpr int kPlaceCount = (int)(sizeof kPlaces / sizeof kPlaces[0]);

// Frames: first the contrail, climbing from the runway with its engines
// running, its picture kTrail frames on; then the situation of case c is
// loaded at kFirst + c * kEach, the picture read kSettle frames later (the
// region follows the load).
constexpr int kContrail = 10, kTrail = 40;
constexpr int kFirst = kContrail + kTrail + 2, kEach = 12, kSettle = 10;
constexpr int kEnd   = kFirst + kPlaceCount * kEach;

struct Seen {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<int>                  ren_cells;  // statistics boxes in each picture (their grey)
  std::vector<double>               lat, lon, ele;
  int                               contrail_puffs = 0;
  std::vector<uint8_t>              contrail;
  bool                              loaded = true;
  bool                              view_key = false;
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
    bool draw = n >= kContrail && n <= kContrail + kTrail;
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
        zoom.poke_view(1514);  // straight down from the cockpit
        // The sun of the hour at the place: local solar time from the longitude.
        mnw.locl_time = p.hour * 3600.0f;
        mnw.zulu_time = (float)std::fmod((p.hour - p.lon / 15.0 + 48.0) * 3600.0, 86400.0);
      }
      if (f == kFirst + c * kEach + kSettle) {
        // The sun's elevation there, for the person who checks the light.
        std::printf("%s: sun %.1f degrees up at %.1f h local\n", p.png, skyc.lgt_the_sun_mon_any[0],
                    mnw.locl_time / 3600.0);
        s_seen.pictures.push_back(test_read_frame(W, H));
        s_seen.ren_cells.push_back(text_boxes(s_seen.pictures.back()));
        s_seen.lat.push_back(flt[0].dob_lat), s_seen.lon.push_back(flt[0].dob_lon), s_seen.ele.push_back(flt[0].dob_ele);
      }
    }
    if (f == kContrail) {
      // The airliner's engines run on the runway: lifted to -40 C in the
      // day's standard atmosphere, flying north at 200 m/s, an outside view.
      const double h = (con.sl_T_cel + 40.0) * 11019.0 / 71.5;
      flt[0].dob_y += h - flt[0].dob_ele;
      flt[0].vz = -200.0f;
      s_seen.view_key = press_slot_key(86);  // the orbit view, close: the aircraft in the middle
      PUFF_test_record(true);
    }
    if (f == kContrail + kTrail) {
      for (const PuffCall& c : PUFF_test_calls()) s_seen.contrail_puffs += c.color == 22;
      PUFF_test_record(false);
      s_seen.contrail = test_read_frame(W, H);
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
  ASSERT_FALSE(s_seen.contrail.empty());
  EXPECT_TRUE(test_write_build_png("orbit_contrail.png", W, H, s_seen.contrail));
  std::printf("contrail puffs: %d\n", s_seen.contrail_puffs);
  EXPECT_TRUE(s_seen.view_key) << "the orbit view's key";
  EXPECT_GT(s_seen.contrail_puffs, 10) << "the engines trail contrails at -40 C";
}

}  // namespace orbit_program_test
