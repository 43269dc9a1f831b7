// test_legacy_flight.cpp -- the legacy flight instruments as recorded quads and lines: each
// drawer's needles, cards and cells compared with the primitive drawn by hand at the place and
// angle worked out from the instrument's scale, and the knobs driven by the pointer records as a
// frame leaves them.
#include <cmath>
#include <cstring>
#include <functional>

#include "devices/sound.h"
#include "devices/sound_local.h"
#include "legacy_panel/OLD_flight.h"
#include "legacy_panel/OLD_hitbox.h"
#include "legacy_test_support.h"

namespace legacy_flight_test {

struct Line {
  float x0, y0, x1, y1;
};

class LegacyFlight : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    OLD_flight_reset();
    ins_esys = ins_avio = ins_ac = 1;
    set_panel_mouse(PanelMouse{}, 0.0f, 0.0f);
    mnw.cursor_type = 0;
    nav.mode_fdir   = AP_FDIR_OFF;
    nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
    veh[0].has_SC_fd = veh[0].has_DC_fd = 0;
    con.metric_press                    = 0;
  }
  // A pilot-side slot of 'type' on the main bus, powered, at the origin.
  static void ctx(int type, float size, float x, float y) {
    context_for(0, type, size, x, y);
    ins_copi01 = ins_emer01 = 0;
    ins_avio = ins_esys = ins_ac = 1;
  }
  // The instrument of 'type' at 'size' about the window's middle, its quads.
  static std::vector<LegacyQuad> draw(int type, const std::function<void()>& f, float size = 1.0f) {
    ctx(type, size, 0, 0);
    return quads_of(f);
  }
  // The same context as 'draw' gave and one needle or handle by hand.
  static std::vector<LegacyQuad> needle(float x, float y, float angle, int kind) {
    return quads_of([&] { OLD_plot_INS_needle(x, y, angle, kind); });
  }
  // The same corners (place and texel), in any order: a quad may come back from either corner.
  static bool same_quad(const LegacyQuad& q, const LegacyQuad& w, float tol = 0.02f) {
    if (q.corners.size() != w.corners.size()) return false;
    for (const FeedbackVertex& a : w.corners) {
      bool found = false;
      for (const FeedbackVertex& b : q.corners)
        found |= std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.s - b.s) < 0.01f &&
                 std::fabs(a.t - b.t) < 0.01f;
      if (!found) return false;
    }
    return true;
  }
  static bool has(const std::vector<LegacyQuad>& got, const std::vector<LegacyQuad>& want, float tol = 0.02f) {
    if (want.size() != 1) return false;
    for (const LegacyQuad& q : got)
      if (same_quad(q, want[0], tol)) return true;
    return false;
  }
  // The quad whose texture spans the texel box (centre within 1 texel, width and height within 1).
  static const LegacyQuad* cell(const std::vector<LegacyQuad>& qs, float s0, float s1, float t0, float t1) {
    for (const LegacyQuad& q : qs)
      if (std::fabs(q.s0 - s0) < 1 && std::fabs(q.s1 - s1) < 1 && std::fabs(q.t0 - t0) < 1 && std::fabs(q.t1 - t1) < 1)
        return &q;
    return nullptr;
  }
  // Lines a call draws (window units about the origin).
  static std::vector<Line> lines_of(const std::function<void()>& f) {
    Feedback fb(1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(OX, OY, 0);
    fb.begin();
    f();
    fb.end();
    glPopMatrix();
    std::vector<Line> out;
    for (int first : fb.line_first) {
      const FeedbackVertex &a = fb.vertices[(size_t)first], &b = fb.vertices[(size_t)first + 1];
      out.push_back({a.x - OX, a.y - OY, b.x - OX, b.y - OY});
    }
    return out;
  }
  // A pointer at (dx, dy) from the slot centre with the button's state.
  static void mouse(float dx, float dy, int clicked = 0, int delayed = 0) {
    PanelMouse m;
    m.dx = dx, m.dy = dy, m.clicked = clicked, m.held = clicked || delayed, m.delayed = delayed;
    set_panel_mouse(m, 0.0f, 0.0f);
  }
  // One frame of a drawer with the origin put back afterwards, as the pass does.
  static void frame(const std::function<void()>& f) {
    const float x = mnw.win_x, y = mnw.win_y;
    f();
    mnw.win_x = x, mnw.win_y = y;
  }
};

// [SECTION] Attitude

// Pitch and bank of each gyro told apart by the card's texture: the electronic card's texel rows
// move 1.6 per degree, the mechanical card's 0.9.
TEST_F(LegacyFlight, HorizonFollowsItsGyro) {
  struct Case {
    int type, emer, gyro;
  } cases[] = {{524, 0, 0}, {524, 1, 1}, {523, 0, 2}, {526, 1, 3}, {520, 0, 2}, {521, 1, 3}, {237, 1, 3}};
  for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 5.0f * (float)(g + 1), flt[0].ind_phi_deg[g] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ctx(c.type, 1.0f, 0, 0);
    ins_emer01 = c.emer;
    auto qs    = quads_of([] { frame(OLD_update_arthoriz); });
    const bool electronic = c.type != 523 && c.type != 524 && c.type != 526;
    // The card's middle band: electronic s 384 to 512; mechanical s 288 to 352 (the octagon's middle).
    const LegacyQuad* q = nullptr;
    for (const LegacyQuad& k : qs)
      if (electronic ? (std::fabs(k.s0 - 384) < 0.5f && std::fabs(k.s1 - 512) < 0.5f)
                     : (std::fabs(k.s0 - 288) < 0.5f && std::fabs(k.s1 - 352) < 0.5f))
        q = &k;
    ASSERT_NE(q, nullptr);
    const float the = ((q->t0 + q->t1) / 2 - 384) / (electronic ? 1.6f : 0.9f);
    EXPECT_NEAR(the, 5.0f * (float)(c.gyro + 1), 0.01f);
  }
}

TEST_F(LegacyFlight, GlassHorizonBlankWithoutAvionicsOrWithEfisFailure) {
  veh[0].has_SC_fd = 1, nav.mode_fdir = AP_FDIR_DIRECTOR, nav.mode_hdng = AP_HDG_SELECT, nav.fd_roll = 30;
  for (int type : {520, 521, 522, 230, 236, 237, 523, 526, 531}) {
    for (int fault = 0; fault < 2; ++fault) {
      SCOPED_TRACE(type * 10 + fault);
      OLD_flight_reset();
      ctx(type, 1.0f, 0, 0);
      ins_avio             = fault == 0 ? 0 : 1;
      flt[0].fail_stat[14] = fault == 1 ? FAIL_STAT_FAILED : 0;
      auto qs              = quads_of([] { frame(OLD_update_arthoriz); });
      const bool glass     = type < 523;
      EXPECT_EQ(qs.empty(), glass);
      // The blank horizon leaves the director alone.
      EXPECT_EQ(OLD_flight_statics().phi_fd == 0.0f, glass);
    }
  }
  flt[0].fail_stat[14] = 0;
}

// The mechanical horizon sits 2 left and 2 up of the slot centre and its knob at (50, -50) from
// there; clicks stop at +-5 at any size, and the symbol rises by the offset (unscaled).
TEST_F(LegacyFlight, ReferenceBarKnob) {
  for (float size : {1.0f, 2.0f}) {
    SCOPED_TRACE(size);
    nav.ah_adjust[0] = 0;
    const float kx = -2 + 50 * size, ky = 2 - 50 * size;
    for (int i = 0; i < 7; ++i) {
      ctx(523, size, 0, 0);
      mouse(kx + 3, ky + 3, 1);
      frame(OLD_update_arthoriz);
      EXPECT_EQ(mnw.cursor_type, OLD_CURSOR_KNOB_UP);
    }
    EXPECT_EQ(nav.ah_adjust[0], 5.0f);
    // The symbol (mechanical, no single cue: s 0 to 77, t 193 to 224, row 222) 5 above.
    ctx(523, size, 0, 0);
    mouse(1000, 1000);
    auto              qs  = quads_of([] { frame(OLD_update_arthoriz); });
    const LegacyQuad* sym = cell(qs, 0, 77, 193, 224);
    ASSERT_NE(sym, nullptr);
    EXPECT_NEAR(sym->y1, 2 + 2 * size + 5, 0.02f);
    EXPECT_NEAR(sym->x0, -2 - 38.5f * size, 0.02f);
    for (int i = 0; i < 12; ++i) {
      ctx(523, size, 0, 0);
      mouse(kx - 3, ky - 3, 1);
      frame(OLD_update_arthoriz);
      EXPECT_EQ(mnw.cursor_type, OLD_CURSOR_KNOB_DOWN);
    }
    EXPECT_EQ(nav.ah_adjust[0], -5.0f);
  }
  // On the diagonal nothing turns and the cursor stays; a copilot's knob turns the copilot's.
  nav.ah_adjust[0] = nav.ah_adjust[1] = 0;
  mnw.cursor_type                     = 77;
  ctx(523, 1.0f, 0, 0);
  mouse(48 + 3, -48 - 3, 1);
  frame(OLD_update_arthoriz);
  EXPECT_EQ(nav.ah_adjust[0], 0.0f);
  EXPECT_EQ(mnw.cursor_type, 77);
  ctx(523, 1.0f, 0, 0);
  ins_copi01 = 1;
  mouse(48 + 3, -48 + 3, 1);
  frame(OLD_update_arthoriz);
  EXPECT_EQ(nav.ah_adjust[1], 1.0f);
  EXPECT_EQ(nav.ah_adjust[0], 0.0f);
  // Every call holds the offset within +-5, mouse or not.
  nav.ah_adjust[1] = 9;
  mouse(1000, 1000);
  frame(OLD_update_arthoriz);
  EXPECT_EQ(nav.ah_adjust[1], 5.0f);
  // A held button runs at 10 pixels a second.
  nav.ah_adjust[0] = 0;
  ins_copi01       = 0;
  mnw.prd_FM       = 0.02f;
  mouse(48 + 3, -48 + 3, 0, 1);
  for (int i = 0; i < 10; ++i) frame(OLD_update_arthoriz);
  EXPECT_NEAR(nav.ah_adjust[0], 2.0f, 1e-4f);
}

TEST_F(LegacyFlight, DirectorOffParksTheSingleCueBar) {
  struct Case {
    int   type;
    float size, pk;
    int   sc;
  } cases[] = {{520, 1, 1.6f, 1}, {520, 2, 1.6f, 1}, {523, 1, 0.9f, 1}, {520, 1, 1.6f, 0}};
  mnw.prd_FM = 0.5f;  // a gain of 1: the command at once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + (int)c.size);
    OLD_flight_reset();
    veh[0].has_SC_fd = c.sc, veh[0].has_DC_fd = !c.sc;
    ctx(c.type, c.size, 0, 0);
    auto qs = quads_of([] { frame(OLD_update_arthoriz); });
    EXPECT_EQ(OLD_flight_statics().phi_fd, 0.0f);
    EXPECT_NEAR(OLD_flight_statics().the_fd, c.sc ? 44.0f * c.size : 0.0f, 1e-4f);
    const float ox = c.type == 523 ? -2.0f : 0.0f, oy = c.type == 523 ? 2.0f : 0.0f;
    if (c.sc) {
      // The V-bar cell (electronic t 181 to 191, row 190; mechanical t 212 to 223, row 222).
      const LegacyQuad* bar = c.type == 520 ? cell(qs, 80, 156, 181, 191) : cell(qs, 80, 156, 212, 223);
      ASSERT_NE(bar, nullptr);
      const float row = c.type == 520 ? 190 : 222, t1 = c.type == 520 ? 191 : 223;
      EXPECT_NEAR(bar->y1, oy + 44.0f * c.size * c.pk + (t1 - row) * c.size, 0.05f);
      EXPECT_NEAR((bar->x0 + bar->x1) / 2, ox, 0.05f);
    } else {
      // Double-cue bars on the centre: the vertical from (0, -34), the horizontal from (-34, 0).
      EXPECT_TRUE(has(qs, needle(0, -34, 0, 48)));
      EXPECT_TRUE(has(qs, needle(-34, 0, 90, 48)));
    }
  }
}

TEST_F(LegacyFlight, DirectorCommandsAreClampedAndLive) {
  veh[0].has_DC_fd = 1;
  mnw.prd_FM       = 0.5f;
  struct Case {
    int   fdir, hdng, hnav, alt, gls, getting;
    float roll, pitch, want_roll, want_pitch;
  } cases[] = {
      {AP_FDIR_DIRECTOR, AP_HDG_SELECT, AP_OFF, AP_ALT_HOLD, AP_OFF, 0, 60, 30, 45, 20},
      {AP_FDIR_DIRECTOR, AP_HDG_SELECT, AP_OFF, AP_ALT_HOLD, AP_OFF, 0, -60, -30, -45, -20},
      {AP_FDIR_DIRECTOR, AP_OFF, AP_HNAV_CAPTURED, AP_OFF, AP_GLS_CAPTURED, 0, 10, 5, 10, 5},
      {AP_FDIR_DIRECTOR, AP_OFF, AP_HNAV_ARMED, AP_OFF, AP_GLS_ARMED, 0, 10, 5, 0, 0},
      {AP_FDIR_OFF, AP_HDG_SELECT, AP_OFF, AP_ALT_HOLD, AP_OFF, 0, 10, 5, 0, 0},
      {AP_FDIR_OFF, AP_OFF, AP_OFF, AP_OFF, AP_OFF, 1, 10, 5, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll * 100 + c.fdir * 10 + c.getting);
    OLD_flight_reset();
    nav.mode_fdir = c.fdir, nav.mode_hdng = c.hdng, nav.mode_hnav = c.hnav, nav.mode_alt_ = c.alt;
    nav.mode_gls_ = c.gls, net.getting_FD = c.getting, nav.fd_roll = c.roll, nav.fd_ptch = c.pitch;
    ctx(520, 1.0f, 0, 0);
    auto qs = quads_of([] { frame(OLD_update_arthoriz); });
    EXPECT_NEAR(OLD_flight_statics().phi_fd, c.want_roll, 1e-4f);
    EXPECT_NEAR(OLD_flight_statics().the_fd, c.want_pitch, 1e-4f);
    EXPECT_TRUE(has(qs, needle(c.want_roll, -34, 0, 48)));
    EXPECT_TRUE(has(qs, needle(-34, c.want_pitch, 90, 48)));
  }
  net.getting_FD = 0;
}

// The 526 flag swings to 20 degrees with a one-second time constant when the gyro slows, and
// back toward -45 when it recovers; an electric gyro without AC shows it too.
TEST_F(LegacyFlight, GyroFlagOf526) {
  mnw.prd_FM          = 0.02f;
  flt[0].gyr_force[2] = 0.1f;
  for (int i = 0; i < 50; ++i) {
    ctx(526, 1.0f, 0, 0);
    frame(OLD_update_arthoriz);
  }
  EXPECT_NEAR(OLD_flight_statics().angle, 20.0f * (1 - std::exp(-1.0f)), 0.2f);
  OLD_flight_statics().angle = 19.0f;
  frame(OLD_update_arthoriz);
  EXPECT_NEAR(OLD_flight_statics().angle, 19.02f, 1e-4f);
  OLD_flight_statics().angle = 20.0f;
  flt[0].gyr_force[2] = 1.0f;
  ctx(526, 1.0f, 0, 0);
  auto qs = quads_of([] { frame(OLD_update_arthoriz); });
  const float a = OLD_flight_statics().angle;
  EXPECT_NEAR(a, 0.98f * 20.0f + 0.02f * -45.0f, 1e-4f);
  // The flag needle from the moved centre.
  mnw.win_x = -2, mnw.win_y = 2;
  EXPECT_TRUE(has(qs, needle(-60, -40, a, 60)));
  // No AC for the electric gyro: the flag comes back in, as a long frame shows at once.
  ins_ac     = 0;
  mnw.prd_FM = 1.5f;
  frame(OLD_update_arthoriz);
  EXPECT_NEAR(OLD_flight_statics().angle, 20.0f, 1e-4f);
}

// 237 draws the selected source's deviation lines, 10.2 pixels a dot, GPS from row 4; any other
// source value reads row 0.
TEST_F(LegacyFlight, CourseLinesOf237) {
  struct Case {
    int sel, row;
  } cases[] = {{0, 0}, {1, 1}, {2, 4}, {4, 4}, {-7, 0}, {1 << 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel);
    for (int r = 0; r < 6; ++r) nav.hdef_dots[r][1] = 0.1f * (float)(r + 1), nav.vdef_dots[r][1] = -0.2f * (float)(r + 1);
    nav.HSI_sel[1] = c.sel;
    ctx(237, 1.0f, 0, 0);
    ins_copi01 = 1;
    auto ls    = lines_of([] { frame(OLD_update_arthoriz); });
    ASSERT_EQ(ls.size(), 2u);
    const float x = 10.2f * 0.1f * (float)(c.row + 1), y = 10.2f * 0.2f * (float)(c.row + 1);
    EXPECT_NEAR(ls[0].x0 - 0.5f, x, 0.01f);
    EXPECT_NEAR(ls[0].y0 - 0.5f, -35, 0.01f);
    EXPECT_NEAR(ls[1].y0 - 0.5f, y, 0.01f);
  }
  nav.HSI_sel[1] = 0;
}

TEST_F(LegacyFlight, InclinometerBall) {
  flt[0].ind_slip_deg = 4;
  auto qs             = draw(521, [] { frame(OLD_update_arthoriz); }, 2.0f);
  auto ball           = quads_of([] { OLD_plot_INS_handle(-8, -150, 0); });
  EXPECT_TRUE(has(qs, ball));
  flt[0].ind_slip_deg = 0;
}

// The drawer leaves the model-view matrix as it found it, in every style and path.
TEST_F(LegacyFlight, MatrixStackBalanced) {
  veh[0].has_SC_fd = veh[0].has_DC_fd = 1;
  for (int type : {520, 523, 526, 237, 230}) {
    ctx(type, 1.0f, 0, 0);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    frame(OLD_update_arthoriz);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(before, after) << type;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << type;
  }
}

// [SECTION] Air data

TEST_F(LegacyFlight, AltimeterNeedles) {
  flt[0].ind_h_ft[0] = 12340;
  auto qs            = draw(534, OLD_update_altitude);
  EXPECT_TRUE(has(qs, needle(0, 0, 4442.4f, 3)));
  EXPECT_TRUE(has(qs, needle(0, 0, 444.24f, 4)));
  EXPECT_TRUE(has(qs, needle(0, 0, 44.424f, 5)));
  // The cabin altimeter: the 1000-ft hand only.
  qs = draw(399, OLD_update_altitude);
  EXPECT_TRUE(has(qs, needle(0, 0, 444.24f, 4)));
  EXPECT_FALSE(has(qs, needle(0, 0, 4442.4f, 3)));
  // A custom scale with equal ends leaves every hand at its low angle.
  veh[0].cus_rnd_use[3] = 1, veh[0].cus_rnd_lo_val[3] = veh[0].cus_rnd_hi_val[3] = 100;
  veh[0].cus_rnd_lo_ang[3] = 30, veh[0].cus_rnd_hi_ang[3] = 300;
  qs                       = draw(533, OLD_update_altitude);
  EXPECT_TRUE(has(qs, needle(0, 0, 30, 3)));
  EXPECT_TRUE(has(qs, needle(0, 0, 30, 4)));
  // Its slope otherwise: 0 ft at 30, 1000 ft at 300 degrees.
  veh[0].cus_rnd_lo_val[3] = 0, veh[0].cus_rnd_hi_val[3] = 1000, flt[0].ind_h_ft[0] = 500;
  qs = draw(533, OLD_update_altitude);
  EXPECT_TRUE(has(qs, needle(0, 0, 165, 3)));
  EXPECT_TRUE(has(qs, needle(0, 0, 43.5f, 4)));
  veh[0].cus_rnd_use[3] = 0;
}

TEST_F(LegacyFlight, AltimeterKnobs) {
  struct Case {
    int   type;
    float kx;
    bool  acts;
  } cases[] = {{533, -47, true}, {536, -47, true}, {536, 50, false}, {537, 50, true}, {538, 50, true}, {399, -47, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + (int)c.kx);
    nav.baro_setting_HG[0] = 29.92f;
    for (int i = 0; i < 10; ++i) {
      ctx(c.type, 1.0f, 0, 0);
      mouse(c.kx + 3, -55 + 3, 1);
      OLD_update_altitude();
    }
    EXPECT_NEAR(nav.baro_setting_HG[0], c.acts ? 30.02f : 29.92f, 1e-4f);
  }
  // Held: 0.1 inch a second; the stops at 35 and 0; the copilot's setting untouched.
  nav.baro_setting_HG[0] = 34.99f, nav.baro_setting_HG[1] = 40;
  mnw.prd_FM             = 0.5f;
  ctx(533, 1.0f, 0, 0);
  mouse(-47 + 3, -55 + 3, 0, 1);
  OLD_update_altitude();
  EXPECT_EQ(nav.baro_setting_HG[0], 35.0f);
  EXPECT_EQ(nav.baro_setting_HG[1], 40.0f);
  nav.baro_setting_HG[0] = 0.01f;
  mouse(-47 - 3, -55 - 3, 0, 1);
  OLD_update_altitude();
  EXPECT_EQ(nav.baro_setting_HG[0], 0.0f);
}

// Drum counters: 12,345 ft reads 1 2 3 4.5 with a fixed 0; the windows show the setting.
TEST_F(LegacyFlight, DigitalAltimeterDrums) {
  flt[0].ind_h_ft[0]     = 12345;
  nav.baro_setting_HG[0] = 29.92f;
  auto qs                = draw(536, OLD_update_altitude);
  auto want              = quads_of([] {
    OLD_plot_solid_tape_group(-17, 19, 1234.5f, 4);
    OLD_plot_solid_tape_group(11, 19, 0, 1);
    OLD_plot_solid_tape_group(-36, -24, 29.92f * con.hg_tomil, 4);
    OLD_plot_solid_tape_group(5, -24, 2992, 4);
  });
  ASSERT_FALSE(want.empty());
  for (const LegacyQuad& w : want) EXPECT_TRUE(has(qs, {w}));
}

TEST_F(LegacyFlight, VerticalSpeedScales) {
  struct Case {
    int   type;
    float v, angle;
    int   kind;
    float px;
  } cases[] = {
      {571, 1000, 80, 11, 0},        {571, 2500, 160, 11, 0},        {571, 0, 0, 11, 0},
      {575, 1000, 60, 13, 0},        {575, 6000, 170, 13, 0},
      {575, 3500, 60 + 110 * std::pow(0.5f, 0.65f), 13, 0},         {575, -3500, -(60 + 110 * std::pow(0.5f, 0.65f)), 13, 0},
      {572, 500, 35, 11, 0},         {239, 500, 15, 15, 17},         {400, -1000, -80, 13, 0},
      {579, 3500, 60 + 110 * std::pow(0.5f, 0.65f), 11, 0},          {579, 0, 0, 11, 0},
  };
  EXPECT_NEAR(60 + 110 * std::pow(0.5f, 0.65f), 130.1f, 0.05f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10000 + (int)c.v);
    flt[0].ind_vvi_fpm[0] = c.v;
    auto qs               = draw(c.type, OLD_update_VVI);
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_TRUE(has(qs, needle(c.px, 0, c.angle - 90, c.kind), 0.05f));
  }
  // The glass types vanish without avionics.
  ctx(239, 1.0f, 0, 0);
  ins_avio = 0;
  EXPECT_TRUE(quads_of(OLD_update_VVI).empty());
}

// EFIS airspeed: a V-speed mark 30 knots away is drawn (63 to 68), 31 away is not.
TEST_F(LegacyFlight, EfisAirspeedMarks) {
  veh[0].Vso_kts = 1000, veh[0].Vs_kts = 1000, veh[0].Vno_kts = 1000;
  flt[0].ind_v_kts[0] = 100;
  for (float vne : {130.0f, 131.0f, 70.0f}) {
    veh[0].Vne_kts = vne;
    auto        qs = draw(235, OLD_update_airspeed);
    const float d  = 2 * (vne - 100);
    bool        found = false;
    for (const LegacyQuad& q : qs)
      found |= std::fabs(q.x0 - 9) < 0.01f && std::fabs(q.x1 - 13) < 0.01f && std::fabs(q.y0 - (d + 3)) < 0.01f &&
               std::fabs(q.y1 - (d + 8)) < 0.01f;
    EXPECT_EQ(found, vne != 131.0f) << vne;
  }
}

TEST_F(LegacyFlight, EfisAltitudeReadout) {
  for (float h : {1234.0f, 1235.0f, -1235.0f}) {
    flt[0].ind_h_ft[0] = h;
    auto qs            = draw(243, OLD_update_altitude);
    auto want = quads_of([&] { OLD_OGL_number(45, -11, -4, h == 1234 ? 1230.0f : h > 0 ? 1240.0f : -1240.0f, 5, 0, 0, 110); });
    for (const LegacyQuad& w : want) EXPECT_TRUE(has(qs, {w})) << h;
  }
}

// [SECTION] Radio altimeter and variometer

TEST_F(LegacyFlight, DecisionHeightAlertOncePerCrossing) {
  SOUND_test_record(true);
  nav.radalt_bug_ft = 200;
  // Two radio altimeters on one panel, a descent through 200 ft, a climb and a second descent.
  const float heights[] = {300, 250, 199, 150, 120, 210, 260, 190, 180};
  int         alerts[std::size(heights)];
  for (size_t i = 0; i < std::size(heights); ++i) {
    flt[0].y_agl_mtr = heights[i] / con.mtrstoft;
    const size_t n   = SOUND_test_calls().size();
    for (int type : {543, 545}) {
      ctx(type, 1.0f, 0, 0);
      OLD_update_radalt();
    }
    alerts[i] = (int)(SOUND_test_calls().size() - n);
  }
  const int want[] = {0, 0, 1, 0, 0, 0, 0, 1, 0};
  for (size_t i = 0; i < std::size(heights); ++i) EXPECT_EQ(alerts[i], want[i]) << heights[i];
  ASSERT_FALSE(SOUND_test_calls().empty());
  EXPECT_EQ(SOUND_test_calls().back().snd_en, 51);
  // A decision height of 0 never sounds; without avionics nothing sounds either.
  SOUND_test_record(true);
  nav.radalt_bug_ft = 0;
  for (float h : {100.0f, 0.0f, 50.0f}) {
    flt[0].y_agl_mtr = h / con.mtrstoft;
    ctx(543, 1.0f, 0, 0);
    OLD_update_radalt();
  }
  nav.radalt_bug_ft = 200;
  for (float h : {300.0f, 100.0f}) {
    flt[0].y_agl_mtr = h / con.mtrstoft;
    ctx(543, 1.0f, 0, 0);
    ins_avio = 0;
    OLD_update_radalt();
  }
  EXPECT_TRUE(SOUND_test_calls().empty());
  SOUND_test_record(false);
}

TEST_F(LegacyFlight, RadioAltimeterDialAndKnob) {
  flt[0].y_agl_mtr  = 2000 / con.mtrstoft;
  nav.radalt_bug_ft = 490;
  auto qs           = draw(543, OLD_update_radalt);
  EXPECT_TRUE(has(qs, needle(0, 0, 239, 56), 0.05f));
  EXPECT_TRUE(has(qs, needle(0, 0, 490 * 165.0f / 500, 57), 0.05f));
  for (int i = 0; i < 10; ++i) {
    ctx(543, 1.0f, 0, 0);
    mouse(44 + 3, -47 + 3, 1);
    OLD_update_radalt();
  }
  EXPECT_NEAR(nav.radalt_bug_ft, 590, 1e-3f);
  // Held from 495: 100 ft/s up to 500, then 500 ft/s; stops at 2500.
  nav.radalt_bug_ft = 495, mnw.prd_FM = 0.02f;
  mouse(44 + 3, -47 + 3, 0, 1);
  OLD_update_radalt();
  EXPECT_NEAR(nav.radalt_bug_ft, 497, 1e-3f);
  OLD_update_radalt(), OLD_update_radalt();
  EXPECT_NEAR(nav.radalt_bug_ft, 501, 1e-3f);
  OLD_update_radalt();
  EXPECT_NEAR(nav.radalt_bug_ft, 511, 1e-3f);
  mnw.prd_FM = 10;
  OLD_update_radalt();
  EXPECT_EQ(nav.radalt_bug_ft, 2500.0f);
  mouse(44 - 3, -47 - 3, 0, 1);
  OLD_update_radalt();
  EXPECT_EQ(nav.radalt_bug_ft, 0.0f);
}

TEST_F(LegacyFlight, RadioAltimeterTapeMarkAndDigits) {
  flt[0].y_agl_mtr = 100 / con.mtrstoft;
  for (float bug : {316.0f, 317.0f}) {
    nav.radalt_bug_ft = bug;
    auto qs           = draw(544, OLD_update_radalt);
    bool found        = false;
    for (const LegacyQuad& q : qs) found |= std::fabs(q.x0 + 13) < 0.01f && std::fabs(q.y0 - 51) < 0.01f;
    EXPECT_EQ(found, bug == 316.0f) << bug;
  }
  // 545 at 2500 ft or more shows only the decision height.
  nav.radalt_bug_ft = 200;
  flt[0].y_agl_mtr  = 3000 / con.mtrstoft;
  auto qs           = draw(545, OLD_update_radalt);
  auto dh           = quads_of([] { OLD_OGL_number(44, 24, -4, 200, 4, 0, 0, 112); });
  EXPECT_EQ(qs.size(), dh.size());
  ctx(545, 1.0f, 0, 0);
  ins_avio = 0;
  EXPECT_TRUE(quads_of(OLD_update_radalt).empty());
}

// A steady 1 m/s climb at constant speed: 196.85 fpm, the needle at -58.5 degrees, climb level
// 0.33, and on 617 a sink tone of 1.33.
TEST_F(LegacyFlight, TotalEnergyVariometer) {
  mnw.prd_FM         = 0.05f;
  stg.tot_ener_audio = 1;
  flt[0].V_msc       = 40;
  for (int type : {616, 617}) {
    SCOPED_TRACE(type);
    SOUND_test_record(true);
    flt[0].dob_y = 1000;
    ctx(type, 1.0f, 0, 0);
    OLD_update_totenergy();  // the first call compares with the last energy
    flt[0].dob_y += 1.0 * mnw.prd_FM;
    auto        qs = quads_of(OLD_update_totenergy);
    const float te = 196.85f;
    EXPECT_TRUE(has(qs, needle(0, 0, -218 + (te + 800) * 256 / 1600, 58), 0.2f));
    EXPECT_NEAR(-218 + (te + 800) * 256 / 1600, -58.5f, 0.05f);
    const auto& calls = SOUND_test_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].snd_en, 38);
    EXPECT_NEAR(calls[2].vol_rat, te / 600, 0.01f);
    EXPECT_EQ(calls[3].snd_en, 37);
    EXPECT_NEAR(calls[3].vol_rat, type == 616 ? 0.0f : 1 + te / 600, 0.01f);
  }
  // Audio off: both levels 0 whatever the switch shows; a zero frame period reads 0 fpm.
  SOUND_test_record(true);
  stg.tot_ener_audio = 0;
  flt[0].dob_y += 10;
  OLD_update_totenergy();
  EXPECT_EQ(SOUND_test_calls()[0].vol_rat, 0.0f);
  EXPECT_EQ(SOUND_test_calls()[1].vol_rat, 0.0f);
  stg.tot_ener_audio = 1;
  mnw.prd_FM         = 0;
  flt[0].dob_y += 10;
  auto qs = quads_of(OLD_update_totenergy);
  EXPECT_TRUE(has(qs, needle(0, 0, -90, 58), 0.05f));
  // The switch toggles the drawn handle only.
  mouse(44, -45, 1);
  OLD_update_totenergy();
  EXPECT_EQ(OLD_flight_statics().audio, 0);
  EXPECT_EQ(mnw.cursor_type, OLD_CURSOR_PUSH);
  SOUND_test_record(false);
}

// [SECTION] Knobs

TEST_F(LegacyFlight, KnobRule) {
  struct Case {
    int    type, side, sel;
    float* value;
    float  start, dx, dy;
    int    click, held;
    float  prd, want;
    int    cursor;
  } cases[] = {
      {106, 0, 0, &nav.OBS_mag[0][0], 0.5f, -3, -3, 1, 0, 0.02f, 359.5f, 2},
      {106, 0, 0, &nav.OBS_mag[0][0], 359, 3, 3, 1, 0, 0.02f, 360, 3},
      {106, 0, 0, &nav.OBS_mag[0][0], 360, 3, 3, 1, 0, 0.02f, 1, 3},
      {106, 0, 0, &nav.OBS_mag[0][0], 10, 3, -3, 1, 0, 0.02f, 10, 77},
      {109, 1, 0, &nav.OBS_mag[1][1], 10, 3, 3, 0, 1, 0.5f, 25, 3},
      {112, 0, 2, &nav.OBS_mag[4][0], 10, 3, 3, 1, 0, 0.02f, 11, 3},
      {112, 1, 9, &nav.OBS_mag[0][1], 10, 3, 3, 1, 0, 0.02f, 11, 3},
      {115, 0, 0, &nav.CARD_mag[2][0], 10, 3, 3, 1, 0, 0.02f, 9, 3},
      {118, 1, 0, &nav.CARD_mag[3][1], 10, -3, -3, 1, 0, 0.02f, 11, 2},
      {97, 0, 0, &ren.hud_brt, 0.55f, 3, 3, 1, 0, 0.02f, 1.0f, 3},
      {97, 0, 0, &ren.hud_brt, 0.55f, -3, -3, 1, 0, 0.02f, 0.1f, 2},
      {100, 0, 0, &ren.pan_brt, 0.5f, 3, 3, 1, 0, 0.02f, 0.55f, 3},
      {121, 0, 0, &nav.baro_setting_HG[0], 40, 1000, 1000, 0, 0, 0.02f, 35, 77},
      {121, 1, 0, &nav.baro_setting_HG[1], 29.92f, 3, 3, 1, 0, 0.02f, 29.93f, 3},
      {124, 0, 0, &nav.radalt_bug_ft, 480, 3, 3, 0, 1, 0.1f, 490, 3},
      {129, 0, 0, &nav.hdg_hold_mag[0], 1e30f, 1000, 1000, 0, 0, 0.02f, std::fmod(1e30f, 360.0f), 77},
      {129, 1, 0, &nav.hdg_hold_mag[1], NAN, 1000, 1000, 0, 0, 0.02f, 0, 77},
      {129, 0, 0, &nav.hdg_hold_mag[0], -10, 1000, 1000, 0, 0, 0.02f, 350, 77},
      {129, 0, 0, &nav.hdg_hold_mag[0], 720, 1000, 1000, 0, 0, 0.02f, 360, 77},
      {103, 0, 0, &ren.pan_brt, 0.5f, 3, 3, 1, 0, 0.02f, 0.5f, 77},
      {130, 0, 0, &nav.hdg_hold_mag[0], 400, 3, 3, 1, 0, 0.02f, 400, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.start);
    *c.value        = c.start;
    nav.HSI_sel[c.side] = c.sel;
    mnw.cursor_type = 77;
    mnw.prd_FM      = c.prd;
    ctx(c.type, 1.0f, 0, 0);
    ins_copi01 = c.side;
    mouse(c.dx, c.dy, c.click, c.held);
    if (c.type == 129) OLD_update_heading_bug();
    else OLD_update_rhe();
    EXPECT_NEAR(*c.value, c.want, 1e-4f);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
  }
  nav.HSI_sel[0] = nav.HSI_sel[1] = 0;
  // A menu open: no turn and no cursor.
  mnw.menu_up     = 3;
  mnw.cursor_type = 77;
  nav.OBS_mag[0][0] = 10;
  ctx(106, 1.0f, 0, 0);
  mouse(3, 3, 1);
  OLD_update_rhe();
  EXPECT_EQ(nav.OBS_mag[0][0], 10.0f);
  EXPECT_EQ(mnw.cursor_type, 77);
  mnw.menu_up = -1;
}

TEST_F(LegacyFlight, ScrollButtonKinds) {
  struct Case {
    int   kind;
    float half, dx, dy, want;
    int   cursor;
  } cases[] = {{0, 10, 3, 3, 2, 3},  {0, 10, -3, -3, -2, 2}, {0, 12, 3, 3, 2, 5}, {0, 12, -3, -3, -2, 4},
               {1, 10, 0, 3, 2, 7},  {1, 10, 0, -3, -2, 6},  {2, 10, 3, 0, 2, 9}, {2, 10, -3, 0, -2, 8},
               {1, 10, 3, 0, 0, 77}, {3, 10, 3, 3, 0, 77},   {0, 10, 11, 0, 0, 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.dx * 10 + c.dy);
    ctx(177, 2.0f, 0, 0);
    mnw.cursor_type = 77;
    mouse(c.dx * 2 + 4, c.dy * 2 - 4, 1);
    EXPECT_EQ(OLD_but_scroll(c.kind, 2, -2, c.half, 2, 5, 0), c.want);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
  }
}

// [SECTION] Heading

// A bug 90 degrees right of the heading sits at 3 o'clock R = r / size - 3 from the centre,
// turned 90; the lubber just outside the top of the card.
TEST_F(LegacyFlight, HsiBugAndLubber) {
  load_white_image(357, 512, 512);  // a 512-wide sheet: the card's half width is 59 x size
  for (float size : {1.0f, 2.0f}) {
    SCOPED_TRACE(size);
    flt[0].ind_psi_mag[2] = 30, nav.hdg_hold_mag[0] = 120;
    auto qs               = draw(557, OLD_update_DG_HSI, size);
    EXPECT_TRUE(has(qs, needle(56, 0, 90, 21), 0.05f));
    EXPECT_TRUE(has(qs, needle(0, 1.02f * 59, 0, 19), 0.05f));
    // Glass kinds on the glass HSI.
    qs = draw(566, OLD_update_DG_HSI, size);
    EXPECT_TRUE(has(qs, needle(56, 0, 90, 22), 0.05f));
  }
  // Size 0: a card of no size and no bug.
  auto qs = draw(557, OLD_update_DG_HSI, 0.0f);
  for (const LegacyQuad& q : qs) EXPECT_FALSE(q.s0 >= 453 && q.s1 <= 466 && q.t0 >= 146) << "bug drawn";
}

TEST_F(LegacyFlight, HeadingTapeElement) {
  flt[0].ind_psi_mag[2] = 100;
  struct Case {
    float bug;
    bool  shown;
  } cases[] = {{100 + 49 / 1.2f, true}, {100 + 41, false}, {100 - 40, true}, {100 - 41, false}, {100 + 360, true}};
  for (const Case& c : cases) {
    nav.hdg_hold_mag[0] = c.bug;
    auto qs             = draw(244, OLD_update_DG_HSI);
    EXPECT_EQ(has(qs, needle(-1.2f * (100 - c.bug + (c.bug > 400 ? 360 : 0)), -10, 0, 22), 0.05f), c.shown) << c.bug;
  }
  // Read-outs: 360 stays 360, -10 shows 350.
  for (float psi : {360.0f, -10.0f}) {
    flt[0].ind_psi_mag[2] = psi;
    auto qs               = draw(244, OLD_update_DG_HSI);
    auto want = quads_of([&] { OLD_OGL_number(44, -9, 15, psi < 0 ? 350.0f : 360.0f, 3, 0, 0, 110); });
    for (const LegacyQuad& w : want) EXPECT_TRUE(has(qs, {w})) << psi;
  }
}

TEST_F(LegacyFlight, DgAndHsiKnobs) {
  struct Case {
    int    type;
    float  kx, ky;
    float* value;
    float  sign;
  } cases[] = {
      {555, -49, -56, &flt[0].dg_drift[0], -1}, {556, -48, -56, &flt[0].dg_drift[0], -1},
      {556, 48, -56, &nav.hdg_hold_mag[0], 1},  {554, 55, -59, &nav.hdg_hold_mag[0], 1},
      {554, -55, -59, &nav.OBS_mag[0][0], 1},   {562, -55, -72, &nav.OBS_mag[1][0], 1},
      {564, 55, -57, &nav.hdg_hold_mag[0], 1},  {569, -55, -59, &nav.OBS_mag[0][0], 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 1000 + (int)c.kx);
    *c.value = 100;
    ctx(c.type, 1.0f, 0, 0);
    mouse(c.kx + 3, c.ky + 3, 1);
    OLD_update_DG_HSI();
    EXPECT_EQ(*c.value, 100 + c.sign);
  }
  // 555 has no heading-bug knob; 556 no course knob; the glass HSI none.
  for (int type : {555, 556, 566}) {
    nav.hdg_hold_mag[0] = nav.OBS_mag[0][0] = 100;
    ctx(type, 1.0f, 0, 0);
    mouse(55 + 3, -59 + 3, 1);
    OLD_update_DG_HSI();
    mouse(-55 + 3, -59 + 3, 1);
    OLD_update_DG_HSI();
    EXPECT_EQ(nav.OBS_mag[0][0], 100.0f) << type;
    if (type != 556) EXPECT_EQ(nav.hdg_hold_mag[0], 100.0f) << type;
  }
}

// The copilot's HSI shows the copilot's course and deviation with the pilot-side TO/FROM; with
// the source at GPS everything comes from slot 4.
TEST_F(LegacyFlight, CourseOverlay) {
  flt[0].ind_psi_mag[2] = 0;
  for (int r = 0; r < 6; ++r)
    for (int s = 0; s < 2; ++s) nav.OBS_mag[r][s] = 0, nav.hdef_dots[r][s] = 0, nav.ntf[r][s] = 0;
  nav.OBS_mag[0][1] = 90, nav.hdef_dots[0][1] = 1, nav.ntf[0][0] = 1, nav.ntf[0][1] = 2, nav.nav_type[0] = 3;
  ctx(557, 1.0f, 0, 0);
  ins_copi01 = 1;
  auto qs    = quads_of([] { OLD_update_loc_gls(0); });
  // d = -90: pointer at +90, bar 8 pixels to its right (down the card), TO at (15, -15) rotated.
  EXPECT_TRUE(has(qs, needle(0, 0, 90, 29), 0.05f));
  EXPECT_TRUE(has(qs, needle(0, -8, 90, 31), 0.05f));
  EXPECT_TRUE(has(qs, needle(15, -15, 90, 23), 0.05f));
  // No glide-slope parts without an ILS; with one and no signal, the flags.
  EXPECT_EQ(qs.size(), 3u);
  nav.nav_type[0] = 4;
  nav.ntf[0][0]   = 0;
  qs              = quads_of([] { OLD_update_loc_gls(0); });
  EXPECT_TRUE(has(qs, needle(-60, 0, 0, 33)));
  EXPECT_TRUE(has(qs, needle(60, 0, 0, 33)));
  // Mechanical without avionics: needles centred, TO/FROM still shown.
  nav.ntf[0][0] = 2;
  ins_avio      = 0;
  qs            = quads_of([] { OLD_update_loc_gls(0); });
  EXPECT_TRUE(has(qs, needle(0, 0, 90, 31), 0.05f));
  EXPECT_TRUE(has(qs, needle(15 * (0 - 1), 15 * (-1 - 0), 270, 23), 0.05f));
  // GPS source on a glass HSI.
  nav.HSI_sel[0] = 2, nav.OBS_mag[4][0] = 0, nav.hdef_dots[4][0] = -1, nav.ntf[4][0] = 0, nav.nav_type[4] = 0;
  ctx(566, 1.0f, 0, 0);
  qs = quads_of([] { OLD_update_loc_gls(0); });
  EXPECT_TRUE(has(qs, needle(-11, 0, 0, 32), 0.05f));
  nav.HSI_sel[0] = 0;
  // The localizer element.
  nav.hdef_dots[0][0] = 2;
  ctx(259, 1.0f, 0, 0);
  qs = quads_of([] { OLD_update_loc_gls(0); });
  EXPECT_TRUE(has(qs, needle(22, 0, 0, 50)));
  EXPECT_EQ(ins_type, 259);
}

// A VOR indicator tuned to a VOR shows the glide-slope OFF flag and still its needle; its OBS
// knob turns the course of its radio.
TEST_F(LegacyFlight, VorIndicator) {
  load_white_image(357, 512, 512);
  nav.OBS_mag[1][0] = 45, nav.ntf[1][0] = 1, nav.nav_type[1] = 3, nav.hdef_dots[1][0] = 1, nav.vdef_dots[1][0] = -1;
  auto qs = draw(582, [] { OLD_update_VOR_GS(1); });
  auto gs_off = quads_of([] { OLD_plot_INS_handle(-18, 8, 4); });
  auto to     = quads_of([] { OLD_plot_INS_handle(22, 10, 1); });
  EXPECT_TRUE(has(qs, gs_off));
  EXPECT_TRUE(has(qs, to));
  EXPECT_TRUE(has(qs, needle(10.2f, -34, 0, 48), 0.01f));
  EXPECT_TRUE(has(qs, needle(-34, 10.2f, 90, 48), 0.01f));
  qs = draw(588, [] { frame([] { OLD_update_VOR_GS(1); }); });
  EXPECT_TRUE(has(qs, needle(0, 34, 162, 48), 0.01f));
  EXPECT_TRUE(has(qs, needle(-34, 0, 72, 48), 0.01f));
  // The knob at (-47, -55).
  ctx(588, 1.0f, 0, 0);
  mouse(-47 + 3, -55 + 3, 1);
  frame([] { OLD_update_VOR_GS(1); });
  EXPECT_EQ(nav.OBS_mag[1][0], 46.0f);
  EXPECT_EQ(ins_type, 109);
}

// [SECTION] Pictures on probe sheets

// The pitch cards of the linear sheet as the probe set has them, split at the horizon row (sky
// one colour, earth another), everything else of the sheets clear: where the horizon falls in
// the window shows which texel row the card put at which pixel.
class LegacyFlightProbe : public LegacyFlight {
protected:
  static constexpr unsigned SKY = 0x3080d0, EARTH = 0x804020;
  void SetUp() override {
    LegacyFlight::SetUp();
    scratch_dx = scratch_dy = 512;
    std::memset(scratch_array, 0, (size_t)512 * 512 * 4);
    auto card = [](int s0, int s1, int t0, int t1) {
      for (int t = t0; t < t1; ++t)
        for (int s = s0; s < s1; ++s) {
          uint8_t*       p = scratch_array + ((size_t)t * 512 + s) * 4;
          const unsigned c = t >= 384 ? SKY : EARTH;
          p[0] = (uint8_t)(c >> 16), p[1] = (uint8_t)(c >> 8), p[2] = (uint8_t)c, p[3] = 255;
        }
    };
    card(384, 512, 257, 512);  // electronic
    card(256, 384, 266, 502);  // mechanical
    tman.load_texture(1, TEX_LOAD_TEXTURE, OLD_SLOT_LIN, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, "scratch_array-flight-probe");
    load_clear(OLD_SLOT_NEAR, 512, 512);
    load_clear(OLD_SLOT_BLEND, 512, 512);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Pitch +10, bank 30 right: the horizon 16 pixels (electronic) or 9 (mechanical, from the centre
// moved 2 left and 2 up) below the centre, along the card's vertical tilted 30 degrees.
TEST_F(LegacyFlightProbe, HorizonSplitAlongTheTiltedVertical) {
  struct Case {
    int   type;
    float cx, cy, below;
  } cases[] = {{520, 512, 384, 16}, {523, 510, 386, 9}};
  for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 10, flt[0].ind_phi_deg[g] = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    glClear(GL_COLOR_BUFFER_BIT);
    ctx(c.type, 1.0f, 512, 384);
    frame(OLD_update_arthoriz);
    // A point (u, v) of the card (v < 0 below the centre) turned 30 degrees anticlockwise.
    const float sn = 0.5f, co = std::sqrt(3.0f) / 2;
    auto at = [&](float u, float v) {
      return pixel_at((int)std::floor(c.cx + u * co - v * sn), (int)std::floor(c.cy + u * sn + v * co));
    };
    EXPECT_EQ(at(0, -c.below + 2.5f), SKY);
    EXPECT_EQ(at(0, -c.below - 2.5f), EARTH);
    // The horizon runs along the card's own horizontal, 20 pixels either side.
    for (float u : {-20.0f, 20.0f}) {
      EXPECT_EQ(at(u, -c.below + 2.5f), SKY) << u;
      EXPECT_EQ(at(u, -c.below - 2.5f), EARTH) << u;
    }
  }
}

// [SECTION] Cost

TEST_F(LegacyFlight, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  veh[0].has_SC_fd = veh[0].has_DC_fd = 1;
  nav.nav_type[0] = 4, nav.ntf[0][0] = 1, nav.has_dme[0] = 1;
  auto all = [] {
    for (int type : {97, 106, 129, 235, 512, 514, 520, 523, 526, 237, 533, 534, 536, 537, 542, 243, 543, 544, 545,
                     555, 557, 558, 566, 244, 245, 259, 571, 575, 580, 240, 583, 587, 616, 617}) {
      ctx(type, 1.5f, 0, 0);
      mouse(3, 3, 0, 1);
      frame([type] {
        if (type == 97 || type == 106) OLD_update_rhe();
        else if (type == 129) OLD_update_heading_bug();
        else if (type == 235 || type == 512 || type == 514) OLD_update_airspeed();
        else if ((type >= 520 && type <= 531) || type == 237) OLD_update_arthoriz();
        else if ((type >= 533 && type <= 542) || type == 243) OLD_update_altitude();
        else if (type >= 543 && type <= 545) OLD_update_radalt();
        else if (type == 259) OLD_update_loc_gls(0);
        else if (type >= 570 && type <= 580) OLD_update_VVI();
        else if (type == 240) OLD_update_VVI();
        else if (type == 583 || type == 587) OLD_update_VOR_GS(0);
        else if (type == 616 || type == 617) OLD_update_totenergy();
        else OLD_update_DG_HSI();
      });
    }
  };
  EXPECT_EQ(allocations_after_warmup(all), 0);
}

}  // namespace legacy_flight_test
