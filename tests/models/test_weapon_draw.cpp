// Weapons on their attachments and drawn: the attitude and position of a
// hung weapon (fixed, flap and aileron attachments, a gun and the yoke, the
// heading wrap), the fins a weapon draws, its chute once released, the
// parachute's lines and canopy as it deploys (recorded vertices), and the
// impact marks: their size, their smoke and that they show through terrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/WPN.h"
#include "models/pln_plot.h"
#include "render/hl_least_render.h"
#include "render/puffs.h"
#include "shell/HL_GRAPH.h"
#include "shell/graph_test_support.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace weapon_draw_test {

std::map<std::string, int>& traced() {
  static std::map<std::string, int> m;
  return m;
}
void note(const char* name) { traced()[name]++; }

// [SECTION] Placement (no drawing)

class WeaponPlace : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    flt_struct& f = flt[0];
    f.cos_psi = f.cos_the = f.cos_phi = 1.0f;
  }
  void TearDown() override { test_reset_records(); }
  static wpn_struct& hang(int w, int type, int con, float x, float y, float z) {
    veh_watt_struct& a = veh[0].watt[w];
    a.watt_x = x, a.watt_y = y, a.watt_z = z;
    a.watt_con = con;
    a.watt_prt = 0;  // wing 8
    wpn_struct& wp = veh[0].wpn[(size_t)w];
    wp.type        = type;
    return wp;
  }
};

TEST_F(WeaponPlace, FixedAttachmentHangsAtItsPointLessTheWeaponsOwn) {
  wpn_struct& wp = hang(2, 14, 0, 3.0f, -1.0f, 0.5f);
  wp.part.part_x = 0.0f, wp.part.part_y = 0.2f, wp.part.part_z = -0.4f;
  flt[0].dob_x = 100, flt[0].dob_y = 200, flt[0].dob_z = 300;
  flt[0].vx = 1, flt[0].vy = 2, flt[0].vz = -50;
  flt[0].Qrad = 0.3f;
  attach_weapon(0, 2);
  EXPECT_NEAR(wp.psi_acf, 0.0f, 1e-4f);
  EXPECT_NEAR(wp.the_acf, 0.0f, 1e-4f);
  EXPECT_NEAR(wp.phi_acf, 0.0f, 1e-4f);
  EXPECT_NEAR(wp.x, 103.0f, 1e-4f);
  EXPECT_NEAR(wp.y, 200.0f - 1.0f - 0.2f, 1e-4f);
  EXPECT_NEAR(wp.z, 300.0f + 0.5f + 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(wp.vz, -50.0f);
  EXPECT_FLOAT_EQ(wp.Qrad, 0.3f);
  EXPECT_NEAR(wp.q[0], 1.0f, 1e-6f);
}

TEST_F(WeaponPlace, MovingAttachmentsPitchTheWeapon) {
  flt[0].wing[8].fla1_def = 20.0f;
  flt[0].wing[8].ail1_def = 7.0f;
  const struct {
    int   con;
    float the;
  } cases[] = {{0, 0.0f}, {9, 20.0f}, {1, -7.0f}};
  for (const auto& c : cases) {
    wpn_struct& wp = hang(0, 14, c.con, 2, 0, 0);
    attach_weapon(0, 0);
    EXPECT_NEAR(wp.the_acf, c.the, 1e-3f) << c.con;
    EXPECT_NEAR(wp.the_wrl, c.the, 1e-3f) << c.con;
  }
}

TEST_F(WeaponPlace, AGunFollowsTheYokeOnlyWhileArmed) {
  wpn_struct& g          = hang(0, 3, 0, 0, 0, -2);
  g.gun_del_psi_deg_max  = 10.0f;
  g.gun_del_the_deg_max  = 5.0f;
  mnw.YK_roll            = 1.0f;
  mnw.YK_ptch            = -1.0f;
  veh[0].watt[0].watt_the = 2.0f;
  stg.gun_armed          = 0;
  attach_weapon(0, 0);
  EXPECT_NEAR(g.psi_acf, 0.0f, 1e-3f);
  EXPECT_NEAR(g.the_acf, 2.0f, 1e-3f);
  stg.gun_armed = 1;
  attach_weapon(0, 0);
  EXPECT_NEAR(g.psi_acf, 10.0f, 1e-3f);
  EXPECT_NEAR(g.the_acf, -3.0f, 1e-2f);
}

TEST_F(WeaponPlace, AHeadingJustBelowZeroReadsJustBelow360) {
  wpn_struct& wp          = hang(0, 14, 0, 0, 0, 0);
  veh[0].watt[0].watt_psi = -0.5f;
  attach_weapon(0, 0);
  EXPECT_NEAR(wp.psi_acf, 359.5f, 1e-3f);
  EXPECT_NEAR(wp.psi_wrl, 359.5f, 1e-3f);
  EXPECT_LT(wp.psi_wrl, 360.0f);
}

// [SECTION] Drawing

constexpr int W = 1024, H = 768;
constexpr float kScale = 32.0f;  // window pixels per metre of the test's projection

class WeaponDrawGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    GraphFeedbackGL::SetUp();
    // The records as the entry point finds them, the start-up tables (sine
    // and cosine, palette, gamma map) as the base built them.
    float   sin_table[std::size(lookup_sin)], cos_table[std::size(lookup_cos)], palette[COL_RGB_COUNT][3];
    uint8_t gamma[std::size(win_gamma)];
    std::memcpy(sin_table, lookup_sin, sizeof sin_table), std::memcpy(cos_table, lookup_cos, sizeof cos_table);
    std::memcpy(palette, col_rgb, sizeof palette), std::memcpy(gamma, win_gamma, sizeof gamma);
    test_reset_records();
    std::memcpy(lookup_sin, sin_table, sizeof sin_table), std::memcpy(lookup_cos, cos_table, sizeof cos_table);
    std::memcpy(col_rgb, palette, sizeof palette), std::memcpy(win_gamma, gamma, sizeof gamma);
    set_unit_factors();
    ren.current_alpha = 1.0f;
    LEAST_trace_bind(note);
    traced().clear();
    PUFF_test_record(true);
  }
  void TearDown() override {
    PUFF_test_record(false);
    LEAST_trace_bind(nullptr);
    test_reset_records();
    GraphFeedbackGL::TearDown();
  }
  // A side view: window x = 512 + 32 world x, window y = 384 + 32 world y.
  static void side_view() {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W / 2.0 / kScale, W / 2.0 / kScale, -H / 2.0 / kScale, H / 2.0 / kScale, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // From above: window x = 512 + 32 world x, window y = 384 - 32 world z;
  // the eye far up.
  static void top_view(float scale) {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W / 2.0 / scale, W / 2.0 / scale, -H / 2.0 / scale, H / 2.0 / scale, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
  }
  static float wx(const FeedbackVertex& v) { return (v.x - W / 2.0f) / kScale; }
  static float wy(const FeedbackVertex& v) { return (v.y - H / 2.0f) / kScale; }
};

TEST_F(WeaponDrawGL, FinsAboveTheThresholdsAndAChuteOnlyWithArea) {
  const struct {
    float semilen, cr, ct;
    int   fin_polys;  // two faces a fin, two fins, each face two triangles
  } cases[] = {{0.3f, 0.2f, 0.1f, 8}, {0.01f, 0.2f, 0.1f, 0}, {0.3f, 0.01f, 0.01f, 0}, {0.3f, 0.0f, 0.02f, 8}};
  glDisable(GL_CULL_FACE);
  side_view();
  for (const auto& c : cases) {
    wpn_struct& wp       = veh[0].wpn[0];
    std::memset(&wp, 0, sizeof wp);
    wp.type              = 8;
    wp.free_flyer        = 1;
    wp.mis_fin_z[1]      = 1.0f;
    wp.mis_fin_semilen[1] = c.semilen;
    wp.mis_fin_cr[1]     = c.cr;
    wp.mis_fin_ct[1]     = c.ct;
    wp.mis_fin_dihed[1][0] = wp.mis_fin_dihed[1][1] = 90.0f;  // upright: seen from the side
    Feedback fb;
    fb.begin();
    plot_weapon(0, 0);
    glDisable(GL_CULL_FACE);
    fb.end();
    EXPECT_EQ(fb.polygons, c.fin_polys) << c.semilen << " " << c.cr << " " << c.ct;
  }
  // Released without a chute area: no chute; with one, a chute.
  wpn_struct& wp = veh[0].wpn[0];
  wp.action_mode = 1;
  wp.chute_vector_wrl[1] = 1.0f;
  traced().clear();
  plot_weapon(0, 0);
  EXPECT_EQ(traced()["plot_chute"], 0);
  wp.mis_drag_chute_S = 1.0f;
  plot_weapon(0, 0);
  EXPECT_EQ(traced()["plot_chute"], 1);
  wp.action_mode = 0;  // carried again: none
  plot_weapon(0, 0);
  EXPECT_EQ(traced()["plot_chute"], 1);
}

TEST_F(WeaponDrawGL, ABodyCountFromTheFileNeverReachesPastItsArrays) {
  wpn_struct& wp = veh[0].wpn[0];
  std::memset(&wp, 0, sizeof wp);
  wp.type       = 14;
  wp.part.s_dim = 1000;
  wp.part.r_dim = -5;
  side_view();
  plot_weapon(0, 0);
  wp.part.r_dim = 1 << 30;
  plot_weapon(0, 0);  // ASan would see a read past the record
  SUCCEED();
}

TEST_F(WeaponDrawGL, AChuteDeploysLinesFirstThenTheCanopy) {
  // S = pi: full canopy radius 1 m; hanging from the origin, pulled up.
  const float up[3] = {0, 1, 0}, at[3] = {0, 0, 0};
  const struct {
    float rat, line_len, canopy_r;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 2.0f, 0.0f}, {0.75f, 4.0f, 0.5f}, {1.0f, 4.0f, 1.0f}};
  side_view();
  glDisable(GL_CULL_FACE);
  for (const auto& c : cases) {
    Feedback fb;
    fb.begin();
    plot_chute(at, up, 3.14159265f, c.rat);
    fb.end();
    // 19 shroud lines and the riser.
    EXPECT_EQ(fb.lines, 20) << c.rat;
    // The riser ends at the confluence point, L up; the lines reach the
    // rim, L / 2 beyond it, at the canopy's radius.
    float top_line = 0, wide_line = 0, top_canopy = 0, wide_canopy = 0;
    // Lines come after every polygon: the last 40 vertices.
    ASSERT_GE(fb.vertices.size(), 40u);
    const size_t first_line = fb.vertices.size() - 40;
    for (size_t i = 0; i < fb.vertices.size(); i++) {
      const FeedbackVertex& v = fb.vertices[i];
      if (i >= first_line) {
        top_line  = std::max(top_line, wy(v));
        wide_line = std::max(wide_line, std::fabs(wx(v)));
      } else {
        top_canopy  = std::max(top_canopy, wy(v));
        wide_canopy = std::max(wide_canopy, std::fabs(wx(v)));
      }
    }
    const float L = c.line_len;
    EXPECT_NEAR(top_line, 1.5f * L, 0.05f) << c.rat;
    EXPECT_NEAR(wide_line, c.canopy_r, 0.05f) << c.rat;
    if (c.canopy_r > 0) {
      EXPECT_NEAR(wide_canopy, c.canopy_r, 0.05f) << c.rat;
      EXPECT_NEAR(top_canopy, 1.5f * L + c.canopy_r * std::cos(15 * 0.0174533f), 0.05f) << c.rat;
    } else {
      EXPECT_NEAR(wide_canopy, 0.0f, 0.05f) << c.rat;
    }
  }
}

TEST_F(WeaponDrawGL, MarksBySizeWithSmokeOnlyAboveATenthOfAMetre) {
  const struct {
    float warhead_kg, half_m;
    bool  smoke;
  } cases[] = {{1000, 9.77f, true}, {0, 0, false}, {0.0005f, 0.081f, false}, {8, 1.99f, true}};
  top_view(16);
  glDisable(GL_CULL_FACE);
  mnw.puff1 = 1;
  for (const auto& c : cases) {
    PUFF_test_record(true);
    wpn_struct& wp           = veh[0].wpn[0];
    std::memset(&wp, 0, sizeof wp);
    wp.type                  = 14;
    wp.free_flyer            = 1;
    wp.action_mode           = 2;
    wp.fuel_warhead_mass_max = c.warhead_kg;
    Feedback fb;
    fb.begin();
    plot_explosions();
    fb.end();
    float half = 0;
    for (const FeedbackVertex& v : fb.vertices) half = std::max(half, std::fabs(v.x - W / 2.0f) / 16.0f);
    EXPECT_NEAR(half, c.half_m, 0.05f) << c.warhead_kg;
    ASSERT_EQ(PUFF_test_calls().size(), c.smoke ? 1u : 0u) << c.warhead_kg;
    if (c.smoke) {
      const PuffCall& p = PUFF_test_calls()[0];
      EXPECT_FLOAT_EQ(p.vy, 30.0f);
      EXPECT_NEAR(p.size, 0.4f * c.half_m, 0.01f);
      EXPECT_EQ(p.color, 18);
      EXPECT_FLOAT_EQ(p.alpha, 1.5f);
    }
  }
  // No smoke off the one-second pulse.
  mnw.puff1 = 0;
  PUFF_test_record(true);
  veh[0].wpn[0].fuel_warhead_mass_max = 1000;
  plot_explosions();
  EXPECT_TRUE(PUFF_test_calls().empty());
}

TEST_F(WeaponDrawGL, AMarkShowsThroughTerrainInFront) {
  top_view(16);
  glDepthMask(GL_TRUE);  // a depth buffer is cleared only where it may be written
  glClearColor(0.4f, 0.6f, 0.9f, 1);
  glClearDepth(1);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A green terrain quad above the mark, nearer the eye, depth-tested.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glColor4f(0, 1, 0, 1);
  glBegin(GL_QUADS);
  glVertex3f(-12, 50, 12);
  glVertex3f(12, 50, 12);
  glVertex3f(12, 50, -12);
  glVertex3f(-12, 50, -12);
  glEnd();
  // The mark's image: plain white, its shape from the vertex colour.
  {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    ASSERT_TRUE(test_write_png(dir.path() + "Resources/bitmaps/damage.png", 4, 4, white.data()));
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 326, TEX_FORMAT_RGBA, "damage.png"), 326);
  }
  wpn_struct& wp           = veh[0].wpn[0];
  wp.type                  = 14;
  wp.free_flyer            = 1;
  wp.action_mode           = 2;
  wp.fuel_warhead_mass_max = 1000;
  plot_explosions();
  // Beside it, a released chute bomb under its canopy, seen from above.
  wpn_struct& cb             = veh[0].wpn[1];
  cb.type                    = 22;
  cb.free_flyer              = 1;
  cb.action_mode             = 1;
  cb.x                       = -20;
  cb.y                       = 20;
  cb.z                       = 0;
  cb.mis_drag_chute_S        = 12.0f;
  cb.chute_vector_wrl[1]     = 0.8f;
  cb.chute_vector_wrl[0]     = -0.6f;
  cb.mis_fin_semilen[0]      = 0.5f;
  cb.mis_fin_cr[0]           = 0.4f;
  cb.mis_fin_ct[0]           = 0.3f;
  cb.mis_fin_z[0]            = 1.0f;
  cb.mis_fin_dihed[0][0]     = 10.0f;
  cb.mis_fin_dihed[0][1]     = 10.0f;
  glDisable(GL_CULL_FACE);
  plot_weapon(0, 1);
  const auto px = read(0, 0, W, H);
  test_write_build_png("weapon_marks.png", W, H, px);
  auto       at = [&](int x, int y) { return &px[((size_t)y * W + x) * 4]; };
  // Inside the mark (half-width 9.77 m = 156 px): dark over the green.
  const uint8_t* c = at(W / 2, H / 2);
  EXPECT_LT(c[1], 40) << (int)c[0] << " " << (int)c[1] << " " << (int)c[2];
  // Outside it, on the terrain: green.
  const uint8_t* o = at(W / 2 + 170, H / 2);
  EXPECT_GT(o[1], 200);
}

}  // namespace weapon_draw_test
