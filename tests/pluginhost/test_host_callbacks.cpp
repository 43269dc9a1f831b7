// test_host_callbacks.cpp -- the host callbacks of the manager's table as a
// plug-in calls them: the window and pointer, the GL state switch read back
// from GL, texture numbers, the local frame against the program's own
// conversion, fonts, an aircraft drawn and its records put back, the
// propeller's turn, versions, languages, paths, the log, aircraft names,
// and the plug-in menus with their numbering and the texts they refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvCallbacks.h"
#include "shell/MENUS.h"
#include "support/log_capture.h"
#include "support/offscreen_gl.h"
#include "support/test_support.h"

namespace {

class HostCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    test_reset_records();
    mnw.menu_up = -1;
  }
};

TEST_F(HostCallbacks, ScreenAndPointerAreCutTowardZeroAndTheBarStripClamped) {
  mnw.win_dx = 1024.75f;
  mnw.win_dy = 768.2f;
  int32_t w = 0, h = 0;
  TolvGetScreenSize(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  TolvGetScreenSize(nullptr, nullptr);  // both optional

  mnw.extra_ty = 0.0f;
  struct Case {
    float   my;
    int32_t no_clamp, y;
  } cases[] = {{760.5f, 0, 750}, {760.5f, 1, 760}, {749.9f, 0, 749}, {750.0f, 0, 750}};
  for (const Case& c : cases) {
    mnw.mx = 12.9f;
    mnw.my = c.my;
    int32_t x = 0, y = 0;
    TolvGetMouseLocation(&x, &y, c.no_clamp);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, c.y) << c.my << " " << c.no_clamp;
  }
}

TEST_F(HostCallbacks, VersionsLanguagesAndTheLog) {
  int32_t sim = 0, host = 0;
  TolvGetVersions(&sim, &host);
  EXPECT_EQ(sim, 811);
  EXPECT_EQ(host, 1);
  struct Lang {
    int32_t lang, pub;
  } langs[] = {{5, 6}, {0, 1}, {-1, 0}, {4, 5}, {9, 0}};
  for (const Lang& l : langs) {
    mnw.lang = l.lang;
    EXPECT_EQ(TolvGetLanguage(), l.pub) << l.lang;
  }
  LogCapture log;
  TolvDebugString("abc");
  TolvDebugString("def");
  EXPECT_EQ(log.text(), "abcdef");
}

// The manager's buffers are 512 bytes: a longer path is cut, with a line.
TEST_F(HostCallbacks, PathsFitTheManagersBuffers) {
  struct Case {
    size_t len, written;
    bool   logged;
  } cases[] = {{20, 20, false}, {511, 511, false}, {512, 511, true}, {900, 511, true}};
  for (const Case& c : cases) {
    LogCapture log;
    app_path = std::string(c.len, 'a');
    gen_path = std::string(c.len, 'g');
    char buf[600];
    std::memset(buf, 0x55, sizeof buf);
    TolvGetSystemPath(buf);
    EXPECT_EQ(std::strlen(buf), c.written);
    EXPECT_EQ((unsigned char)buf[512], 0x55) << "nothing past the buffer";
    TolvGetPrefsPath(buf);
    EXPECT_EQ(std::string(buf), std::string(c.written, 'g'));
    EXPECT_EQ(!log.text().empty(), c.logged) << log.text();
  }
  app_path.clear();
  gen_path.clear();
}

TEST_F(HostCallbacks, FontsTexturesAndTheLocalFrame) {
  struct Font {
    int32_t id, w, h, digits;
  } fonts[] = {{0, 6, 10, 0}, {4, 10, 10, 0}, {8, 6, 11, 1}, {16, 6, 11, 1}, {17, 14, 11, 0}, {18, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const Font& f : fonts) {
    int32_t w = -1, h = -1, d = -1;
    TolvGetFontDimensions(f.id, &w, &h, &d);
    EXPECT_EQ(w, f.w) << f.id;
    EXPECT_EQ(h, f.h) << f.id;
    EXPECT_EQ(d, f.digits) << f.id;
  }
  struct Tex {
    int32_t id, number;
  } texes[] = {{0, 329}, {1, 362}, {2, 363}, {3, 0}, {-1, 0}};
  for (const Tex& t : texes) EXPECT_EQ(TolvGetTexture(t.id), t.number) << t.id;

  // The region's centre, 100 m up, is straight above the origin; every
  // conversion equals the program's own to the bit.
  set_unit_factors();
  set_planet_specs(0);  // Earth's radius
  env.planet  = 0;
  env.lat_sou = 34.0f;
  env.lon_wes = -118.0f;
  const double lat0 = 35.0, lon0 = -116.5;
  double x = 1, y = 1, z = 1;
  TolvWorldToLocal(lat0, lon0, 100.0, &x, &y, &z);
  EXPECT_NEAR(x, 0.0, 1e-6);
  EXPECT_NEAR(y, 100.0, 1e-6);
  EXPECT_NEAR(z, 0.0, 1e-6);
  const double pts[][3] = {{lat0, lon0, 100.0}, {34.2, -117.9, 1500.0}, {35.9, -115.1, -30.0}};
  for (const auto& p : pts) {
    double a[3], b[3];
    TolvWorldToLocal(p[0], p[1], p[2], &a[0], &a[1], &a[2]);
    xdob_xyz_with_latlonel(&b[0], &b[1], &b[2], p[0], p[1], p[2]);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    double c[3], d[3];
    TolvLocalToWorld(a[0], a[1], a[2], &c[0], &c[1], &c[2]);
    xdob_latlonel_with_xyz(&d[0], &d[1], &d[2], a[0], a[1], a[2]);
    EXPECT_EQ(std::memcmp(c, d, sizeof c), 0);
    EXPECT_NEAR(c[0], p[0], 1e-7);
    EXPECT_NEAR(c[1], p[1], 1e-7);
  }
}

// A public command runs the key of its slot: with the pause key 'p' (slot
// 0) also given to the slot a command names, that command pauses.
TEST_F(HostCallbacks, CommandsRunTheKeyOfTheirSlot) {
  struct Case {
    int32_t command, slot;
    bool    pauses;
  } cases[] = {{0, 0, true},   {93, 6, true},  {13, 21, true}, {15, 21, true}, {30, 34, true},
               {82, 86, true}, {8, 9, false},  {-1, 5, false}, {94, 5, false}};
  for (const Case& c : cases) {
    std::memset(mnw.key, 0, sizeof mnw.key);
    mnw.key[0]      = 'p';
    mnw.key[c.slot] = 'p';
    mnw.paused      = 0;
    TolvCommandKeyStroke(c.command);
    EXPECT_EQ(mnw.paused != 0, c.pauses) << c.command;
  }
}

// Buttons run their joystick codes: 17 heats the engines (code 17), 18
// cools them (code 18); entries outside 1-93 are skipped and 0 ends the list.
TEST_F(HostCallbacks, ButtonsRunTheirCodesUntilTheListEnds) {
  veh[0].num_engines = 1;
  struct Case {
    int32_t list[4];
    float   heat;
  } cases[] = {{{17, 0, 18, 0}, 1.0f}, {{94, 18, 0, 0}, 0.0f}, {{0, 17, 0, 0}, 0.5f}, {{-3, 17, 0, 0}, 1.0f}};
  for (Case& c : cases) {
    flt[0].engn[0].heat = 0.5f;
    TolvCommandButtonPress(c.list, 0, 0);
    EXPECT_EQ(flt[0].engn[0].heat, c.heat) << c.list[0];
  }
}

// ---------------------------------------------------------------------------
// Aircraft
// ---------------------------------------------------------------------------

TEST_F(HostCallbacks, AircraftNamesAndLoadsOutsideTheSlotsOrTooLong) {
  C_to_C("Aircraft/a/b.acf", veh[3].path);
  C_to_C("b.acf", veh[3].name);
  char path[500] = "x", name[500] = "y";
  TolvGetPlaneName(3, path, name);
  EXPECT_STREQ(path, "Aircraft/a/b.acf");
  EXPECT_STREQ(name, "b.acf");
  TolvGetPlaneName(10, path, name);  // nothing outside 0-9
  EXPECT_STREQ(path, "Aircraft/a/b.acf");

  LogCapture log;
  TolvLoadPlane(10, "p/q.acf", "q.acf");  // ignored
  EXPECT_STREQ(veh[3].path, "Aircraft/a/b.acf");
  const std::string long_path(500, 'l');
  TolvLoadPlane(3, long_path.c_str(), "q.acf");  // refused, a line
  EXPECT_STREQ(veh[3].path, "Aircraft/a/b.acf");
  EXPECT_NE(log.text().find("TolvLoadPlane"), std::string::npos) << log.text();
  stg.num_acf = 7;
  EXPECT_EQ(TolvCountPlanes(), 7);
}

class HostDrawing : public OffscreenGL {};

// The drawing writes the plug-in's values into the slot's records for the
// call and puts every one back; the propellers turn on (by 180 deg/s of the
// frame) and wrap into 0..360.
TEST_F(HostDrawing, DrawPlanePutsTheRecordsBackAndTurnsThePropellers) {
  set_unit_factors();
  clear_acf(2);
  clear_flt(2);
  flt_struct& f = flt[2];
  f.dob_x = 11.5, f.dat_x = 11.5f, f.the = 3.0f, f.phi = -2.0f, f.psi = 270.0f;
  f.FC_ptch = 0.25f, f.fla1_rat = 0.5f, f.nav_lite = 0, f.tax_lite = 0;
  veh[2].spo1_up = 40.0f;
  veh[2].gear[1].dep_rat = 0.75f;
  for (int e = 0; e < 8; e++) {
    f.engn[e].thro_ref    = 0.1f * e;
    f.engn[e].tacrad_PROP = 3.0f;
    veh[2].engn[e].prop_dir = 1.0f;
  }
  mnw.prd_FM = 0.02f;
  struct Turn {
    float from, after_one, after_two;
  } turns[] = {{10.0f, 6.4f, 2.8f}, {1.0f, 357.4f, 353.8f}, {1.0e30f, -1.0f, -1.0f}, {NAN, 0.0f, 356.4f}};
  VREKPlaneDrawState_t states[3] = {};
  states[0].structSize = 44;
  states[0].gearPosition = 1.0f;
  states[1].structSize = 28;
  states[1].flapRatio = 1.0f;
  states[2].structSize = 0;
  int which = 0;
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.from);
    f.engn[0].prop_ang_deg = t.from;
    const flt_struct before = f;
    for (int call = 0; call < 2; call++) {
      GLdouble m0[16], m1[16];
      glGetDoublev(GL_MODELVIEW_MATRIX, m0);
      TolvDrawPlane(2, 100.0f, 20.0f, -50.0f, 5.0f, 10.0f, 90.0f, call, &states[which++ % 3]);
      glGetDoublev(GL_MODELVIEW_MATRIX, m1);
      EXPECT_EQ(std::memcmp(m0, m1, sizeof m0), 0) << "the model-view matrix as before";
      const float a = f.engn[0].prop_ang_deg;
      const float want = call == 0 ? t.after_one : t.after_two;
      if (want >= 0.0f) EXPECT_NEAR(a, want, 1e-3f);
      EXPECT_TRUE(a >= 0.0f && a <= 360.0f) << a;
    }
    EXPECT_EQ(f.dob_x, before.dob_x);
    EXPECT_EQ(f.dat_x, before.dat_x);
    EXPECT_EQ(f.the, before.the);
    EXPECT_EQ(f.phi, before.phi);
    EXPECT_EQ(f.psi, before.psi);
    EXPECT_EQ(f.FC_ptch, before.FC_ptch);
    EXPECT_EQ(f.nav_lite, 0);
    EXPECT_EQ(f.tax_lite, 0);
    EXPECT_EQ(veh[2].spo1_up, 40.0f);
    EXPECT_EQ(veh[2].gear[1].dep_rat, 0.75f);
    for (int e = 0; e < 8; e++) {
      EXPECT_EQ(f.engn[e].thro_ref, 0.1f * e);
      EXPECT_EQ(f.engn[e].tacrad_PROP, 3.0f);
    }
  }
  // Slot 10 and a null record: nothing drawn or changed, then the defaults.
  const float kept = f.engn[0].prop_ang_deg;
  TolvDrawPlane(10, 0, 0, 0, 0, 0, 0, 1, nullptr);
  EXPECT_EQ(f.engn[0].prop_ang_deg, kept);
  TolvDrawPlane(2, 0, 0, 0, 0, 0, 0, 1, nullptr);
}

// The switch read back from GL: each flag where it was asked, the texture
// units clamped to what the card has.
TEST_F(HostDrawing, GraphicsStateIsWhatGlReportsAfterTheSwitch) {
  struct Case {
    int fog, units, light, alpha_test, blend, depth, write;
  } cases[] = {{1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 1, 0}, {0, 2, 1, 0, 1, 0, 1},
               {0, 8, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fog << c.units << c.light << c.alpha_test << c.blend << c.depth << c.write);
    TolvSetGraphicsState(c.fog, c.units, c.light, c.alpha_test, c.blend, c.depth, c.write);
    EXPECT_EQ(glIsEnabled(GL_FOG), c.fog ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.light ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_LIGHT0), c.light ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alpha_test ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth ? GL_TRUE : GL_FALSE);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, c.write ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.units > 0 ? GL_TRUE : GL_FALSE);
    const int have = ren.num_tex_units;
    if (glActiveTextureARB && have >= 2) {
      // Unit 1 textures exactly when two units or more were asked and the
      // card has them; eight asked on a card of fewer takes them all.
      glActiveTextureARB(GL_TEXTURE0_ARB + 1);
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.units >= 2 ? GL_TRUE : GL_FALSE);
      if (c.units == 8) {
        glActiveTextureARB(GL_TEXTURE0_ARB + std::min(have, 6) - 1);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
      }
      glActiveTextureARB(GL_TEXTURE0_ARB);
    }
  }
  TolvSetGraphicsState(0, 0, 0, 0, 0, 1, 1);
}

// Numbers handed out from the top down skip those GL already uses.
TEST_F(HostDrawing, TextureNumbersSkipTakenOnes) {
  glBindTexture(GL_TEXTURE_2D, 2147483646u);
  int32_t ids[3] = {};
  TolvGenerateTextureIDs(ids, 3);
  EXPECT_EQ(ids[0], 2147483647);
  EXPECT_EQ(ids[1], 2147483645);
  EXPECT_EQ(ids[2], 2147483644);
  TolvGenerateTextureIDs(ids, 0);  // writes nothing
  EXPECT_EQ(ids[0], 2147483647);
  TolvBindTexture2d(362, 1);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_NE(bound, 362) << "unit 0 active again, with its own binding";
  GLuint name = 2147483646u;
  glDeleteTextures(1, &name);
  // A font id outside 0-17 draws nothing and leaves the text colour.
  col_rgb[91][0] = 0.5f;
  float rgb[3] = {1, 0, 1};
  TolvDrawString(rgb, 10, 10, "x", nullptr, 18);
  EXPECT_EQ(col_rgb[91][0], 0.5f);
  TolvDrawString(rgb, 10, 10, "x", nullptr, 0);
  EXPECT_EQ(col_rgb[91][0], 1.0f);
  EXPECT_EQ(col_rgb[91][1], 0.0f);
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

class HostMenus : public HostCallbacks {
 protected:
  void SetUp() override {
    HostCallbacks::SetUp();
    MACIBM_clear_menus(1);
  }
};

TEST_F(HostMenus, PoolIndexesParentsCodesAndReuse) {
  EXPECT_EQ(TolvCreateMenu(0, 0, "Probe"), 1220);
  for (int i = 0; i < 6; i++) TolvAppendMenu(1220, i, "item", 0);
  EXPECT_EQ(TolvCreateMenu(1220, 3, "Sub"), 1221);
  EXPECT_EQ(menu[1221].menu_prnt, 1220);
  struct Code {
    int m, item, code;
  } codes[] = {{1220, 0, -122002}, {1220, 5, -122007}, {1221, 99, -122201}, {1220, 100, -200100},
               {1221, 0, -122102}, {1221, 299, -200599}};
  for (const Code& c : codes) {
    EXPECT_EQ(TolvAppendMenu(c.m, c.item, "x", 0), c.code) << c.m << " " << c.item;
    EXPECT_EQ(menu[(size_t)c.m].item[(size_t)c.item].item_code, c.code);
  }
  // Item 100 of menu 1220 no longer answers to item 0 of menu 1221.
  EXPECT_NE(menu[1220].item[100].item_code, menu[1221].item[0].item_code);
  TolvDestroyMenu(1220);
  EXPECT_EQ(TolvCreateMenu(0, 0, "Again"), 1220);
  EXPECT_EQ(TolvCreateMenu(0, 0, "Third"), 1222);
}

// What would end the program in the menu bar's own checks is cut or
// refused, with a log line.
TEST_F(HostMenus, LongTextsAndItemsPastTheLastAreCutOrRefused) {
  ASSERT_EQ(TolvCreateMenu(0, 0, "Probe"), 1220);
  LogCapture log;
  const std::string t40(40, 'T'), t39(39, 'T');
  EXPECT_EQ(TolvAppendMenu(1220, 0, t40.c_str(), 0), -122002);
  EXPECT_EQ(menu[1220].item[0].item_name, t39);
  EXPECT_NE(log.text().find("TolvAppendMenu"), std::string::npos);
  TolvSetMenuTitle(1220, 0, (t40 + "more").c_str(), 0);
  EXPECT_EQ(menu[1220].item[0].item_name, t39);
  EXPECT_EQ(TolvAppendMenu(1220, 300, "x", 0), -1);
  EXPECT_EQ(menu[1220].item.size(), 1u);
  EXPECT_EQ(TolvAppendMenu(1219, 0, "x", 0), -1) << "outside the pool";
  EXPECT_EQ(TolvAppendMenu(1520, 0, "x", 0), -1);
  EXPECT_EQ(TolvAppendMenu(1220, -1, "x", 0), -1);
  // A parent item that does not exist hangs no submenu.
  EXPECT_EQ(TolvCreateMenu(1220, 7, "Sub"), -1);
  EXPECT_TRUE(menu[1221].menu_name.empty());
}

TEST_F(HostMenus, FullPoolAnswersMinusOne) {
  for (int m = 1220; m <= 1519; m++) ASSERT_EQ(TolvCreateMenu(0, 0, "m"), m);
  EXPECT_EQ(TolvCreateMenu(0, 0, "one more"), -1);
}

}  // namespace
