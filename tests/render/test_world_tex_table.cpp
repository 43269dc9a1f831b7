// The built-in image table of the world start-up and its slot layout rules:
// counts, slots, paths, format codes and load order, checked against lists
// written out here by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "render/hl_world_tex_table.h"

namespace {

// Three builders write out the expected rows (slot, flags, path), and the first test joins them as
// runway, world, sea and compares them with WTEX_TABLE index by index, so the order of the pushes
// is part of what is checked. The second test ignores order and looks at tallies and sets, the
// third keeps the load order of a filtered list, and the last checks the slot functions against
// fixed numbers and then looks up paths in the table. The tests share no changing state, so they
// can run in any order.
struct Expected {
  int         slot;
  int         flags;
  std::string path;
};

// The format must take exactly one int. "%02d" turns 1 into "01", as the moon and sea names need,
// while "%d" leaves it "1" for the runway numbers. A result over 63 characters would be cut short.
std::string num(const char* fmt, int n) {
  char b[64];
  std::snprintf(b, sizeof b, fmt, n);
  return b;
}

// The runway rows in load order, as the runway marking list gives them.
std::vector<Expected> expected_runway_rows() {
  std::vector<Expected> v;
  // Each call adds two rows, asphalt at the given slot and concrete at the next, so 113 fills 113
  // and 114. The two surfaces therefore alternate in load order.
  auto pair = [&](int slot, const std::string& name) {
    v.push_back({slot, 0, "runways:asphalt:" + name});
    v.push_back({slot + 1, 0, "runways:concrete:" + name});
  };
  pair(1, "rway_blas.png");
  pair(3, "rway_dis1.png");
  pair(5, "rway_dis2.png");
  pair(7, "rway_dis3.png");
  pair(9, "rway_thr0.png");
  pair(11, "rway_thr1.png");
  pair(13, "rway_thr2.png");
  pair(15, "numbers:rway_L.png");
  pair(17, "numbers:rway_C.png");
  pair(19, "numbers:rway_R.png");
  pair(21, "numbers:rway_space.png");
  // The slot moves by two per number: 1 takes 23 and 24, 36 takes 93 and 94, which leaves 95 as
  // the next free slot.
  for (int n = 1, slot = 23; n <= 36; n++, slot += 2) pair(slot, num("numbers:rway_%d.png", n));
  pair(95, "numbers:rway_semi.png");
  pair(97, "rway_fdmk.png");
  pair(99, "rway_tdz1.png");
  pair(101, "rway_tdz2.png");
  pair(103, "rway_tdz3.png");
  pair(105, "rway_turn.png");
  pair(107, "rway_pave.png");
  // Load order is not slot order here: 113 comes before 109 and 111. Sorting these calls by slot
  // would break the row by row comparison.
  pair(113, "rway_line.png");
  pair(109, "rway_shoulder_l.png");
  pair(111, "rway_shoulder_r.png");
  // Single rows without a concrete twin at the next slot by rule. With the 57 pairs above (114
  // rows) these 14 make 128.
  v.insert(v.end(), {{115, 1, "runways:grass:rway_line.png"},
                     {116, 1, "runways:dirt:rway_line.png"},
                     {117, 1, "runways:grav:rway_line.png"},
                     {118, 1, "runways:lakebed:rway_line.png"},
                     {123, 1, "runways:grass:rway_thr1.png"},
                     {124, 1, "runways:dirt:rway_thr1.png"},
                     {125, 1, "runways:grav:rway_thr1.png"},
                     {126, 1, "runways:lakebed:rway_thr1.png"},
                     {119, 0, "runways:asphalt:helipad.png"},
                     {120, 0, "runways:concrete:helipad.png"},
                     {121, 1, "runways:grass:helipad.png"},
                     {122, 1, "runways:dirt:helipad.png"},
                     {127, 1, "runways:skids.png"},
                     {241, 0, "runways:taxiline.png"}});
  return v;
}

// The world rows in load order, as the world image table gives them.
std::vector<Expected> expected_world_rows() {
  // Flag bit 1 stands for an alpha channel and bit 4 for mipmaps, so 5 is both. These 28 rows, 23
  // moons, 4 auroras and 7 overlays make 62.
  std::vector<Expected> v = {
      {331, 0, "world:maps:rad_land.png"},       {332, 0, "world:maps:rad_water.png"},
      {333, 0, "world:maps:nrt_land.png"},       {334, 0, "world:maps:nrt_water.png"},
      {335, 0, "world:maps:sec_land.png"},       {336, 0, "world:maps:sec_water.png"},
      {337, 0, "world:maps:sec_colors.png"},     {354, 1, "world:powerlines.png"},
      {314, 0, "world:cars.png"},                {316, 4, "world:chute.png"},
      {313, 4, "world:movie.png"},               {315, 0, "world:person.png"},
      {292, 4, "world:balloons:balloon1.png"},   {293, 4, "world:balloons:balloon2.png"},
      {294, 4, "world:balloons:balloon3.png"},   {295, 4, "world:balloons:balloon4.png"},
      {312, 0, "world:buildings:deck.png"},      {311, 0, "world:buildings:surfaces.png"},
      {303, 5, "world:clouds:puff_cloud.png"},   {304, 5, "world:clouds:puff_smoke.png"},
      {317, 5, "world:fire:fire.png"},           {307, 5, "world:fire:flame_burner_fast.png"},
      {308, 5, "world:fire:flame_burner_slow.png"}, {309, 5, "world:fire:flame_rocket_liq.png"},
      {310, 5, "world:fire:flame_rocket_sol.png"},  {323, 4, "world:lites:landing_light.png"},
      {328, 5, "world:lites:sun_glow.png"},      {322, 5 | 32, "world:lites:lights.png"},
  };
  // Moon 1 lands in slot 255 and moon 23 in 277.
  for (int n = 1; n <= 23; n++) v.push_back({254 + n, 1, num("world:moon:moon%02d.png", n)});
  for (int k = 1; k <= 4; k++) v.push_back({287 + k, 5, num("world:overlays:aurora_%d.png", k)});
  // These follow the file names alphabetically, not the slots: 318, 324, 325, 320 and so on.
  v.insert(v.end(), {{318, 5, "world:overlays:fence.png"},
                     {324, 1, "world:overlays:ice.png"},
                     {325, 1, "world:overlays:scratches.png"},
                     {320, 5, "world:overlays:snow.png"},
                     {327, 5, "world:overlays:static.png"},
                     {321, 5, "world:overlays:wake.png"},
                     {326, 5, "world:overlays:win_damage.png"}});
  return v;
}

// The slot runs on across the folders without a gap, 16 to each, so 7 x 16 = 112 rows fill 128 to
// 239. For "4 Moderate:" and image 7 that gives 128 + 3 x 16 + 6 = 182.
std::vector<Expected> expected_sea_rows() {
  const char* folders[] = {"1 Calm:", "2 Smooth:", "3 Slight:", "4 Moderate:", "5 Rough:", "6 Very Rough:", "7 High:"};
  std::vector<Expected> v;
  int                   slot = 128;
  for (const char* f : folders)
    for (int n = 1; n <= 16; n++) v.push_back({slot++, 4, std::string("terrain:water:") + f + num("sea%02d.png", n)});
  return v;
}

}  // namespace

TEST(WorldTexTable, RowsMatchTheHandWrittenLists) {
  std::vector<Expected> want = expected_runway_rows();
  // The parts are counted one by one, so that a row missing from one list cannot be hidden by an
  // extra row in another.
  ASSERT_EQ(want.size(), 128u);
  const std::vector<Expected> world = expected_world_rows(), sea = expected_sea_rows();
  ASSERT_EQ(world.size(), 62u);
  ASSERT_EQ(sea.size(), 112u);
  want.insert(want.end(), world.begin(), world.end());
  want.insert(want.end(), sea.begin(), sea.end());
  // This has to stop the test on a mismatch, because the loop below indexes the expected list by
  // the table's size.
  ASSERT_EQ(want.size(), WTEX_TABLE.size());
  for (size_t i = 0; i < WTEX_TABLE.size(); i++) {
    EXPECT_EQ(WTEX_TABLE[i].slot, want[i].slot) << "row " << i;
    EXPECT_EQ(WTEX_TABLE[i].flags, want[i].flags) << "row " << i;
    // The length is capped at WTEX_PATH_MAX, so a path without an ending zero in that space is not
    // read beyond it.
    EXPECT_EQ(std::string(WTEX_TABLE[i].path, strnlen(WTEX_TABLE[i].path, WTEX_PATH_MAX)), want[i].path) << "row " << i;
  }
}

TEST(WorldTexTable, CountsSlotsAndFormats) {
  std::set<int> slots;
  std::set<std::string> paths;
  int runway = 0, world = 0, sea = 0, by_flags[6] = {};
  for (const wtex_row& r : WTEX_TABLE) {
    const std::string p = r.path;
    // Searching backwards from position 0 can match only at the start, so this adds 1 for a path
    // with the prefix and 0 otherwise.
    runway += p.rfind("runways:", 0) == 0;
    world += p.rfind("world:", 0) == 0;
    sea += p.rfind("terrain:water:", 0) == 0;
    slots.insert(r.slot);
    paths.insert(p);
    // The light sprites alone are never reduced (TEX_FULL_RES).
    const int f = r.slot == 322 ? r.flags & ~32 : r.flags;
    if (r.slot == 322) EXPECT_EQ(r.flags & 32, 32) << p;
    // Any other slot with bit 32 set fails here, since only 322 has it masked off. The check must
    // come before the tally, as by_flags has just the indexes 0 to 5.
    ASSERT_TRUE(f == 0 || f == 1 || f == 4 || f == 5) << p;
    by_flags[f]++;
    // Strictly less, which leaves room for the ending zero.
    EXPECT_LT(p.size(), size_t(WTEX_PATH_MAX));
  }
  EXPECT_EQ(runway, 128);
  EXPECT_EQ(world, 62);
  EXPECT_EQ(sea, 112);
  // Sets drop duplicates, so 302, the sum of 128, 62 and 112, is reached only if no slot repeats.
  EXPECT_EQ(slots.size(), 302u) << "every slot once";
  EXPECT_EQ(paths.size(), 302u) << "every path once";
  // RGB: slots 1-114, 119, 120, 241 (117) and the maps, cars, person, deck,
  // surfaces (11). RGBA: unpaved 115-118, 121-126, skids (11) and powerlines,
  // 23 moons, ice, scratches (26). RGB mipmapped: chute, movie, 4 balloons,
  // landing light (7) and the sea (112). RGBA mipmapped: the rest (18).
  EXPECT_EQ(by_flags[0], 117 + 11);
  EXPECT_EQ(by_flags[1], 11 + 26);
  EXPECT_EQ(by_flags[4], 7 + 112);
  EXPECT_EQ(by_flags[5], 18);

  // The slot sets: 1-127 and 241, 128-239, and the world list.
  std::set<int> want;
  // This gives 240 slots, and the world ranges below add 23 + 8 + 3 + 12 + 9 + 7 = 62. Slots 240
  // and 319 stay out, as no table row uses them.
  for (int s = 1; s <= 241; s++)
    if (s != 240) want.insert(s);
  for (int s = 255; s <= 277; s++) want.insert(s);
  for (int s = 288; s <= 295; s++) want.insert(s);
  for (int s : {303, 304, 354}) want.insert(s);
  for (int s = 307; s <= 318; s++) want.insert(s);
  for (int s = 320; s <= 328; s++) want.insert(s);
  for (int s = 331; s <= 337; s++) want.insert(s);
  EXPECT_EQ(slots, want);
}

// The rows the texture manager shows a progress line for (slots divisible by
// eight), in load order: 15 runway, 9 world, 14 sea.
TEST(WorldTexTable, ProgressLineRows) {
  std::vector<int> got;
  for (const wtex_row& r : WTEX_TABLE)
    if (r.slot % 8 == 0) got.push_back(r.slot);
  // The numbers jump about because they follow the table: 336 belongs to the maps, which load
  // before the deck at 312.
  const std::vector<int> want = {8,   16,  24,  32,  40,  48,  56,  64,  72,  80,  88,  96,  104,
                                 112, 120, 336, 312, 304, 328, 256, 264, 272, 288, 320, 128, 136,
                                 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232};
  EXPECT_EQ(got, want);
}

// Sea levels, sea frames and moons count from 1 but balloons from 0. Sea (4,6) is 128 + 3 x 16 + 5
// = 181, and number 36 on asphalt is 23 + 35 x 2 = 93.
TEST(WorldTexTable, LayoutFunctions) {
  struct Case {
    const char* what;
    int         got, want;
  } cases[] = {
      {"sea (1,1)", wtex_sea_slot(1, 1), 128},
      {"sea (4,6)", wtex_sea_slot(4, 6), 181},
      {"sea (4,7)", wtex_sea_slot(4, 7), 182},
      {"sea (7,16)", wtex_sea_slot(7, 16), 239},
      {"moon 01", wtex_moon_slot(1), 255},
      {"moon 12", wtex_moon_slot(12), 266},
      {"moon 23", wtex_moon_slot(23), 277},
      {"aurora image 1", wtex_aurora_image_slot(1), 288},
      {"aurora curtain 3", wtex_aurora_curtain_slot(3), 291},
      {"balloon 0", wtex_balloon_slot(0), 292},
      {"balloon 3", wtex_balloon_slot(3), 295},
      {"number 1 asphalt", wtex_rwy_slot(wtex_rwy_number_slot(1), 0), 23},
      {"number 1 concrete", wtex_rwy_slot(wtex_rwy_number_slot(1), 1), 24},
      {"number 36 asphalt", wtex_rwy_slot(wtex_rwy_number_slot(36), 0), 93},
      {"number 36 concrete", wtex_rwy_slot(wtex_rwy_number_slot(36), 1), 94},
      {"line, concrete", wtex_rwy_slot(WTEX_RWY_LINE, 1), 114},
      {"pave, asphalt", wtex_rwy_slot(WTEX_RWY_PAVE, 0), 107},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // Every row of a laid-out family sits where the function puts it.
  auto slot_of = [](const std::string& path) {
    for (const wtex_row& r : WTEX_TABLE)
      if (path == r.path) return r.slot;
    // No row has slot -1, so a path missing from the table fails the comparison.
    return -1;
  };
  EXPECT_EQ(slot_of("terrain:water:4 Moderate:sea07.png"), 182);
  EXPECT_EQ(slot_of("world:moon:moon23.png"), 277);
  EXPECT_EQ(slot_of("world:overlays:aurora_4.png"), 291);
  // File names count balloons from 1, so balloon3.png is index 2 for the function: 292 + 2 = 294.
  EXPECT_EQ(slot_of("world:balloons:balloon3.png"), 294);
  EXPECT_EQ(slot_of("runways:concrete:numbers:rway_36.png"), 94);
}
