// The world start-up's airport objects on fixture scenery packages (the
// order they are asked for, the fatal alert of each row, the library's
// choices), and the sea-slot choice of the terrain pass.

#include <cmath>
#include <limits>

#include "core/IO_PRF.h"
#include "platform/sys_test_seams.h"
#include "scenery/io_locate.h"
#include "world_init_support.h"

namespace {

const char* const DEFAULT_PKG = "Resources/default scenery/Fixture Library/";
const char* const CUSTOM_PKG  = "Custom Scenery/Mine/";

std::vector<int32_t*> all_fields() {
  std::vector<int32_t*> v = {&ren.M_beacon1,          &ren.M_beacon2,          &ren.M_beacon3,
                             &ren.M_bouy,             &ren.M_windsock_pole,    &ren.M_windsock_sock,
                             &ren.M_dis_remaining[0], &ren.M_dis_remaining[1], &ren.M_dis_remaining[2]};
  for (int r = 0; r < 36; r++)
    for (int c = 0; c < 8; c++) v.push_back(&ren.M_taxi_sign[r][c]);
  return v;
}

// The resolved files the object loader was asked for, in order, from its
// trace in the error log.
std::vector<std::string> traced_reads(const std::string& log, const std::string& package) {
  std::vector<std::string> v;
  const std::string        key = "Will try to read the OBJ, hard_path=" + package;
  for (size_t at = 0; (at = log.find(key, at)) != std::string::npos;) {
    at += key.size();
    v.push_back(log.substr(at, log.find_first_of("\r\n", at) - at));
  }
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Order and ids
// ---------------------------------------------------------------------------

TEST_F(WorldInit, ObjectsAreAskedForInTableOrder) {
  // The trace is asked for in the main preferences, which the start-up reads
  // before the objects.
  mnw.track_net = 1;
  std::filesystem::create_directories(dir.path() + "Resources/Preferences");
  handle_prefs(1, 7, gen_path);
  mnw.track_net = 0;
  write_package(DEFAULT_PKG, own_files());
  DSF_ScanSceneryFolder();
  WORLD_init_defaults();
  handle_prefs(1, 6, gen_path);
  ASSERT_EQ(mnw.track_net, 1);
  WORLD_load_builtin_objects();
  const std::vector<std::string> want = expected_object_paths();
  const std::vector<std::string> got  = traced_reads(error_out(), DEFAULT_PKG);
  ASSERT_EQ(got, want);
  // Every field holds its own model, numbered in load order.
  const std::vector<int32_t*> f = all_fields();
  for (size_t i = 0; i < f.size(); i++) EXPECT_EQ(*f[i], (int32_t)i) << want[i];

  // Rows checked by hand: runway 36 in row 0, leading zeros, the hold pairs.
  struct Case {
    int         row, col;
    const char* file;
  } cases[] = {
      {0, 0, "36.obj"},           {0, 4, "36_18_hold.obj"},     {0, 7, "36R_18L_hold.obj"},
      {5, 0, "05.obj"},           {5, 4, "05_23_hold.obj"},     {9, 5, "09L_27R_hold.obj"},
      {9, 6, "09C_27C_hold.obj"}, {9, 7, "09R_27L_hold.obj"},   {18, 4, "18_36_hold.obj"},
      {19, 4, "19_01_hold.obj"},  {35, 7, "35R_17L_hold.obj"},  {35, 0, "35.obj"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(got[(size_t)(9 + c.row * 8 + c.col)], std::string("lib/airport/taxi_signs/") + c.file);
  EXPECT_EQ(got.back(), "lib/airport/taxi_signs/35R_17L_hold.obj");
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(WorldInit, FailingObjectStopsAtItsRowWithItsLine) {
  struct Case {
    const char* path;
    int         line;
    const char* how;  // "absent", "stray" (a file at the path, exported by none), "junk" (no object)
  } cases[] = {
      {"lib/airport/landscape/beacon2.obj", 269, "absent"},
      {"lib/airport/landscape/windsock_sock.obj", 273, "absent"},
      {"lib/airport/taxi_signs/dis_remain_2.obj", 275, "absent"},
      {"lib/airport/taxi_signs/24R.obj", 286, "absent"},
      {"lib/airport/taxi_signs/05C.obj", 285, "absent"},
      {"lib/airport/taxi_signs/09C_27C_hold.obj", 289, "absent"},
      {"lib/airport/landscape/buoy.obj", 271, "stray"},
      {"lib/airport/taxi_signs/dis_remain_1.obj", 274, "junk"},
  };
  const std::vector<std::string> paths = expected_object_paths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::filesystem::remove_all(dir.path() + "Resources/default scenery");
    std::filesystem::remove_all(dir.path() + "lib");
    vec_mod.clear();
    vec_mod_index.clear();
    ren = {};
    const std::string how = c.how;
    std::vector<LIBW_Export> lines = own_files([&](const std::string& p) { return how != "junk" && p == c.path; });
    if (how == "junk") {
      dir.write(std::string(DEFAULT_PKG) + "objects/junk.obj", "this is not an object\r\n");
      for (LIBW_Export& l : lines)
        if (l.virtual_path == c.path) l.real_path = "objects/junk.obj";
    }
    if (how == "stray") dir.write(c.path, fixture_object());
    write_package(DEFAULT_PKG, lines);
    DSF_ScanSceneryFolder();
    const AlertRecord a = expect_fatal_alert([] { WORLD_load_builtin_objects(); });
    EXPECT_EQ(a.l1, "Could not open object!");
    EXPECT_EQ(a.l2, "");
    EXPECT_EQ(a.l3, "");
    EXPECT_EQ(a.l4, c.path) << "the library path, not a file";
    EXPECT_EQ(a.kind, ALERT_FATAL);
    EXPECT_STREQ(a.file, "3_init");
    EXPECT_EQ(a.line, c.line);
    // Loaded before, -1 at the row, never asked for after.
    const std::vector<int32_t*> f = all_fields();
    bool before = true;
    for (size_t i = 0; i < f.size(); i++) {
      if (paths[i] == c.path) {
        EXPECT_EQ(*f[i], -1);
        before = false;
      } else if (before) {
        EXPECT_GE(*f[i], 0) << paths[i];
      } else {
        EXPECT_EQ(*f[i], 0) << paths[i];
      }
    }
    EXPECT_FALSE(before) << "the row was reached";
  }
}

// ---------------------------------------------------------------------------
// The library's choices
// ---------------------------------------------------------------------------

TEST_F(WorldInit, LibraryChoices) {
  // Two paths exported to one file share a model, read once; a custom
  // package's beacon1 comes before the default one; windsock_pole has a
  // 1 : 3 choice of two files.
  std::vector<LIBW_Export> lines = own_files([](const std::string& p) {
    return p == "lib/airport/landscape/beacon3.obj" || p == "lib/airport/landscape/windsock_pole.obj";
  });
  lines.push_back({"lib/airport/landscape/beacon3.obj", "lib/airport/landscape/beacon2.obj"});
  lines.push_back({"lib/airport/landscape/windsock_pole.obj", "objects/pole_a.obj", 1});
  lines.push_back({"lib/airport/landscape/windsock_pole.obj", "objects/pole_b.obj", 3});
  write_package(DEFAULT_PKG, lines);
  write_package(CUSTOM_PKG, {{"lib/airport/landscape/beacon1.obj", "objects/my_beacon.obj"}});

  // The draw picks index rand() x 4 / 32768 of a, b, b, b.
  struct Case {
    int         draw;
    const char* pole;
  } cases[] = {{0, "objects/pole_a.obj"}, {8191, "objects/pole_a.obj"}, {8192, "objects/pole_b.obj"},
               {32767, "objects/pole_b.obj"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    vec_mod.clear();
    vec_mod_index.clear();
    ren = {};
    DSF_ScanSceneryFolder();
    SYS_test_rand_script({c.draw});
    mnw.track_net = 1;
    xer_log.emplace();
    WORLD_load_builtin_objects();
    SYS_test_rand_reset();
    EXPECT_EQ(vec_mod[(size_t)ren.M_beacon1].path, std::string(CUSTOM_PKG) + "objects/my_beacon.obj");
    EXPECT_EQ(ren.M_beacon3, ren.M_beacon2);
    EXPECT_EQ(vec_mod[(size_t)ren.M_windsock_pole].path, std::string(DEFAULT_PKG) + c.pole);
    const std::string log   = error_out();
    const std::string beacon2 = "After trying to open path=" + dir.path() + DEFAULT_PKG +
                                "lib/airport/landscape/beacon2.obj";
    EXPECT_EQ(log.find(beacon2), log.rfind(beacon2)) << "the shared file is read once";
    EXPECT_EQ(vec_mod.size(), 296u) << "297 paths, one file shared";
  }
}

// ---------------------------------------------------------------------------
// Sea slot
// ---------------------------------------------------------------------------

namespace {

// One update at a clock 1 s after the last.
void sea_update(float prd_FM) {
  mnw.prd_FM = prd_FM;
  mnw.real_time += 1.0f;
  WATER_update_sea_slot();
}

}  // namespace

TEST_F(WorldInit, SeaSlotByWeather) {
  EXPECT_EQ(water_tex_ref, 128) << "before the first update";
  struct Case {
    const char* note;
    float       wave_m, wind_kt;
    int         first, high, low;  // slot of frame 1; the two levels
  } cases[] = {
      {"calm", 0, 0, 128, 0, 0},
      {"10 kt, no waves: T 1", 0, 10, 176, 3, 3},
      {"5 kt: 3T 1.5 rounds up", 0, 5, 160, 2, 2},
      {"waves of 2 m clamp to the highest", 2, 0, 224, 6, 0},
      {"1/6 is the first step: 0.5 kt", 0, 0.5f, 128, 0, 0},  // 3T 0.15 rounds down
      {"just over 1/6", 0.112f, 0, 144, 1, 0},                // T 0.168, 3T 0.504
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    WATER_reset_sea_slot();
    atm.wave_height          = c.wave_m;
    atm.set_wind_spd_kts[0]  = c.wind_kt;
    mnw.real_time            = 5.0f;
    mnw.prd_FM               = 0.0f;  // phase stays 0: frame 1
    WATER_update_sea_slot();
    EXPECT_EQ(water_tex_ref, c.first);
    EXPECT_EQ(ren.debug_water_high, (float)c.high);
    EXPECT_EQ(ren.debug_water_low, (float)c.low);
    // Sixteen frames of the same state follow.
    for (int k = 0; k < 40; k++) {
      sea_update(0.037f);
      EXPECT_GE(water_tex_ref, c.first);
      EXPECT_LE(water_tex_ref, c.first + 15);
    }
  }
}

TEST_F(WorldInit, SeaSlotFrameAndClock) {
  struct Case {
    float phase;
    int   frame;  // 1 to 16
  } cases[] = {{0.5f, 9}, {0.98f, 16}, {1.0f, 16}, {0.02f, 1}, {0.0f, 1}, {0.5f / 15, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    WATER_reset_sea_slot();
    mnw.real_time = 3.0f;
    mnw.prd_FM    = 2.0f * c.phase;  // one update takes the phase from 0 to c.phase
    WATER_update_sea_slot();
    EXPECT_EQ(water_tex_ref, 128 + c.frame - 1);
  }
  // The phase wraps: 0.75 + 0.75 is 0.5, -0.25 is 0.75; 1 + 2 is 1.
  WATER_reset_sea_slot();
  mnw.real_time = 1.0f;
  mnw.prd_FM    = 1.5f;
  WATER_update_sea_slot();
  EXPECT_EQ(water_tex_ref, 128 + 11) << "0.75 x 15 = 11.25";
  sea_update(1.5f);
  EXPECT_EQ(water_tex_ref, 128 + 8) << "1.5 wraps to 0.5: 7.5 rounds up";
  sea_update(-1.0f);
  EXPECT_EQ(water_tex_ref, 128 + 0) << "0";
  sea_update(-0.5f);
  EXPECT_EQ(water_tex_ref, 128 + 11) << "-0.25 wraps to 0.75";
  sea_update(0.5f);
  EXPECT_EQ(water_tex_ref, 128 + 15) << "exactly 1 stays 1";
  sea_update(4.0f);
  EXPECT_EQ(water_tex_ref, 128 + 15) << "1 + 2 = 3, a whole number above 1, gives 1";

  // The same clock, or a step of 0.0001 s or less, changes nothing.
  WATER_reset_sea_slot();
  mnw.real_time = 10.0f;
  mnw.prd_FM    = 0.4f;  // +0.2 a step
  WATER_update_sea_slot();
  EXPECT_EQ(water_tex_ref, 128 + 3);
  atm.set_wind_spd_kts[0] = 10;
  for (float t : {10.0f, 10.00005f}) {
    mnw.real_time = t;
    WATER_update_sea_slot();
    EXPECT_EQ(water_tex_ref, 128 + 3) << t;
  }
  mnw.real_time = 10.01f;
  WATER_update_sea_slot();
  EXPECT_EQ(water_tex_ref, 176 + 6) << "moved on: phase 0.4, 10 kt";
}

// A frame period that no step of 1 can wrap, and values that are not
// numbers, end at once with a slot of the sea.
TEST_F(WorldInit, SeaSlotSurvivesWildInputs) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* note;
    float       prd_FM, wave_m, wind_kt;
    int         want;  // -1: any sea slot
  } cases[] = {
      {"period 1e30", 1e30f, 0, 0, 128 + 15},  // a whole number: phase 1
      {"period infinite", inf, 0, 0, 128},
      {"period NaN", nan, 0, 0, 128},
      {"period -1e30", -1e30f, 0, 0, 128},
      {"wave NaN", 0.1f, nan, 0, 128 + 1},
      {"wind infinite", 0.1f, 0, inf, 128 + 1},
      {"wind NaN, waves 2 m", 0.1f, 2, nan, 128 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    WATER_reset_sea_slot();
    atm.wave_height         = c.wave_m;
    atm.set_wind_spd_kts[0] = c.wind_kt;
    mnw.real_time           = 2.0f;
    mnw.prd_FM              = c.prd_FM;
    WATER_update_sea_slot();
    EXPECT_EQ(water_tex_ref, c.want);
    // Later ordinary steps go on from a phase in 0 to 1.
    sea_update(0.1f);
    EXPECT_GE(water_tex_ref, 128);
    EXPECT_LE(water_tex_ref, 239);
  }
}
