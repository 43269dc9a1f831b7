// Our road network in the running program: one start in a copy of the app
// folder with the demo tiles, on an offscreen window, in this process. The
// tiles name "lib/roads/tolvik.net" and load without a network or resource
// complaint; KSBD's tile gets one road layer per texture plus the wire
// layer, and its sparse junction ids come through. Then pictures: the
// access road seen from above at road density 1 and 0 (its corridor's
// pixels differ), a view along the power line, and a night view where each
// street lamp on the picture shows its warm light. In the power-line view
// every wire point within a kilometre that falls on open sky (in the same
// frame drawn without the wire layers) shows a dark wire pixel, and the
// pulsing "Paused" label is as bright as its pulse in both frames.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "demo_area_start.h"
#include "flightmodel/quaternion.h"
#include "pluginhost/TolvPluginSeams.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "scenery/road_extrude.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace demo_roads_test {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

// The points whose pixels the drawing hook finds (world metres), and those
// pixels, taken with the camera the frame draws its world with.
std::vector<std::vector<double>>& probe_points() {
  static std::vector<std::vector<double>> p;
  return p;
}
std::vector<std::pair<int, int>>& probe_pixels() {
  static std::vector<std::pair<int, int>> p;
  return p;
}
int catch_probes(int phase) {
  if (phase != 2) return 1;
  probe_pixels().clear();
  for (const auto& w : probe_points()) {
    double pix[2];
    xcam.mtr_to_pix(w.data(), pix);
    probe_pixels().push_back({(int)std::lround(pix[0] * mnw.xy_scale_now + mnw.win_x),
                              (int)std::lround(pix[1] * mnw.xy_scale_now + mnw.win_y)});
  }
  return 1;
}

Picture shoot(const std::string& png) { return demo_shoot(png, catch_probes); }

// The aircraft 'up_m' over (x, y, z), 'back_m' short of it along 'psi_deg',
// nose down 'pitch_deg', still.
void look_at(const float at[3], float psi_deg, float back_m, float up_m, float pitch_deg) {
  const float p = psi_deg * con.degtorad;
  demo_place_still(at[0] - back_m * std::sin(p), at[1] + up_m, at[2] + back_m * std::cos(p), psi_deg, pitch_deg);
}

// The first chain of a road type in the loaded region, with its tile.
const RoadChain_t* find_chain(int type, xdeg_struct** tile) {
  for (auto& column : xdeg)
    for (xdeg_struct& t : column)
      for (const RoadChain_t& c : t.road_data.final_chains[0])
        if (c.type == type && c.shape_points.size() >= 9) {
          *tile = &t;
          return &c;
        }
  return nullptr;
}

// The wire points of a tile's wire layer (every vertex of its line strips),
// as the extrusion hands them to the terrain's receiver.
void catch_wire(int kind, int count, float* xyz, float*, float, float, void* ref) {
  if (kind != ROAD_GEO_LINE_STRIP) return;
  auto& out = *(std::vector<std::vector<double>>*)ref;
  for (int i = 0; i < count; ++i) out.push_back({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
}
void no_object(double, double, double, double, bool, int, void*, void*) {}
std::vector<std::vector<double>> wire_points(xdeg_struct& tile) {
  std::vector<std::vector<double>> pts;
  for (size_t l = 0; l < tile.road_def.texes.size(); ++l)
    if (tile.road_def.texes[l] == ROAD_WIRE_SLOT)
      tile.road_data.ExtrudeArea((int)l, tile.road_def, 0, 0, catch_wire, no_object, &pts, nullptr, nullptr);
  return pts;
}

}  // namespace demo_roads_test

TEST(DemoRoads, NetworkLoadsAndDrawsByDensity) {
  using namespace demo_roads_test;
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  // The field of view a user's file holds: a stored 0 leaves the world undrawn.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, false, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV          = 45.0f;
    stg.draw_vecs_03 = 1;
  }));
  start_with_demo_tiles(app);
  const std::string err = test_read_file(app.file("Error.out"));
  EXPECT_EQ(err.find("Could not load network def!"), std::string::npos) << err;
  EXPECT_EQ(err.find("Failed to find resource"), std::string::npos) << err;

  // KSBD's tile (34 N, 118 W: slot 1, 1): the definition's one texture and
  // the wire layer, a layer each; ids near 2^31 - 1 and above 2^31.
  xdeg_struct& ksbd_tile = xdeg[1][1];
  ASSERT_EQ(ksbd_tile.road_def.texes.size(), 2u);
  EXPECT_EQ(ksbd_tile.road_def.texes[1], ROAD_WIRE_SLOT);
  for (int32_t slot : ksbd_tile.road_def.texes) {
    int layers = 0;
    for (const xlay_struct& l : ksbd_tile.tex_layers) layers += l.plane_tex_ref == slot;
    EXPECT_EQ(layers, 1) << "slot " << slot;
  }
  bool near_top = false, above = false;
  for (const auto& [id, j] : ksbd_tile.road_data.building_junctions) {
    near_top |= id >= 2147483000u && id <= 2147483647u;
    above |= id > 2147483648u;
    EXPECT_EQ((uint32_t)j->id, id);
  }
  EXPECT_TRUE(near_top);
  EXPECT_TRUE(above);

  // The access road from 300 m up, looking down its middle.
  xdeg_struct*       tile   = nullptr;
  const RoadChain_t* access = find_chain(3, &tile);
  ASSERT_NE(access, nullptr);
  const int    n   = (int)(access->shape_points.size() / 3) + 2;
  // A copy: the region is read again below, and the chain's points with it.
  const float* mid_pt = access->get_nth_pt(n / 2);
  const float  mid[3] = {mid_pt[0], mid_pt[1], mid_pt[2]};
  float        d[3];
  access->get_nth_dir(n / 2 - 1, d);
  const float psi = std::atan2(d[0], -d[2]) * con.radtodeg;
  probe_points().clear();
  // The centre line every 5 m, away from the chain's ends.
  for (int i = 1; i + 2 < n; ++i) {
    const float *a = access->get_nth_pt(i), *b = access->get_nth_pt(i + 1);
    const int    steps = (int)(std::hypot(b[0] - a[0], b[2] - a[2]) / 5.0f);
    for (int k = 0; k < steps; ++k) {
      const double f = (double)k / steps;
      probe_points().push_back({a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])});
    }
  }
  mnw.paused = 1;
  look_at(mid, psi, 250.0f, 300.0f, 45.0f);
  const Picture with = shoot("demo_roads_access.png");
  const std::vector<std::pair<int, int>> where = probe_pixels();
  ASSERT_FALSE(where.empty());

  // A view along the power line from 8 m up, 60 m short of its second
  // point and nose up 8 degrees: the wires cross the sky, not the ground.
  xdeg_struct*       ptile = nullptr;
  const RoadChain_t* power = find_chain(20, &ptile);
  ASSERT_NE(power, nullptr);
  power->get_nth_dir(1, d);
  const float  power_psi = std::atan2(d[0], -d[2]) * con.radtodeg;
  const float* pylon     = power->get_nth_pt(1);
  // Every wire point within a kilometre of the camera.
  look_at(pylon, power_psi, 60.0f, 8.0f, -8.0f);
  probe_points().clear();
  {
    const std::vector<std::vector<double>> wire = wire_points(*ptile);
    for (size_t i = 0; i < wire.size(); ++i)
      if (std::hypot(wire[i][0] - flt[0].dob_x, wire[i][1] - flt[0].dob_y, wire[i][2] - flt[0].dob_z) < 1000.0)
        probe_points().push_back(wire[i]);
  }
  ASSERT_GT(probe_points().size(), 20u);
  const Picture                          wires = shoot("demo_roads_power_line.png");
  const std::vector<std::pair<int, int>> where_wires = probe_pixels();
  const float                            pulse_wires = mnw.pulse_alpha;
  // The same frame with the wire layers left out (a layer with an empty
  // index is not drawn): where a wire point falls on open sky there, the
  // picture with them shows a dark wire pixel.
  std::vector<std::pair<xlay_struct*, int32_t>> hidden;
  for (auto& column : xdeg)
    for (xdeg_struct& t : column)
      for (xlay_struct& l : t.tex_layers)
        if (l.plane_tex_ref == ROAD_WIRE_SLOT) hidden.push_back({&l, l.scene_buckets.mTotal}), l.scene_buckets.mTotal = 0;
  const Picture sky = shoot("demo_roads_power_line_none.png");
  const float   pulse_sky = mnw.pulse_alpha;
  for (auto& [l, total] : hidden) l->scene_buckets.mTotal = total;
  // The "Paused" label (the status line 110 rows under the window's top)
  // pulses by design: its letters are white times the frame's pulse, 0.4
  // to 1.0. With the wire layers drawn before it they are as bright as
  // without: the layers leave no state that dims what follows.
  auto label_white = [](const Picture& p) {
    int best = 0;
    for (int y = 768 - 112; y < 768 - 100; ++y)
      for (int x = 480; x < 544; ++x) best = std::max(best, (int)p[((size_t)y * 1024 + x) * 4]);
    return best;
  };
  std::printf("the paused label: %d at pulse %.2f with the wires, %d at %.2f without\n", label_white(wires),
              pulse_wires, label_white(sky), pulse_sky);
  EXPECT_NEAR(label_white(wires), 255.0f * pulse_wires, 8.0f) << "the label after the wire layers";
  EXPECT_NEAR(label_white(sky), 255.0f * pulse_sky, 8.0f) << "the label without them";
  int on_sky = 0, dark = 0;
  for (const auto& [x, y] : where_wires) {
    if (x < 2 || y < 2 || x > 1021 || y > 765) continue;
    const size_t k0 = ((size_t)y * 1024 + x) * 4;
    if (!(sky[k0 + 2] > 150 && sky[k0 + 2] > sky[k0 + 1] + 20)) continue;  // blue: the sky
    ++on_sky;
    bool wire = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const size_t k = ((size_t)(y + dy) * 1024 + (x + dx)) * 4;
        wire |= sky[k + 2] - wires[k + 2] > 80;
      }
    dark += wire;
  }
  ASSERT_GT(on_sky, 20);
  EXPECT_GE(dark * 10, on_sky * 9) << dark << " of " << on_sky << " wire points against the sky";

  // By night over the access road (22:00 local, 7.8 hours behind UTC).
  const float day_locl = mnw.locl_time, day_zulu = mnw.zulu_time;
  mnw.locl_time        = 22.0f * 3600.0f;
  mnw.zulu_time        = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
  // The street lamps' lights within 600 m of the view's middle: the light
  // sits 1.6 m out along the model's x, turned by the instance's heading.
  probe_points().clear();
  for (const auto& [path, M] : vec_mod_index) {
    if (path.find("lamp.obj") == std::string::npos) continue;
    for (auto& column : xdeg)
      for (xdeg_struct& t : column)
        for (xlay_struct& l : t.tex_layers)
          for (const auto& level : l.objct_buckets.mItems)
            for (const auto& [cell, items] : level)
              for (const scene_objct_struct* o : items) {
                if (o->M_SIM != M) continue;
                const double c = std::cos(o->psi * con.degtorad), s = std::sin(o->psi * con.degtorad);
                const double p[3] = {o->xyz[0] + 1.6 * c, o->xyz[1] + 8.8, o->xyz[2] + 1.6 * s};
                if (std::hypot(p[0] - mid[0], p[2] - mid[2]) < 600.0) probe_points().push_back({p[0], p[1], p[2]});
              }
  }
  ASSERT_GT(probe_points().size(), 5u);
  look_at(mid, psi, 250.0f, 300.0f, 45.0f);
  const Picture night = shoot("demo_roads_night.png");
  mnw.locl_time = day_locl, mnw.zulu_time = day_zulu;
  // Each lamp on the picture shows a warm light (the lamp's colour, 1, 0.85,
  // 0.6: red well over blue) within two pixels of its light's point; the
  // road's paint and the ground at night are grey or dark. The sprite's
  // glow from 390 m peaks near 0.45 of full red, its alpha (0.5 to 1) one
  // draw of the model's light, so the bound is 50 with red 20 over blue.
  int lamps = 0, lit = 0;
  for (const auto& [x, y] : probe_pixels()) {
    if (x < 3 || y < 3 || x > 1020 || y > 764) continue;
    ++lamps;
    bool warm = false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const size_t k = ((size_t)(y + dy) * 1024 + (x + dx)) * 4;
        warm |= night[k] >= 50 && night[k] >= night[k + 2] + 20;
      }
    lit += warm;
  }
  std::printf("street lamps lit at night: %d of %d on the picture\n", lit, lamps);
  ASSERT_GT(lamps, 5);
  EXPECT_GE(lit * 10, lamps * 9) << lit << " of " << lamps << " street lamps show their light";

  // Density 0: the region read again without roads; the same view.
  stg.draw_vecs_03 = 0;
  load_region(1);
  EXPECT_TRUE(xdeg[1][1].road_data.final_chains[0].empty());
  look_at(mid, psi, 250.0f, 300.0f, 45.0f);
  const Picture without = shoot("demo_roads_access_none.png");
  int inside = 0, changed = 0;
  for (const auto& [x, y] : where) {
    if (x < 2 || y < 2 || x > 1021 || y > 765) continue;
    ++inside;
    bool differs = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const size_t k = ((size_t)(y + dy) * 1024 + (x + dx)) * 4;
        differs |= std::abs(with[k] - without[k]) + std::abs(with[k + 1] - without[k + 1]) +
                       std::abs(with[k + 2] - without[k + 2]) > 24;
      }
    changed += differs;
  }
  ASSERT_GT(inside, 50);
  EXPECT_GE(changed * 10, inside * 8) << changed << " of " << inside << " centre-line points";
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
