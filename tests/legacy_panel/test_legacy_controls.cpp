// test_legacy_controls.cpp -- the legacy levers, flaps and trims, the small
// engine, fuel and temperature read-outs, the timer heads and the autopilot
// panel, called as the legacy pass calls them (or through the pass itself)
// with the pointer records as a frame leaves them. What a call draws is
// caught in GL feedback: each piece told apart by the sheet cell it samples,
// placed relative to the slot centre.
#include <cmath>
#include <cstring>

#include "legacy_panel/OLD_controls.h"
#include "legacy_panel/OLD_drawers.h"
#include "legacy_panel/OLD_local.h"
#include "legacy_panel/OLD_p_update.h"
#include "legacy_test_support.h"
#include "panel/p_eng_gauges.h"
#include "../../tools/legacy_sheet_map.h"

namespace legacy_controls_test {

// The centre of a quad, instrument units.
struct At {
  float x, y;
};
// The midpoint of the bounding box, so it needs no corner order. For a rectangle it is the true
// centre even when the piece is drawn turned.
At centre(const LegacyQuad& q) { return {(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f}; }
// A needle's angle, degrees clockwise from up: from the middle of its base
// (the cell's lower texel row) to the middle of its tip.
float needle_angle(const LegacyQuad& q) {
  // The corners are sorted by texture row, not by screen position, so the result holds however far
  // the needle is turned and in whatever order its corners were sent.
  float bx = 0, by = 0, tx = 0, ty = 0;
  int   nb = 0, nt = 0;
  for (const FeedbackVertex& v : q.corners) {
    // t is in texels here, since quads_of has already multiplied it by 512. Half a texel absorbs
    // rounding and still separates the two rows of the cell.
    if (std::fabs(v.t - q.t0) < 0.5f) bx += v.x, by += v.y, ++nb;
    else tx += v.x, ty += v.y, ++nt;
  }
  // A quad whose corners all lie in one texel row has no direction. The NAN then fails any
  // EXPECT_NEAR, so such a quad cannot pass as a needle at 0.
  if (!nb || !nt) return NAN;
  // With x as the first argument, atan2 counts clockwise from up: a tip straight above its base
  // gives 0, one to the right gives 90. The result lies between -180 and 180, so a dial angle of
  // 270 comes back as -90.
  return (float)(std::atan2(tx / nt - bx / nb, ty / nt - by / nb) * 180.0 / M_PI);
}
// The quads sampling the sheet cell s0..s1 x t0..t1 (texels).
std::vector<LegacyQuad> of_cell(const std::vector<LegacyQuad>& qs, float s0, float s1, float t0, float t1) {
  // All four texture edges must match within 0.01 texel, so a quad that samples part of a cell or
  // a neighbouring cell is left out. The drawing order is kept.
  std::vector<LegacyQuad> out;
  for (const LegacyQuad& q : qs)
    if (std::fabs(q.s0 - s0) < 0.01f && std::fabs(q.s1 - s1) < 0.01f && std::fabs(q.t0 - t0) < 0.01f &&
        std::fabs(q.t1 - t1) < 0.01f)
      out.push_back(q);
  return out;
}
// Two drawings are the same when their quads are, corner by corner.
bool same_quads(const std::vector<LegacyQuad>& a, const std::vector<LegacyQuad>& b) {
  // The comparison goes by index: the same pieces sent in another order, or with their corners
  // started elsewhere, count as different. A missing or extra quad fails here before any element
  // is read.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].corners.size() != b[i].corners.size()) return false;
    for (size_t k = 0; k < a[i].corners.size(); ++k) {
      // Positions may differ by 0.01 unit, but s and t are in texels, where 1e-5 amounts to near
      // equality. That suits comparing a drawer with a reference drawn through the same primitives
      // in the same slot context. Alpha takes no part.
      const FeedbackVertex &u = a[i].corners[k], &v = b[i].corners[k];
      if (std::fabs(u.x - v.x) > 0.01f || std::fabs(u.y - v.y) > 0.01f || std::fabs(u.s - v.s) > 1e-5f ||
          std::fabs(u.t - v.t) > 1e-5f)
        return false;
    }
  }
  return true;
}

// Fixture for calling the drawers one at a time. A test sets the vehicle, flight or navigation
// fields, calls ctx for the slot type, then mouse or away, and runs the drawer inside quads_of.
// The drawer both applies the pointer to the fields and draws, so each quads_of call stands for
// one frame and changes state even when its result is ignored.
class LegacyControls : public LegacyGL {
protected:
  // The base SetUp comes first because it prepares the panel window and resets the slot globals.
  // The values below then give every test the same start: two engines, full forward and reverse
  // throttle range, and prop_mode 1 on all eight engine records.
  void SetUp() override {
    LegacyGL::SetUp();
    OLD_controls_test_reset();
    veh_struct& v = veh[0];
    v.num_engines = 2;
    v.throt_max_FWD = 1.0f;
    v.throt_max_REV = 1.0f;
    for (int e = 0; e < 8; ++e) flt[0].engn[(size_t)e].prop_mode = 1;
    // The clock starts at 100 and a frame lasts 0.02 s. Expected values for held controls rest on
    // that frame time: a knob running at 2000 per second moves 40 in one call.
    mnw.totl_time = 100.0f;
    mnw.prd_FM    = 0.02f;
    // Far before the clock's 100, so no autopilot light test is running. The test that wants one
    // sets this to a time ahead of the clock.
    nav.auto_test_timeout = -999.0f;
    ins_esys      = 1;
    con.kgstolbs  = 2.20462f;
  }
  // Slot context for 'type' at scale 'size', the origin 0, power on.
  static void ctx(int type, float size = 1.0f) {
    // Call this before changing ins_esys or ins_copi01: power is switched back on below, so a test
    // of a dead bus has to clear ins_esys after ctx, not before.
    context_for(0, type, size, 0.0f, 0.0f);
    ins_esys = 1;
  }
  // Offsets are window units from the origin and are not multiplied by ins_size. The three flags
  // are independent: 1, 1, 0 is the frame of a press, 0, 1, 0 a drag already under way, and 0, 1,
  // 1 a button held beyond the delay.
  static void mouse(float dx, float dy, int clicked, int held, int delayed) {
    set_panel_mouse(PanelMouse{dx, dy, clicked, held, delayed}, 0.0f, 0.0f);
  }
  // Out of reach of every control with no button down, so a call made after this shows what a
  // drawer does to a value at rest.
  static void away() { mouse(1000.0f, 1000.0f, 0, 0, 0); }
};

// [SECTION] Levers

TEST_F(LegacyControls, ThrottlesTakeSuccessiveEnginesThroughThePass) {
  // Runs the whole pass instead of a single drawer, because the engine numbers are handed out
  // there. With four engines the fifth throttle starts again at engine 0, and the speedbrake lever
  // of type 142 is also called with 0.
  veh[0].old_cus_layers = 1;
  veh[0].num_engines    = 4;
  for (int s = 0; s < 5; ++s) place(s, 134, 100.0f + 40.0f * s, 300.0f);
  place(5, 142, 500.0f, 300.0f);
  mnw.win_x = mnw.win_y = 0.0f;
  away();
  OLD_ins_loop();
  std::vector<int> engines;
  // Reads the first recorded argument of each call, in the order the pass made them, which is the
  // order of the slots placed above.
  for (const SeenCall& c : calls_named("OLD_update_econs")) engines.push_back(c.a);
  EXPECT_EQ(engines, (std::vector<int>{0, 1, 2, 3, 0, 0}));
}

// Type 134 spreads 0 to 1 over -33 to 33, so the centre gives 33 / 66 = 0.5. Type 133 has its
// upper end at -5, so -19 gives 14 / 28 = 0.5. A mouse beyond an end is clamped: at 40 the
// throttle reads 1 and the handle stays at 33.
TEST_F(LegacyControls, LeverTravelEndsAndTheAllEnginesGrip) {
  struct Case {
    int   type;
    float dy;
    float thro;     // thro_ref of engine 0 after the drag
    float handle_y; // where the handle is drawn
  } cases[] = {
      {134, 33.0f, 1.0f, 33.0f},    {134, 40.0f, 1.0f, 33.0f},  {134, -33.0f, 0.0f, -33.0f},
      {134, 0.0f, 0.5f, 0.0f},      {133, -5.0f, 1.0f, -5.0f},  {133, -33.0f, 0.0f, -33.0f},
      {133, -19.0f, 0.5f, -19.0f},
  };
  for (const Case& c : cases) {
    // None of the expected results is 0.3, so a drag that was ignored could not pass.
    flt[0].engn[0].thro_ref = 0.3f;
    ctx(c.type);
    mouse(0.0f, c.dy, 0, 1, 0);
    // One call moves the lever and draws it, so the handle is already at the new value in the same
    // frame and no second call is needed before checking it.
    const auto qs = quads_of([] { OLD_update_econs(0, 76.0f); });
    EXPECT_NEAR(flt[0].engn[0].thro_ref, c.thro, 1e-5f) << c.type << " at " << c.dy;
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR(centre(qs[0]).y, c.handle_y, 1e-3f) << c.type << " at " << c.dy;
    EXPECT_EQ(mnw.cursor_type, 11);
  }

  // The all-engines grip: none at x_ctr 0.6, one at 300 that moves every
  // lever of its kind to the mouse height.
  for (float x_ctr : {0.6f, 300.0f}) {
    // The mouse sits at x 300, far from the lever itself. With 0.6 nothing is there to take hold
    // of and both levers stay at 0; with 300 the grip is under the mouse and both go to 1.
    veh[0].thro_x_ctr = x_ctr;
    flt[0].engn[0].thro_ref = flt[0].engn[1].thro_ref = 0.0f;
    ctx(134);
    mouse(300.0f, 33.0f, 0, 1, 0);
    for (int e = 0; e < 2; ++e) {
      // Cleared before each engine's call, so the check after the loop shows what the last call
      // set and not a cursor left by the first.
      mnw.cursor_type = 0;
      quads_of([e] { OLD_update_econs(e, 76.0f); });
    }
    const float want = x_ctr >= 1 ? 1.0f : 0.0f;
    EXPECT_EQ(flt[0].engn[0].thro_ref, want) << x_ctr;
    EXPECT_EQ(flt[0].engn[1].thro_ref, want) << x_ctr;
    EXPECT_EQ(mnw.cursor_type, x_ctr >= 1 ? 11 : 0);
  }
}

// Both the reverser and the beta range are fitted, so the lever has travel below forward idle.
// Dragging to the bottom without the delay stops at idle with prop_mode still 1; once the delay
// has passed, the same drag reaches mode 3.
TEST_F(LegacyControls, IdleStopHoldsForwardIdleUntilTheDelay) {
  veh[0].rev_thrust_EQ = 1;
  veh[0].beta_prop_EQ  = 1;
  ctx(134);
  struct Case {
    int delayed;
    int mode;  // prop_mode after dragging to the bottom
  } cases[] = {{0, 1}, {1, 3}};
  for (const Case& c : cases) {
    // Both fields are put back for each case, since the previous drag has already moved them.
    flt[0].engn[0].prop_mode = 1;
    flt[0].engn[0].thro_ref  = 0.8f;
    mouse(0.0f, -33.0f, 0, 1, c.delayed);
    const auto qs = quads_of([] { OLD_update_econs(0, 76.0f); });
    EXPECT_EQ(flt[0].engn[0].prop_mode, c.mode);
    if (c.mode == 1) {
      EXPECT_EQ(flt[0].engn[0].thro_ref, 0.0f);
      // The handle stands at forward idle: 0.3 of the travel.
      ASSERT_EQ(qs.size(), 1u);
      // The stop is drawn at -33 + 19.8 = -13.2, well above the mouse at -33: the handle follows
      // the held value, not the pointer.
      EXPECT_NEAR(centre(qs[0]).y, -33.0f + 66.0f * 0.3f, 1e-3f);
    }
  }
}

// With engines the request settles on a stop even when nobody touches the lever: 0.2 goes to 0,
// 0.3 to 0.5 and 0.75 to 1. The armed stop at -0.5 exists just where sbrk_on_td_EQ is set,
// otherwise -0.4 goes to 0. Without engines 0.3 stays as it is, but negative requests still end at
// 0. NAN becomes 0.
TEST_F(LegacyControls, SpeedbrakeStops) {
  struct Case {
    int   engines, armed;
    float request, want;
  } cases[] = {
      {2, 0, 0.3f, 0.5f}, {2, 1, -0.4f, -0.5f}, {2, 0, -0.4f, 0.0f}, {0, 0, 0.3f, 0.3f},
      {2, 0, 0.2f, 0.0f}, {2, 0, 0.75f, 1.0f},  {2, 1, NAN, 0.0f},   {0, 0, -0.3f, 0.0f},
  };
  ctx(142);
  for (const Case& c : cases) {
    veh[0].num_engines   = c.engines;
    veh[0].sbrk_on_td_EQ = c.armed;
    flt[0].sbrk_rqst     = c.request;
    away();
    quads_of([] { OLD_update_econs(0, 76.0f); });
    EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, c.want) << c.request << " engines " << c.engines;
  }
  // Dragged: 9 above the centre is 0.3 on the travel (0.5 at rest).
  veh[0].num_engines = 2;
  // The engine count is put back to 2 first because the last case above left it at 0, where the
  // request would not settle on a stop. The drag's 0.3 is snapped within the same call.
  mouse(0.0f, 9.0f, 0, 1, 0);
  quads_of([] { OLD_update_econs(0, 76.0f); });
  EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 0.5f);
}

// Several levers run downwards: heat and the vector request are 0 at the top, while cowl and pitch
// reach their far end at the bottom. The type 144 lever, called for engine 0, also sets engine 1's
// pitch, which is why one case watches engn[1] while num_thrustpoints is 2.
TEST_F(LegacyControls, OtherLeversFollowTheMouse) {
  // The two RSC limits are the ends of the type 136 lever: 250 at the top and 150 at the bottom.
  veh[0].RSC_redline_PROP  = 250.0f;
  veh[0].RSC_mingreen_PROP = 150.0f;
  veh[0].num_thrustpoints  = 2;
  veh[0].engn[0].prop_type = veh[0].engn[1].prop_type = 3;
  veh[0].engn[0].min_pitch = veh[0].engn[1].min_pitch = -2.0f;
  veh[0].engn[0].max_pitch = veh[0].engn[1].max_pitch = 14.0f;
  struct Case {
    int    type;
    float  dy;
    float* value;
    float  want;
  } cases[] = {
      {136, 33.0f, &flt[0].engn[0].prop_rsc, 250.0f}, {136, -33.0f, &flt[0].engn[0].prop_rsc, 150.0f},
      {138, 0.0f, &flt[0].engn[0].mixt, 0.5f},        {140, 33.0f, &flt[0].engn[0].heat, 0.0f},
      {141, -19.5f, &flt[0].engn[0].cowl, 1.0f},      {145, 31.0f, &flt[0].vect_rqst, 0.0f},
      {146, -21.0f, &flt[0].swdi_rqst, 1.0f},         {144, 33.0f, &flt[0].engn[1].pitch_deg_ref, -2.0f},
      {144, -33.0f, &flt[0].engn[0].pitch_deg_ref, 14.0f},
  };
  for (const Case& c : cases) {
    *c.value = -99.0f;
    // The -99 written above lies outside every lever's range, so a field the drawer does not write
    // is caught.
    ctx(c.type);
    mouse(0.0f, c.dy, 0, 1, 0);
    // The cowl lever is called with 49 where the others get 76, and its lower end is
    // correspondingly nearer the centre, at -19.5 instead of -33.
    quads_of([&] { OLD_update_econs(0, c.type == 141 ? 49.0f : 76.0f); });
    EXPECT_FLOAT_EQ(*c.value, c.want) << c.type;
  }
}

// [SECTION] Flaps

TEST_F(LegacyControls, FlapDetentsAndIndicators) {
  // The stops lie at each angle's share of the last one: 0, 10 / 40 = 0.25, 20 / 40 = 0.5 and 1,
  // not at equal thirds. flap_detents is 3 for four entries because the retracted position is not
  // counted.
  veh_struct& v = veh[0];
  const float dn[4] = {0, 10, 20, 40};
  std::memcpy(v.fla1_dn, dn, sizeof dn);
  v.flap_detents = 3;
  ctx(149);
  struct Case {
    float request, want;
  } cases[] = {{0.375f, 0.25f}, {0.376f, 0.5f}, {0.1f, 0.0f}, {0.8f, 1.0f}, {NAN, 0.0f}};
  // A request goes to the nearest stop. 0.375 is exactly halfway between 0.25 and 0.5 and goes
  // down, while 0.376 goes up. NAN ends at 0.
  for (const Case& c : cases) {
    flt[0].handle_rat_req = c.request;
    away();
    quads_of([] { OLD_update_flaps(); });
    EXPECT_FLOAT_EQ(flt[0].handle_rat_req, c.want) << c.request;
  }
  // Dragged to the second detent: a quarter down the lever, drawn at 14.
  mouse(0.0f, 14.5f, 0, 1, 0);
  // The mouse is half a unit off the stop, yet the lever is drawn on it: the handle's place comes
  // from the snapped value.
  auto qs = quads_of([] { OLD_update_flaps(); });
  EXPECT_FLOAT_EQ(flt[0].handle_rat_req, 0.25f);
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(centre(qs[0]).y, 14.0f, 1e-3f);
  // No detents: always the middle.
  v.flap_detents = 0;
  away();
  quads_of([] { OLD_update_flaps(); });
  EXPECT_FLOAT_EQ(flt[0].handle_rat_req, 0.5f);

  // The indicators at half extension: the pointer 2 above the centre, the
  // needle at 67.5 degrees; the flap lights draw nothing.
  flt[0].fla1_rat = 0.5f;
  ctx(153);
  // The indicators read fla1_rat, the actual extension, and not the handle request, which still
  // holds 0.5 from the case before.
  qs = quads_of([] { OLD_update_flaps(); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(centre(qs[0]).y, 2.0f, 1e-3f);
  ctx(152);
  qs = quads_of([] { OLD_update_flaps(); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(needle_angle(qs[0]), 67.5f, 0.1f);
  // A click on the very centre is supplied as well, to show that these types neither draw nor
  // react to the pointer.
  for (int t = 154; t <= 157; ++t) {
    ctx(t);
    mouse(0, 0, 1, 1, 0);
    mnw.cursor_type = 0;
    EXPECT_TRUE(quads_of([] { OLD_update_flaps(); }).empty());
    EXPECT_EQ(mnw.cursor_type, 0);
  }
}

// [SECTION] Trims

TEST_F(LegacyControls, TrimWheelsStepAndHold) {
  // The speed ratio scales the single step and the held rate alike, so both expectations below
  // carry the factor 2.
  veh[0].elev_trim_speedrat = 2.0f;
  ctx(158);
  // One click on the upper box.
  flt[0].elev_trim = 0.0f;
  mouse(0.0f, 15.0f, 1, 1, 0);
  quads_of([] { OLD_update_trims(-1, mnw.delay_dragging); });
  // The upper box lowers the elevator trim, hence the minus sign; a click without the delay makes
  // one step and no more.
  EXPECT_NEAR(flt[0].elev_trim, -0.0005f * 2.0f, 1e-7f);

  // Held for 2 s: one step, then 1.75 s at 0.05 per second.
  flt[0].elev_trim = 0.0f;
  // The press is reported in frame 0 alone and the delay from t = 0.26 on. That leaves 87 frames
  // of 0.02 s at 0.05 per second, or 0.087, plus the first step of 0.0005, which is about 0.088
  // before the ratio of 2.
  for (int i = 0; i < 100; ++i) {
    const float t = i * mnw.prd_FM;
    mnw.totl_time = 100.0f + t;
    mouse(0.0f, 15.0f, i == 0, 1, t > 0.25f);
    quads_of([] { OLD_update_trims(-1, mnw.delay_dragging); });
  }
  EXPECT_NEAR(flt[0].elev_trim, -0.088f * 2.0f, 0.003f);

  // The rotor trim stops at 0 and at 1.
  ctx(161);
  // Both starts are closer to their end than one step reaches, so the click has to be cut off at 0
  // or 1 instead of passing it.
  for (float start : {0.002f, 0.998f}) {
    flt[0].rotr_trim = start;
    mouse(0.0f, start < 0.5f ? 15.0f : -15.0f, 1, 1, 0);
    quads_of([] { OLD_update_trims(-1, 0); });
    EXPECT_FLOAT_EQ(flt[0].rotr_trim, start < 0.5f ? 0.0f : 1.0f);
  }

  // The wheel turns for half a second after the change, its sprite
  // alternating between variants 0 and 1 and none in the third step.
  ctx(159);
  // The state is kept between calls, so it is cleared here to make the animation start from a
  // known phase. Index 2 is the wheel that type 159 uses.
  OLD_trim_wheel_state(2) = {};
  mnw.totl_time = 200.0f;
  mouse(20.0f, 0.0f, 1, 1, 0);
  quads_of([] { OLD_update_trims(-1, 0); });
  std::vector<int> seen;
  away();
  // 40 frames cover 0.8 s, longer than the wheel turns, so the list holds moving frames as well as
  // frames after it has stopped.
  for (int i = 1; i <= 40; ++i) {
    mnw.totl_time = 200.0f + i * 0.02f;
    const auto qs = quads_of([] { OLD_update_trims(-1, 0); });
    // The variants are stacked in the sheet 10 texels apart from row 363, so the top row of the
    // quad gives the variant number. -1 stands for a frame that drew nothing.
    seen.push_back(qs.empty() ? -1 : (int)std::lround((qs[0].t0 - 363.0f) / 10.0f));
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), -1), seen.end());
  // Taken after the wheel has come to rest. The clock then jumps by about 99 s and the phase must
  // not move, which shows that elapsed time alone does not turn it.
  const float phase = OLD_trim_wheel_state(2).phase_rot;
  mnw.totl_time     = 300.0f;
  quads_of([] { OLD_update_trims(-1, 0); });
  EXPECT_EQ(OLD_trim_wheel_state(2).phase_rot, phase);  // stopped after the half second
  EXPECT_GE(phase, 0.0f);
  EXPECT_LE(phase, 3.0f);
}

TEST_F(LegacyControls, TrimIndicators) {
  veh_struct& v   = veh[0];
  v.max_trim_elev = 0.6f, v.min_trim_elev = 0.4f;
  v.max_trim_rudd = 0.5f, v.min_trim_rudd = 0.0f;
  struct Case {
    int    type;
    float* trim;
    float  value;
    At     at;
  } cases[] = {
      {162, &flt[0].elev_trim, 0.3f, {7.0f, -12.5f}}, {162, &flt[0].elev_trim, -0.2f, {7.0f, 12.5f}},
      {163, &flt[0].rudd_trim, 0.25f, {7.5f, -6.0f}}, {163, &flt[0].rudd_trim, -0.25f, {0.0f, -6.0f}},
      {165, &flt[0].rotr_trim, 0.5f, {6.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    *c.trim = c.value;
    ctx(c.type);
    const auto qs = quads_of([] { OLD_update_trims(-1, 0); });
    ASSERT_EQ(qs.size(), 1u) << c.type;
    EXPECT_NEAR(centre(qs[0]).x, c.at.x, 1e-3f) << c.type << " " << c.value;
    EXPECT_NEAR(centre(qs[0]).y, c.at.y, 1e-3f) << c.type << " " << c.value;
  }
}

// [SECTION] Engine, fuel and temperature read-outs

TEST_F(LegacyControls, DigitalEngineReadoutsAsTheirText) {
  // Flow is shown in pounds an hour: 0.1 x 3600 x 2.20462 = 793.7, rounded to 0794. Torque is a
  // percentage of the limit, so 2000 of 2000 gives 100.
  veh[0].trq_max_eng = 2000.0f;
  flt_engn_struct& E = flt[0].engn[1];
  E.FF_kgs           = 0.1f;
  E.TRQ_nm           = 2000.0f;
  E.N1               = 87.4f;
  struct Case {
    int         type;
    const char *label, *digits;
  } cases[] = {{280, " FF:", "0794"}, {279, "TRQ:", "100"}, {275, " N1:", "087"}};
  for (const Case& c : cases) {
    for (int esys : {1, 0}) {
      ctx(c.type);
      // Set after ctx, which switches the power on. The text has to be the same in both rounds, so
      // these read-outs do not depend on the bus.
      ins_esys      = esys;
      const auto qs = quads_of([] { OLD_update_mini_eng(1); });
      // The reference is drawn in the same slot context as the read-out, so scale and origin agree
      // and the texts alone can differ.
      const auto want = quads_of([&] {
        OLD_OGL_string(45, -24, -4, c.label, 9999, 110);
        OLD_OGL_string(45, 0, -4, c.digits, 9999, 110);
      });
      EXPECT_TRUE(same_quads(qs, want)) << c.type << " powered " << esys;
    }
  }
  // No torque limit: 0 rather than a division by it.
  veh[0].trq_max_eng = 0.0f;
  ctx(279);
  EXPECT_TRUE(same_quads(quads_of([] { OLD_update_mini_eng(1); }), quads_of([] {
    OLD_OGL_string(45, -24, -4, "TRQ:", 9999, 110);
    OLD_OGL_string(45, 0, -4, "000", 9999, 110);
  })));
}

// The needles swing between -30 and 30. An EGT of 400 against a limit of 800 stands in the middle,
// 1600 stops at 30, and a dead bus sends the needle to -30. The battery gauge has its zero in the
// middle, so 0 amps gives 0 degrees.
TEST_F(LegacyControls, SquareGaugeNeedles) {
  veh[0].max_EGT = 800.0f;
  struct Case {
    int   type;
    float value;
    int   esys, engine;
    float angle;
  } cases[] = {
      {368, 400.0f, 1, 0, 0.0f},  {368, 1600.0f, 1, 0, 30.0f}, {368, 400.0f, 0, 0, -30.0f},
      {373, 0.0f, 1, 0, 0.0f},    {370, 0.5f, 1, 1, 0.0f},     {370, 0.5f, 0, 1, -30.0f},
  };
  for (const Case& c : cases) {
    flt_engn_struct& E = flt[0].engn[(size_t)c.engine];
    // All three fields take the value because the slot type decides which one the drawer reads.
    E.EGT = E.bat_amp = E.OILQ = c.value;
    ctx(c.type);
    ins_esys      = c.esys;
    const auto qs = quads_of([&] { OLD_update_mini_eng(c.engine); });
    ASSERT_EQ(qs.size(), 1u) << c.type;
    EXPECT_NEAR(needle_angle(qs[0]), c.angle, 0.05f) << c.type << " " << c.value;
  }
  // The battery gauge shows the volts while the button holds the read-out.
  flt[0].engn[0].bat_amp  = 0.0f;
  flt[0].engn[0].bat_volt = 0.5f;
  // The read-out is held while this time lies ahead of the clock. Amps are 0 and would give 0
  // degrees, so the 15 degrees below can come only from the 0.5 volts.
  stg.amvo_timeout[0]     = mnw.totl_time + 0.1f;
  ctx(373);
  auto qs = quads_of([] { OLD_update_mini_eng(0); });
  EXPECT_NEAR(needle_angle(qs[0]), 15.0f, 0.05f);
  // An own calibration: the dial, mirrored for the odd engine.
  veh_struct& v       = veh[0];
  // Entry 12 replaces the built-in scale of type 368. 500 is halfway from 0 to 1000 and so halfway
  // from 200 to 340, which is 270 degrees. With the mirror flag the odd engine shows 360 - 270 =
  // 90.
  v.cus_rnd_use[12]   = 1;
  v.cus_rnd_lo_val[12] = 0, v.cus_rnd_hi_val[12] = 1000;
  v.cus_rnd_lo_ang[12] = 200, v.cus_rnd_hi_ang[12] = 340;
  v.cus_rnd_mirror[12] = 1;
  flt[0].engn[0].EGT = flt[0].engn[1].EGT = 500.0f;
  ctx(368);
  qs = quads_of([] { OLD_update_mini_eng(0); });
  // The needle's angle comes back as -90; adding 360 before fmod brings it into 0 to 360, so it
  // can be compared with the dial angle.
  EXPECT_NEAR(std::fmod(needle_angle(qs[0]) + 360.0f, 360.0f), 270.0f, 0.05f);
  qs = quads_of([] { OLD_update_mini_eng(1); });
  EXPECT_NEAR(std::fmod(needle_angle(qs[0]) + 360.0f, 360.0f), 90.0f, 0.05f);
}

// Both scales move half a degree of needle per degree of temperature, starting from -40 at the
// left stop. Type 413 reads Celsius: 15 + 40 = 55 gives -30 + 27.5 = -2.5. Type 414 reads
// Fahrenheit: 59 + 40 = 99 gives 19.5. Values outside the scale rest at -30 or 30.
TEST_F(LegacyControls, LinearThermometers) {
  struct Case {
    int   type;
    float celsius, angle;
  } cases[] = {{413, 15.0f, -2.5f}, {413, -60.0f, -30.0f}, {413, 95.0f, 30.0f}, {414, 15.0f, -30.0f + 0.5f * 99.0f - 0.0f}};
  for (const Case& c : cases) {
    con.lcl_T_cel = c.celsius;
    ctx(c.type);
    ins_esys      = 0;  // they need none
    const auto qs = quads_of([] { OLD_update_thermo(); });
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR(needle_angle(qs[0]), std::fmin(30.0f, c.angle), 0.05f) << c.type << " " << c.celsius;
  }
}

// The gauges share a counter that says which tank comes next, starting at 0 in each pass. Each
// call leaves the tank it chose in crt_fuel_en, numbered from 18 for the first internal tank, and
// its fill in crt_fuel_rat.
TEST_F(LegacyControls, FuelGaugesTakeTanksInOrder) {
  veh_struct& v = veh[0];
  v.m_fuel_tot  = 300.0f;
  v.tank_rat[0] = v.tank_rat[1] = v.tank_rat[2] = 1.0f / 3.0f;
  flt[0].m_fuel[0] = 100.0f, flt[0].m_fuel[1] = 50.0f, flt[0].m_fuel[2] = 0.0f;
  // One counter serves the whole list, as it would in one pass. Starting a new run starts again at
  // the first tank.
  auto run = [](std::vector<int> types) {
    std::vector<int> slots;
    int              counter = 0;
    for (int t : types) {
      ctx(t);
      quads_of([&] { OLD_update_fuel(&counter); });
      slots.push_back(crt_fuel_en);
    }
    return slots;
  };
  v.num_tanks = 3;
  // With three tanks the fourth gauge returns to the first.
  EXPECT_EQ(run({408, 408, 408, 408}), (std::vector<int>{18, 19, 20, 18}));
  // The twin gauge of type 410 uses up two tanks, so the round gauge after it gets the third.
  EXPECT_EQ(run({410, 409}), (std::vector<int>{18, 20}));
  // Two internal tanks and one drop tank, a fourth gauge an empty drop tank.
  v.num_tanks      = 2;
  v.wpn[3].type    = 23;
  v.wpn[3].fuel_warhead_mass_max = 200.0f;
  v.wpn[3].fuel_warhead_mass_now = 50.0f;
  // Not reset inside the loop, so the four gauges move on from the two internal tanks to the drop
  // tank. That one holds 50 of 200, a ratio of 0.25.
  int counter = 0;
  std::vector<float> ratios;
  std::vector<int>   slots;
  for (int i = 0; i < 4; ++i) {
    ctx(409);
    quads_of([&] { OLD_update_fuel(&counter); });
    ratios.push_back(crt_fuel_rat), slots.push_back(crt_fuel_en);
  }
  EXPECT_EQ(slots, (std::vector<int>{18, 19, 21, 21}));
  EXPECT_FLOAT_EQ(ratios[2], 0.25f);
  EXPECT_FLOAT_EQ(ratios[3], 0.0f);
  // Released, the drop tank reads empty; a tank without capacity too.
  v.wpn[3].free_flyer = v.wpn[3].action_mode = 1;
  // Starting at 2 skips both internal tanks, so this single call lands on the drop tank directly.
  counter = 2;
  ctx(409);
  quads_of([&] { OLD_update_fuel(&counter); });
  EXPECT_FLOAT_EQ(crt_fuel_rat, 0.0f);
  // Every internal tank's capacity is a share of this total, so 0 leaves nothing to divide by, and
  // the ratio has to come out as 0.
  v.m_fuel_tot = 0.0f;
  counter      = 0;
  quads_of([&] { OLD_update_fuel(&counter); });
  EXPECT_FLOAT_EQ(crt_fuel_rat, 0.0f);
}

// Each tank holds 200 x 0.5 = 100, so a load of 100, 50 or 0 means full, half or empty.
TEST_F(LegacyControls, FuelNeedlesAndDigits) {
  veh_struct& v = veh[0];
  v.num_tanks   = 2;
  v.m_fuel_tot  = 200.0f;
  v.tank_rat[0] = v.tank_rat[1] = 0.5f;
  con.kgstolbs  = 2.2046f;
  // The twin gauge: full tank 0 at the window's top (45), empty tank 1 at
  // its bottom (-135).
  flt[0].m_fuel[0] = 100.0f, flt[0].m_fuel[1] = 0.0f;
  ctx(410);
  int  counter = 0;
  auto qs      = quads_of([&] { OLD_update_fuel(&counter); });
  ASSERT_EQ(qs.size(), 2u);
  EXPECT_NEAR(needle_angle(qs[0]), 45.0f, 0.05f);
  EXPECT_NEAR(needle_angle(qs[1]), -135.0f, 0.05f);
  EXPECT_EQ(counter, 2);
  // The round gauge: half full at 0 degrees.
  flt[0].m_fuel[0] = 50.0f;
  ctx(409);
  counter = 0;
  qs      = quads_of([&] { OLD_update_fuel(&counter); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(needle_angle(qs[0]), 0.0f, 0.05f);
  // The digital gauge: pounds, six digits; nothing without power.
  ctx(411);
  counter = 0;
  qs      = quads_of([&] { OLD_update_fuel(&counter); });
  // 50 kg x 2.2046 = 110.2, shown as 110 and padded with zeros to six places.
  EXPECT_TRUE(same_quads(qs, quads_of([] { OLD_OGL_string(44, -19, 0, "000110", 9999, 112); })));
  ins_esys = 0;
  counter  = 0;
  EXPECT_TRUE(quads_of([&] { OLD_update_fuel(&counter); }).empty());
  // The counter moves on even though nothing was drawn. Otherwise the gauges after an unpowered
  // one would show a different tank than they do with power.
  EXPECT_EQ(counter, 1);
}

// 15 C is 59 F, the unit shown before the click. The mouse has to be moved away before the next
// drawing, or the click would switch the unit again.
TEST_F(LegacyControls, DigitalThermometerUnitIsShared) {
  con.lcl_T_cel = 15.0f;
  ctx(412);
  away();
  auto qs = quads_of([] { OLD_update_thermo(); });
  EXPECT_TRUE(same_quads(qs, quads_of([] {
    OLD_OGL_number(0, -10, -3, 59.0f, 3, 0, 1, 115);
    OLD_OGL_string(0, 10, -3, "F", 9999, 115);
  })));
  mouse(25.0f, 0.0f, 1, 1, 0);
  quads_of([] { OLD_update_thermo(); });
  EXPECT_EQ(mnw.cursor_type, 10);
  // Every digital thermometer follows, at any scale.
  ctx(412, 2.0f);
  away();
  qs = quads_of([] { OLD_update_thermo(); });
  EXPECT_TRUE(same_quads(qs, quads_of([] {
    OLD_OGL_number(0, -10, -3, 15.0f, 3, 0, 1, 115);
    OLD_OGL_string(0, 10, -3, "C", 9999, 115);
  })));
  ins_esys = 0;
  EXPECT_TRUE(quads_of([] { OLD_update_thermo(); }).empty());
}

// [SECTION] Timer heads

TEST_F(LegacyControls, TimerTexts) {
  // Mode 0 shows the timer as minutes and seconds, mode 1 the local time of day as hours and
  // minutes. Fractions are dropped, not rounded: 83.7 gives 01:23 and 3599.9 gives 59:59. In the
  // same way 45000 s is 12.5 h, so 12:30.
  struct Case {
    int         mode;
    float       t;
    const char* text;
  } cases[] = {
      {0, 83.7f, "01:23"}, {0, 0.0f, "00:00"},   {0, 3599.9f, "59:59"},  {0, 0.99f, "00:00"},
      {0, NAN, "00:00"},   {1, 86399.0f, "23:59"}, {1, 0.0f, "00:00"}, {1, 45000.0f, "12:30"},
  };
  for (const Case& c : cases) {
    (c.mode ? mnw.locl_time : mnw.timr_time) = c.t;
    char text[32];
    OLD_timer_text(c.mode, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.t;
  }
}

TEST_F(LegacyControls, TimerButtonsCycleStartStopReset) {
  mnw.timr_time     = 0.0f;
  mnw.timer_running = 0;
  ctx(168);
  // What the button does depends on the state it finds: a running timer stops and keeps its time,
  // a stopped one with time on it goes back to 0, and one standing at 0 starts.
  auto click_start = [] {
    mouse(15.0f, -10.0f, 1, 1, 0);
    quads_of([] { OLD_update_timer(); });
  };
  click_start();
  EXPECT_EQ(mnw.timer_running, 1);
  // The tests do not advance the timer, so the elapsed time is written by hand before the stop.
  mnw.timr_time = 83.7f;
  click_start();
  EXPECT_EQ(mnw.timer_running, 0);
  EXPECT_FLOAT_EQ(mnw.timr_time, 83.7f);
  click_start();
  EXPECT_EQ(mnw.timr_time, 0.0f);
  click_start();
  EXPECT_EQ(mnw.timer_running, 1);
  // A stopped timer however near 0 is reset before it starts.
  mnw.timer_running = 0, mnw.timr_time = 1e-6f;
  click_start();
  EXPECT_EQ(mnw.timer_running, 0);
  EXPECT_EQ(mnw.timr_time, 0.0f);

  // The display button switches every head; the clock ignores the other.
  ctx(171);
  // Types 168 and 171 have their buttons at different heights, -10 and -25, so the lambda above
  // does not fit this head.
  mouse(-15.0f, -25.0f, 1, 1, 0);
  quads_of([] { OLD_update_timer(); });
  EXPECT_EQ(OLD_timer_mode(), 1);
  // With the clock showing, a stopped timer at 5 s would be reset if the start button still acted.
  // Both fields staying as they are shows that it does not.
  mnw.timr_time = 5.0f;
  mouse(15.0f, -25.0f, 1, 1, 0);
  quads_of([] { OLD_update_timer(); });
  EXPECT_EQ(mnw.timr_time, 5.0f);
  EXPECT_EQ(mnw.timer_running, 0);

  // Drawn 15 left of the centre unscaled, 4 up scaled, in the style's font
  // and colour; nothing without power.
  mnw.locl_time = 3600.0f * 7 + 60.0f * 5;
  ctx(171, 2.0f);
  away();
  EXPECT_TRUE(same_quads(quads_of([] { OLD_update_timer(); }),
                         quads_of([] { OLD_OGL_string(44, -15, 8, "07:05", 9999, 113); })));
  OLD_timer_mode() = 0;
  mnw.timr_time    = 83.7f;
  ctx(170);
  EXPECT_TRUE(same_quads(quads_of([] { OLD_update_timer(); }),
                         quads_of([] { OLD_OGL_string(0, -15, 4, "01:23", 9999, 115); })));
  ins_esys = 0;
  // The timer stands at 83.7, so a working button would reset it. The unchanged time shows that a
  // dead bus blocks the click as well as the drawing.
  mouse(15.0f, -25.0f, 1, 1, 0);
  EXPECT_TRUE(quads_of([] { OLD_update_timer(); }).empty());
  EXPECT_FLOAT_EQ(mnw.timr_time, 83.7f);
}

// [SECTION] Autopilot panel

// The cell of 'type' in 'state' as drawn.
std::vector<LegacyQuad> cell_quads(const std::vector<LegacyQuad>& qs, int type, int state) {
  float s0, s1, t0, t1;
  int   colour, slot;
  // A type without a cell for this state gives an empty list, so a count of 1 in the tests also
  // confirms that the cell exists.
  if (!OLD_handle_cell(type, state, &s0, &s1, &t0, &t1, &colour, &slot)) return {};
  return of_cell(qs, s0, s1, t0, t1);
}

// State 0 of a button's cell is its base, states 1 and 2 its armed and engaged lights. A lit
// button therefore draws two quads and an unlit one none at all.
TEST_F(LegacyControls, EngageButtonsLightsAndTest) {
  struct Case {
    int type;
    int32_t* field;
    int value;
    int light;  // 0 unlit
  } cases[] = {
      {452, &nav.mode_hnav, AP_HNAV_ARMED, 1}, {452, &nav.mode_hnav, AP_HNAV_CAPTURED, 2},
      {455, &nav.mode_alt_, AP_ALT_ARMED, 2},  {456, &nav.mode_alt_, AP_ALT_HOLD, 2},
      {446, &nav.mode_thro, AP_OFF, 0},        {462, &nav.mode_gls_, AP_GLS_ARMED, 1},
      {473, &nav.mode_hdng, AP_WING_LEVEL, 2}, {477, &nav.mode_alt_, AP_PITCH_SPEED, 2},
  };
  away();
  for (const Case& c : cases) {
    // Buttons can share a mode field, so every mode is cleared before the case sets its own; a
    // value left by an earlier case could light the wrong state.
    nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
    *c.field = c.value;
    ctx(c.type);
    const auto qs = quads_of([] { OLD_update_otto(); });
    if (!c.light) {
      EXPECT_TRUE(qs.empty()) << c.type;
      continue;
    }
    ASSERT_EQ(qs.size(), 2u) << c.type;
    EXPECT_EQ(cell_quads(qs, c.type, 0).size(), 1u) << c.type;
    EXPECT_EQ(cell_quads(qs, c.type, c.light).size(), 1u) << c.type << " light " << c.light;
    // Without power: nothing.
    ins_esys = 0;
    EXPECT_TRUE(quads_of([] { OLD_update_otto(); }).empty());
  }
  // The test lights every button (an armed one keeps its armed light) and
  // no annunciator.
  nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_gls_ = AP_OFF;
  // Armed on purpose: it shows that the test does not raise button 452 to state 2, and it is also
  // what lights the annunciator of type 421 in the last loop.
  nav.mode_hnav = AP_HNAV_ARMED;
  // One second ahead of the clock, which does not move in this test, so the light test stays on
  // for all the calls below.
  nav.auto_test_timeout = mnw.totl_time + 1.0f;
  for (int type : {446, 449, 458, 464, 470}) {
    ctx(type);
    const auto qs = quads_of([] { OLD_update_otto(); });
    EXPECT_EQ(cell_quads(qs, type, 2).size(), 1u) << type;
  }
  ctx(452);
  EXPECT_EQ(cell_quads(quads_of([] { OLD_update_otto(); }), 452, 1).size(), 1u);
  for (int type = 419; type <= 429; ++type) {
    ctx(type);
    const bool lit = type == 421;  // the course light follows its mode, not the test
    EXPECT_EQ(quads_of([] { OLD_update_otto(); }).size(), lit ? 1u : 0u) << type;
  }
}

// A click switches a mode off if the button's own mode is already on, and otherwise selects it:
// from wing level button 449 goes to heading select, and from there to off. Buttons 464 and 465
// switch loc_is_back from 0 to 1 and back.
TEST_F(LegacyControls, EngageClicksToggleThroughTheKeys) {
  std::memset(mnw.key, 0, sizeof mnw.key);
  struct Case {
    int      type;
    int32_t* field;
    int      before, after;
  } cases[] = {
      {455, &nav.mode_alt_, AP_ALT_HOLD, AP_OFF},      {455, &nav.mode_alt_, AP_OFF, AP_ALT_ARMED},
      {449, &nav.mode_hdng, AP_WING_LEVEL, AP_HDG_SELECT}, {449, &nav.mode_hdng, AP_HDG_SELECT, AP_OFF},
      {446, &nav.mode_thro, AP_OFF, AP_THRO_SPEED},    {464, &nav.loc_is_back, 0, 1},
      {465, &nav.loc_is_back, 1, 0},
  };
  for (const Case& c : cases) {
    *c.field = c.before;
    ctx(c.type);
    // The far corner of the button's box. 12 still counts as inside, and the miss below uses 12.5.
    mouse(12.0f, -12.0f, 1, 1, 0);
    mnw.cursor_type = 0;
    quads_of([] { OLD_update_otto(); });
    EXPECT_EQ(*c.field, c.after) << c.type << " from " << c.before;
    EXPECT_EQ(mnw.cursor_type, 10);
  }
  // No click outside the box, and none on a dead bus.
  nav.mode_thro = AP_OFF;
  ctx(446);
  mouse(12.5f, 0.0f, 1, 1, 0);
  quads_of([] { OLD_update_otto(); });
  ins_esys = 0;
  mouse(0.0f, 0.0f, 1, 1, 0);
  quads_of([] { OLD_update_otto(); });
  // One check covers both attempts, since either click, if accepted, would have turned the
  // throttle mode on.
  EXPECT_EQ(nav.mode_thro, AP_OFF);
  // 415 to 418 and 442 to 445 draw nothing and set no cursor.
  for (int type : {415, 418, 442, 445}) {
    ctx(type);
    mnw.cursor_type = 0;
    EXPECT_TRUE(quads_of([] { OLD_update_otto(); }).empty());
    EXPECT_EQ(mnw.cursor_type, 0);
  }
}

// A click moves the altitude by 100, and a button held past the delay by 2000 x 0.02 = 40 in a
// frame. The side of a diagonal through (-2, -2) decides between up and down. Values snap to whole
// steps at rest but not during a drag: -9999 stays while held and becomes -10000 afterwards. A
// heading keeps 360 instead of turning it into 0, and one click on from there gives 1.
TEST_F(LegacyControls, KnobsClampWrapAndSnap) {
  struct Case {
    int    type;
    int    esys, mach, side;
    float  dx, dy;  // from the slot centre
    int    clicked, held, delayed;
    float* field;
    float  before, after;
    const char* note;
  } cases[] = {
      {432, 0, 0, 0, 3, 3, 1, 1, 0, &nav.alt_hold_ft_dial, 5000, 5100, "dead bus: the knob still turns"},
      {432, 1, 0, 0, -8, -8, 1, 1, 0, &nav.alt_hold_ft_dial, 5000, 4900, "lower half"},
      {432, 1, 0, 0, -2, -2, 1, 1, 0, &nav.alt_hold_ft_dial, 5000, 5000, "the diagonal"},
      {432, 1, 0, 0, 3, 3, 0, 1, 1, &nav.alt_hold_ft_dial, 5000, 5040, "held: 2000/s during the drag"},
      {440, 1, 0, 0, 30, 0, 1, 1, 0, &nav.alt_hold_ft_dial, 99900, 99900, "top"},
      {431, 1, 0, 0, 1000, 0, 0, 0, 0, &nav.hdg_hold_mag[0], 359.6f, 360, "snaps to 360 and keeps it"},
      {431, 1, 0, 0, 3, 3, 1, 1, 0, &nav.hdg_hold_mag[0], 360, 1, "past 360"},
      {431, 1, 0, 0, -8, -8, 0, 1, 1, &nav.hdg_hold_mag[0], 0.2f, 359.6f, "below 0 from 360 down"},
      {441, 1, 0, 0, 20, -8, 0, 1, 1, &nav.vvi_hold_fpm, -9990, -9999, "-9999 while dragging"},
      {441, 1, 0, 0, 1000, 0, 0, 0, 0, &nav.vvi_hold_fpm, -9999, -10000, "-10000 at rest"},
      {433, 0, 0, 0, 1000, 0, 0, 0, 0, &nav.vvi_hold_fpm, 12000, 9900, "top 9900"},
      {430, 1, 1, 0, 1000, 0, 0, 0, 0, &nav.asi_hold_kts_mac, 250, 9.99f, "Mach clamps 250"},
      {438, 1, 1, 0, 28, 0, 1, 1, 0, &nav.asi_hold_kts_mac, 0.8f, 0.81f, "Mach step"},
      {438, 1, 0, 0, 28, 0, 1, 1, 0, &nav.asi_hold_kts_mac, 999, 999, "knots top"},
      {439, 1, 0, 1, 30, 0, 1, 1, 0, &nav.hdg_hold_mag[1], 90, 91, "copilot side"},
      {415, 1, 0, 0, 1000, 0, 0, 0, 0, &nav.alt_hold_ft_dial, 5049, 5000, "415 snaps"},
      {415, 0, 0, 0, 1000, 0, 0, 0, 0, &nav.alt_hold_ft_dial, 5049, 5049, "415 unpowered: no snap"},
      {440, 1, 0, 0, 1000, 0, 0, 0, 0, &nav.alt_hold_ft_dial, NAN, 0, "no number becomes 0"},
  };
  for (const Case& c : cases) {
    // Both sides get 100 before the case writes its own field, so the copilot case can show that
    // the pilot's heading was not touched.
    nav.hdg_hold_mag[0] = nav.hdg_hold_mag[1] = 100.0f;
    nav.km_is_mach                            = c.mach;
    *c.field                                  = c.before;
    ctx(c.type);
    // Power and side are set after ctx, which would otherwise switch the bus back on.
    ins_esys   = c.esys;
    ins_copi01 = c.side;
    mouse(c.dx, c.dy, c.clicked, c.held, c.delayed);
    quads_of([] { OLD_update_otto(); });
    EXPECT_NEAR(*c.field, c.after, 1e-3f) << c.note;
    if (c.side == 1) EXPECT_EQ(nav.hdg_hold_mag[0], 100.0f) << c.note;
    // The drawer keeps the value at rest.
    if (!c.held) {
      // A second frame without input catches a value that creeps, such as a snap or clamp that
      // gives a new result when applied to its own output.
      quads_of([] { OLD_update_otto(); });
      EXPECT_NEAR(*c.field, c.after, 1e-3f) << c.note << " (next frame)";
    }
  }
}

TEST_F(LegacyControls, TargetReadouts) {
  nav.km_is_mach       = 0;
  nav.hdg_hold_mag[0]  = 150.0f;
  nav.hdg_hold_mag[1]  = 270.0f;
  nav.alt_hold_ft_dial = 12000.0f;
  nav.vvi_hold_fpm     = -1500.0f;
  // Keeps the pointer off the knobs, which would otherwise change the very targets being read.
  away();
  struct Case {
    int         type, side;
    float       x;
    const char* text;
  } cases[] = {{439, 0, -8, "150"}, {439, 1, -8, "270"}, {440, 0, -20, "12000"}, {441, 0, -14, "-1500"}};
  for (const Case& c : cases) {
    ctx(c.type);
    ins_copi01 = c.side;
    const auto qs = quads_of([] { OLD_update_otto(); });
    // The reference is built from the same field the drawer should have picked. The two headings
    // differ, 150 and 270, so the wrong side would show up in the digits.
    const float v = c.type == 439 ? nav.hdg_hold_mag[c.side] : c.type == 440 ? nav.alt_hold_ft_dial : nav.vvi_hold_fpm;
    const int digits = c.type == 440 ? 5 : c.type == 441 ? 4 : 3;
    EXPECT_TRUE(same_quads(qs, quads_of([&] { OLD_OGL_number(44, c.x, -3, v, digits, 0, c.type == 441, 112); })))
        << c.text;
  }
  // Drums: the altitude on five, the vertical speed on four with its minus;
  // they turn without power.
  struct Drum {
    int   type;
    float x, value;
    int   drums;
  } drums[] = {{436, -18, 12000, 5}, {437, -13, -1500, 4}, {435, -12, 150, 3}};
  for (const Drum& d : drums) {
    ctx(d.type);
    // Cleared after ctx, so the drums are drawn on a dead bus; the digital read-outs above have
    // power.
    ins_esys = 0;
    EXPECT_TRUE(same_quads(quads_of([] { OLD_update_otto(); }),
                           quads_of([&] { OLD_plot_solid_tape_group(d.x, -4, d.value, d.drums); })))
        << d.type;
  }
}

TEST_F(LegacyControls, EveryTypeDrawsWithoutAllocating) {
  // A negative count means that allocations cannot be counted in this build, so a result of 0
  // would say nothing.
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  veh[0].num_thrustpoints = 1;
  veh[0].engn[0].prop_type = 3;
  auto frame = [] {
    // Clicked, held and delayed are all set close to the centre, so controls that lie there run
    // their input branches as well as their drawing.
    mouse(3.0f, 3.0f, 1, 1, 1);
    const int ranges[][2] = {{133, 165}, {168, 171}, {273, 281}, {368, 374}, {408, 414}, {415, 478}};
    int       counter     = 0;
    // The ranges cover the slot types of all the drawers, and the chain below sorts them by upper
    // bound. Its tests must stay in ascending order, because the first match wins.
    for (const auto& r : ranges)
      for (int t = r[0]; t <= r[1]; ++t) {
        context_for(0, t, 1.0f, 0.0f, 0.0f);
        ins_esys = 1;
        if (t <= 141) OLD_update_econs(0, 76.0f);
        else if (t <= 148) OLD_update_econs(0, 76.0f);
        else if (t <= 157) OLD_update_flaps();
        else if (t <= 165) OLD_update_trims(-1, 1);
        else if (t <= 171) OLD_update_timer();
        else if (t <= 374) OLD_update_mini_eng(0);
        else if (t <= 411) OLD_update_fuel(&counter);
        else if (t <= 414) OLD_update_thermo();
        else OLD_update_otto();
      }
  };
  // The frame runs before the counting starts, so storage that is set up once does not count,
  // while anything allocated anew in every frame does.
  EXPECT_EQ(allocations_after_warmup(frame), 0);
}

// [SECTION] Pixels on the probe sheets

// The sheets with every region in a flat colour of its own and every needle
// kind k in 0x(k+1)0080, as the sheet tool's probe set colours them.
unsigned lc_probe_colour(size_t i) { return legacy_region_probe(i); }
unsigned lc_region(const char* what) {
  for (size_t i = 0; i < LEGACY_REGION_COUNT; i++)
    if (std::string(LEGACY_REGIONS[i].what) == what) return lc_probe_colour(i);
  // The 0 returned below equals the cleared background, so a mistyped label must fail here by name
  // and not just as a puzzling pixel.
  ADD_FAILURE() << "no region " << what;
  return 0;
}
unsigned lc_needle(int kind) { return legacy_needle_probe(kind); }

class LegacyControlsProbe : public LegacyControls {
protected:
  void SetUp() override {
    LegacyControls::SetUp();
    load_legacy_probe_sheets();
    // The probes below read absolute pixels, and an expected 0 means untouched background, so the
    // window has to be empty before anything is drawn.
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Checks finished pixels where the tests above check the quads, so clipping and sampling count
// too. Each moving part gets one probe where its value should put it and, for most, one nearby
// that must stay black; a part drawn in the wrong place fails both.
TEST_F(LegacyControlsProbe, MovingPartsStandWhereTheirValuesPutThem) {
  const unsigned lever = lc_region("lever knobs (types 133-151)");
  const unsigned index = lc_region("trim and flap indices (types 153, 162-165)");
  veh_struct& v = veh[0];
  const float dn[4] = {0, 10, 20, 40};
  std::memcpy(v.fla1_dn, dn, sizeof dn);
  v.flap_detents = 3, v.max_trim_elev = 0.4f, v.max_EGT = 800;
  v.num_tanks = 2, v.m_fuel_tot = 200, v.tank_rat[0] = v.tank_rat[1] = 0.5f;
  flt[0].engn[0].thro_ref = 1.0f;
  flt[0].handle_rat_req = 0.25f, flt[0].fla1_rat = 0.5f, flt[0].elev_trim = 0.2f;
  flt[0].engn[0].EGT = 400, con.lcl_T_cel = 15;
  flt[0].m_fuel[0] = 100, flt[0].m_fuel[1] = 0;
  away();
  // Each instrument at its own centre (window pixels), drawn as the pass does.
  struct Slot {
    int   type;
    float cx, cy;
  } slots[] = {{134, 100, 600}, {149, 200, 600}, {152, 300, 600}, {162, 400, 600},
               {368, 100, 300}, {413, 250, 300}, {410, 400, 300}};
  int tank = 0;
  for (const Slot& sl : slots) {
    // The slot centres lie far enough apart that a part drawn for one instrument does not reach
    // the probes of another. The pointer record is placed relative to the same centre.
    context_for(0, sl.type, 1.0f, sl.cx, sl.cy);
    ins_esys = 1;
    set_panel_mouse(PanelMouse{}, sl.cx, sl.cy);
    if (sl.type == 134) OLD_update_econs(0, 76.0f);
    else if (sl.type < 158) OLD_update_flaps();
    else if (sl.type < 170) OLD_update_trims(-1, 0);
    else if (sl.type == 410) OLD_update_fuel(&tank);
    else if (sl.type == 413) OLD_update_thermo();
    else OLD_update_mini_eng(0);
  }
  // Angles run clockwise from up, so a point 14 along the flap needle lies at 14 sin and 14 cos:
  // 12.9 right and 5.4 up, pixel (313, 605). The thermometer is probed 10 above its centre, where
  // 50 x tan(-2.5) puts the needle about 2.2 to the left.
  const double r675 = 67.5 * M_PI / 180.0, r25 = -2.5 * M_PI / 180.0;
  struct Probe {
    const char* note;
    float       x, y;
    unsigned    want;
  } probes[] = {
      {"throttle handle at 33", 100, 600 + 33 + 10, lever},
      {"below the full throttle's handle", 100, 600 + 33 - 16, 0},
      {"flap lever at 14", 200, 600 + 14 + 10, lever},
      {"below the flap lever", 200, 600 + 14 - 16, 0},
      {"flap needle at 67.5 degrees", 300 + 14 * (float)std::sin(r675), 600 + 14 * (float)std::cos(r675), lc_needle(51)},
      {"flap needle not at -67.5", 300 - 14 * (float)std::sin(r675), 600 + 14 * (float)std::cos(r675), 0},
      {"elevator trim pointer at (7, -12.5)", 407, 600 - 12.5f, index},
      {"nothing at (7, 12.5)", 407, 612.5f, 0},
      {"EGT needle upright in its window", 100, 300 + 10, lc_needle(55)},
      {"EGT needle clipped below the window", 100, 300 - 20, 0},
      {"EGT window beside the needle", 110, 300 + 10, 0},
      {"thermometer at -2.5 degrees", 250 + 50 * (float)std::tan(r25), 300 + 10, lc_needle(55)},
      {"thermometer right of its needle", 250 + 6, 300 + 10, 0},
      {"full tank's needle at the top", 400 - 34 + 25 * 0.7071f, 300 + 25 * 0.7071f, lc_needle(36)},
      {"empty tank's needle at the bottom", 400 + 34 - 25 * 0.7071f, 300 - 25 * 0.7071f, lc_needle(36)},
      {"no needle at the left bottom", 400 - 34 + 25 * 0.7071f, 300 - 25 * 0.7071f, 0},
  };
  for (const Probe& p : probes) {
    // A turned needle samples its texels through the linear filter: its
    // colour within a few steps of each channel.
    const unsigned got = pixel_at((int)std::lround(p.x), (int)std::lround(p.y));
    bool           near = true;
    // Compared channel by channel, because in the packed number a single step of red would count
    // as 65536.
    for (int sh : {0, 8, 16}) near = near && std::abs((int)((got >> sh) & 255) - (int)((p.want >> sh) & 255)) <= 3;
    EXPECT_TRUE(near) << p.note << std::hex << " got " << got << " want " << p.want;
  }
}

}  // namespace legacy_controls_test

// [SECTION] The picture for a person

namespace legacy_controls_picture_test {

// The default sheets of the app folder; a picture of the controls at the
// values a person should read (legacy_controls.png in the build folder).
class LegacyControlsPicture : public legacy_controls_test::LegacyControls {
protected:
  void SetUp() override {
    LegacyControls::SetUp();
    // A fatal assertion inside the base SetUp returns from that function alone, so the failure has
    // to be asked for here before going on. The same holds after the sheets are loaded.
    if (HasFatalFailure()) return;
    sheets_.load(4);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png"));
    OGL_assigncolor(0, 1, 1, 1);
    OGL_assigncolor(44, 1, 1, 1);
    OGL_assigncolor(45, 0.3f, 1, 0.3f);
    OGL_assigncolor(46, 1, 0.5f, 0.4f);
    glClearColor(0.16f, 0.17f, 0.19f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    // Runs even when SetUp skipped or failed. Without an app folder there are no saved paths and
    // this does nothing.
    sheets_.restore();
    LegacyControls::TearDown();
  }
  AppLegacySheets sheets_;
};

TEST_F(LegacyControlsPicture, ControlsAtTheirValues) {
  if (!(!sheets_.app.empty() && !HasFatalFailure() && !IsSkipped())) return;
  veh_struct& v = veh[0];
  const float dn[4] = {0, 10, 20, 40};
  std::memcpy(v.fla1_dn, dn, sizeof dn);
  // Limits chosen to give round readings: a trim of 0.2 is half of 0.4, an EGT of 400 half of 800,
  // and each tank holds 100.
  v.flap_detents = 3, v.max_trim_elev = 0.4f, v.min_trim_elev = 0.4f, v.max_EGT = 800;
  v.num_tanks = 2, v.m_fuel_tot = 200, v.tank_rat[0] = v.tank_rat[1] = 0.5f;
  flt[0].engn[0].thro_ref = 1.0f;
  flt[0].handle_rat_req = 0.25f, flt[0].fla1_rat = 0.5f, flt[0].elev_trim = 0.2f;
  flt[0].engn[0].EGT = 400, con.lcl_T_cel = 15;
  flt[0].m_fuel[0] = 100, flt[0].m_fuel[1] = 0;
  mnw.timr_time = 83.7f;
  nav.mode_hdng = AP_HDG_SELECT, nav.hdg_hold_mag[0] = 150, nav.alt_hold_ft_dial = 12000, nav.vvi_hold_fpm = -1500;
  // Set directly instead of by a click, so that the digital thermometer shows 15 C as its label
  // says.
  OLD_thermo_metric_units() = 1;
  away();
  struct Slot {
    int         type;
    float       cx, cy, size;
    const char* label;
  } slots[] = {
      {134, 90, 600, 1, "THROTTLE FULL"},      {149, 250, 600, 1, "FLAPS 0.25"},
      {153, 400, 600, 1, "FLAPS 0.5 LINEAR"},  {152, 550, 600, 1, "FLAPS 0.5 ROUND"},
      {162, 700, 600, 1, "ELEV TRIM HALF"},    {368, 850, 600, 1, "EGT HALF"},
      {410, 90, 380, 1, "TANKS FULL/EMPTY"},   {412, 250, 380, 1, "OAT 15 C"},
      {413, 400, 380, 1, "OAT 15 C LINEAR"},   {168, 550, 380, 2, "TIMER 01:23"},
      {449, 700, 380, 2, "HDG SELECT ON"},     {439, 850, 380, 2, "HDG BUG 150"},
      {435, 90, 160, 2, "HDG DRUMS 150"},      {436, 300, 160, 2, "ALT DRUMS 12000"},
      {441, 550, 160, 2, "VS -1500"},          {437, 800, 160, 2, "VS DRUMS -1500"},
  };
  int tank = 0;
  for (const Slot& sl : slots) {
    context_for(0, sl.type, sl.size, sl.cx, sl.cy);
    ins_esys = 1;
    set_panel_mouse(PanelMouse{}, sl.cx, sl.cy);
    const int t = sl.type;
    // The tests go by upper bound and rely on their order: 412 and 413 reach the thermometer
    // because 368 and 410 have been taken out before. A new slot type has to fit into this chain.
    if (t == 134) OLD_update_econs(0, 76.0f);
    else if (t < 158) OLD_update_flaps();
    else if (t < 166) OLD_update_trims(-1, 0);
    else if (t < 172) OLD_update_timer();
    else if (t == 368) OLD_update_mini_eng(0);
    else if (t == 410) OLD_update_fuel(&tank);
    else if (t < 415) OLD_update_thermo();
    else OLD_update_otto();
    // The label is drawn unscaled at the slot's own centre, so it stands 70 below it for
    // instruments of size 1 and size 2 alike.
    ins_size = 1;
    mnw.win_x = sl.cx, mnw.win_y = sl.cy;
    OLD_OGL_string(44, -40, -70, sl.label, 9999, 101);
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("legacy_controls.png", 1024, 768, px));
  // The full throttle's handle 33 above its centre, nothing of it at the
  // centre; the heading-select button lit.
  auto bright = [](unsigned c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 3 * 0x50; };
  // The background of 0.16, 0.17 and 0.19 adds up to about 41 + 43 + 48 = 132, just under the
  // limit of 144. Bare background therefore counts as dark, and a change to the clear colour has
  // to keep it so.
  auto dark   = [](unsigned c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 0x30; };
  EXPECT_FALSE(dark(pixel_at(90, 633)));
  EXPECT_TRUE(dark(pixel_at(90, 600 - 5)));
  // The middle of button 449, which draws because the heading mode was set to select above; unlit,
  // it would leave plain background here.
  EXPECT_FALSE(dark(pixel_at(700, 380)));
  (void)bright;
}

}  // namespace legacy_controls_picture_test
