// test_ops_screens.cpp -- screens 15 (operations and warnings), 20 and 22
// (instructions, view help), 24 (flight plan) and the response and
// equipment tabs of 14, in whole frames of the program on an offscreen
// window, driven by injected clicks, keys and a virtual controller; with a
// picture of each for a person to look at.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "devices/HL_HARDWARE.h"
#include "devices/joy_test_support.h"
#include "devices/serial_test_support.h"
#include "nav/io_apt_nav.h"
#include "screens/WINDOWS.h"
#include "screens/hl_ops_screens.h"
#include "widget_test_support.h"

namespace {

class OpsScreens : public ScreenFixture {
protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (set_up_failed()) return;
    fpl = {};
    atc = {};
  }
  void TearDown() override {
    g_OGL_inited = 0;
    vec_apt.clear();
    fpl = {};
    atc = {};
    ScreenFixture::TearDown();
  }
  void open(int screen) {
    MACIBM_startwind(screen, "test");
    frame();
    frame();
  }
  void shot(const char* name) {
    frame();
    screen_write_png(name, screen_read());
  }
  // The pixels of a band of the window, window units.
  static std::vector<uint8_t> band(const std::vector<uint8_t>& px, float x1, float y1, float x2, float y2) {
    std::vector<uint8_t> out;
    for (int y = (int)(y1 + mnw.win_y); y < (int)(y2 + mnw.win_y); y++)
      for (int x = (int)(x1 + mnw.win_x); x < (int)(x2 + mnw.win_x); x++)
        out.insert(out.end(), screen_at(px, x, y), screen_at(px, x, y) + 4);
    return out;
  }
  static int ink(const std::vector<uint8_t>& px, float x1, float y1, float x2, float y2) {
    return screen_ink_in(px, (int)(x1 + mnw.win_x), (int)(y1 + mnw.win_y), (int)(x2 + mnw.win_x),
                         (int)(y2 + mnw.win_y));
  }
};

// The eleven switches as the screen's table gives them: units below
// y0 = win_dy - 29 and the flag each must toggle.
struct SwitchRow {
  float    below;
  int32_t* flag;
};
std::vector<SwitchRow> switch_rows() {
  return {{20, &stg.start_ramp},  {40, &stg.start_running},  {80, &stg.warn_oV},      {100, &stg.warn_oG},
          {120, &stg.warn_oVfe},  {140, &stg.warn_oVle},     {160, &stg.reset_on_crash}, {200, &stg.warn_text},
          {220, &stg.warn_frame}, {260, &mnw.track_net},     {280, &mnw.track_cpu}};
}

}  // namespace

// Each box toggles its own flag and nothing else (every other field of stg
// and both traces compared), at the window's own height and 100 units
// lower: the column keeps its place under the window's top.
TEST_F(OpsScreens, EachSwitchTogglesItsFlagAloneUnderTheWindowTop) {
  open(15);
  shot("ops_screen15.png");
  const float heights[] = {mnw.win_dy, mnw.win_dy - 100.0f};
  for (float h : heights) {
    mnw.win_dy = h;
    frame();
    for (const SwitchRow& r : switch_rows()) {
      const stg_struct before     = stg;
      const int32_t    net_before = mnw.track_net, cpu_before = mnw.track_cpu;
      const int32_t    was        = *r.flag;
      click(26.0f, h - 29.0f - r.below + 4.0f);
      EXPECT_EQ(*r.flag, 1 - was) << "row " << r.below << " at height " << h;
      // Everything else as it was: undo the one change and compare.
      *r.flag = was;
      EXPECT_EQ(std::memcmp(&before, &stg, sizeof stg), 0) << "row " << r.below << " changed another setting";
      EXPECT_EQ(mnw.track_net, net_before) << "row " << r.below;
      EXPECT_EQ(mnw.track_cpu, cpu_before) << "row " << r.below;
      *r.flag = 1 - was;
    }
    // A click between two groups (the empty row) changes nothing.
    const stg_struct before = stg;
    click(26.0f, h - 29.0f - 60.0f + 4.0f);
    EXPECT_EQ(std::memcmp(&before, &stg, sizeof stg), 0) << "the gap row at height " << h;
  }
  stg = {};
  mnw.track_net = mnw.track_cpu = 0;
}

// A tab swaps all four paragraphs at once, and the screen reopens on it.
TEST_F(OpsScreens, InstructionTabsSwapEveryParagraphAndAreRemembered) {
  stg.insW_tab = 0;
  open(20);
  auto paragraphs = [&](const std::vector<uint8_t>& px) {
    std::vector<std::vector<uint8_t>> out;
    for (int k = 0; k < 4; k++) {
      const float y = mnw.win_dy - 92.0f - 30.0f * k;
      out.push_back(band(px, 30.0f, y - 1.0f, mnw.win_dx - 40.0f, y + 9.0f));
      EXPECT_GT(ink(px, 30.0f, y - 1.0f, mnw.win_dx - 40.0f, y + 9.0f), 50) << "paragraph " << k;
    }
    return out;
  };
  std::vector<std::vector<std::vector<uint8_t>>> tabs;
  for (int t = 0; t < INS_TABS; t++) {
    click(88.0f * t + 53.0f, mnw.win_dy - 38.0f);
    ASSERT_EQ(stg.insW_tab, t);
    frame();
    const std::vector<uint8_t> px = screen_read();
    screen_write_png("ops_screen20_tab" + std::to_string(t) + ".png", px);
    tabs.push_back(paragraphs(px));
  }
  for (int t = 1; t < INS_TABS; t++)
    for (int k = 0; k < 4; k++) EXPECT_NE(tabs[t][k], tabs[t - 1][k]) << "tab " << t << " paragraph " << k;

  // Closed and opened again: tab 4 as it was left.
  open(15);
  open(20);
  EXPECT_EQ(stg.insW_tab, 4);
  frame();
  EXPECT_EQ(paragraphs(screen_read()), tabs[4]);
  // A tab number from an edited preference file opens the first.
  stg.insW_tab = 9;
  frame();
  EXPECT_EQ(stg.insW_tab, 0);

  // Screen 22's lines, for the picture.
  open(22);
  EXPECT_GT(ink(screen_read(), 20.0f, 128.0f, 480.0f, 210.0f), 500);
  shot("ops_screen22.png");
  stg = {};
}

// Screen 24: typing a destination finds its runways, a click picks an end,
// leaving files the plan; an unknown destination offers no runway.
TEST_F(OpsScreens, FlightPlanFindsTheRunwaysAndFiles) {
  // The airport: runways 06/24, a taxiway, 10L/28R, 10R/28L and 18/36.
  vec_apt.clear();
  vec_apt.emplace_back();
  vec_apt_struct& a = vec_apt.back();
  std::memcpy(a.apt_id, "KSBD", 5);
  for (const char* num : {"06", "xA", "10L", "10R", "18"}) {
    vec_rwy_struct r{};
    std::strncpy(r.num_str, num, sizeof r.num_str);
    r.lat = 34.1f, r.lon = -117.2f;
    a.rwy.push_back(r);
  }
  flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.3;
  std::strcpy(veh[0].tailnum, "N172SP");
  std::strcpy(veh[0].name, "Trainer.acf");
  veh[0].Vne_kts = 163.0f;
  mnw.zulu_time  = 14 * 3600 + 5 * 60;
  mnw.locl_time  = 7 * 3600;
  atc.plan_rwy_wrl = 1;  // the taxiway, stored from an earlier plan: not offered
  fpl.cruise_alt   = 6500;
  open(24);

  // The departure in lower case turns upper case; the arrival too.
  click(62.0f, 259.0f);
  ASSERT_EQ(mnw.entry_field, 0);
  for (int vk : {'K', 'S', 'B', 'D'}) key(vk);
  frame();
  EXPECT_STREQ(fpl.dep_id_str, "KSBD");
  EXPECT_STREQ(C_s_input, "ksbd") << "the typed text itself stays as typed";
  // The next frame shows it in capitals: the same pixels as the field
  // holding "KSBD" once the entry has ended (the cursor right of the text
  // left out).
  frame();
  std::vector<uint8_t> px = screen_read();
  const std::vector<uint8_t> shown = band(px, 59.0f, 253.0f, 84.0f, 265.0f);
  click(400.0f, 330.0f);  // ends the entry: the field draws what it holds
  EXPECT_EQ(band(screen_read(), 59.0f, 253.0f, 84.0f, 265.0f), shown) << "typed lower case, drawn upper case";
  click(462.0f, 259.0f);
  ASSERT_EQ(mnw.entry_field, 1);
  for (int vk : {'K', 'S', 'B', 'D'}) key(vk);
  frame();
  frame();
  EXPECT_STREQ(fpl.arr_id_str, "KSBD");
  EXPECT_EQ(atc.plan_apt_wrl, 0);
  EXPECT_EQ(atc.plan_rwy_wrl, 0) << "a runway the airport does not offer becomes its first end";
  EXPECT_EQ(atc.plan_rwy_dir, 0);
  click(400.0f, 330.0f);  // ends the entry

  // Eight radio items: three runways in the first column, 18/36 in the
  // next; the second end of 18/36 is runway 4, end 1.
  px = screen_read();
  // Labels stand left of their items.
  EXPECT_GT(ink(px, 40.0f, 116.0f, 90.0f, 226.0f), 200) << "labels of the first column";
  EXPECT_GT(ink(px, 140.0f, 196.0f, 190.0f, 226.0f), 50) << "labels of the second column";
  EXPECT_EQ(ink(px, 140.0f, 110.0f, 190.0f, 194.0f), 0) << "nothing below 18/36";
  click(200.0f, 204.0f);
  EXPECT_EQ(atc.plan_rwy_wrl, 4);
  EXPECT_EQ(atc.plan_rwy_dir, 1);
  click(100.0f, 164.0f);
  EXPECT_EQ(atc.plan_rwy_wrl, 2);
  EXPECT_EQ(atc.plan_rwy_dir, 1);
  click(100.0f, 184.0f);
  EXPECT_EQ(atc.plan_rwy_wrl, 2);
  EXPECT_EQ(atc.plan_rwy_dir, 0);

  // The plan kinds exclude each other, so do the two addresses.
  click(100.0f, 319.0f);
  EXPECT_EQ(fpl.ifr, 1);
  click(100.0f, 299.0f);
  EXPECT_EQ(fpl.vfr, 1);
  EXPECT_EQ(fpl.ifr, 0);
  click(200.0f, 299.0f);
  click(200.0f, 319.0f);
  EXPECT_EQ(fpl.mr, 1);
  EXPECT_EQ(fpl.mrs, 0);
  EXPECT_EQ(fpl.cruise_alt, 6500);
  shot("ops_screen24.png");

  // Leaving files the plan.
  open(15);
  EXPECT_EQ(fpl.onfile, 1);

  // An identifier we do not hold: no runway items.
  open(24);
  click(462.0f, 259.0f);
  for (int k = 0; k < 4; k++) key(VK_BACK);
  for (int vk : {'Z', 'Z', 'Z', 'Z'}) key(vk);
  frame();
  click(400.0f, 330.0f);
  EXPECT_STREQ(fpl.arr_id_str, "ZZZZ");
  EXPECT_EQ(ink(screen_read(), 30.0f, 110.0f, 400.0f, 230.0f), 0) << "no runway items";
}

// Every screen of this file, warm, draws its frames without the heap: the
// flight plan with its runways and request, both tabs of 14 with the
// console's display values.
TEST_F(OpsScreens, FramesOfEveryScreenAllocateNothing) {
  vec_apt.clear();
  vec_apt.emplace_back();
  vec_apt_struct& a = vec_apt.back();
  std::memcpy(a.apt_id, "KSBD", 5);
  for (const char* num : {"06", "10L", "H1"}) {
    vec_rwy_struct r{};
    std::strncpy(r.num_str, num, sizeof r.num_str);
    r.lat = 34.1f, r.lon = -117.2f;
    a.rwy.push_back(r);
  }
  std::memcpy(fpl.arr_id_str, "KSBD", 5);
  std::strcpy(veh[0].tailnum, "N172SP");
  std::strcpy(veh[0].name, "Trainer.acf");
  mnw.eq_pfc_yoke = mnw.eq_pfc_pedals = mnw.eq_pfc_throt = 1;
  const struct {
    int screen, tab;
  } cases[] = {{15, 0}, {20, 2}, {22, 0}, {24, 0}, {14, 1}, {14, 2}};
  for (const auto& c : cases) {
    stg.insW_tab = stg.joyW_tab = c.tab;
    open(c.screen);
    frame();
    const int64_t before = test_alloc_count();
    if (before < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
    frame();
    frame();
    EXPECT_EQ(test_alloc_count() - before, 0) << "screen " << c.screen << " tab " << c.tab;
  }
  mnw.eq_pfc_yoke = mnw.eq_pfc_pedals = mnw.eq_pfc_throt = 0;
  stg = {};
}

// util_cal_scale drawn on a plain screen, read back by pixels.
TEST_F(OpsScreens, CalibrationScalesByPixels) {
  float c[4];
  OGL_colorINDEX_rgba(41, 1.0f, c);
  auto is41 = [&](const std::vector<uint8_t>& px, float x, float y) {
    const uint8_t* p = screen_at(px, (int)(x + mnw.win_x), (int)(y + mnw.win_y));
    return std::abs(p[0] - (int)(c[0] * 255)) < 8 && std::abs(p[1] - (int)(c[1] * 255)) < 8 &&
           std::abs(p[2] - (int)(c[2] * 255)) < 8;
  };
  auto lum = [&](const std::vector<uint8_t>& px, float x, float y) {
    const uint8_t* p = screen_at(px, (int)(x + mnw.win_x), (int)(y + mnw.win_y));
    return p[0] + p[1] + p[2];
  };
  static const std::string none;
  // Type 0 at (100, 100) with a = 0.5, b = 0.5: frame x 49..151, fill
  // 100..125 across and 75..100 up, marker's lower left at (124, 74).
  // Type 1 at (350, 100), a = -1: fill 300..350, 90..110. Type 2 at
  // (480, 30), b = 0.75: fill 470..490, 30..105. And a type-0 box with
  // a = 1.5, b = -0.2: the fill reaches 25 units past its right edge.
  frame([&] {
    util_cal_scale(0, 100, 100, 0.5f, 0.5f, none);
    util_cal_scale(1, 350, 100, -1.0f, 0.0f, none);
    util_cal_scale(2, 480, 30, 0.0f, 0.75f, none);
    util_cal_scale(0, 100, 200, 1.5f, -0.2f, none);
  });
  frame();
  const std::vector<uint8_t> px = screen_read();
  const std::vector<uint8_t> bg = [&] {
    frame([] {});
    frame();
    return screen_read();
  }();
  // Frames at the stated rectangles.
  EXPECT_TRUE(is41(px, 49.5f, 120)) << "type 0 left edge";
  EXPECT_TRUE(is41(px, 150.5f, 120)) << "type 0 right edge";
  EXPECT_TRUE(is41(px, 80, 150.5f)) << "type 0 top edge";
  EXPECT_TRUE(is41(px, 320, 89.5f)) << "type 1 bottom edge";
  EXPECT_TRUE(is41(px, 469.5f, 60)) << "type 2 left edge";
  // Fills: brighter than the background inside, as it was outside.
  auto filled = [&](float x, float y) { return lum(px, x, y) > lum(bg, x, y) + 20; };
  EXPECT_TRUE(filled(112, 88)) << "type 0 fill";
  EXPECT_FALSE(filled(88, 88)) << "type 0: nothing left of the centre";
  EXPECT_FALSE(filled(112, 112)) << "type 0: nothing above the centre for b > 0";
  EXPECT_TRUE(filled(325, 100)) << "type 1 fill leftwards";
  EXPECT_FALSE(filled(375, 100)) << "type 1: nothing right of the centre";
  EXPECT_TRUE(filled(480, 90)) << "type 2 fill";
  EXPECT_FALSE(filled(480, 115)) << "type 2: nothing above 0.75";
  EXPECT_TRUE(filled(170, 205)) << "a = 1.5 fills past the box";
  // The marker: a 3 x 3 frame round (125, 75).
  EXPECT_TRUE(is41(px, 124.5f, 74.5f));
  EXPECT_TRUE(is41(px, 126.5f, 76.5f));
}

namespace {

class JoyScreen : public OpsScreens {
protected:
  void SetUp() override {
    OpsScreens::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    joy_test::reset_records(true);
    clear_acf(0);
    clear_flt(0);
    handle_ = SYS_test_joy_attach(3, 0, 2);
    ASSERT_GE(handle_, 0);
    JOY_init();
    // Pitch, roll, yaw on the controller's three axes, calibrated over the
    // whole travel.
    for (int i = 0; i < 3; i++) {
      mnw.joy_AXIS_use[i] = i + 1;
      mnw.lo_raw_dat[i]   = -100.0f;
      mnw.hi_raw_dat[i]   = 100.0f;
    }
  }
  void TearDown() override {
    JOY_close();
    stg = {};
    OpsScreens::TearDown();
  }
  int handle_ = -1;
};

}  // namespace

// Tab 1: the centres follow the stick, the damping slider's ends, the
// console's re-calibrate button and its display values.
TEST_F(JoyScreen, ResponseTabCentresDampingAndConsole) {
  stg.joyW_tab = 1;
  SYS_test_joy_set_axis(handle_, 0, 16384);   // pitch held half forward
  SYS_test_joy_set_axis(handle_, 1, -8192);   // roll a quarter left
  open(14);
  frame();
  EXPECT_NEAR(mnw.joy_ctr[0], mnw.axis[1], 1e-6f);
  EXPECT_GT(std::fabs(mnw.joy_ctr[0]), 0.3f) << "the stick is off-centre";
  EXPECT_NEAR(mnw.joy_ctr[1], mnw.axis[2], 1e-6f);
  // In flight, the stick where it was held reads 0.
  const float held = mnw.axis[1];
  mnw.top_win      = 0;
  EXPECT_FLOAT_EQ(JOY_curve(held, 0), 0.0f);
  mnw.top_win = 14;

  // Damping: dragged to the right end no damping, to the left end full.
  auto drag = [&](float from, float to) {
    move(from, 624);
    press(from, 624);
    frame();
    move(to, 624);
    frame();
    release(to, 624);
    frame();
  };
  mnw.damp_rat[0] = 0.5f;
  frame();
  drag(410, 495);  // past the right end, within the slider's margin
  EXPECT_FLOAT_EQ(mnw.damp_rat[0], 0.0f);
  drag(410, 325);
  EXPECT_FLOAT_EQ(mnw.damp_rat[0], 1.0f);

  // Without a console part no re-calibrate button: a click there leaves
  // the ranges.
  for (int i = 0; i < 9; i++) mnw.PFC_thro_min[i] = 10.0f, mnw.PFC_thro_max[i] = 200.0f;
  const float button_y = 10.0f + 216.0f + 10.0f + 170.0f + 10.0f + 5.0f;
  click(mnw.win_dx / 2.0f, button_y);
  for (int i = 0; i < 9; i++) EXPECT_EQ(mnw.PFC_thro_max[i], 200.0f);
  // With the console's throttle quadrant: the button resets all 18 limits.
  mnw.eq_pfc_throt = 1;
  frame();
  click(mnw.win_dx / 2.0f, button_y);
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(mnw.PFC_thro_min[i], 9999.9f) << i;
    EXPECT_EQ(mnw.PFC_thro_max[i], -9999.9f) << i;
  }
  // The display: a propeller whose redline equals its least green shows at
  // mid-height; an aircraft without forward throttle range shows 0.
  veh[0].RSC_mingreen_PROP = veh[0].RSC_redline_PROP = 200.0f;
  veh[0].throt_max_FWD     = 0.0f;
  flt[0].engn[0].thro_ref  = 0.8f;
  frame();
  for (int i = 0; i < 4; i++) EXPECT_EQ(mnw.axis[22 + i], 0.5f) << i;
  EXPECT_EQ(mnw.axis[18], 0.0f);
  veh[0].throt_max_FWD = 0.8f;
  frame();
  EXPECT_FLOAT_EQ(mnw.axis[18], 1.0f);
  shot("ops_screen14_tab1.png");
  mnw.eq_pfc_throt = 0;

  // The helicopters' automatic coordination: on by its box, turned off on
  // leaving when a controller axis works the yaw, kept without one.
  click(700.0f, 584.0f);
  ASSERT_EQ(stg.auto_coord_helos, 1);
  open(15);
  EXPECT_EQ(stg.auto_coord_helos, 0) << "axis 2 works the yaw";
  open(14);
  mnw.joy_AXIS_use[2] = 0;
  click(700.0f, 584.0f);
  ASSERT_EQ(stg.auto_coord_helos, 1);
  open(15);
  EXPECT_EQ(stg.auto_coord_helos, 1) << "no yaw axis";
}

// Tab 2: the pedals bring their toe brakes; zero projections are kept.
TEST_F(JoyScreen, EquipmentTabPedalsAndProjections) {
  stg.joyW_tab     = 2;
  ren.elum_renders = 0;
  ren.elum_dx = ren.elum_dy = 512;
  mnw.eq_ped_nobrk          = 1;
  open(14);
  click(160.0f, 294.0f);
  EXPECT_EQ(mnw.eq_pfc_pedals, 1);
  EXPECT_EQ(mnw.eq_ped_nobrk, 0);
  EXPECT_EQ(mnw.eq_ped_wibrk, 1);
  click(160.0f, 664.0f);
  EXPECT_EQ(mnw.eq_FLcollec, 1);
  EXPECT_EQ(ren.elum_renders, 0) << "no projection count is a value the field keeps";
  shot("ops_screen14_tab2.png");
  mnw.eq_pfc_pedals = mnw.eq_FLcollec = 0;
}

namespace {

// Descriptors of this process open on 'path' (the peer keeps one of its own).
int descriptors_on(const std::string& path) {
  namespace fs = std::filesystem;
  int             n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link_ec;
    if (fs::read_symlink(e.path(), link_ec) == path) n++;
  }
  return n;
}

}  // namespace

// Tab 2 with the GPS/COM unit on, its list on COM2, the port table mapping
// COM2 and COM3 to two pty peers. At every 1-second pulse the serial pass
// opens the port and sends the unit's frame, and the tab closes the port
// again in that frame: one frame a second reaches the peer, and between
// pulses no descriptor is held. COM3 chosen on the list by clicks is the
// port the next pulse opens; COM2 hears nothing more.
TEST_F(JoyScreen, EquipmentTabReopensTheChosenPortEachSecond) {
  serial_test::PortTable table;
  ASSERT_TRUE(table.ok());
  serial_test::PtyPeer com2, com3;
  ASSERT_TRUE(com2.ok() && com3.ok());
  table.map(2, com2.path());
  table.map(3, com3.path());
  stg.joyW_tab     = 2;
  mnw.eq_G430      = 1;
  net.ser_com_G430 = 1;  // COM2
  open(14);
  (void)com2.received(0);  // whatever the opening frames sent

  // Frames a quarter of a second apart; the 1-second pulse is the frame
  // clock's own. The bytes each peer got in the frame (at a pulse, waiting
  // a little for the one that should hear).
  struct Heard {
    bool                 pulse;
    std::vector<uint8_t> at2, at3;
  };
  auto step = [&](int to) {
    test_clock_now() += 0.2;  // with the frame's own 0.05
    frame();
    Heard h;
    h.pulse = mnw.puff1 != 0;
    h.at2   = com2.received(h.pulse && to == 2 ? 200 : 0);
    h.at3   = com3.received(h.pulse && to == 3 ? 200 : 0);
    return h;
  };
  auto is_unit_frame = [](const std::vector<uint8_t>& b) {
    return b.size() > 2 && b.front() == G430_STX && b.back() == G430_ETX;
  };
  // Runs frames until 'pulses' pulses have passed, checking each frame:
  // a pulse sends one unit frame to 'to' only, other frames send nothing,
  // and after every frame the port is closed, its descriptor released.
  auto seconds = [&](int pulses, int to) {
    int seen = 0;
    for (int f = 0; f < 12 * pulses && seen < pulses; f++) {
      const Heard h = step(to);
      const std::vector<uint8_t>& mine  = to == 2 ? h.at2 : h.at3;
      const std::vector<uint8_t>& other = to == 2 ? h.at3 : h.at2;
      if (h.pulse) {
        seen++;
        EXPECT_TRUE(is_unit_frame(mine)) << "COM" << to << ", pulse " << seen << ": " << mine.size() << " bytes";
      } else {
        EXPECT_TRUE(mine.empty()) << "COM" << to << ", frame " << f << " between pulses";
      }
      EXPECT_TRUE(other.empty()) << "COM" << to << " chosen, frame " << f;
      EXPECT_EQ(serial_open[HW_G430], 0) << "COM" << to << ", frame " << f;
      EXPECT_EQ(descriptors_on(com2.path()), 1) << "COM2 released, frame " << f;
      EXPECT_EQ(descriptors_on(com3.path()), 1) << "COM3 released, frame " << f;
    }
    EXPECT_EQ(seen, pulses) << "COM" << to;
  };
  seconds(3, 2);

  // The list: a click on its box opens the pop-up, a click on "COM3" takes it.
  click(260.0f, 370.0f);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  const menu_struct& m = menu[MENU_POPUP];
  ASSERT_GE(m.item.size(), 3u);
  ASSERT_EQ(m.item[2].item_name, "COM3");
  click((m.menux1 + m.menux2) / 2.0f, (m.item[2].itemy1 + m.item[2].itemy2) / 2.0f);
  ASSERT_EQ(net.ser_com_G430, 2);
  EXPECT_TRUE(com2.received(0).empty()) << "no pulse while choosing";
  seconds(2, 3);

  mnw.eq_G430 = net.ser_com_G430 = 0;
}
