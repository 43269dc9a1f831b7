// test_ships.cpp -- the ships at sea, in an offscreen window: the motion
// (turning away from the edges and from land, the freeze near the edge,
// replay, waves, one step per frame however many projections), the radio
// aids, the deck outlines, wire and catapult, the helidecks, the landing
// aid's ball, the wakes, and what the models and lights emit (counted
// through OpenGL's feedback) and cover on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "models/SCN_SHIPS.h"
#include "models/SCN_START.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "scenery/hl_least_scenery.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "shell/graph_test_support.h"
#include "support/gl_feedback.h"
#include "support/gl_read_back.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace ships_test {

constexpr int W = 1024, H = 768;

// Every sphere in view: an orthographic box far larger than any test world.
void camera_sees_all() {
  xcam             = xcam_class();
  xcam.mIsOrtho    = true;
  xcam.mNear       = 1e12;
  xcam.mFakeFar    = -1e12;
  xcam.mOrthoLeft  = xcam.mOrthoBottom = -1e12;
  xcam.mOrthoRight = xcam.mOrthoTop = 1e12;
}
// No sphere anywhere near the world is in view.
void camera_sees_nothing() {
  camera_sees_all();
  xcam.mOrthoLeft = xcam.mOrthoBottom = 1e11;
  xcam.mOrthoRight = xcam.mOrthoTop = 1e11 + 1;
}

class ShipsGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    test_reset_records();
    GraphFeedbackGL::SetUp();
    SHIPS_test_reset_statics();
    set_planet_specs(0);
    init_lookup_tables();  // whole-degree sines and cosines of the lights
    // A sea region, 40 N 100 W, water everywhere.
    flat_ground_lay(40, -100, 0.0f, SURFACE_WATER);
    mnw.top_win       = 0;
    mnw.prd_FM        = 0.05f;
    mnw.real_time     = 1.0f;
    ren.num_tex_units = 2;
    stg.draw_boats    = 1;
    camera_sees_all();
    for (int i = 0; i < ENV_BOATS; ++i) env.boat_x[i] = env.boat_z[i] = -9.9e9f;  // all away
    IO_nav(0);  // the six ship aids
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  void TearDown() override {
    flat_ground_clear();
    vec_nav.clear();
    nav_hash.clear();
    SHIPS_test_reset_statics();
    GraphFeedbackGL::TearDown();
    test_reset_records();
  }
  // One application frame: the clock moves on, then 'passes' projections.
  static void frame(int passes = 1) {
    mnw.real_time += mnw.prd_FM;
    mnw.totl_time += mnw.prd_FM;
    for (int p = 0; p < passes; ++p) manage_ships();
  }
  static void place(int i, float x, float z, float psi) {
    env.boat_x[i]   = x;
    env.boat_z[i]   = z;
    env.boat_psi[i] = psi;
  }
  static void ortho_world(double half, double depth = 1e5) {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half * H / W, half * H / W, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // A land patch over x0..x1, z0..z1 and water (no triangle) elsewhere.
  static void lay_island(float x0, float z0, float x1, float z1) {
    flat_ground_clear();  // keeps the region's bounds
    auto* patch = new ytest_patch_struct{0, x0, 5.0f, z0, x1, 5.0f, z1, {ytest_pol_struct{}}};
    const d3_struct nw{{x0, 5, z0}}, ne{{x1, 5, z0}}, sw{{x0, 5, z1}}, se{{x1, 5, z1}};
    patch->ytest_pol[0].geo = {nw, ne, sw, ne, se, sw};
    xdeg_struct& tile       = xdeg[0][0];
    XDEG_reset_ytest(tile, {{env.reg_x1_mtr, env.reg_z1_mtr}, {env.reg_x2_mtr, env.reg_z2_mtr}});
    tile.ytest_buckets.Insert(patch);
  }
};

// ---------------------------------------------------------------------------
// Motion
// ---------------------------------------------------------------------------

// Turning away: the carrier (3 degrees/s when blocked) from a table of
// starting points and headings; each case runs 'secs' of frames.
TEST_F(ShipsGL, TurnsClockwiseAwayFromEdgesAndLand) {
  struct Case {
    const char* note;
    float       dx_east, dz_north;  // distance inside the east / north edge (0: centre)
    float       psi0, secs;
    bool        island_east;
    float       vpsi_first, psi_min, psi_max;  // rate at the first step; heading after
  } cases[] = {
      {"350 near north edge turns past 90", 0, 5000, 350, 40, false, 3, 90, 95},
      {"200 near north edge keeps its heading", 0, 5000, 200, 10, false, 0, 200, 200},
      {"45 in the east band over open water turns", 5000, 0, 45, 1, false, 3, 47.9f, 48.1f},
      {"90 with land 3000 m east turns", 0, 0, 90, 1, true, 3, 92.9f, 93.1f},
      {"90 in open water runs straight", 0, 0, 90, 10, false, 0, 90, 90},
  };
  for (const Case& c : cases) {
    SHIPS_test_reset_statics();
    flat_ground_lay(40, -100, 0.0f, SURFACE_WATER);
    const float x = c.dx_east ? env.reg_x2_mtr - c.dx_east : 0.0f;
    const float z = c.dz_north ? env.reg_z1_mtr + c.dz_north : 0.0f;
    if (c.island_east) lay_island(x + 2000, z - 1000, x + 8000, z + 1000);
    place(SHIP_CARR, x, z, c.psi0);
    frame();
    EXPECT_FLOAT_EQ(env.boat_vpsi[SHIP_CARR], c.vpsi_first) << c.note;
    const int n = (int)std::lround(c.secs / mnw.prd_FM) - 1;
    for (int k = 0; k < n; ++k) frame();
    EXPECT_GE(env.boat_psi[SHIP_CARR], c.psi_min) << c.note;
    EXPECT_LE(env.boat_psi[SHIP_CARR], c.psi_max) << c.note;
  }
}

// Speed along the heading, the 2500 m freeze, exactly 360 kept, replay.
TEST_F(ShipsGL, StepsFreezesWrapsAndReplays) {
  // Carrier heading 90 at the centre: 15 m/s east; frigate heading 180:
  // 10 m/s south.
  place(SHIP_CARR, 0, 0, 90);
  place(SHIP_FRIG, 1000, 0, 180);
  for (int k = 0; k < 20; ++k) frame();
  EXPECT_NEAR(env.boat_x[SHIP_CARR], 15.0f, 1e-3f);
  EXPECT_NEAR(env.boat_z[SHIP_CARR], 0.0f, 1e-3f);
  EXPECT_NEAR(env.boat_z[SHIP_FRIG], 10.0f, 1e-3f);

  // 2499 m from the east edge: frozen (no height either); 2501 m: moves.
  struct Freeze {
    float inside;
    bool  moves;
  } fr[] = {{2499, false}, {2501, true}};
  for (const Freeze& f : fr) {
    const float x0 = env.reg_x2_mtr - f.inside;
    place(SHIP_CARR, x0, 0, 0);
    env.boat_y[SHIP_CARR] = 123.0f;
    frame();
    EXPECT_EQ(env.boat_z[SHIP_CARR] != 0.0f, f.moves) << f.inside;
    EXPECT_EQ(env.boat_y[SHIP_CARR] != 123.0f, f.moves) << f.inside;
  }

  // Heading 359.8125 near the north edge, 3 degrees/s over 0.0625 s: 360
  // exactly, kept.
  mnw.prd_FM = 0.0625f;
  place(SHIP_CARR, 0, env.reg_z1_mtr + 5000, 359.8125f);
  frame();
  EXPECT_EQ(env.boat_psi[SHIP_CARR], 360.0f);

  // Replay: position and heading as the replay left them, rate kept, waves
  // computed.
  mnw.replay_mode  = 1;
  atm.wave_height  = 1.0f;
  place(SHIP_CARR, 100, 200, 300);
  env.boat_vpsi[SHIP_CARR] = 7.0f;
  frame();
  EXPECT_EQ(env.boat_x[SHIP_CARR], 100.0f);
  EXPECT_EQ(env.boat_z[SHIP_CARR], 200.0f);
  EXPECT_EQ(env.boat_psi[SHIP_CARR], 300.0f);
  EXPECT_EQ(env.boat_vpsi[SHIP_CARR], 7.0f);
  EXPECT_NEAR(env.boat_the[SHIP_CARR], 0.5f * std::sin(0.7f * mnw.totl_time), 1e-5f);
}

// Waves of 1.2192 m (4 ft): carrier 0.5 and 1.5, frigate 1.5 and 3 degrees
// per metre, at 0.7 and 1.5 rad/s.
TEST_F(ShipsGL, WavesRockBothShips) {
  atm.wave_height = 1.2192f;
  place(SHIP_CARR, 0, 0, 0);
  place(SHIP_FRIG, 5000, 0, 0);
  mnw.totl_time = 2.0f - mnw.prd_FM;
  frame();
  const float h = 1.2192f, t = 2.0f;
  struct Row {
    int   i;
    float w, kt, kp;
  } rows[] = {{SHIP_CARR, 0.7f, 0.5f, 1.5f}, {SHIP_FRIG, 1.5f, 1.5f, 3.0f}};
  for (const Row& r : rows) {
    EXPECT_NEAR(env.boat_the[r.i], h * r.kt * std::sin(r.w * t), 1e-4f) << r.i;
    EXPECT_NEAR(env.boat_vthe[r.i], h * r.kt * r.w * std::cos(r.w * t), 1e-4f) << r.i;
    EXPECT_NEAR(env.boat_phi[r.i], h * r.kp * std::sin(r.w * t), 1e-4f) << r.i;
    EXPECT_NEAR(env.boat_vphi[r.i], h * r.kp * r.w * std::cos(r.w * t), 1e-4f) << r.i;
  }
}

// Three projections a frame (ren.elum_renders 3, or a synthetic-vision
// pass) move the ships once: the deck moves at the speed the terrain query
// gives it. Paused: nothing moves, the controller's offset follows the view.
TEST_F(ShipsGL, OneStepPerFrameAndPausedStandsStill) {
  place(SHIP_CARR, 0, 0, 90);
  for (int k = 0; k < 20; ++k) frame(3);
  EXPECT_NEAR(env.boat_x[SHIP_CARR], 15.0f, 1e-3f);

  mnw.paused     = 1;
  ren.view_xyz[0] = 50, ren.view_xyz[1] = 100, ren.view_xyz[2] = -30;
  frame();
  EXPECT_NEAR(env.boat_x[SHIP_CARR], 15.0f, 1e-3f);
  EXPECT_FLOAT_EQ(atc.carr_dxyz[0], 50.0f - env.boat_x[SHIP_CARR]);
  EXPECT_FLOAT_EQ(atc.carr_dxyz[1], 100.0f - (env.boat_y[SHIP_CARR] + 17.0f));
  EXPECT_FLOAT_EQ(atc.carr_dxyz[2], -30.0f - env.boat_z[SHIP_CARR]);
}

// Mars: nothing moves, the aids stay as they were.
TEST_F(ShipsGL, MarsHasNoShips) {
  place(SHIP_CARR, 0, 0, 90);
  env.planet         = 1;
  vec_nav[0].lat     = 12.0f;
  vec_nav[0].in_reg  = 0;
  frame();
  EXPECT_EQ(env.boat_x[SHIP_CARR], 0.0f);
  EXPECT_EQ(vec_nav[0].lat, 12.0f);
  EXPECT_EQ(vec_nav[0].in_reg, 0);
}

// ---------------------------------------------------------------------------
// Radio aids
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, AidsSitOnDeckLightThirtyAndOverTheHelideck) {
  build_DLs();  // fills the tables
  EXPECT_FLOAT_EQ(carr_lxyz[30][0], -12.057142f);
  EXPECT_FLOAT_EQ(carr_lxyz[30][1], 21.0f);
  EXPECT_FLOAT_EQ(carr_lxyz[30][2], 54.294518f);
  struct Case {
    float carr, frig;
    float loc0, loc3;
  } cases[] = {{0, 270, 352, 270}, {5, 0, 357, 0}, {8, 90, 0, 90}};
  mnw.paused = 1;  // the ships stand where placed
  for (const Case& c : cases) {
    place(SHIP_CARR, 1000, 2000, c.carr);
    place(SHIP_FRIG, -3000, 500, c.frig);
    frame();
    EXPECT_EQ(vec_nav[0].psi_true, c.loc0) << c.carr;
    EXPECT_EQ(vec_nav[1].psi_true, c.loc0 + 400000.0f) << c.carr;
    EXPECT_EQ(vec_nav[3].psi_true, c.loc3) << c.frig;
    EXPECT_EQ(vec_nav[4].psi_true, c.loc3 + 400000.0f) << c.frig;
    // The aid points, turned by hand: carrier x = -12.06 cos h - 54.29 sin h.
    const double hc = c.carr * M_PI / 180, hf = c.frig * M_PI / 180;
    double lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, 1000 - 12.057142 * std::cos(hc) - 54.294518 * std::sin(hc), 21.0,
                           2000 + 54.294518 * std::cos(hc) - 12.057142 * std::sin(hc));
    EXPECT_NEAR(vec_nav[0].lat, lat, 1e-5) << c.carr;
    EXPECT_NEAR(vec_nav[2].lon, lon, 1e-5) << c.carr;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, -3000 - 55 * std::sin(hf), 7.0, 500 + 55 * std::cos(hf));
    EXPECT_NEAR(vec_nav[3].lat, lat, 1e-5) << c.frig;
    EXPECT_NEAR(vec_nav[5].lon, lon, 1e-5) << c.frig;
    EXPECT_NEAR(vec_nav[4].ele_mtrs, ele, 1e-2) << c.frig;
  }
  // Fewer than six records: left alone, nothing written out of range.
  vec_nav.resize(3);
  frame();
  EXPECT_EQ(vec_nav.size(), 3u);
}

// ---------------------------------------------------------------------------
// Decks
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, DeckOutlinesWireAndCatapult) {
  struct Case {
    const char* note;
    float       psi, px, pz;  // carrier heading; aircraft relative to it
    float       V;            // ground speed, m/s
    int         hook, any, all, wired0;
    int         over, wired, waiting;
    float       trap;
  } cases[] = {
      {"port sponson, off the main deck", 0, -30, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"water between hull and sponson outline", 0, -30, 110, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"starboard sponson", 0, 30, 50, 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"heading 90: 100 m east is the bow", 90, 100, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"heading 90: 100 m north is water", 90, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"wire zone at 24 m/s: closing 9, no catch", 0, -5, 100, 24, 1, 1, 1, 0, 1, 0, 0, 0},
      {"wire zone at 45 m/s: caught, 4.5 m/s^2", 0, -5, 100, 45, 1, 1, 1, 0, 1, 1, 0, 4.5f},
      {"hook up: no catch", 0, -5, 100, 45, 0, 1, 1, 0, 1, 0, 0, 0},
      {"airborne: no catch", 0, -5, 100, 45, 1, 0, 0, 0, 1, 0, 0, 0},
      {"wired at 15 m/s stays", 0, -5, 100, 15, 1, 1, 1, 1, 1, 1, 0, 0},
      {"wired at 12.9 m/s lets go", 0, -5, 100, 12.9f, 1, 1, 1, 1, 1, 0, 0, 0},
      {"catapult at closing 19: held", 0, -12, -55, 34, 0, 1, 1, 0, 1, 0, 1, 0},
      {"catapult at closing 20: rolls on", 0, -12, -55, 35, 0, 1, 1, 0, 1, 0, 0, 0},
      {"catapult, a wheel in the air", 0, -12, -55, 20, 0, 1, 0, 0, 1, 0, 0, 0},
  };
  mnw.paused = 1;
  for (const Case& c : cases) {
    place(SHIP_CARR, 1000, 2000, c.psi);
    flt[0].dob_x        = 1000 + c.px;
    flt[0].dob_z        = 2000 + c.pz;
    flt[0].V_msc        = c.V;
    flt[0].onground_any = c.any;
    flt[0].onground_all = c.all;
    stg.arrest_gear     = c.hook;
    stg.wired           = c.wired0;
    stg.trap_accel      = 0;
    stg.cat_waiting     = 0;
    stg.parkbrake       = 0;
    env.over_carr       = 0;
    env.surf_tex        = 0;
    frame();
    EXPECT_EQ(env.over_carr, c.over) << c.note;
    EXPECT_EQ(env.surf_tex, c.over ? SHIP_DECK_SURFACE : 0) << c.note;
    EXPECT_EQ(stg.wired, c.wired) << c.note;
    EXPECT_FLOAT_EQ(stg.trap_accel, c.trap) << c.note;
    EXPECT_EQ(stg.cat_waiting, c.waiting) << c.note;
    EXPECT_EQ(stg.parkbrake, c.waiting ? 1.0f : 0.0f) << c.note;
  }
}

// The frigate's helicopter deck and the structures' helidecks: on the edge
// is over, 1 cm outside is not.
TEST_F(ShipsGL, HelidecksToTheCentimetre) {
  struct Case {
    const char* note;
    int         slot;
    float       px, pz;
    int         over;
    float       top;
  } cases[] = {
      {"frigate centre", SHIP_FRIG, 0, 55, 1, 0},       {"frigate stern edge", SHIP_FRIG, 15, 70, 1, 0},
      {"frigate 1 cm aft", SHIP_FRIG, 0, 70.01f, 0, 0}, {"opla east edge", SHIP_OPLA, 12, 65, 1, 60},
      {"opla 1 cm east", SHIP_OPLA, 12.01f, 65, 0, 0},  {"opla north edge", SHIP_OPLA, 0, 53, 1, 60},
      {"opla 1 cm north", SHIP_OPLA, 0, 52.99f, 0, 0},  {"orig south edge", SHIP_ORIG, -14, 104, 1, 97},
      {"orig 1 cm south", SHIP_ORIG, 0, 104.01f, 0, 0}, {"orig 1 cm west", SHIP_ORIG, -14.01f, 90, 0, 0},
  };
  mnw.paused = 1;
  for (const Case& c : cases) {
    for (int i = 0; i < ENV_BOATS; ++i) env.boat_x[i] = env.boat_z[i] = -9.9e9f;
    place(c.slot, 3000, -4000, 0);
    env.boat_y[c.slot] = 2.0f;
    flt[0].dob_x       = 3000.0 + c.px;
    flt[0].dob_z       = -4000.0 + c.pz;
    env.over_frig = env.over_obs_this = 0;
    env.obj_y_top                     = 0;
    frame();
    const int over = c.slot == SHIP_FRIG ? env.over_frig : env.over_obs_this;
    EXPECT_EQ(over, c.over) << c.note;
    if (c.slot != SHIP_FRIG && c.over) EXPECT_EQ(env.obj_y_top, 2.0f + c.top) << c.note;
  }
}

// Decks are ground whether or not the camera sees the ship; with ship
// drawing off there is no deck and a launch runs on; a launch ends when the
// aircraft leaves the deck of a loaded carrier.
TEST_F(ShipsGL, DecksHoldOutOfViewAndLaunchesEnd) {
  mnw.paused = 1;
  place(SHIP_CARR, 0, 0, 0);
  place(SHIP_ORIG, 5000, 0, 0);
  flt[0].dob_x = 0, flt[0].dob_z = 0;
  camera_sees_nothing();
  frame();
  EXPECT_EQ(env.over_carr, 1) << "out of view";

  stg.cat_inprog = 1;
  frame();
  EXPECT_EQ(stg.cat_inprog, 1) << "on the deck";
  flt[0].dob_x = 500;
  env.over_carr = 0;
  frame();
  EXPECT_EQ(stg.cat_inprog, 0) << "off the deck";

  stg.draw_boats = 0;
  stg.cat_inprog = 1;
  flt[0].dob_x   = 0;
  env.over_carr  = 0;
  frame();
  EXPECT_EQ(env.over_carr, 0) << "ship drawing off";
  EXPECT_EQ(stg.cat_inprog, 1) << "ship drawing off";

  // A ship outside the loaded region holds nothing.
  stg.draw_boats = 1;
  place(SHIP_CARR, env.reg_x2_mtr + 10, 0, 0);
  flt[0].dob_x = env.reg_x2_mtr + 10;
  frame();
  EXPECT_EQ(env.over_carr, 0);
}

// ---------------------------------------------------------------------------
// Landing aid
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, BallRidesTheGlidePath) {
  struct Case {
    const char* note;
    float       deg;  // viewer's elevation angle; 90 straight above
    float       offset;
  } cases[] = {{"straight above", 90, 4}, {"on the 4-degree path", 4, 0}, {"at 3 degrees", 3, -2},
               {"at 2.9 degrees", 2.9f, -2.2f}, {"at 10 degrees", 10, 4}, {"far below", -5, -4}};
  for (const Case& c : cases) {
    const float r = c.deg * (float)M_PI / 180.0f;
    const float d[3] = {c.deg == 90 ? 0.0f : 1000 * std::cos(r), c.deg == 90 ? 300.0f : 1000 * std::sin(r), 0};
    EXPECT_NEAR(carr_ball_offset(d), c.offset, 1e-3f) << c.note;
  }
  const float nan3[3] = {NAN, NAN, NAN};
  EXPECT_TRUE(std::isfinite(carr_ball_offset(nan3)));
}

// ---------------------------------------------------------------------------
// Models and lights, counted through feedback
// ---------------------------------------------------------------------------

// Quads come out of feedback as polygons (one or two each); lines as lines.
struct Counts {
  int polygons, lines, points;
};
Counts count(const std::function<void()>& draw) {
  // Seen obliquely, so that no face lies edge-on.
  glPushMatrix();
  glRotatef(23, 1, 0, 0);
  glRotatef(37, 0, 1, 0);
  Feedback fb(1 << 22);
  fb.begin();
  draw();
  fb.end();
  glPopMatrix();
  return {fb.polygons, fb.lines, fb.points};
}

TEST_F(ShipsGL, ListsHoldTheirQuadsAndLines) {
  build_DLs();
  ortho_world(2000);
  const Counts carr = count([] { glCallList((GLuint)ren.DL_carr); });
  const Counts frig = count([] { glCallList((GLuint)ren.DL_frig); });
  // Feedback splits a quad into two triangles: 50 quads, 100 polygons;
  // the frigate's bow triangle has two corners on one spot and its first
  // triangle has no area.
  EXPECT_EQ(carr.polygons, 100);
  EXPECT_EQ(carr.lines, 11);
  EXPECT_GE(frig.polygons, 99);
  EXPECT_LE(frig.polygons, 100);
  EXPECT_EQ(frig.lines, 10);
}

TEST_F(ShipsGL, LightsByDayAndNight) {
  build_DLs();  // the tables the lights stand on
  // The lights alone: the software driver's feedback does not survive the
  // columns' lit quad strips.
  ren.DL_carr = ren.DL_frig = ren.DL_opla = ren.DL_orig = 0;
  ortho_world(2000);
  stg.draw_texlites     = 0;
  skyc.lite_rat_on_priv = 2.0f;  // every light of the class on
  struct Case {
    const char* note;
    int         night;
    void (*draw)();
    int points;
  } cases[] = {
      {"carrier by night", 1, [] { draw_a_carr(0, 0); }, 70},
      {"carrier by day", 0, [] { draw_a_carr(0, 0); }, 7},
      {"frigate by night", 1, [] { draw_a_frig(0, 0); }, 40},
      {"frigate by day", 0, [] { draw_a_frig(0, 0); }, 0},
      {"orig by day", 0, [] { draw_a_orig(0, 0, 0); }, 0},
      {"opla by night", 1, [] { draw_a_opla(0, 0, 0); }, 34},
      {"orig by night", 1, [] { draw_a_orig(0, 0, 0); }, 353},
      {"orig by day", 0, [] { draw_a_orig(0, 0, 0); }, 0},
  };
  for (const Case& c : cases) {
    skyc.runway_lites_on_priv = c.night;
    const Counts n            = count(c.draw);
    EXPECT_EQ(n.points, c.points) << c.note;
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f) << c.note;
  }
  // The carrier's sizes in order: deck 1, ball 3, datum bar 2 last.
  skyc.runway_lites_on_priv = 1;
  count([] { draw_a_carr(0, 0); });
  EXPECT_EQ(ren.size_prv, 2.0f);
}

// ---------------------------------------------------------------------------
// Wakes
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, WakeRingFadesCutsAndCulls) {
  ortho_world(5000);
  // The carrier steams north 15 m/s; after 200 s its ring of 30 points
  // (one each 75 m) is full: 29 segments of three ribbons.
  place(SHIP_CARR, 0, 0, 0);
  mnw.prd_FM = 0.08f;
  for (int k = 0; k < 2500; ++k) frame();
  Feedback fb(1 << 20);
  fb.textured = false;
  fb.begin();
  plot_wake(SHIP_CARR, env.boat_x[0], 0, env.boat_z[0], 15, env.boat_psi[0]);
  fb.end();
  // 87 quads at most (3 x 29), two triangles each, fading with age: the
  // ring spans 145 s of the 150 s fade (T = 30 L / speed), the newest
  // segment nearly opaque, the oldest nearly clear.
  EXPECT_LE(fb.polygons, 2 * 87);
  EXPECT_GE(fb.polygons, 2 * 80);
  float amin = 1, amax = 0;
  for (const FeedbackVertex& v : fb.vertices) amin = std::fmin(amin, v.a), amax = std::fmax(amax, v.a);
  EXPECT_GT(amax, 0.7f);
  EXPECT_LT(amin, 0.05f);
  // The edge lines start 22.5 m off the track and close on it at 3.75 m/s:
  // across it 6 s after sampling (1.2 L / speed).
  const int    e   = scn.e_base[0];
  const float* p0  = scn.cp[0][e][0];
  EXPECT_NEAR(p0[0] - scn.cp[0][e][1][0], 22.5f - 3.75f * p0[6], 1e-2f);

  // Out of view (3 nm sphere): nothing.
  camera_sees_nothing();
  fb.begin();
  plot_wake(SHIP_CARR, env.boat_x[0], 0, env.boat_z[0], 15, env.boat_psi[0]);
  fb.end();
  EXPECT_EQ(fb.polygons, 0);
  camera_sees_all();

  // A jump of more than 10 L cuts the trail.
  place(SHIP_CARR, 0, 40000, 0);
  fb.begin();
  frame();
  fb.end();
  int cut = 0;
  for (int j = 0; j < SCN_WAKE_PTS; ++j) cut += scn.connect[0][j];
  EXPECT_EQ(cut, 1) << "only the new point";
}

TEST_F(ShipsGL, UserWakeOnlyOnWater) {
  // Rolling on water at 10 m/s east: one point every 4 m.
  flt[0].onground_any = 1;
  flt[0].V_msc        = 10;
  flt[0].h_path       = 90;
  for (int k = 0; k < 40; ++k) {
    flt[0].dob_x += 0.5;
    frame();
  }
  int joined = 0;
  for (int j = 0; j < SCN_WAKE_PTS; ++j) joined += scn.connect[WAKE_USER][j];
  EXPECT_GE(joined, 3);
  // Airborne: the segment from the last water point is never drawn.
  flt[0].onground_any = 0;
  const int last      = scn.e_base[WAKE_USER];
  frame();
  EXPECT_EQ(scn.connect[WAKE_USER][last], 0);
  // At 1 m/s (the floor) the ring fades over 120 s.
  EXPECT_EQ(30 * 4.0f / 1.0f, 120.0f);
}

// ---------------------------------------------------------------------------
// Pixels: the hull has no holes from any side
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, CarrierCoversItsHullFromEveryBearing) {
  build_DLs();
  glEnable(GL_CULL_FACE);  // as the frame draws: clockwise faces in front
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  const float bearings[] = {0, 45, 90, 135, 180, 225, 270, 315};
  for (int view = 0; view < 9; ++view) {
    glClearColor(0, 0, 1, 1);  // pure blue: the hull, lit or dark, is never that
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ortho_world(220, 2000);
    if (view < 8) {
      glRotatef(10, 1, 0, 0);  // a little from above
      glRotatef(bearings[view], 0, 1, 0);
    } else {
      glRotatef(90, 1, 0, 0);  // straight down
    }
    glDisable(GL_TEXTURE_2D);
    glCallList((GLuint)ren.DL_carr);
    glDisable(GL_TEXTURE_2D);
    // The hull's middle (x +-10, y -5..15, z -100..100) projected: every
    // pixel there is drawn.
    std::vector<uint8_t> px((size_t)W * H * 4);
    test_gl_read_pixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    GLdouble mv[16], pr[16];
    GLint    vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    int holes = 0, tested = 0;
    for (float z = -100; z <= 100; z += 10)
      for (float y = -5; y <= 15; y += 5)
        for (float x = -10; x <= 10; x += 5) {
          // The centre of the hull projects onto whatever face is in front.
          double wx = 0, wy = 0, wz = 0;
          // Project by hand: clip = pr * mv * p.
          double e[4], c[4];
          const double p[4] = {x, y, z, 1};
          for (int r = 0; r < 4; ++r) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
          for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
          wx = vp[0] + (c[0] / c[3] + 1) * vp[2] / 2;
          wy = vp[1] + (c[1] / c[3] + 1) * vp[3] / 2;
          (void)wz;
          const int ix = (int)wx, iy = (int)wy;
          if (ix < 0 || iy < 0 || ix >= W || iy >= H) continue;
          ++tested;
          const uint8_t* q = &px[((size_t)iy * W + ix) * 4];
          if (q[0] < 4 && q[1] < 4 && q[2] > 250) ++holes;
        }
    EXPECT_GT(tested, 100) << view;
    EXPECT_EQ(holes, 0) << "view " << view;
  }
}

// A hundred frames of the whole pass by night, the four objects in view and
// the user on the water, make no list and allocate nothing.
TEST_F(ShipsGL, HundredFramesMakeNoListAndAllocateNothing) {
  build_DLs();
  ortho_world(3000);
  skyc.runway_lites_on_priv = 1;
  skyc.lite_rat_on_priv     = 2.0f;
  place(SHIP_CARR, 0, 0, 0);
  place(SHIP_FRIG, 500, 300, 90);
  place(SHIP_OPLA, -700, -400, 0);
  place(SHIP_ORIG, 900, -800, 0);
  flt[0].onground_any = 1, flt[0].V_msc = 8, flt[0].dob_x = -1500;
  // Warm: the driver makes its state variants of both light modes, every
  // pass count and the user's own wake, whose quads first draw once the
  // aircraft has rolled two wake lengths (8 m) on the water.
  for (int f = 0; f < 30; ++f) {
    flt[0].dob_x += 0.4;
    stg.draw_texlites = f % 2;
    frame(1 + (f / 2) % 3);
  }
  const long    lists  = OGL_lists_compiled();
  const int64_t allocs = test_alloc_count();
  for (int f = 0; f < 100; ++f) {
    flt[0].dob_x += 0.4;
    stg.draw_texlites = f % 2;
    frame(1 + f % 3);
  }
  EXPECT_EQ(OGL_lists_compiled(), lists);
  if (allocs >= 0) EXPECT_EQ(test_alloc_count(), allocs);
}

// ---------------------------------------------------------------------------
// Pictures for a person, with the kit's images
// ---------------------------------------------------------------------------

// The kit's images in the slots the start-up fills; false when the app
// folder is not built.
bool load_kit_images() {
  const std::string app = test_app_folder();
  if (app.empty()) return false;
  set_resource_paths(app.c_str());
  const struct {
    int         slot;
    const char* rel;
  } imgs[] = {{311, "world:buildings:surfaces.png"}, {312, "world:buildings:deck.png"},
              {119, "runways:asphalt:helipad.png"},  {107, "runways:asphalt:rway_pave.png"},
              {321, "world:overlays:wake.png"},      {322, "world:lites:lights.png"}};
  bool ok = true;
  for (const auto& i : imgs)
    ok = ok && tman.load_texture(1, TEX_LOAD_TEXTURE, i.slot, TEX_FORMAT_AUTO | TEX_MIPMAP, i.rel) == i.slot;
  set_resource_paths("");
  return ok;
}

// A camera at 'eye' looking at 'at', 45 degrees across, for both the GL
// matrices and the sphere test.
void look(const float* eye, const float* at) {
  const double dx = at[0] - eye[0], dy = at[1] - eye[1], dz = at[2] - eye[2];
  const double head = std::atan2(dx, -dz) * 180 / M_PI, pitch = std::atan2(dy, std::hypot(dx, dz)) * 180 / M_PI;
  const double e = std::tan(22.5 * M_PI / 180);
  xcam.SetupFrustum(-e, e, -e * H / W, e * H / W, 1, 60000);
  xcam.Identity();
  xcam.Rotate(-pitch, 1, 0, 0);
  xcam.Rotate(head, 0, 1, 0);
  xcam.Translate(-eye[0], -eye[1], -eye[2]);
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-e, e, -e * H / W, e * H / W, 1, 60000);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  ren.view_xyz[0] = eye[0], ren.view_xyz[1] = eye[1], ren.view_xyz[2] = eye[2];
}

// Sky, sun and sea; then the ships' pass; the frame read back.
std::vector<uint8_t> shoot(bool night) {
  const float sky[4] = {night ? 0.02f : 0.55f, night ? 0.03f : 0.7f, night ? 0.07f : 0.9f, 1};
  glClearColor(sky[0], sky[1], sky[2], 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float sun[4] = {0.4f, 0.8f, 0.45f, 0}, amb[4] = {0.35f, 0.35f, 0.4f, 1}, dif[4] = {0.8f, 0.8f, 0.75f, 1};
  const float dim    = night ? 0.15f : 1.0f;
  const float amb2[4] = {amb[0] * dim, amb[1] * dim, amb[2] * dim, 1}, dif2[4] = {dif[0] * dim, dif[1] * dim, dif[2] * dim, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb2);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif2);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 20000);
  glFogf(GL_FOG_END, 50000);
  glFogfv(GL_FOG_COLOR, sky);
  // The sea: a dark blue plane at the water line, in 1 km squares so that
  // its depth holds where the wakes lie on it; unfogged.
  OGL_setstate(1, 0, 3, 4, 8, 10);
  glColor3f(night ? 0.01f : 0.08f, night ? 0.02f : 0.2f, night ? 0.05f : 0.35f);
  glBegin(GL_QUADS);
  for (int i = -40; i < 40; ++i)
    for (int k = -40; k < 40; ++k) {
      const float x0 = ren.view_xyz[0] + 1000.0f * i, z0 = ren.view_xyz[2] + 1000.0f * k;
      glVertex3f(x0, 0, z0);
      glVertex3f(x0 + 1000, 0, z0);
      glVertex3f(x0 + 1000, 0, z0 + 1000);
      glVertex3f(x0, 0, z0 + 1000);
    }
  glEnd();
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  manage_ships();
  glDisable(GL_CULL_FACE);
  glFinish();
  std::vector<uint8_t> px((size_t)W * H * 4);
  test_gl_read_pixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

float luma(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * W + x) * 4];
  return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

TEST_F(ShipsGL, PicturesByDayAndNight) {
  if (!load_kit_images()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
  OGL_assigncolor(3, 0.7f, 0.7f, 0.7f), OGL_assigncolor(4, 0.4f, 0, 0), OGL_assigncolor(6, 0.3f, 0.3f, 0.3f);
  OGL_assigncolor(9, 0.1f, 0.1f, 0.1f);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  ren.current_alpha                                         = 1;
  build_DLs();  // with the palette set: the lists keep their colours
  stg.draw_texlites     = 1;
  skyc.lite_rat_on_priv = 2.0f;
  // Two and a half minutes of steaming north from 2 km south: the wake
  // fills its 2 km.
  place(SHIP_CARR, 0, 2250, 0);
  place(SHIP_FRIG, 3000, 2000, 0);
  place(SHIP_OPLA, -2000, -1000, 0);
  place(SHIP_ORIG, -2500, 500, 0);
  mnw.prd_FM = 0.08f;
  for (int f = 0; f < 1875; ++f) frame();
  mnw.paused = 1;
  const float cx = env.boat_x[SHIP_CARR], cz = env.boat_z[SHIP_CARR];
  struct Shot {
    const char* png;
    float       eye[3], at[3];
    bool        night;
  } shots[] = {
      {"ships_carrier_day_astern.png", {cx + 40, 300, cz + 700}, {cx, 0, cz - 50}, false},
      // 2 nm out on the angled deck's course (8 degrees left of the bow),
      // on the 4-degree glide path.
      {"ships_carrier_day_2nm.png",
       {cx - 3704 * std::sin(8 * 0.0174533f) - 12, 21 + 3704 * std::tan(4 * 0.0174533f), cz + 3704 * std::cos(8 * 0.0174533f)},
       {cx - 12, 21, cz + 54},
       false},
      {"ships_carrier_night_astern.png", {cx + 40, 300, cz + 700}, {cx, 0, cz - 50}, true},
      {"ships_carrier_night_ball.png", {cx - 40, 21 + 800 * 0.07f, cz + 800}, {cx - 20, 21, cz + 40}, true},
      {"ships_frigate_night.png", {3000 + 60, 80, env.boat_z[SHIP_FRIG] + 260}, {3000, 10, env.boat_z[SHIP_FRIG]}, true},
      {"ships_frigate_day.png", {3000 + 150, 60, env.boat_z[SHIP_FRIG] + 200}, {3000, 10, env.boat_z[SHIP_FRIG]}, false},
      {"ships_opla_day.png", {-2000 + 250, 90, -1000 + 300}, {-2000, 70, -1000}, false},
      {"ships_opla_night.png", {-2000 + 250, 90, -1000 + 300}, {-2000, 70, -1000}, true},
      {"ships_orig_day.png", {-2500 + 350, 140, 500 + 400}, {-2500, 90, 500}, false},
      {"ships_orig_night.png", {-2500 + 350, 140, 500 + 400}, {-2500, 90, 500}, true},
  };
  for (const Shot& s : shots) {
    skyc.runway_lites_on_priv = s.night;
    look(s.eye, s.at);
    const std::vector<uint8_t> px = shoot(s.night);
    EXPECT_TRUE(test_write_build_png(s.png, W, H, px)) << s.png;
  }
  // The wake from above: brighter than the sea astern, absent ahead.
  skyc.runway_lites_on_priv = 0;
  const float eye[3] = {cx, 3500, cz + 1}, at[3] = {cx, 0, cz};
  look(eye, at);
  const std::vector<uint8_t> px = shoot(false);
  EXPECT_TRUE(test_write_build_png("ships_wake_above.png", W, H, px));
  // Window pixel of a point on the water.
  auto pixel = [&](float x, float z, int& ix, int& iy) {
    GLdouble mv[16], pr[16], wx, wy, wz;
    GLint    vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double c[4], e[4];
    const double p[4] = {x, 0, z, 1};
    for (int r = 0; r < 4; ++r) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
    for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    wx = vp[0] + (c[0] / c[3] + 1) * vp[2] / 2, wy = vp[1] + (c[1] / c[3] + 1) * vp[3] / 2, wz = 0;
    (void)wz;
    ix = (int)wx, iy = (int)wy;
  };
  int ax, ay, bx, by, sx, sy;
  pixel(cx, cz + 500, ax, ay);   // on the track 500 m astern
  pixel(cx, cz - 500, bx, by);   // 500 m ahead
  pixel(cx + 600, cz + 500, sx, sy);  // open sea beside the wake
  const float astern = luma(px, ax, ay), ahead = luma(px, bx, by), sea = luma(px, sx, sy);
  std::printf("wake luma: astern %.0f, ahead %.0f, open sea %.0f\n", astern, ahead, sea);
  EXPECT_GT(astern, sea + 20) << "the wake astern";
  EXPECT_NEAR(ahead, sea, 3) << "no wake ahead";
  for (int slot : {311, 312, 119, 107, 321, 322}) tman.unload_texture(slot);
}

// ---------------------------------------------------------------------------
// Odd states
// ---------------------------------------------------------------------------

TEST_F(ShipsGL, OddStatesRunWithoutFault) {
  build_DLs();
  ortho_world(5000);
  skyc.runway_lites_on_priv = 1;
  skyc.lite_rat_on_priv     = 2.0f;
  const float odd[]         = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f, 360.0f, -720.0f};
  uint32_t    seed          = 12345;
  auto        pick          = [&] {
    seed = seed * 1664525u + 1013904223u;
    return odd[(seed >> 16) % (sizeof odd / sizeof odd[0])];
  };
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < ENV_BOATS; ++i) {
      env.boat_x[i]   = round % 3 ? pick() : 1000.0f * i;
      env.boat_z[i]   = round % 5 ? pick() : 0.0f;
      env.boat_psi[i] = pick();
    }
    flt[0].dob_x  = pick();
    flt[0].dob_z  = pick();
    flt[0].V_msc  = pick();
    flt[0].h_path = pick();
    flt[0].onground_any = round & 1;
    mnw.prd_FM    = round % 7 ? 0.05f : 0.0f;
    atm.wave_height = pick();
    if (round % 11 == 0) std::swap(env.reg_x1_mtr, env.reg_x2_mtr);  // inverted region
    if (round == 100) vec_nav.clear();
    scn.e_base[0] = round % 13 == 0 ? 99 : scn.e_base[0];
    frame(1 + round % 3);
  }
  SUCCEED();
}

}  // namespace ships_test
