// The project's own aircraft and airfoils, as tools/gen_aircraft writes them
// into the app folder: the same bytes on every run, read -> write
// byte-identical, each design read and built up as the user's aircraft without
// an alert, the trainer's build-up against hand arithmetic, the equipment each
// full panel layout implies, the paint rectangles, and the airfoils against the
// published points they were fitted to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "acf_test_support.h"
#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "aircraft/IO_AFL.h"
#include "core/hl_catalogue.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "own_aircraft_support.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string TOOLS = std::string(KAVREL_SOURCE_DIR) + "/tools/";

using own_aircraft::AIRLINER;
using own_aircraft::ALL;
using own_aircraft::BOTH;
using own_aircraft::OURS;
using own_aircraft::Own;
using own_aircraft::TRAINER;

std::vector<std::string> words(const std::string& line) {
  std::istringstream       in(line.substr(0, line.find('#')));
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// [SECTION] Fixture

class OwnAircraft : public ::testing::Test {
protected:
  void SetUp() override {
    acf_test::reset_aircraft_records();
    saved_afl = afl_path;
    afl_path  = test_app_folder() + "Airfoils/";
    old_cyc   = cyc.rdbuf(&report);
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    afl_path = saved_afl;
    acf_test::reset_aircraft_records();
  }

  // Reads the aircraft into slot p from the app folder (the caller's path and
  // name, as the load sequence sets them).
  int read(const Own& a, int p) {
    const std::string path = test_app_folder() + a.path;
    TEXT_copy(veh[p].path, path);
    TEXT_copy(veh[p].name, fs::path(path).filename().string());
    return IO_acf(0, p, 0);
  }

  // The load sequence's design steps for slot 0: read, report header, build-up,
  // initial loading.
  void load_as_user(const Own& a) {
    ASSERT_EQ(read(a, 0), 1) << a.path;
    acf_report_header(0);
    acf_build_up(0);
    acf_initial_loading(0);
  }

  std::stringbuf  report;
  std::streambuf* old_cyc = nullptr;
  std::string     saved_afl;
};

// [SECTION] Same bytes

// Every file below 'dir', relative path -> bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = test_read_file(e.path().string());
  return out;
}

TEST_F(OwnAircraft, EveryRunWritesTheSameBytes) {
  TestTempDir       a, b;
  const std::string tool = test_app_folder() + "../gen_aircraft";  // the build that made the app folder
  ASSERT_TRUE(fs::exists(tool));
  for (const TestTempDir* d : {&a, &b})
    ASSERT_EQ(std::system(("'" + tool + "' '" + TOOLS + "' '" + d->path() + "'").c_str()), 0);
  const auto ta = tree(a.path()), tb = tree(b.path());
  EXPECT_EQ(ta.size(), 18u) << "eleven aircraft (five of them legacy files) and seven airfoils";
  EXPECT_TRUE(ta == tb);
  // The app folder holds the same bytes as a fresh run.
  for (const auto& [rel, bytes] : ta) EXPECT_EQ(test_read_file(test_app_folder() + rel), bytes) << rel;
}

TEST_F(OwnAircraft, WriteReadWriteIsByteIdentical) {
  for (const Own& a : ALL) {
    SCOPED_TRACE(a.path);
    const std::string original = test_read_file(test_app_folder() + a.path);
    ASSERT_EQ(original.size(), 5u + acf_test::BODY);
    ASSERT_EQ(read(a, 1), 1);
    TestTempDir dir;
    TEXT_copy(veh[1].path, dir.file("copy.acf"));
    ASSERT_EQ(IO_acf(1, 1, 0), 1);
    EXPECT_TRUE(test_read_file(dir.file("copy.acf")) == original);
    EXPECT_TRUE(test_alerts().empty());
  }
}

// [SECTION] Values that trap a design

// Values that pass the design checks but leave an aircraft that cannot be flown or loaded well:
// no controls without hydraulics, no engine inertia, tanks that start empty, bodies the areas
// cannot be worked from.
TEST_F(OwnAircraft, NoDesignValueTrapsTheAircraft) {
  for (const Own& a : ALL) {
    SCOPED_TRACE(a.key);
    acf_test::reset_aircraft_records();
    ASSERT_EQ(read(a, 1), 1);
    const veh_struct& v       = veh[1];
    const bool        trainer = std::string(a.key) == TRAINER.key || std::string(a.key) == own_aircraft::GLASS.key;
    if (trainer) {
      EXPECT_EQ(v.manual_reversion_rat, 1.0f) << "cables: the whole authority without hydraulics";
      EXPECT_EQ(v.hydraulic_sys, 0);
      EXPECT_EQ(v.engn[0].num_blades, 2.0f);
    } else {
      EXPECT_LT(v.manual_reversion_rat, 1.0f);
      EXPECT_NE(v.hydraulic_sys, 0);
      if (v.num_engines > 0)
        EXPECT_NE(v.hydraulic_eng, 0) << "engine-driven pumps give pressure";
      else
        EXPECT_EQ(v.hydraulic_eng, 0) << "no engine to drive a pump: its own power units give pressure";
    }
    EXPECT_GT(v.rotor_mi_rat, 0.0f);
    EXPECT_EQ(v.inertia_rat_prop, 1.0f);
    EXPECT_NEAR(v.idle_rat[0], 1.0f, 0.1f);
    EXPECT_GE(v.nw_steerdeg1, 0.01f);
    EXPECT_GT(v.max_CHT, 0.0f);
    EXPECT_LE(TEXT_len(v.tailnum), 6u);
    EXPECT_GE(v.Gneg, 0.01f);
    for (int e = 0; e < v.num_engines; ++e) EXPECT_EQ(v.engn[e].prop_gear_rat, 1.0f) << "engine " << e;
    bool downwash = false;
    for (const auto& washee : v.in_downwash)
      for (const auto& washer : washee)
        for (int32_t el : washer) downwash = downwash || el != 0;
    EXPECT_FALSE(downwash) << "the load sets the downwash map; the file keeps it empty";
    // Tanks: none more than 1 m behind the mean of the tanks, else it starts empty.
    float zbar = 0;
    for (int t = 0; t < v.num_tanks; ++t) zbar += v.tank_xyz[t][2] / v.num_tanks;
    for (int t = 0; t < v.num_tanks; ++t) EXPECT_LE((v.tank_xyz[t][2] - zbar) * 0.3048f, 1.0f) << "tank " << t;
    // Bodies: stations nose to tail, the first half-ring from the top down on the +x side.
    for (int b = 56; b < VEH_PART; ++b) {
      const veh_part_struct& p = v.part[b];
      if (!p.part_eq) continue;
      SCOPED_TRACE("body " + std::to_string(b));
      EXPECT_GE(p.r_dim, 8);
      EXPECT_LE(p.r_dim, 18);
      for (int st = 1; st < p.s_dim; ++st) EXPECT_GT(p.geo_xyz[st][0][2], p.geo_xyz[st - 1][0][2]);
      for (int st = 0; st < p.s_dim; ++st)
        for (int r = 1; r < p.r_dim / 2; ++r) {
          EXPECT_LE(p.geo_xyz[st][r][1], p.geo_xyz[st][r - 1][1]);
          EXPECT_GE(p.geo_xyz[st][r][0], 0.0f);
        }
    }
    // Resting attitude from the gear: the lowest tyre touches the ground.
    float lowest = 1e9f;
    for (const veh_gear_struct& g : v.gear)
      if (g.gear_type) lowest = std::min(lowest, g.gear_y - g.leg_len - g.tire_radius);
    EXPECT_NEAR(v.h_eqlbm, v.cgY - lowest, 0.01f);
    EXPECT_NEAR(v.the_eqlbm, 0.0f, 0.01f) << "every tyre on the same ground line";
  }
}

// [SECTION] Loading as the user's aircraft

TEST_F(OwnAircraft, EachBuildsUpAsTheUsersAircraftWithEveryFloatFinite) {
  for (const Own& a : ALL) {
    SCOPED_TRACE(a.path);
    acf_test::reset_aircraft_records();
    try {
      load_as_user(a);
    } catch (const TestAlert& e) {
      FAIL() << "alert: " << e.rec.l1 << " / " << e.rec.l2 << " / " << e.rec.l3;
    }
    EXPECT_TRUE(test_alerts().empty());
    EXPECT_EQ(own_aircraft::first_non_finite(0), "");
    for (int t = 0; t < veh[0].num_tanks; ++t) EXPECT_GT(flt[0].m_fuel[t], 0.0f) << "tank " << t;
  }
}

// The number after 'label' in the report.
double after(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST_F(OwnAircraft, TrainerBuildUpMatchesHandArithmetic) {
  // The design as the file stores it (ft), for the hand arithmetic.
  ASSERT_EQ(read(TRAINER, 1), 1);
  const veh_struct d = veh[1];
  load_as_user(TRAINER);
  const veh_struct& v = veh[0];

  // Wing: span 36 ft, area 174 sq ft: aspect ratio 36^2 / 174 = 7.45.
  EXPECT_NEAR(v.wing[9].AR, 7.45f, 0.05f);
  // Propeller: 75 in diameter, pi (0.9525 m)^2 = 2.850 m^2.
  EXPECT_NEAR(v.engn[0].discarea, 2.850f, 0.01f);

  // Centroid of the elements of the wings, stabiliser and fin (slots 8 to 39)
  // about the reference centre of gravity: each element at its inboard station
  // on the root's sweep line, with its trapezoid's area (across the sweep) and
  // mean chord.
  double MS = 0, S = 0, C = 0;
  int    n = 0;
  for (int w = 8; w <= 39; ++w) {
    const veh_wing_struct& g = d.wing[w];
    if (g.semilen_SEG <= 0.05f) continue;
    const double len = g.semilen_SEG / g.els, sw = g.sweep1 * M_PI / 180.0;
    for (int el = 0; el < g.els; ++el) {
      const double cr = g.Croot + (g.Ctip - g.Croot) * el / g.els, ct = g.Croot + (g.Ctip - g.Croot) * (el + 1) / g.els;
      const double area = len * (cr + ct) / 2 * std::cos(sw);
      const double z    = d.part[w].part_z + el * len * std::sin(sw) - d.cgZ;
      MS += z * area;
      S += area;
      C += 2.0 / 3.0 * (cr + ct - cr * ct / (cr + ct));
      ++n;
    }
  }
  const double      ft = 0.3048, z25 = MS / S * ft, chord = C / n * ft;
  const std::string out = report.str();
  EXPECT_NEAR(after(out, "The centroid of all foils is at"), z25, 0.01);
  EXPECT_NEAR(after(out, "So you could say the static margin is"), z25 / chord, 0.01);
  EXPECT_GT(z25, 0.0) << "the tail puts the centroid behind the centre of gravity: stable";
}

// The main wing as the build-up lays it out has the span and area its design
// file cites: tips at the published span, element areas projected by the
// dihedral adding up to the published planform area, a swept wing as well as
// a straight one.
TEST_F(OwnAircraft, MainWingHasThePublishedSpanAndArea) {
  struct Planform {
    Own    a;
    double span_ft, area_sqft, sweep_deg;
  };
  // Trainer: 36 ft, 174 sq ft, straight. Airliner: 211 ft 5 in, 5,650 sq ft,
  // 37.5 deg at the quarter chord.
  const Planform cases[] = {{TRAINER, 36.0, 174.0, 0.0}, {AIRLINER, 211.42, 5650.0, 37.5}};
  const double   ft = 0.3048;
  for (const Planform& c : cases) {
    SCOPED_TRACE(c.a.path);
    acf_test::reset_aircraft_records();
    load_as_user(c.a);
    double area = 0, span = 0;
    for (int w = 8; w <= 9; ++w) {
      const veh_wing_struct& g = veh[0].wing[w];
      for (int el = 0; el < g.els; ++el) area += g.el_s[el] * flt[0].wing[w].cos_act_dihed;
      span += std::fabs(get_el_base_loc(0, w, (float)g.els, 'X'));
      EXPECT_NEAR(g.sweepnow, c.sweep_deg, 0.01);
    }
    EXPECT_NEAR(area / (ft * ft), c.area_sqft, 0.002 * c.area_sqft);
    // Laid out by the dihedral's cosine too (7 deg on the airliner: 0.75 %).
    EXPECT_NEAR(span / ft, c.span_ft, 0.002 * c.span_ft);
  }
}

// [SECTION] The full panel layouts

struct PanelSlot {
  int   slot, type;
  float x;
};
std::vector<PanelSlot> panel_of(const std::string& key) {
  std::vector<PanelSlot> out;
  std::ifstream          in(TOOLS + "aircraft/panel_layout.txt");
  for (std::string line; std::getline(in, line);) {
    const auto w = words(line);
    if (w.size() == 7 && w[0] == key) out.push_back({std::stoi(w[1]), std::stoi(w[2]), std::stof(w[3])});
  }
  return out;
}

TEST_F(OwnAircraft, FullPanelSetsTheEquipmentItsRowsImply) {
  using F = int32_t veh_stored_struct::*;
  const struct {
    const char* name;
    F           flag;
  } flags[] = {
      {"has_hsi", &veh_stored_struct::has_hsi},
      {"has_hdg_set", &veh_stored_struct::has_hdg_set},
      {"has_radalt", &veh_stored_struct::has_radalt},
      {"has_radar", &veh_stored_struct::has_radar},
      {"has_SC_fd", &veh_stored_struct::has_SC_fd},
      {"has_DC_fd", &veh_stored_struct::has_DC_fd},
      {"has_stallwarn", &veh_stored_struct::has_stallwarn},
      {"has_press_controls", &veh_stored_struct::has_press_controls},
      {"has_igniter", &veh_stored_struct::has_igniter},
      {"has_idlespeed", &veh_stored_struct::has_idlespeed},
      {"has_FADEC_switch", &veh_stored_struct::has_FADEC_switch},
      {"has_clutch_switch", &veh_stored_struct::has_clutch_switch},
      {"has_pre_rotate", &veh_stored_struct::has_pre_rotate},
      {"has_mixture", &veh_stored_struct::has_mixture},
      {"has_kts_mac", &veh_stored_struct::has_kts_mac},
      {"has_asi_set", &veh_stored_struct::has_asi_set},
      {"has_vvi_set", &veh_stored_struct::has_vvi_set},
      {"has_alt_set", &veh_stored_struct::has_alt_set},
      {"has_FMS", &veh_stored_struct::has_FMS},
      {"has_APU_switch", &veh_stored_struct::has_APU_switch},
      {"has_full_bleed_air", &veh_stored_struct::has_full_bleed_air},
      {"has_ignition", &veh_stored_struct::has_ignition},
      {"has_tail_lock", &veh_stored_struct::has_tail_lock},
      {"auto_fea_EQ", &veh_stored_struct::auto_fea_EQ},
      {"battery_EQ", &veh_stored_struct::battery_EQ},
      {"avionics_EQ", &veh_stored_struct::avionics_EQ},
      {"generator_EQ", &veh_stored_struct::generator_EQ},
      {"inverter_EQ", &veh_stored_struct::inverter_EQ},
      {"fuelpump_EQ", &veh_stored_struct::fuelpump_EQ},
      {"beacon_EQ", &veh_stored_struct::beacon_EQ},
      {"sbrk_on_td_EQ", &veh_stored_struct::sbrk_on_td_EQ},
      {"fbrk_on_td_EQ", &veh_stored_struct::fbrk_on_td_EQ},
  };
  const struct {
    const Own&               a;
    std::vector<std::string> on;
    bool                     lever[6];  // throttle, propeller, mixture, carb heat, cowl, alternate
                                        // air
  } cases[] = {
      {TRAINER,
       {"battery_EQ", "avionics_EQ", "has_ignition", "has_mixture", "beacon_EQ", "has_hsi", "has_hdg_set",
        "has_stallwarn"},
       {true, false, true, true, false, false}},
      {AIRLINER,
       {"battery_EQ", "avionics_EQ", "beacon_EQ", "has_hsi", "has_hdg_set", "has_asi_set", "has_alt_set", "has_vvi_set",
        "has_DC_fd", "has_FMS", "has_radalt", "has_radar", "has_press_controls"},
       {true, false, false, false, false, false}},
  };
  const float veh_stored_struct::*centres[6] = {&veh_stored_struct::thro_x_ctr, &veh_stored_struct::prop_x_ctr,
                                                &veh_stored_struct::mixt_x_ctr, &veh_stored_struct::heat_x_ctr,
                                                &veh_stored_struct::cowl_x_ctr, &veh_stored_struct::alta_x_ctr};
  const int lever_lo[6] = {133, 135, 137, 139, 141, 635}, lever_hi[6] = {134, 136, 138, 140, 141, 635};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.key);
    acf_test::reset_aircraft_records();
    ASSERT_EQ(read(c.a, 0), 1);
    veh_struct& v    = veh[0];
    const auto  rows = panel_of(c.a.key);
    ASSERT_FALSE(rows.empty());
    float sum[6] = {};
    int   cnt[6] = {};
    for (const PanelSlot& s : rows) {
      v.ins_type[s.slot] = s.type;
      for (int k = 0; k < 6; ++k)
        if (s.type >= lever_lo[k] && s.type <= lever_hi[k]) sum[k] += s.x, ++cnt[k];
    }
    // The stored flags of the file are what the empty layout left.
    for (const auto& f : flags) v.*f.flag = 0;
    nav.otto_dg_is_elec = 1;
    ACF_autoset(0);
    for (const auto& f : flags) {
      const bool want = std::find(c.on.begin(), c.on.end(), f.name) != c.on.end();
      EXPECT_EQ(v.*f.flag, want ? 1 : 0) << f.name;
    }
    EXPECT_EQ(nav.otto_dg_is_elec, 0) << "a vacuum directional gyro";
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(cnt[k] > 0, c.lever[k]) << "lever " << k;
      EXPECT_FLOAT_EQ(v.*centres[k], cnt[k] ? sum[k] / cnt[k] : 0.0f) << "lever " << k;
    }
  }
}

TEST_F(OwnAircraft, ShippedPanelSlotsAreEmptyUntilTheirRowIsSwitchedOn) {
  std::map<std::string, bool> on;
  std::ifstream               in(TOOLS + "aircraft/panel_layout.txt");
  for (std::string line; std::getline(in, line);) {
    const auto w = words(line);
    if (w.size() >= 3 && w[0] == "row") on[w[1]] = w[2] == "on";
  }
  for (const Own& a : OURS) {
    SCOPED_TRACE(a.key);
    ASSERT_EQ(read(a, 1), 1);
    const veh_struct& v = veh[1];
    std::vector<int>  want(VEH_INS, -1);
    std::ifstream     t(TOOLS + "aircraft/panel_layout.txt");
    for (std::string line; std::getline(t, line);) {
      const auto w = words(line);
      if (w.size() != 7 || w[0] != a.key) continue;
      const int s = std::stoi(w[1]);
      if (on.at(w[6])) want[(size_t)s] = std::stoi(w[2]);
      EXPECT_EQ(v.ins_x[s], std::stof(w[3]));
      EXPECT_EQ(v.ins_y[s], std::stof(w[4]));
      EXPECT_EQ(v.ins_size[s], std::stof(w[5]));
    }
    for (int s = 0; s < VEH_INS; ++s) EXPECT_EQ(v.ins_type[s], want[(size_t)s]) << "slot " << s;
    // The head-up display's centre lies above the glareshield (the top of the
    // instruments; the display's own elements are drawn over the view).
    float top = 0;
    for (const PanelSlot& s : panel_of(a.key))
      if (s.type < 479 || s.type > 498) top = std::max(top, v.ins_y[s.slot]);
    EXPECT_GT(v.HUD_ctr_y[0], top);
  }
}

// The width and height of a PNG, from its header; 0 x 0 when the file is
// missing or not a PNG.
std::pair<int, int> png_size(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  const auto be = [&](int o) { return (int)h[o] << 24 | (int)h[o + 1] << 16 | (int)h[o + 2] << 8 | (int)h[o + 3]; };
  return {be(16), be(20)};
}

// Slots of switched-on rows cover their base image times their scale about
// their centre; the generated art shows where two would overlap, so that the
// hover and clicks of one would land on the other (the last match answers).
TEST_F(OwnAircraft, SwitchedOnPanelSlotsDoNotOverlap) {
  std::map<std::string, bool> on;
  struct Box {
    int   slot, type;
    float x0, y0, x1, y1;
  };
  std::map<std::string, std::vector<Box>>         boxes;
  std::map<std::string, std::vector<std::string>> slot_rows;  // each box's row
  std::ifstream in(TOOLS + "aircraft/panel_layout.txt");
  const std::string bitmaps = test_app_folder() + "Resources/bitmaps/";
  for (std::string line; std::getline(in, line);) {
    const auto w = words(line);
    if (w.size() >= 3 && w[0] == "row") on[w[1]] = w[2] == "on";
    if (w.size() != 7 || w[0] == "row" || !on.at(w[6])) continue;
    const int type = std::stoi(w[2]);
    // The head-up display's elements are drawn over the outside view.
    if (type < 0 || (type >= 479 && type <= 498)) continue;
    std::string rel = ins_path[type];
    for (char& c : rel)
      if (c == ':') c = '/';
    const auto [iw, ih] = png_size(bitmaps + rel);
    ASSERT_GT(iw * ih, 0) << "no base image for type " << type << ": " << rel;
    const float x = std::stof(w[3]), y = std::stof(w[4]), s = std::stof(w[5]);
    boxes[w[0]].push_back({std::stoi(w[1]), type, x - iw * s / 2, y - ih * s / 2, x + iw * s / 2, y + ih * s / 2});
    slot_rows[w[0]].push_back(w[6]);
  }
  ASSERT_EQ(boxes.size(), 3u);
  for (const auto& [acf, b] : boxes)
    for (size_t i = 0; i < b.size(); ++i)
      for (size_t j = i + 1; j < b.size(); ++j) {
        const Box &p = b[i], &q = b[j];
        EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1)
            << acf << " slots " << p.slot << " (type " << p.type << ") and " << q.slot << " (type " << q.type << ")";
      }
  // The panel image draws a field behind each row's slots that share a line
  // (gen_own_panels: their boxes joined, 6 pixels round, 14 above for the
  // placard, a rim 2 pixels wide outside): a field over another row's
  // field or slot covers it on the panel (the unit's field once hid the
  // controls row's foot and the autopilot's top, though no two slot boxes
  // met), so fields keep apart too, their rims at most touching (each
  // taken 1 pixel out). Every slot stands on the panel.
  for (const auto& [acf, b] : boxes) {
    SCOPED_TRACE(acf);
    struct Field {
      std::string row;
      Box         box;
    };
    std::vector<Field> fields;
    for (size_t i = 0; i < b.size(); ++i) {
      const std::string& row = slot_rows[acf][i];
      if (row == "framework") continue;
      Field* f = nullptr;
      for (Field& g : fields)
        if (g.row == row && b[i].y0 < g.box.y1 && b[i].y1 > g.box.y0) f = &g;
      if (!f) {
        fields.push_back({row, b[i]});
        continue;
      }
      f->box = {f->box.slot, f->box.type, std::min(f->box.x0, b[i].x0), std::min(f->box.y0, b[i].y0),
                std::max(f->box.x1, b[i].x1), std::max(f->box.y1, b[i].y1)};
    }
    for (Field& f : fields) f.box = {0, 0, f.box.x0 - 7, f.box.y0 - 7, f.box.x1 + 7, f.box.y1 + 15};
    const auto meet = [](const Box& p, const Box& q) { return p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1; };
    // The panel: the 1024 x 768 design panel and its lower part, 256 rows
    // under it (reached by scrolling the panel down).
    for (const Box& q : b) {
      EXPECT_TRUE(q.x0 >= 0.0f && q.x1 <= 1024.0f && q.y0 >= -256.0f && q.y1 <= 768.0f) << "slot " << q.slot;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      for (size_t j = i + 1; j < fields.size(); ++j)
        EXPECT_FALSE(meet(fields[i].box, fields[j].box))
            << "fields of " << fields[i].row << " (" << fields[i].box.x0 << " " << fields[i].box.y0 << " "
            << fields[i].box.x1 << " " << fields[i].box.y1 << ") and " << fields[j].row << " (" << fields[j].box.x0
            << " " << fields[j].box.y0 << " " << fields[j].box.x1 << " " << fields[j].box.y1 << ")";
      for (size_t k = 0; k < b.size(); ++k)
        if (slot_rows[acf][k] != fields[i].row)
          EXPECT_FALSE(meet(fields[i].box, b[k])) << "field of " << fields[i].row << " and slot " << b[k].slot;
    }
  }
}

// The trainer's HSI, VOR and ADF dials (their row still off) share the
// six-pack's dial art size, 128 image pixels: at their places and scales
// they overlap neither each other nor any switched-on slot, so that the
// row goes on without moving what is there.
TEST_F(OwnAircraft, TrainerHsiRowLeavesRoomForItsDials) {
  constexpr float DIAL_PX = 128.0f;
  std::map<std::string, bool> on;
  struct Box {
    int   slot;
    bool  dial;
    float x0, y0, x1, y1;
  };
  std::vector<Box>  boxes;
  std::ifstream     in(TOOLS + "aircraft/panel_layout.txt");
  const std::string bitmaps = test_app_folder() + "Resources/bitmaps/";
  for (std::string line; std::getline(in, line);) {
    const auto w = words(line);
    if (w.size() >= 3 && w[0] == "row") on[w[1]] = w[2] == "on";
    if (w.size() != 7 || w[0] != "trainer") continue;
    const int type = std::stoi(w[2]);
    const bool dial = w[6] == "hsi_vor_rmi";
    if (type < 0 || !(dial || on.at(w[6]))) continue;
    float iw = DIAL_PX, ih = DIAL_PX;
    if (!dial) {
      std::string rel = ins_path[type];
      for (char& c : rel)
        if (c == ':') c = '/';
      const auto [pw, ph] = png_size(bitmaps + rel);
      iw = (float)pw, ih = (float)ph;
    }
    const float x = std::stof(w[3]), y = std::stof(w[4]), s = std::stof(w[5]);
    boxes.push_back({std::stoi(w[1]), dial, x - iw * s / 2, y - ih * s / 2, x + iw * s / 2, y + ih * s / 2});
  }
  int dials = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& p = boxes[i];
    if (!p.dial) continue;
    ++dials;
    EXPECT_GE(p.x0, 0.0f) << "slot " << p.slot;
    EXPECT_LE(p.x1, 1024.0f) << "slot " << p.slot;
    for (size_t j = 0; j < boxes.size(); ++j) {
      const Box& q = boxes[j];
      if (j == i || (q.dial && j < i)) continue;
      EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) << "slots " << p.slot << " and " << q.slot;
    }
  }
  EXPECT_EQ(dials, 3);
}

// [SECTION] Paint rectangles

struct Rect {
  std::string what;
  float       s1, t1, s2, t2;
};

TEST_F(OwnAircraft, PaintRectanglesAreDisjointAndClearOfTheStrutStrip) {
  for (const Own& a : ALL) {
    SCOPED_TRACE(a.key);
    acf_test::reset_aircraft_records();
    ASSERT_EQ(read(a, 1), 1);
    const veh_struct& v = veh[1];
    std::vector<Rect> r;
    for (int w = 8; w < VEH_PART; ++w) {
      const veh_part_struct& b = v.part[w];
      if (!(w < 56 ? v.wing[w].semilen_SEG > 0.05f : b.part_eq != 0)) continue;
      EXPECT_EQ(b.part_tex, 0);
      if (w < 18 && w % 2 == 0) continue;  // a left half shares its master's rectangles
      r.push_back({"part " + std::to_string(w) + " top", b.top_s1, b.top_t1, b.top_s2, b.top_t2});
      r.push_back({"part " + std::to_string(w) + " bottom", b.bot_s1, b.bot_t1, b.bot_s2, b.bot_t2});
    }
    for (int d = 0; d < (int)v.door.size(); ++d) {
      const veh_door_struct& g = v.door[d];
      if (g.type == 0) continue;
      r.push_back({"door " + std::to_string(d) + " out", g.out_s1, g.out_t1, g.out_s2, g.out_t2});
      r.push_back({"door " + std::to_string(d) + " in", g.inn_s1, g.inn_t1, g.inn_s2, g.inn_t2});
    }
    for (int i = 0; i < 2; ++i)
      r.push_back({"tyre " + std::to_string(i), v.wheel_tire_s1[i], v.wheel_tire_t1[i], v.wheel_tire_s2[i],
                   v.wheel_tire_t2[i]});
    const float strut[4] = {0.0f, 132.0f / 1024, 16.0f / 1024, 259.0f / 1024};
    for (size_t i = 0; i < r.size(); ++i) {
      const Rect& a1 = r[i];
      EXPECT_TRUE(a1.s1 >= 0 && a1.t1 >= 0 && a1.s2 <= 1 && a1.t2 <= 1 && a1.s1 < a1.s2 && a1.t1 < a1.t2) << a1.what;
      EXPECT_FALSE(a1.s1 <= strut[2] && a1.s2 >= strut[0] && a1.t1 <= strut[3] && a1.t2 >= strut[1]) << a1.what;
      for (size_t j = i + 1; j < r.size(); ++j) {
        const Rect& b = r[j];
        EXPECT_FALSE(a1.s1 < b.s2 && b.s1 < a1.s2 && a1.t1 < b.t2 && b.t1 < a1.t2) << a1.what << " and " << b.what;
      }
    }
  }
}

// [SECTION] Airfoils

TEST_F(OwnAircraft, EachAirfoilMatchesItsFittedPoints) {
  std::ifstream in(TOOLS + "airfoils.txt");
  struct Fit {
    float       alpha, value;
    std::string coef;
  };
  struct Foil {
    std::string                  name;
    std::vector<Fit>             fits;
    std::map<std::string, float> tol;
  };
  std::vector<Foil> foils;
  for (std::string line; std::getline(in, line);) {
    const auto w = words(line);
    if (w.empty()) continue;
    if (w[0] == "airfoil") {
      std::string body = line.substr(0, line.find('#'));
      while (!body.empty() && body.back() == ' ') body.pop_back();
      foils.push_back({body.substr(8), {}, {}});
    } else if (w[0] == "fit") {
      foils.back().fits.push_back({std::stof(w[1]), std::stof(w[3]), w[2]});
    } else if (w[0] == "tolerance") {
      foils.back().tol[w[1]] = std::stof(w[2]);
    }
  }
  ASSERT_EQ(foils.size(), 7u);
  for (const Foil& f : foils) {
    SCOPED_TRACE(f.name);
    auto a = std::make_unique<afl_struct>();
    ASSERT_EQ(IO_afl(0, a.get(), 0, 0, test_app_folder() + "Airfoils/" + f.name), 700);
    ASSERT_FALSE(f.fits.empty());
    for (const Fit& p : f.fits) {
      const int row = 360 + (int)std::lround(p.alpha * 10.0f);  // the 0.1-degree rows
      ASSERT_NEAR(AFL_alpha(row), p.alpha, 1e-4f);
      const float got = p.coef == "cl" ? a->cl[0][0][row] : p.coef == "cd" ? a->cd[0][0][row] : a->cm[0][0][row];
      EXPECT_NEAR(got, p.value, f.tol.at(p.coef)) << p.coef << " at " << p.alpha;
    }
  }
}

}  // namespace
