// test_legacy_xpndr_dme.cpp -- the legacy transponder (IDENT and selector
// before the power gate, the GA knobs, BC cursor, HM keypad, the reply
// lamp) and the legacy DME heads (tuning, selector edges, texts by
// truncation and clamping, layouts, label cells, the receiver mend).

#include "legacy_radio_support.h"

#include <cmath>
#include <functional>
#include <limits>

namespace legacy_radio_test {

class LegacyXpndr : public LegacyRadios {
protected:
  static void click(float dx, float dy) {
    mouse(dx, dy, true);
    OLD_update_xpndr(0);
    away();
  }
};

TEST_F(LegacyXpndr, IdentAndSelectorWorkWithoutPower) {
  slot(200);
  ins_avio = 0;
  stg.tran_mode = 1, stg.tran_alpha = 1;
  click(-68, 8);  // IDENT
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 5.0f);
  click(66, 2);  // selector, upper right
  EXPECT_EQ(stg.tran_mode, 2);
  // Only the selector is drawn: its cell for position 2 at its centre.
  const auto qs = quads_of([] { OLD_update_xpndr(0); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR((qs[0].x0 + qs[0].x1) / 2, 62, 1e-3);
  EXPECT_NEAR(qs[0].s0, 233 + 32, 1e-3);
  // The ends hold: 0 stays 0 on a step down, 4 stays 4 on a step up.
  stg.tran_mode = 0;
  click(58, -6);
  EXPECT_EQ(stg.tran_mode, 0);
  stg.tran_mode = 4;
  click(66, 2);
  EXPECT_EQ(stg.tran_mode, 4);
}

TEST_F(LegacyXpndr, CodeEntryByVariant) {
  struct Case {
    const char* note;
    int         type;
    int32_t     before;
    std::vector<std::pair<float, float>> clicks;
    int32_t     after;
  };
  const Case cases[] = {
      {"GA 1289 becomes 1201 in one frame", 200, 1289, {}, 1201},
      {"GA units knob up at 1277 gives 1270", 200, 1277, {{34, -9}}, 1270},
      {"GA thousands knob down at 0200 gives 7200", 200, 200, {{-39, -13}}, 7200},
      {"GA: the knob's diagonal is inert", 200, 1200, {{-35, -13}}, 1200},
      {"BC: ring down selects the units, inner up steps them", 201, 1277, {{6, -31}, {18, -19}}, 1270},
      {"BC: units, ring up to thousands, inner up turns 7 into 0", 201, 7277, {{6, -31}, {26, -11}, {18, -19}}, 277},
      {"HM: 7 7 0 0 gives 7700", 202, 1200, {{-30, -19}, {-30, -19}, {-16, -19}, {-16, -19}}, 7700},
      {"HM: restart after 7 7, then 1 replaces the thousands", 202, 1200, {{-30, -19}, {-30, -19}, {-2, -19}, {-30, 11}}, 1700},
      {"HM: a code set elsewhere stays until a key", 202, 1289, {}, 1289},
      {"HMs: key 4 at position 0", 203, 1200, {{-41, 0}}, 4200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OLD_test_reset_radios();
    slot(c.type, 1.5f);
    stg.tran_mode   = 3;
    nav.transponder = c.before;
    for (auto& k : c.clicks) click(k.first, k.second);
    OLD_update_xpndr(0);
    EXPECT_EQ(nav.transponder, c.after);
  }
  // After 7 7 0 0 the entry is back at the thousands: the next key leads.
  OLD_test_reset_radios();
  slot(202);
  stg.tran_mode = 3;
  for (float x : {-30.f, -30.f, -16.f, -16.f, -16.f}) click(x, -19);
  EXPECT_EQ(nav.transponder, 700);
}

// The digits drawn in a frame are those the code had at its start: a GA
// head at 1289 shows 1289 and stores 1201, then shows 1201.
TEST_F(LegacyXpndr, DigitsShowTheCodeTakenAtTheStart) {
  slot(200);
  stg.tran_mode = 1, stg.tran_alpha = 0;
  nav.transponder = 1289;
  auto code = [](int a, int b, int c, int d) {
    return [=] {
      ins_type = 200;
      OLD_plot_INS_handle(62, -2, 1);
      const int v[4] = {a, b, c, d};
      const float x[4] = {-38, -15, 8, 31};
      for (int k = 0; k < 4; ++k) OLD_OGL_number(44, x[k], 5, (float)v[k], 1, 0, 0, 112);
    };
  };
  const auto first = frame_of(300, 300, [] { OLD_update_xpndr(0); });
  EXPECT_EQ(nav.transponder, 1201);
  EXPECT_EQ(differing(first, frame_of(300, 300, code(1, 2, 8, 9))), 0);
  const auto second = frame_of(300, 300, [] { OLD_update_xpndr(0); });
  EXPECT_EQ(differing(second, frame_of(300, 300, code(1, 2, 0, 1))), 0);
}

TEST_F(LegacyXpndr, ReplyLampIsEightPixelsAboveTheThreshold) {
  struct Case {
    const char* note;
    float       alpha, size;
    bool        lit;
  };
  const Case cases[] = {{"0.01 draws nothing", 0.01f, 1, false},
                        {"0.5 at size 1", 0.5f, 1, true},
                        {"1 at size 2: still 8 x 8", 1.0f, 2, true},
                        {"not a number draws nothing", std::numeric_limits<float>::quiet_NaN(), 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(203, c.size);
    stg.tran_mode = 2, stg.tran_alpha = c.alpha;
    const auto qs = quads_of([] { OLD_update_xpndr(0); });
    // Selector and four digits, then the lamp.
    ASSERT_EQ(qs.size(), c.lit ? 6u : 5u);
    if (!c.lit) continue;
    const LegacyQuad& q = qs.back();
    EXPECT_NEAR(q.w(), 8, 1e-3);
    EXPECT_NEAR(q.h(), 8, 1e-3);
    EXPECT_NEAR((q.x0 + q.x1) / 2, 4 * c.size, 1e-3);
    EXPECT_NEAR((q.y0 + q.y1) / 2, 8 * c.size, 1e-3);
    EXPECT_NEAR(q.s0, 160, 1e-3);
    EXPECT_NEAR(q.t0, 325, 1e-3);
    EXPECT_NEAR(q.alpha, c.alpha, 1e-3);
  }
  // On the probe sheet the lamp reads its own region.
  slot(200);
  stg.tran_mode = 1, stg.tran_alpha = 1;
  frame_of(300, 300, [] { OLD_update_xpndr(0); });
  EXPECT_EQ(pixel_at(300 - 66, 300 - 6), region_probe("transponder reply lamp (types 200-203)"));
  EXPECT_EQ(pixel_at(300 + 62, 300 - 2), region_probe("transponder mode selector GA (type 200)"));
}

class LegacyDme : public LegacyRadios {
protected:
  static void click(float dx, float dy) {
    mouse(dx, dy, true);
    OLD_update_DME();
    away();
  }
  // Type 195's picture as its Part lays it out: handle, then distance,
  // speed and time with their label cells.
  static std::function<void()> nav_slaved(int receiver, const char* d, const char* s, const char* t) {
    return [=] {
      ins_type = 195;
      OLD_plot_INS_handle(54.0f + 12 * receiver, -1, 0);
      OLD_OGL_string(44, -76, -1, d, 9999.9f, 112);
      OLD_plot_INS_handle(-76 + 38, 2, 2);
      OLD_OGL_string(44, -30, -1, s, 9999.9f, 112);
      OLD_plot_INS_handle(-30 + 26, 2, 3);
      OLD_OGL_string(44, 0, -1, t, 9999.9f, 112);
      OLD_plot_INS_handle(26, 2, 4);
    };
  }
};

TEST_F(LegacyDme, TextsTruncateAndClamp) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* note;
    int         has, receiver;
    float       dist, speed, time;
    const char *d, *s, *t;
  };
  const Case cases[] = {
      {"12.34 nm, 95.7 kt, 7.9 min", 1, 0, 12.34f, 95.7f, 7.9f, "012.3", "095", "007"},
      {"2.3 truncates to 002.2, 99.9 kt to 099", 1, 0, 2.3f, 99.9f, 0, "002.2", "099", "000"},
      {"above 999.9 shows 999.9", 1, 0, 5000, 1e9f, inf, "999.9", "999", "999"},
      {"negative shows 000.0", 1, 0, -3, -40, -1, "000.0", "000", "000"},
      {"not a number reads 0", 1, 0, nan, nan, nan, "000.0", "000", "000"},
      {"no station: dashes", 0, 0, 12.3f, 95, 7, "-----", "---", "---"},
      {"a receiver value of 7 reads NAV 1", 1, 7, 12.34f, 95.7f, 7.9f, "012.3", "095", "007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(195);
    nav.DME_01 = c.receiver;
    nav.has_dme[0] = c.has, nav.dme_dist_nm[0] = c.dist, nav.dme_speed[0] = c.speed, nav.dme_time[0] = c.time;
    nav.has_dme[1] = 0;
    const auto got = frame_of(300, 300, [] { OLD_update_DME(); });
    EXPECT_EQ(differing(got, frame_of(300, 300, nav_slaved(0, c.d, c.s, c.t))), 0);
  }
}

TEST_F(LegacyDme, SelectorEdgesAndToggles) {
  struct Case {
    const char* note;
    int         type;
    float       dx, dy;
    int         mode_before, recv_before;
    int         mode_after, recv_after;
  };
  const Case cases[] = {
      {"195: the shared edge x 60 selects NAV 2", 195, 60, 0, 2, 0, 2, 1},
      {"195: x 48 selects NAV 1", 195, 48, 0, 2, 1, 2, 0},
      {"197: x 24 of the mode row selects mode 1", 197, 24, 5, 0, 0, 1, 0},
      {"197: x 36 of the mode row selects mode 2", 197, 36, 5, 0, 0, 2, 0},
      {"197: the receiver row", 197, 40, -6, 2, 0, 2, 1},
      {"193: the gap between 36 and 37 changes nothing", 193, 36.5f, 0, 1, 0, 1, 0},
      {"193: x 37 selects mode 2", 193, 37, 0, 1, 0, 2, 0},
      {"194: the toggle turns mode 0 into 1", 194, 24, 20, 0, 0, 1, 0},
      {"194: and 1 into 2", 194, 24, 20, 1, 0, 2, 0},
      {"196: the receiver toggle", 196, 22, -20, 2, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(c.type, 2);
    nav.DME_mode = c.mode_before, nav.DME_01 = c.recv_before;
    click(c.dx, c.dy);
    EXPECT_EQ(nav.DME_mode, c.mode_after);
    EXPECT_EQ(nav.DME_01, c.recv_after);
  }
}

TEST_F(LegacyDme, TuningLayoutAndDeadHead) {
  // The outer ring down at 108.xx wraps to 117.xx with the same hundredths.
  slot(193, 1.5f);
  nav.Nfreq[5] = 10825;
  click(55, -16);
  EXPECT_EQ(nav.Nfreq[5], 11725);
  click(65, -6);  // inner up
  EXPECT_EQ(nav.Nfreq[5], 11727);
  // Mode 0 on an own-frequency head: no read-out, the handle at x 18.
  slot(193);
  nav.DME_mode = 0;
  auto qs = quads_of([] { OLD_update_DME(); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR((qs[0].x0 + qs[0].x1) / 2, 18, 1e-3);
  // Mode 1 without a station: the frequency beside the dashes.
  nav.DME_mode = 1, nav.has_dme[5] = 0, nav.Nfreq[5] = 10805;
  const auto got  = frame_of(300, 300, [] { OLD_update_DME(); });
  const auto want = frame_of(300, 300, [] {
    ins_type = 193;
    OLD_plot_INS_handle(30, -1, 0);
    OLD_OGL_string(44, -76, -1, "108.05", 9999.9f, 112);
    OLD_plot_INS_handle(-32, 2, 1);
    OLD_OGL_string(44, -22, -1, "-----", 9999.9f, 112);
    OLD_plot_INS_handle(16, 2, 2);
  });
  EXPECT_EQ(differing(got, want), 0);
  EXPECT_EQ(pixel_at(300 + 16, 300 + 2), region_probe("DME digits (types 193-197)"));
  // The combined head in mode 1: the own frequency where the speed stands.
  slot(197);
  nav.DME_mode = 1, nav.DME_01 = 1, nav.has_dme[1] = 1, nav.dme_dist_nm[1] = 4.5f, nav.dme_time[1] = 3;
  const auto comb = frame_of(300, 300, [] { OLD_update_DME(); });
  const auto comb_want = frame_of(300, 300, [] {
    ins_type = 197;
    OLD_plot_INS_handle(30, 4, 0);
    OLD_plot_INS_handle(42, -6, 0);
    OLD_OGL_string(44, -76, 2, "108.05", 9999.9f, 112);
    OLD_plot_INS_handle(-32, 5, 1);
    OLD_OGL_string(44, -76, -8, "004.5", 9999.9f, 112);
    OLD_plot_INS_handle(-38, -5, 2);
    OLD_OGL_string(44, -22, 2, "003", 9999.9f, 112);
    OLD_plot_INS_handle(4, 5, 4);
  });
  EXPECT_EQ(differing(comb, comb_want), 0);
  // No avionics: nothing drawn, nothing taken.
  slot(197);
  ins_avio = 0;
  mouse(63, 5, true);
  EXPECT_TRUE(quads_of([] { OLD_update_DME(); }).empty());
  EXPECT_EQ(nav.Nfreq[5], 10805);
}

}  // namespace legacy_radio_test
