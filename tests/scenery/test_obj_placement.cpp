// Object placements of a tile: the density thinning of the placement
// callback, the road-object receiver, NAVAID objects, object layers and the
// filing of placements in their layers' indexes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "library_writer.h"
#include "nav/io_apt_nav.h"
#include "obj_writer.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "scenery/road_extrude.h"
#include "shell/texman.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// randrat as the tests set it: a spread of values with chosen entries at
// the start, so that each case can be worked out by hand.
void fill_randrat() {
  for (int i = 0; i < RANDRAT_COUNT; ++i) randrat[i] = (float)((i * 7919) % 10000) / 10000.0f * 0.9999f;
  randrat[0] = 0.2f;     // the 10000th placement: kept at level 3
  randrat[1] = 0.9f;     // dropped below level 6
  randrat[2] = 0.2499f;  // kept at level 3
  randrat[3] = 0.25f;    // 36 x 0.25 = 9: dropped at level 3 (9 is not below 9)
  randrat[4] = 0.0f;     // kept at every level but 0
}

// The rule stated as a probability: kept when 36 r < level^2.
bool kept(int level, int req, unsigned def, int n) {
  if (req != -1 && (int)def >= req) return true;
  return 36.0 * (double)randrat[n % 10000] < (double)(level * level);
}

class Placements : public ::testing::Test {
protected:
  DSF_LoadState s{};
  float         saved_randrat[RANDRAT_COUNT];

  void SetUp() override {
    test_reset_records();
    std::copy(randrat, randrat + RANDRAT_COUNT, saved_randrat);
    fill_randrat();
    set_unit_factors();
    set_planet_specs(0);
    env.planet  = 0;
    env.lat_sou = 47;
    env.lon_wes = 8;
    DSF_CleanLoadState(&s);
  }
  void TearDown() override { std::copy(saved_randrat, saved_randrat + RANDRAT_COUNT, randrat); }

  // Both passes over 'defs' (one placement each at 48.5 N, 9.25 E, heading
  // 10 + its number), as the reader runs them.
  void run(const std::vector<unsigned>& defs) {
    for (int pass = 0; pass < 2; ++pass) {
      s.pass = pass;
      for (size_t i = 0; i < defs.size(); ++i) {
        const double ll[2] = {9.25, 48.5};
        DSF_AddObject(defs[i], ll, 10.0 + (double)i, &s);
      }
      if (pass == 0) {
        s.object_instances.resize((size_t)s.obj_count);
        s.obj_count = s.obj_pure_count = 0;
      }
    }
  }
};

}  // namespace

TEST_F(Placements, ThinningBySettingAndRequiredDefinitions) {
  struct Case {
    const char* name;
    int         setting;
    int         req_level, req_index;  // "sim/require_object", -1 none
    int         count;
  } cases[] = {
      {"setting0_nothing", 0, -1, -1, 300}, {"setting6_all", 6, -1, -1, 300},        {"setting3", 3, -1, -1, 10002},
      {"setting1", 1, -1, -1, 2000},        {"req_2_5_at_2", 2, 2, 5, 400},          {"req_2_5_at_1", 1, 2, 5, 400},
      {"setting_9_clamped", 9, -1, -1, 50}, {"setting_neg_clamped", -4, -1, -1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DSF_CleanLoadState(&s);
    s.object_instances.clear();
    if (c.req_level >= 0) s.required_objs[c.req_level] = c.req_index;
    stg.draw_objs_06 = c.setting;
    std::vector<unsigned> defs;
    for (int i = 0; i < c.count; ++i) defs.push_back((unsigned)(i % 8));
    run(defs);
    const int        level = std::clamp(c.setting, 0, 6);
    const int        req   = s.required_objs[level];
    std::vector<int> want;  // offered placement numbers, from 1
    for (int n = 1; n <= c.count; ++n)
      if (kept(level, req, defs[(size_t)n - 1], n)) want.push_back(n);
    ASSERT_EQ(s.object_instances.size(), want.size());
    EXPECT_EQ(s.obj_count, (int)want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(s.object_instances[k].M_DSF, (int)defs[(size_t)want[k] - 1]);
      EXPECT_EQ(s.object_instances[k].psi, (float)(10.0 + want[k] - 1));
      EXPECT_EQ(s.object_instances[k].calc_y, 1);
    }
  }
  // The hand-picked entries at level 3: placements 2 and 4 are kept, 1 and
  // 3 are not; the 10000th reads randrat[0] (kept), the 10001st randrat[1].
  DSF_CleanLoadState(&s);
  s.object_instances.clear();
  stg.draw_objs_06 = 3;
  run(std::vector<unsigned>(10001, 0));
  ASSERT_GE(s.object_instances.size(), 3u);
  EXPECT_EQ(s.object_instances[0].psi, 11.0f);  // placement 2
  EXPECT_EQ(s.object_instances[1].psi, 13.0f);  // placement 4
  EXPECT_EQ(s.object_instances.back().psi, 10.0f + 9999);
  stg.draw_objs_06 = 1;
}

TEST_F(Placements, PositionIsTheLocalFrameAndYIsLeftAlone) {
  stg.draw_objs_06 = 6;
  s.pass           = 1;
  s.object_instances.assign(2, io_objct_struct{-7, {5, 77, 5}, 0, 0});
  const double centre[2] = {8 + 1.5, 47 + 1.0};  // the region's centre: lon, lat
  DSF_AddObject(3, centre, 271.5, &s);
  const double east[2] = {9.75, 48.0};
  DSF_AddObject(4, east, -20, &s);
  EXPECT_EQ(s.object_instances[0].xyz[0], 0.0f);
  EXPECT_EQ(s.object_instances[0].xyz[2], 0.0f);
  EXPECT_EQ(s.object_instances[0].xyz[1], 77.0f);  // not written
  EXPECT_EQ(s.object_instances[0].psi, 271.5f);
  EXPECT_EQ(s.object_instances[0].M_DSF, 3);
  // 0.25 degree east along the centre's latitude: R cos(48) sin(0.25 deg).
  const double R = con.planet_rad;
  EXPECT_NEAR(s.object_instances[1].xyz[0], R * std::cos(48 * M_PI / 180) * std::sin(0.25 * M_PI / 180), 0.01);
  // The sphere falls away under the tangent plane, toward the pole in z:
  // R sin(48) cos(48) (cos(0.25 deg) - 1), about -30 m.
  EXPECT_NEAR(s.object_instances[1].xyz[2],
              R * std::sin(48 * M_PI / 180) * std::cos(48 * M_PI / 180) * (std::cos(0.25 * M_PI / 180) - 1), 0.01);
  // A third acceptance has no record to fill: nothing is written.
  DSF_AddObject(5, centre, 0, &s);
  EXPECT_EQ(s.obj_count, 2);
  EXPECT_EQ(s.obj_pure_count, 3);
  stg.draw_objs_06 = 1;
}

// ---------------------------------------------------------------------------
// Bucketing: objects and layers without images (slot numbers only)
// ---------------------------------------------------------------------------

namespace {

class Bucketing : public ::testing::Test {
protected:
  TestTempDir                             app;
  std::optional<LogCapture>               xer_log;  // "Error.out"
  std::string                             saved_app;
  std::vector<tman_class::ref_dat_struct> saved_slots;
  std::vector<io_objct_struct>            objects;
  std::map<int, int>                      tex_refs;
  RoadDef_t                               roads;
  xdeg_struct*                            d = &xdeg[1][0];

  void SetUp() override {
    test_reset_records();
    saved_app = app_path;
    set_resource_paths(app.path().c_str());
    scenery_packages.clear();
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    vec_nav.clear();
    obj_reset_statics();
    saved_slots = tman.ref_dat;
    tman.ref_dat.resize(64);
    for (auto& r : tman.ref_dat) r.tex_mode = 0;
    tman.ref_dat[21].tex_mode = 0x1908;  // RGBA
    tman.ref_dat[33].tex_mode = 0x1908;
    set_unit_factors();
    set_planet_specs(0);
    flat_ground_lay(47, 8, 12.5f, 0);
    clear_degree(d);
    xer_log.emplace();
  }
  void TearDown() override {
    clear_degree(d);
    flat_ground_clear();
    xer_log.reset();
    vec_mod.clear();
    vec_mod_index.clear();
    vec_nav.clear();
    scenery_packages.clear();
    dsf_library.clear();
    tman.ref_dat = saved_slots;
    set_resource_paths(saved_app.c_str());
  }
  std::string log() { return xer_log->text_lf(); }
  void bucket() {
    bucket_roads_and_objects(d, 47, -50000, 50000, 8, -60000, 60000, objects, tex_refs, roads, nullptr, nullptr);
  }
  // The layer of day slot 'day', or null.
  xlay_struct* layer(int day) {
    for (xlay_struct& l : d->tex_layers)
      if (l.plane_tex_ref == day && l.on_sectional == 0) return &l;
    return nullptr;
  }
  static std::vector<scene_objct_struct*> filed(const xlay_struct* l) {
    std::vector<scene_objct_struct*> out;
    for (const auto& cells : l->objct_buckets.mItems)
      for (const auto& [id, items] : cells) out.insert(out.end(), items.begin(), items.end());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->psi < b->psi; });
    return out;
  }
  // The eight NAVAID objects in a package library; the object files hold one
  // triangle and name no image that exists.
  void navaid_library() {
    std::vector<LIBW_Export> ex;
    for (const char* n : {"NDB_1", "NDB_2", "NDB_3", "VOR", "ILS", "glideslope", "Marker1", "Marker2"}) {
      OBJW_Object700 o;
      o.texture = "none";
      OBJW_Statement t;
      t.keyword = "tri";
      t.points  = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
      o.statements.push_back(t);
      app.write(std::string("Custom Scenery/kit/navaids/") + n + ".obj", OBJW_Text(o));
      ex.push_back({std::string("lib/airport/NAVAIDS/") + n + ".obj", std::string("navaids/") + n + ".obj"});
    }
    app.write("Custom Scenery/kit/library.txt", LIBW_Text(ex));
    DSF_ScanSceneryFolder();
  }
  static vec_nav_struct nav(int type, float lat, float lon, float psi = 0) {
    vec_nav_struct n{};
    n.type     = type;
    n.lat      = lat;
    n.lon      = lon;
    n.psi_true = psi;
    return n;
  }
};

}  // namespace

TEST_F(Bucketing, PlacementsFiledByDayTextureWithTheirHeights) {
  vec_mod.push_back(vec_mod_make(20, 0, 0, 0, 0, 10));   // 0
  vec_mod.push_back(vec_mod_make(20, 23, 0, 0, 0, 10));  // 1: same day image, a night image
  vec_mod.push_back(vec_mod_make(21, 0, 0, 0, 0, 10));   // 2: an image with alpha
  vec_mod.push_back(vec_mod_make(22, 0, 0, 0, 0, 10));   // 3: its day image has no layer
  tex_refs        = {{20, 23}, {21, 0}};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  objects = {
      {0, {100, 0, 200}, 1, 1},    // height from the ground: 12.5
      {1, {-300, 99, 400}, 2, 0},  // its own height
      {2, {0, 0, 0}, 3, 1},        //
      {-1, {0, 0, 0}, 4, 1},       // no model: skipped, not counted
      {9, {0, 0, 0}, 5, 1},        // beyond vec_mod: dropped
      {0, {nan, 0, 0}, 6, 1},      // dropped
      {0, {0, inf, 0}, 7, 1},      // y ignored with calc_y: kept
      {0, {0, inf, 0}, 8, 0},      // its own height is not finite: dropped
      {3, {0, 0, 0}, 9, 1},        // no layer: dropped
  };
  bucket();
  EXPECT_EQ(MACIBM_showinit_last(), "Did bucket roads and objects file lat=47, lon=  8.");
  EXPECT_EQ(log(),
            "bucket_roads_and_objects: lat=47, lon=8 dropped 4 "
            "placement(s) without a loaded model, a finite "
            "position or a layer\n");
  ASSERT_EQ(d->tex_layers.size(), 2u);  // no road textures: object layers only
  xlay_struct* l20 = layer(20);
  xlay_struct* l21 = layer(21);
  ASSERT_TRUE(l20 && l21);
  EXPECT_EQ(l20->night_tex_ref, 23);
  EXPECT_EQ(l20->has_night_lite, 1);
  EXPECT_EQ(l20->alpha_blnd_mode, 4);
  EXPECT_EQ(l21->night_tex_ref, 0);
  EXPECT_EQ(l21->has_night_lite, 0);
  EXPECT_EQ(l21->alpha_blnd_mode, 7);
  for (xlay_struct* l : {l20, l21}) {
    EXPECT_EQ(l->two_sided, 0);
    EXPECT_EQ(l->poly_offset, 0);
    EXPECT_NE(l->dl_group, nullptr);
    EXPECT_EQ(l->objct_buckets.mItems.size(), 7u);
    EXPECT_EQ(l->scene_buckets.mItems.size(), 0u);
  }
  auto a = filed(l20);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0]->M_SIM, 0);
  EXPECT_EQ(a[0]->xyz[0], 100.0f);
  EXPECT_EQ(a[0]->xyz[1], 12.5f);
  EXPECT_EQ(a[0]->xyz[2], 200.0f);
  EXPECT_EQ(a[1]->M_SIM, 1);
  EXPECT_EQ(a[1]->xyz[1], 99.0f);
  EXPECT_EQ(a[2]->psi, 7.0f);
  EXPECT_EQ(a[2]->xyz[1], 12.5f);
  EXPECT_EQ(a[0]->the + a[0]->phi, 0.0f);
  auto b = filed(l21);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->psi, 3.0f);
}

TEST_F(Bucketing, RoadObjectsAndRoadLayers) {
  vec_mod.push_back(vec_mod_make(20, 0, 0, 0, 0, 10));
  vec_mod.push_back(vec_mod_make(20, 25, 0, 0, 0, 10));
  // The receiver appends and records the pair; a later model with the same
  // day image overwrites the night slot.
  ReceiveObjFunc(1.5, 2.5, 3.5, 45.25, true, 0, &objects, &tex_refs);
  ReceiveObjFunc(4, 5, 6, 90, false, 1, &objects, &tex_refs);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].M_DSF, 0);
  EXPECT_EQ(objects[0].xyz[1], 2.5f);
  EXPECT_EQ(objects[0].psi, 45.25f);
  EXPECT_EQ(objects[0].calc_y, 1);
  EXPECT_EQ(objects[1].calc_y, 0);
  EXPECT_EQ(tex_refs, (std::map<int, int>{{20, 25}}));

  roads.texes     = {30, 354, 33, 30};
  roads.texes_lit = {31, 0, 0, 31};
  roads.offsets   = {2, 0, 1, 2};
  bucket();
  // Three road layers (the fourth entry repeats the first) and one object
  // layer.
  ASSERT_EQ(d->tex_layers.size(), 4u) << d->tex_layers.back().plane_tex_ref;
  auto it = d->tex_layers.begin();
  EXPECT_EQ(it->plane_tex_ref, 30);
  EXPECT_EQ(it->night_tex_ref, 31);
  EXPECT_EQ(it->has_night_lite, 1);
  EXPECT_EQ(it->poly_offset, 2);
  EXPECT_EQ(it->project_texes, 0);
  EXPECT_EQ(it->alpha_blnd_mode, 4);
  ++it;
  EXPECT_EQ(it->plane_tex_ref, 354);
  EXPECT_EQ(it->project_texes, 1);
  EXPECT_EQ(it->has_night_lite, 0);
  ++it;
  EXPECT_EQ(it->plane_tex_ref, 33);
  EXPECT_EQ(it->alpha_blnd_mode, 7);
  EXPECT_EQ(it->poly_offset, 1);
  for (auto r = d->tex_layers.begin(); r != it; ++r) {
    EXPECT_EQ(r->on_sectional, 1);
    EXPECT_EQ(r->two_sided, 1);
    EXPECT_EQ(r->scene_buckets.mItems.size(), 7u);
    EXPECT_NE(r->dl_group, nullptr);
  }
  ++it;
  EXPECT_EQ(it->plane_tex_ref, 20);
  EXPECT_EQ(it->night_tex_ref, 25);
  EXPECT_EQ(filed(&*it).size(), 2u);
}

TEST_F(Bucketing, NavaidObjectsInsideTheTile) {
  navaid_library();
  vec_nav = {nav(2, 47.5f, 8.5f),      nav(3, 47.5f, 8.5f),       nav(2, 47.5f, 8.5f),
             nav(3, 47.5f, 8.5f),  // never placed
             nav(4, 47.5f, 8.5f, 273), nav(6, 47.5f, 8.51f, 273), nav(9, 47.4f, 8.5f, 90),
             nav(12, 47.3f, 8.5f),     nav(3, 48.0f, 8.5f),  // on the north edge: no tile places it
             nav(2, 47.1f, 8.1f),      nav(2, 47.2f, 8.2f),       nav(2, 47.3f, 8.3f),
             nav(8, 46.5f, 8.5f),  // outside
             nav(13, 47.6f, 8.999f),   nav(5, 47.7f, 8.7f, 12),   nav(7, 47.01f, 8.4f)};
  bucket();
  struct Want {
    const char* file;
    float       psi;
  } want[] = {{"ILS", 273}, {"glideslope", 0}, {"Marker2", 0}, {"Marker1", 0}, {"NDB_1", 0},
              {"NDB_2", 0}, {"NDB_3", 0},      {"Marker1", 0}, {"ILS", 12},    {"Marker1", 0}};
  ASSERT_EQ(objects.size(), std::size(want));
  for (size_t k = 0; k < objects.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_GE(objects[k].M_DSF, 0);
    EXPECT_EQ(vec_mod[(size_t)objects[k].M_DSF].path,
              std::string("Custom Scenery/kit/navaids/") + want[k].file + ".obj");
    EXPECT_EQ(objects[k].psi, want[k].psi);
    EXPECT_EQ(objects[k].calc_y, 1);
  }
  // The localizer sits where the conversion puts 47.5 N 8.5 E; its object
  // stands on the ground.
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 47.5, 8.5, 0);
  EXPECT_EQ(objects[0].xyz[0], (float)x);
  EXPECT_EQ(objects[0].xyz[2], (float)z);
  // Same database, same tile: the same models again.
  std::vector<int> first;
  for (const auto& o : objects) first.push_back(o.M_DSF);
  std::vector<io_objct_struct> again;
  std::map<int, int>           refs2;
  bucket_roads_and_objects(&xdeg[2][0], 47, -50000, 50000, 8, -60000, 60000, again, refs2, roads, nullptr, nullptr);
  clear_degree(&xdeg[2][0]);
  for (size_t k = 0; k < again.size(); ++k) EXPECT_EQ(again[k].M_DSF, first[k]);
  // All eight share the one missing image: one layer holds them all.
  ASSERT_EQ(tex_refs.size(), 1u);
  xlay_struct* l = layer(tex_refs.begin()->first);
  ASSERT_NE(l, nullptr);
  const auto all = filed(l);
  ASSERT_EQ(all.size(), objects.size());
  for (const scene_objct_struct* o : all) EXPECT_EQ(o->xyz[1], 12.5f);
}

TEST_F(Bucketing, NavaidFailuresAreFatal) {
  vec_nav.assign(4, nav(2, 0, 0));
  vec_nav.push_back(nav(10, 47.5f, 8.5f));  // no object for this type
  AlertRecord a = expect_fatal_alert([&] { bucket(); });
  EXPECT_EQ(a.l1, "I got a NAVAID type that I can not find an object for!");
  EXPECT_EQ(std::string(a.file), "fin_scn");
  vec_nav.back().type = 3;  // no library lists the VOR object
  a                   = expect_fatal_alert([&] { bucket(); });
  EXPECT_EQ(a.l1, "Unable to load object");
  EXPECT_EQ(a.l2, "");
  EXPECT_EQ(a.l3, "");
  EXPECT_EQ(a.l4, "lib/airport/NAVAIDS/VOR.obj");
}
