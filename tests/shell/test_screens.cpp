// The screen switcher: the actions of leaving and entering screens, once per
// change and none on a paint; the window's size, title and place; the input
// state it clears; the background texture it builds.
// ctest: one process per test
// (the screen tests leave screen state behind for the next one).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "screens/WINDOWS.h"
#include "shell/texman.h"
#include "widget_test_support.h"
#include "support/gl_read_back.h"

class ScreenRun : public WidgetRun {
protected:
  void SetUp() override {
    WidgetRun::SetUp();
    con.degtorad      = (float)(M_PI / 180.0);
    con.mtrstoft      = 3.2808399f;
    con.planet_rad    = 6378145.0f;
    pat               = {};
    fpl               = {};
    atc               = {};
    stg               = {};
    net               = {};
    zoom              = zoom_class{};
    msc.loc_apt_wrl   = 0;
    msc.plt_apt_wrl   = 0;
    mnw.tex_res       = 5;  // the background texture at full size
    NET_test_record(true);
    SYS_test_rand_reset();
  }
  void TearDown() override {
    vec_apt.clear();
    SYS_test_rand_reset();
    WidgetRun::TearDown();
  }
  // An airport at the centre of the region south-west corner 34 N 119 W
  // (centre 35 N 117.5 W), its first runway 1/64 degree east of it.
  static void one_airport() {
    env.lat_sou = 34, env.lon_wes = -119, env.planet = 0;
    vec_apt_struct a{};
    snprintf(a.apt_id, sizeof a.apt_id, "KEDW");
    a.apt_name = "Edwards";
    a.ele_mtrs = 700.0f;
    a.rwy.resize(1);
    a.rwy[0].lat = 35.0f;
    a.rwy[0].lon = -117.484375f;
    vec_apt.assign(1, a);
  }
  static void paint() { IBM_handlewin(nullptr, WM_PAINT, 0, 0); }
};

TEST_F(ScreenRun, WorldMapOpensAtARandomViewAndAPaintDrawsNoNewOne) {
  // rand() x 360 / 32767 - 180 and rand() x 90 / 32767 - 45, degrees: both
  // ends are reachable. The first opening in a run draws the globe's own
  // turn and tilt first, by the same rule.
  WRL_test_forget_angles();
  SYS_test_rand_script({32767, 0, 0, 32767, 32767, 0});
  MACIBM_startwind(17, "test");
  float lon = 0, lat = 0;
  WRL_test_angles(&lon, &lat);
  EXPECT_FLOAT_EQ(lon, 180.0f);
  EXPECT_FLOAT_EQ(lat, -45.0f);
  EXPECT_NEAR(zoom.Pmap3_psi_rad, -M_PI, 1e-5);
  EXPECT_NEAR(zoom.Pmap3_the_rad, M_PI / 4, 1e-5);
  paint();
  EXPECT_NEAR(zoom.Pmap3_psi_rad, -M_PI, 1e-5) << "a paint does not reopen the screen";
  MACIBM_startwind(17, "from APP_handlemenu");  // from its menu again: a new view
  EXPECT_NEAR(zoom.Pmap3_psi_rad, M_PI, 1e-5);
  EXPECT_NEAR(zoom.Pmap3_the_rad, -M_PI / 4, 1e-5);
}

TEST_F(ScreenRun, ExposeFramesKeepTheScreensStateAndFocus) {
  flt[0].dob_x = 1234.0, flt[0].dob_z = -567.0;
  MACIBM_startwind(16, "test");
  EXPECT_EQ(zoom.Pmap_zoom, 5.0f);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 1234.0f);
  EXPECT_EQ(zoom.Pmap_osz_mtr, -567.0f);
  // The user zooms and pans and is typing; the window system exposes it.
  zoom.Pmap_zoom = 2.0f, zoom.Pmap_osx_mtr = 0.0f;
  mnw.entry_field = 4;
  SysInput in;
  in.kind = SYS_IN_EXPOSE;
  SYS_inject_input(in);
  frame();
  EXPECT_EQ(zoom.Pmap_zoom, 2.0f);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 0.0f);
  EXPECT_EQ(mnw.entry_field, 4);
  EXPECT_EQ(mnw.top_win, 16);
  // Opening it again (map 18 alike) centres it again.
  MACIBM_startwind(18, "test");
  EXPECT_EQ(zoom.Pmap_zoom, 5.0f);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 1234.0f);
}

TEST_F(ScreenRun, LeavingTheRecorderScreenWithAFileStartsItsReplay) {
  // Without a file read nothing changes.
  mnw.totl_time = 50, mnw.locl_time = 1000, mnw.zulu_time = 2000, mnw.paused = 1;
  MACIBM_startwind(13, "test");
  MACIBM_startwind(0, "test");
  EXPECT_EQ(mnw.totl_time, 50.0f);
  EXPECT_EQ(mnw.zulu_time, 2000.0f);
  EXPECT_EQ(mnw.paused, 1);

  // With one: 117.5 W is 8 hours behind (round(-7.83) = -8), so a local
  // 70000 s is 70000 + 28800 - 86400 = 12400 s UTC. A replay already on
  // goes to mode 5. A lightning strike of the old clock, to end at 50.4 s,
  // ends with it rather than lasting the replay's first 50 seconds.
  MACIBM_startwind(13, "test");
  pat.got_file           = 1;
  pat.start_time_of_day  = 70000;
  flt[0].dob_lon         = -117.5;
  mnw.replay_mode        = 1;
  ligt.strike_stop_time  = 50.4f;
  MACIBM_startwind(0, "test");
  EXPECT_EQ(mnw.totl_time, 0.0f);
  EXPECT_FALSE(ligt.in_prog()) << "strike to " << ligt.strike_stop_time << " s";
  EXPECT_EQ(mnw.locl_time, 70000.0f);
  EXPECT_EQ(mnw.zulu_time, 12400.0f);
  EXPECT_EQ(mnw.replay_mode, 5);
  EXPECT_EQ(mnw.paused, 0);

  // Entering the screen forgets an earlier file.
  pat.got_file = 1;
  MACIBM_startwind(13, "test");
  EXPECT_EQ(pat.got_file, 0);

  // Times from a damaged file: huge ones come into the day by a remainder
  // (1e13 = 115740740 days + 64000 s; the float holds 9999999827968 s,
  // 63827968 mod 86400 = 63808), what is no time of day starts at
  // midnight. Each once looped forever.
  flt[0].dob_lon = 0.0;
  const struct {
    float time, zulu;
  } cases[] = {{1e13f, fmodf(1e13f, 86400.0f)}, {-1e13f, 86400.0f - fmodf(1e13f, 86400.0f)},
               {INFINITY, 0.0f}, {-INFINITY, 0.0f}, {NAN, 0.0f}, {3.4e38f, fmodf(3.4e38f, 86400.0f)}};
  for (const auto& c : cases) {
    MACIBM_startwind(13, "test");
    pat.got_file          = 1;
    pat.start_time_of_day = c.time;
    MACIBM_startwind(0, "test");
    EXPECT_EQ(mnw.zulu_time, c.zulu) << c.time;
    EXPECT_TRUE(mnw.zulu_time >= 0.0f && mnw.zulu_time <= 86400.0f) << c.time;
  }
}

TEST_F(ScreenRun, FlightPlanIsFiledOnLeavingItButNotAcrossAnAlert) {
  one_airport();
  snprintf(fpl.arr_id_str, sizeof fpl.arr_id_str, "KEDW");
  atc.plan_apt_wrl        = -1;
  atc.vectors_in_progress = 1;
  MACIBM_startwind(24, "test");
  MACIBM_startwind(996, "from alert open");
  MACIBM_startwind(24, "from alert close");
  EXPECT_EQ(fpl.onfile, 0) << "the screen left was the alert";
  EXPECT_EQ(atc.plan_apt_wrl, -1);
  MACIBM_startwind(0, "test");
  EXPECT_EQ(fpl.onfile, 1);
  EXPECT_EQ(fpl.activated, 0);
  EXPECT_EQ(atc.plan_apt_wrl, 0);
  EXPECT_EQ(atc.vectors_in_progress, 0);

  // An unknown airport files nothing.
  fpl.onfile = 0;
  snprintf(fpl.arr_id_str, sizeof fpl.arr_id_str, "XXXX");
  MACIBM_startwind(24, "test");
  MACIBM_startwind(0, "test");
  EXPECT_EQ(fpl.onfile, 0);
}

TEST_F(ScreenRun, JoystickScreenTurnsAutoCoordinationOffForAnAxisOfUse3) {
  stg.auto_coord_helos = 1;
  MACIBM_startwind(14, "test");
  MACIBM_startwind(0, "test");
  EXPECT_EQ(stg.auto_coord_helos, 1);
  mnw.joy_AXIS_use[23] = 3;
  MACIBM_startwind(14, "test");
  paint();
  EXPECT_EQ(stg.auto_coord_helos, 1);
  MACIBM_startwind(0, "test");
  EXPECT_EQ(stg.auto_coord_helos, 0);
}

TEST_F(ScreenRun, AirportMapIsCentredOnItsFirstRunwayAndTitledWithIt) {
  // 1/64 degree east at 35 N on a sphere of 6378145 + 700 m:
  // 6378845 x cos 35 x 0.015625 x pi / 180 = 1424.95 m.
  one_airport();
  MACIBM_startwind(23, "test");
  EXPECT_EQ(zoom.Pmap_zoom, 5.0f);
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 1424.95f, 0.05f);
  // The sphere curves away: z = sin 35 cos 35 x 6378845 x (cos dl - 1)
  // = 0.46985 x 6378845 x -3.7185e-8 = -0.1114 m.
  EXPECT_NEAR(zoom.Pmap_osz_mtr, -0.1114f, 0.001f);
  // 700 m = 2296.6 ft, truncated.
  EXPECT_EQ(stl.win_name, "Edwards (KEDW) elev 2296 ft.");
  EXPECT_EQ(mnw.win_dx, 1024.0f);
  EXPECT_EQ(mnw.win_dy, 768.0f);
}

TEST_F(ScreenRun, SelectedAirportStartIsSentToTheInstructorStation) {
  one_airport();
  MACIBM_startwind(2, "test");
  MACIBM_startwind(0, "select airport");
  EXPECT_TRUE(NET_test_sent().empty()) << "no peer in slot 17";

  net.use_ip[17] = 1;
  MACIBM_startwind(2, "test");
  key(VK_RETURN);  // Return on the airport screen closes it with "select airport"
  frame();
  EXPECT_EQ(mnw.top_win, 18) << "with the instructor in slot 17 the map follows";
  // (The frame's send cycle may have sent status packets to the peer too.)
  std::vector<NetSentPacket> papt;
  for (const NetSentPacket& q : NET_test_sent())
    if (q.label == "PAPT") papt.push_back(q);
  ASSERT_EQ(papt.size(), 1u);
  const NetSentPacket& p = papt[0];
  EXPECT_EQ(p.slot, 17);
  ASSERT_EQ(p.data.size(), 20u);
  papt_struct pk;
  memcpy(&pk, p.data.data(), sizeof pk);
  EXPECT_STREQ(pk.apt_ID, "KEDW");
  EXPECT_EQ(pk.type_start, 601);
  EXPECT_EQ(pk.lcl_rwy_ram, 0);
  EXPECT_EQ(pk.backwards, 0);

  // No such airport: nothing is sent and nothing breaks.
  NET_test_record(true);
  msc.loc_apt_wrl = 5;
  MACIBM_startwind(0, "select airport");
  for (const NetSentPacket& q : NET_test_sent()) EXPECT_NE(q.label, "PAPT");
}

TEST_F(ScreenRun, WindowSizeTitleAndPlace) {
  stl.text[357] = "Date and Time";
  stl.text[353] = "Data Input and Output";
  const struct {
    int         code;
    int         x_res, y_res;
    float       scale;
    float       dx, dy, x, y;
    const char* title;
  } cases[] = {
      {5, 1024, 768, 1.0f, 572, 268, 226, 250, "Date and Time"},
      // At scale 1.5: round((1536 - 858) / 2) / 1.5 = 226, round((1152 - 402) / 2) / 1.5 = 250.
      {5, 1536, 1152, 1.5f, 572, 268, 226, 250, "Date and Time"},
      // Larger than the display: at 0, not below.
      {3, 800, 600, 1.0f, 1024, 768, 0, 0, "Data Input and Output"},
      // Not in the table: the display's size, the title kept.
      {50, 1024, 768, 1.0f, 1024, 768, 0, 0, "Data Input and Output"},
      {0, 1024, 768, 1.0f, 1024, 768, 0, 0, "Data Input and Output"},
      {996, 1024, 768, 1.0f, 400, 220, 312, 274, ""},
  };
  stl.text[600].clear();
  for (auto c : cases) {
    mnw.x_res_now    = c.x_res;
    mnw.y_res_now    = c.y_res;
    mnw.xy_scale_now = c.scale;
    MACIBM_startwind(c.code, "test");
    EXPECT_EQ(mnw.top_win, c.code);
    EXPECT_EQ(mnw.win_dx, c.dx) << c.code;
    EXPECT_EQ(mnw.win_dy, c.dy) << c.code;
    EXPECT_FLOAT_EQ(mnw.win_x, c.x) << c.code << " at " << c.x_res;
    EXPECT_FLOAT_EQ(mnw.win_y, c.y) << c.code << " at " << c.y_res;
    EXPECT_EQ(stl.win_name, c.title) << c.code;
  }
  mnw.x_res_now = 1024, mnw.y_res_now = 768, mnw.xy_scale_now = 1.0f;
}

TEST_F(ScreenRun, EveryChangeClearsTheInputStateAndThePopup) {
  menu_struct& m = menu[MENU_POPUP];
  for (int code : {6, 6, 996, 0}) {
    mnw.entry_field = 2, mnw.menu_up = MENU_POPUP, mnw.now_dragging = 1, mnw.mouse_clicked = 1;
    mnw.mouse_wheel = 3, mnw.mouse_is_joy = 1;
    m.menux1 = m.menuy1 = m.menux2 = m.menuy2 = 100;
    plot_init_lights = 0;
    MACIBM_startwind(code, "test");
    EXPECT_EQ(mnw.entry_field, -1) << code;
    EXPECT_EQ(mnw.menu_up, -1) << code;
    EXPECT_EQ(mnw.now_dragging + mnw.mouse_clicked + mnw.mouse_wheel + mnw.mouse_is_joy, 0) << code;
    EXPECT_EQ(m.menux1, -1);
    EXPECT_EQ(m.menuy1, -1);
    EXPECT_EQ(m.menux2, -1);
    EXPECT_EQ(m.menuy2, -1);
    EXPECT_EQ(plot_init_lights, 1) << "the progress screen may draw again";
  }
}

// The first texel of the background texture (slot 352), RGBA.
static std::vector<uint8_t> background_texels() {
  std::vector<uint8_t> px((size_t)1024 * 1024 * 4);
  glBindTexture(GL_TEXTURE_2D, 352);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  tman.reset_bind();
  return px;
}

TEST_F(ScreenRun, BackgroundIsPlainOnAScreenAndThePanelWhileFlying) {
  const float kept[3] = {col_rgb[29][0], col_rgb[29][1], col_rgb[29][2]};
  col_rgb[29][0] = 0.5f, col_rgb[29][1] = 0.25f, col_rgb[29][2] = 1.0f;
  MACIBM_startwind(7, "test");
  // Each channel x 255, truncated: 127, 63, 255, opaque.
  const uint8_t plain[4] = {127, 63, 255, 255};
  EXPECT_EQ(memcmp(scratch_array, plain, 4), 0);
  EXPECT_EQ(memcmp(scratch_array + (1024 * 1024 - 1) * 4, plain, 4), 0);
  EXPECT_EQ(memcmp(background_texels().data(), plain, 4), 0);

  // Flying: the panel image of the view; the forward view's lit image when
  // the cockpit lights are on and the aircraft has one.
  const struct {
    int  view, lites, lit_image, image;
  } cases[] = {{1505, 0, 0, 7}, {1506, 0, 0, 1}, {1511, 0, 0, 4}, {1500, 0, 1, 0}, {1500, 1, 1, 8},
               {1500, 1, 0, 0}, {1521, 1, 1, 0}};
  for (int i = 0; i < COCKPIT_VIEWS; i++) memset(cockpit_array[i], 10 + i, 4);
  for (auto c : cases) {
    ren.view_type_act         = c.view;
    skyc.cockpit_lites_on_priv = c.lites;
    ren.view_bmp_avail[8]     = c.lit_image;
    MACIBM_startwind(0, "test");
    EXPECT_EQ(scratch_array[0], 10 + c.image) << c.view;
    EXPECT_EQ(background_texels()[0], 10 + c.image) << c.view;
  }
  for (int i = 0; i < COCKPIT_VIEWS; i++) memset(cockpit_array[i], 0, 4);
  skyc.cockpit_lites_on_priv = 0;
  ren.view_bmp_avail[8]      = 0;
  for (int i = 0; i < 3; i++) col_rgb[29][i] = kept[i];
}

// A turned view whose own panel image was not loaded: the cockpit object,
// when drawn, carries the forward image (here the lit one); drawn flat, the
// view keeps its own index.
TEST_F(ScreenRun, TurnedViewWithoutItsImageShowsTheForwardOneUnderTheCockpitObject) {
  for (int i = 0; i < COCKPIT_VIEWS; i++) memset(cockpit_array[i], 10 + i, 4);
  const struct {
    int model_inn, drawn_inside, image;  // cockpit object for inside views (-1 none), its switch
  } cases[] = {{4, 1, 8}, {-1, 1, 7}, {4, 0, 7}};
  for (auto c : cases) {
    ren.view_type_act          = 1505;
    ren.wpn_to_track           = -1;  // no weapon tracked: an inside view
    skyc.cockpit_lites_on_priv = 1;
    for (int i = 0; i < COCKPIT_VIEWS; i++) ren.view_bmp_avail[i] = i != 7;
    mnw.xy_scale_coc          = 1.0f;
    veh[0].cockpit_M_inn      = c.model_inn;
    veh[0].plot_OBJ7_cock[1]  = c.drawn_inside;
    MACIBM_startwind(0, "test");
    EXPECT_EQ(scratch_array[0], 10 + c.image) << c.model_inn << " " << c.drawn_inside;
    EXPECT_EQ(background_texels()[0], 10 + c.image) << c.model_inn << " " << c.drawn_inside;
  }
  for (int i = 0; i < COCKPIT_VIEWS; i++) memset(cockpit_array[i], 0, 4), ren.view_bmp_avail[i] = 0;
  skyc.cockpit_lites_on_priv = 0;
  veh[0].cockpit_M_inn = veh[0].plot_OBJ7_cock[1] = 0;
}
