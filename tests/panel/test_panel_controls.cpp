// test_panel_controls.cpp -- the cockpit's switches, selectors, knobs,
// levers, flaps, trims and thrusters, worked by mouse states at the slot and
// by commands; the drum and tape primitives read back from the frame; the
// part queries.

#include <cmath>

#include "devices/sound.h"
#include "devices/Hl_JOY.h"
#include "devices/sound_local.h"
#include "flightmodel/hl_inline.h"
#include "panel/panel_test_support.h"

namespace {

// Both the mouse positions and the pixel read-backs are taken from this point, so an instrument
// drawn elsewhere would miss its clicks and its colour checks together.
constexpr float WX = 500.0f, WY = 400.0f;  // the slot centre in window pixels

// Mouse state of one pass: at (dx, dy) from the slot centre.
using Mouse = PanelMouse;
// Offsets become window positions here. After the two offsets a Mouse holds a new click, then the
// button held down; the last flag is set in the cases that drag a lever or step a knob while held.
void set_mouse(const Mouse& m) { set_panel_mouse(m, WX, WY); }
const Mouse CLICK_UP{5, 5, 1, 1, 0};      // upper-right half of a knob: +1
const Mouse CLICK_DOWN{-5, -5, 1, 1, 0};  // lower-left half: -1
const Mouse CLICK_CENTRE{0, 0, 1, 1, 0};
const Mouse NOWHERE{};

// One panel pass of 'type' in slot 3 with the given mouse.
void pass(int type, const Mouse& m, int hit = 0) {
  // The context comes first because update_dashbool with -1 works the instrument that is set up
  // there. A command passes the type itself instead and needs no mouse.
  context_for(3, type, 1.0f, WX, WY);
  set_mouse(m);
  update_dashbool(-1, hit);
}

}  // namespace

// Fixture for the control tests. Selector and trim wheel positions live outside the tests, so they
// are reset before each one. The clock stands at 100 s with a period of 0.02 s, so every expected
// timeout and held rate below rests on these two numbers.
class PanelControls : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    PANEL_reset_weapon_selector();
    PANEL_reset_trim_wheels();
    mnw.totl_time = 100.0f;
    mnw.prd_FM    = 0.02f;
    ins_esys      = 1;
  }
  // The mouse is cleared before the base class tears down, so a click or a held button does not
  // reach the next test.
  void TearDown() override {
    set_mouse(NOWHERE);
    PanelGL::TearDown();
  }
};

// Each switch starts at 0 and must react to the click flag, not to the button being down. One
// field goes through the click, the held button, the miss and the commands in turn, so each step
// relies on the 1 left by the one before.
TEST_F(PanelControls, ToggleSwitchesFlipOncePerClickAndTwoCommandsCancel) {
  const struct {
    int      type;
    int32_t* field;
  } cases[] = {{1, &flt[0].nav_lite}, {5, &flt[0].lan_lite}, {68, &stg.battery}, {67, &stg.avionics},
               {40, &stg.ice_pitot_heat[0]}, {643, &stg.ice_pitot_heat[1]}, {76, &stg.clutch_trq_engag},
               {641, &nav.ap_src}, {21, &stg.dumping_fuel}};
  for (const auto& c : cases) {
    *c.field = 0;
    pass(c.type, CLICK_CENTRE);
    EXPECT_EQ(*c.field, 1) << c.type << ": one click";
    pass(c.type, {0, 0, 0, 1, 0});  // held on, no new click
    EXPECT_EQ(*c.field, 1) << c.type << ": held without a click";
    pass(c.type, {30, 0, 1, 1, 0});  // outside the +-12 box
    EXPECT_EQ(*c.field, 1) << c.type << ": click outside";
    // Each command flips at once: 1 becomes 0, then 1 again. A version that only noted a request
    // for the frame would end at 0.
    update_dashbool(c.type, 0);
    update_dashbool(c.type, 0);
    EXPECT_EQ(*c.field, 1) << c.type << ": two commands in one frame";
    EXPECT_EQ(ins_type, c.type);
  }
  // Per-engine switches take the engine index.
  stg.fuel_pump[5] = 0;
  // Engine 5 rather than 0, so that a command which drops its index shows up as a change in
  // fuel_pump[0].
  update_dashbool(90, 5);
  EXPECT_EQ(stg.fuel_pump[5], 1);
  EXPECT_EQ(stg.fuel_pump[0], 0);
}

// A press stores an end time, not a flag: 100 + 2 x 0.02 = 100.04. Type 30 has no timeout to check
// here; its command sets the rudder trim straight to 0.
TEST_F(PanelControls, MomentaryButtonCommandedOnceStaysPressedTwoPeriods) {
  update_dashbool(9, 0);
  EXPECT_FLOAT_EQ(nav.auto_test_timeout, 100.04f);
  update_dashbool(96, 2);
  EXPECT_FLOAT_EQ(stg.amvo_timeout[2], 100.04f);
  flt[0].rudd_trim = 0.3f;
  update_dashbool(30, 0);
  EXPECT_EQ(flt[0].rudd_trim, 0.0f);
}

// A selector steps once per click and holds at its ends, and even a pass without a click writes an
// outside value back into range, so 9 becomes 5 and -3 becomes 0. The point (5, -5) lies on the
// dividing diagonal of type 6 and does nothing, while type 32 divides by height alone and steps
// down there.
TEST_F(PanelControls, RotarySelectorsIgnoreCommandsStopAtLimitsAndPullIntoRange) {
  const struct {
    const char* note;
    int         type;
    int         before;
    Mouse       mouse;
    bool        command;
    int         after;
  } cases[] = {
      {"command ignored", 6, 2, NOWHERE, true, 2},
      {"step up", 6, 2, CLICK_UP, false, 3},
      {"step down", 6, 2, CLICK_DOWN, false, 1},
      {"top limit", 6, 5, CLICK_UP, false, 5},
      {"bottom limit", 7, 0, CLICK_DOWN, false, 0},
      {"diagonal", 6, 2, {5, -5, 1, 1, 0}, false, 2},
      {"outside value pulled in", 6, 9, NOWHERE, false, 5},
      {"negative pulled in", 647, -3, NOWHERE, false, 0},
      {"vertical split: below steps down", 32, 1, {5, -5, 1, 1, 0}, false, 0},
      {"two-position bleed air reads mode 5 as on", 395, 5, CLICK_DOWN, false, 0},
      {"two-position bleed air on stores 5", 395, 0, CLICK_UP, false, 5},
  };
  for (const auto& c : cases) {
    // The last branch takes every type not named before it, so a new type in the table needs its
    // own branch here or it will be checked against bleed_air_mode.
    int32_t* field = c.type == 6 ? &stg.auto_brake_lvl : c.type == 7 ? &stg.feather_mode
                   : c.type == 647 ? &stg.jet_sync_mode : c.type == 32 ? &nav.EFIS_1_sel[0] : &stg.bleed_air_mode;
    *field = c.before;
    if (c.command)
      update_dashbool(c.type, 0);
    else
      pass(c.type, c.mouse);
    EXPECT_EQ(*field, c.after) << c.note;
  }
}

// The positions do not follow the stored numbers: clicking up runs 0, 1, 4, 2 and stops at 2, and
// clicking down runs the same way back to 0.
TEST_F(PanelControls, FuelSelectorStepsThroughAllAndStoresOnlyOnClicks) {
  stg.fuel_tank_sel = 0;
  for (int want : {1, 4, 2, 2}) {
    pass(18, CLICK_UP);
    EXPECT_EQ(stg.fuel_tank_sel, want) << "up";
  }
  for (int want : {4, 1, 0, 0}) {
    pass(18, CLICK_DOWN);
    EXPECT_EQ(stg.fuel_tank_sel, want) << "down";
  }
  // Clicking up from 2 never reaches 3. When 3 is already stored, a click down gives 2 and a click
  // up leaves it.
  for (const auto& c : {std::pair{CLICK_DOWN, 2}, std::pair{CLICK_UP, 3}}) {
    stg.fuel_tank_sel = 3;
    pass(18, c.first);
    EXPECT_EQ(stg.fuel_tank_sel, c.second);
  }
  // Unlike the rotary selectors above, a pass without a click does not pull an outside value into
  // range.
  stg.fuel_tank_sel = 7;
  pass(18, NOWHERE);
  EXPECT_EQ(stg.fuel_tank_sel, 7) << "no click stores nothing";
}

// The selector works in rates, not in single steps: up from 2 gives 5. It also writes on a pass
// without a click, so a stored 0 becomes 1 and a stored 3 becomes 10. At 10 and at 1 further
// clicks change nothing.
TEST_F(PanelControls, FireRateReadsAndStoresRates) {
  const struct {
    int stored, mouse_step, after;
  } cases[] = {{0, 0, 1}, {3, 0, 10}, {2, 1, 5}, {10, 1, 10}, {1, -1, 1}};
  for (const auto& c : cases) {
    stg.fire_rate = c.stored;
    pass(59, c.mouse_step > 0 ? CLICK_UP : c.mouse_step < 0 ? CLICK_DOWN : NOWHERE);
    EXPECT_EQ(stg.fire_rate, c.after) << "stored " << c.stored;
  }
}

// With the director switch at 0, a pass clears the heading and altitude modes, whoever set them.
// The test reaches 0 by clicks first, then engages a heading mode behind the switch's back.
TEST_F(PanelControls, DirectorSwitchAtZeroUndoesEngagedModes) {
  nav.mode_fdir = AP_FDIR_OFF;
  pass(35, NOWHERE);
  nav.mode_fdir = AP_FDIR_ENGAGED;  // a mode engaged elsewhere, the switch still at 0 on the panel
  nav.mode_hdng = AP_HDG_SELECT;
  nav.mode_alt_ = 6;
  // The switch shows the stored value: the stored 2 is no longer 0, so it
  // stays; turning it back down to 0 brings the undo with it.
  pass(35, CLICK_DOWN);
  // The first click took the stored 2 to 1; this one takes it to 0.
  pass(35, CLICK_DOWN);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_OFF);
  // No click follows, so the clearing must come from the switch standing at 0 and not from its
  // being moved.
  nav.mode_hdng = AP_HDG_SELECT;
  pass(35, NOWHERE);
  EXPECT_EQ(nav.mode_hdng, AP_OFF) << "undone in the next pass";
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
}

// Types 56 and 46 read and write one common position, and the armed flags are derived from it. A
// pass of one selector can therefore disarm what the other had armed.
TEST_F(PanelControls, WeaponSelectorsShareOnePosition) {
  // Six clicks bring the selector to position 4 and against its upper stop.
  for (int i = 0; i < 6; ++i) pass(56, CLICK_UP);
  EXPECT_EQ(stg.bom_armed, 1);
  EXPECT_EQ(stg.gun_armed, 0);
  pass(46, NOWHERE);  // gun, rockets: position 4 is pulled to 2
  EXPECT_EQ(stg.roc_armed, 1);
  EXPECT_EQ(stg.bom_armed, 0);
  EXPECT_EQ(stg.gun_armed, 0);
  pass(56, NOWHERE);
  EXPECT_EQ(stg.roc_armed, 1) << "the any-selector now stands at 2 too";
  // The position is still 2, which arms the rockets. If the command did derive the flags again, it
  // would clear this gun flag, so its survival shows that nothing ran.
  stg.gun_armed = 1;
  update_dashbool(56, 0);
  EXPECT_EQ(stg.gun_armed, 1) << "selectors take no command";
}

// Position 2 is held only while the button is down. In the second pass the pointer stays on the
// knob, so the fall back to 1 comes from the release and not from leaving the switch.
TEST_F(PanelControls, ApuSwitchFallsBackToOnWhenReleased) {
  stg.APU_switch = 1;
  pass(630, {5, 5, 1, 1, 0});
  EXPECT_EQ(stg.APU_switch, 2) << "held at start";
  pass(630, {5, 5, 0, 0, 0});
  EXPECT_EQ(stg.APU_switch, 1);
}

// The handle flips by a click on type 14 and by a command of type 13, and both must sound.
// Recording starts before the click on fixed gear, so a sound from that refused click would make
// the count 3.
TEST_F(PanelControls, GearHandlePlaysItsSoundOnceAndNeedsRetractableGear) {
  SOUND_test_record(true);
  veh[0].gear_retract = 0;
  flt[0].gear_handle  = 1;
  pass(14, CLICK_CENTRE);
  EXPECT_EQ(flt[0].gear_handle, 1) << "fixed gear";
  veh[0].gear_retract = 1;
  pass(14, CLICK_CENTRE);
  EXPECT_EQ(flt[0].gear_handle, 0);
  update_dashbool(13, 0);
  EXPECT_EQ(flt[0].gear_handle, 1);
  int forty = 0;
  for (const SoundSetCall& c : SOUND_test_calls()) forty += c.snd_en == 40 ? 1 : 0;
  EXPECT_EQ(forty, 2) << "one per flip";
  SOUND_test_record(false);
}

TEST_F(PanelControls, GearLightsShowTheirFrames) {
  // Three frames of ten texels: blue, red, green.
  load_image(647 + 3, 30, 10, [](int x, int) { return x < 10 ? 0x0000FFu : x < 20 ? 0xFF0000u : 0x00FF00u; });
  // Frame 1 (red) stands for a leg in transit and frame 2 (green) for down and locked or the lamp
  // test. No case expects blue, so drawing frame 0 where nothing should be drawn is told apart
  // from a dark light.
  const struct {
    const char* note;
    int         handle;
    float       dep;
    Mouse       mouse;
    unsigned    colour;
  } cases[] = {
      {"up and locked: dark", 0, 0.0f, NOWHERE, 0x000000},
      {"up and locked, lamp test held", 0, 0.0f, {0, 0, 0, 1, 0}, 0x00FF00},
      {"down and locked: green", 1, 1.0f, NOWHERE, 0x00FF00},
      {"down in transit: red", 1, 0.5f, NOWHERE, 0xFF0000},
      {"up in transit: red", 0, 0.5f, NOWHERE, 0xFF0000},
  };
  veh[0].gear[0].gear_type = 2;
  for (const auto& c : cases) {
    // A dark light draws nothing, so without the clear it would show the colour left by an earlier
    // frame.
    glClear(GL_COLOR_BUFFER_BIT);
    flt[0].gear_handle     = c.handle;
    veh[0].gear[0].dep_rat = c.dep;
    pass(83, c.mouse, 0);
    EXPECT_EQ(pixel_at((int)WX, (int)WY), c.colour) << c.note;
  }
}

// The course knob moves 1 degree a click and wraps: 359.5 + 1 = 360.5 gives 0.5, and 0 - 1 gives
// 359, while 360 itself is kept. The altimeter bug stops at 2500. Held for one period of 0.02 s it
// moves 2 below 500 and 10 from 500 on, which is 100 and 500 a second.
TEST_F(PanelControls, KnobsStepWrapAndHold) {
  const struct {
    const char* note;
    int         type;
    float       before;
    Mouse       mouse;
    float       after;
  } cases[] = {
      {"OBS up across 360", 106, 359.5f, CLICK_UP, 0.5f},
      {"OBS down across 0", 106, 0.0f, CLICK_DOWN, 359.0f},
      {"360 stays", 106, 360.0f, NOWHERE, 360.0f},
      {"huge wraps at once", 106, 1e30f, NOWHERE, std::fmod(1e30f, 360.0f)},
      {"NaN becomes 0", 106, NAN, NOWHERE, 0.0f},
      {"diagonal", 106, 20.0f, {5, -5, 1, 1, 0}, 20.0f},
      {"radio altimeter held below 500", 124, 100.0f, {5, 5, 0, 1, 1}, 102.0f},
      {"radio altimeter held from 500", 124, 500.0f, {5, 5, 0, 1, 1}, 510.0f},
      {"radio altimeter limit", 124, 2495.0f, CLICK_UP, 2500.0f},
  };
  for (const auto& c : cases) {
    float* field = c.type == 106 ? &nav.OBS_mag[0][0] : &nav.radalt_bug_ft;
    *field       = c.before;
    context_for(3, c.type, 1.0f, WX, WY);
    set_mouse(c.mouse);
    update_rhe(0, 0, c.type);
    EXPECT_NEAR(*field, c.after, 1e-3f) << c.note;
  }
  // Unknown types must end in a fatal alert that names the number, in both dispatchers, rather
  // than be passed over.
  const AlertRecord a = expect_fatal_alert([] { update_rhe(0, 0, 900); });
  EXPECT_EQ(a.l1, "Bad update_rhe type!");
  EXPECT_EQ(a.l2, "instrument type 900");
  const AlertRecord b = expect_fatal_alert([] { update_dashbool(-7, 0); });
  EXPECT_EQ(b.l1, "Bad update_dashbool type!");
  EXPECT_EQ(b.l2, "instrument type -7");
}

// The lever ratio is 1 - 1.5 (dy + 40) / 80 over the track set here. For dy = -2.6667 that is 1 -
// 0.7 = 0.3, and for dy = 8 it is 0.1. A glider keeps the ratio as it is; with an engine 0.3 goes
// to the detent at 0.5 and 0.1 to 0. The part below 0 is open only when sbrk_on_td_EQ is set,
// otherwise the request stops at 0.
TEST_F(PanelControls, SpeedBrakeIsContinuousOnAGliderAndHasDetentsWhenPowered) {
  cus_dat_1[142] = -40.0f;  // lever at 1 (full)
  cus_dat_2[142] = 40.0f;   // lever at -0.5 (armed)
  const struct {
    const char* note;
    int         engines, auto_td;
    float       dy, want;
  } cases[] = {
      {"glider keeps 0.3", 0, 0, -2.6667f, 0.3f},
      {"powered snaps 0.3 to 0.5", 1, 0, -2.6667f, 0.5f},
      {"powered snaps 0.1 to 0", 1, 0, 8.0f, 0.0f},
      {"armed only with auto speed brakes", 1, 1, 40.0f, -0.5f},
      {"armed position limited to 0 without", 1, 0, 40.0f, 0.0f},
      {"full", 1, 0, -40.0f, 1.0f},
  };
  for (const auto& c : cases) {
    veh[0].num_engines   = c.engines;
    veh[0].sbrk_on_td_EQ = c.auto_td;
    context_for(3, 142, 1.0f, WX, WY);
    set_mouse({0, c.dy, 0, 1, 1});
    update_econs(0);
    EXPECT_NEAR(flt[0].sbrk_rqst, c.want, 2e-3f) << c.note;
  }
}

// Dragging in the column at thro_x_ctr must set both engines alike, though each engine's lever is
// worked in its own call.
TEST_F(PanelControls, ThrottleGrabAllMovesEveryEngine) {
  cus_dat_1[134] = -50.0f;
  cus_dat_2[134] = 50.0f;
  veh[0].num_engines   = 2;
  veh[0].num_thrustpoints = 2;
  veh[0].throt_max_FWD = 1.0f;
  veh[0].thro_x_ctr    = WX - 100.0f;  // the grab-all column, left of the slot
  for (int e = 0; e < 2; ++e) {
    veh[0].engn[e].engn_type = 4;
    flt[0].engn[e].prop_mode = 1;
    flt[0].engn[e].thro_ref  = 0.0f;
  }
  context_for(3, 134, 1.0f, WX, WY);
  set_mouse({-100, 25, 0, 1, 1});  // three quarters up the track
  update_econs(0);
  // The mouse is not set again: it stays at WX - 100, in the grab-all column, while the second
  // lever's slot lies 40 pixels to the right. Setting it relative to the new slot would move it
  // off the column.
  context_for(4, 134, 1.0f, WX + 40, WY);
  update_econs(1);
  EXPECT_GT(flt[0].engn[0].thro_ref, 0.0f);
  EXPECT_EQ(flt[0].engn[0].thro_ref, flt[0].engn[1].thro_ref);
}

// All deflections are equal, so the detents give no differing angles to go by. The light must
// still be lit (second frame, red) at a ratio of 0.5 and unlit (first frame, blue) at 0.2.
TEST_F(PanelControls, FlapApproachLightWithEqualDetentsAtHalf) {
  load_image(647 + 3, 20, 10, [](int x, int) { return x < 10 ? 0x0000FFu : 0xFF0000u; });
  veh[0].flap_detents = 3;
  for (int i = 0; i < 4; ++i) veh[0].fla1_dn[i] = 20.0f;
  const struct {
    float    flap;
    unsigned colour;
  } cases[] = {{0.5f, 0xFF0000}, {0.2f, 0x0000FF}};
  for (const auto& c : cases) {
    flt[0].fla1_rat = c.flap;
    context_for(3, 156, 1.0f, WX, WY);
    update_flaps();
    EXPECT_EQ(pixel_at((int)WX - 29, (int)WY), c.colour) << c.flap;
  }
}

TEST_F(PanelControls, TrimRatesHeldAndPressed) {
  veh[0].elev_trim_speedrat = 2.0f;
  veh[0].rudd_trim_speedrat = 1.0f;
  const struct {
    int   code, continuous;
    float elev, rudd;
  } cases[] = {{24, 1, 0.05f * 0.02f * 2.0f, 0}, {24, 0, 0.0005f * 2.0f, 0}, {26, 0, -0.0005f * 2.0f, 0},
               {29, 1, 0, -0.05f * 0.02f}, {31, 0, 0, 0.0005f}, {99, 1, 0, 0}};
  for (const auto& c : cases) {
    flt[0].elev_trim = flt[0].rudd_trim = 0.0f;
    update_trims(c.code, c.continuous);
    EXPECT_NEAR(flt[0].elev_trim, c.elev, 1e-7f) << c.code;
    EXPECT_NEAR(flt[0].rudd_trim, c.rudd, 1e-7f) << c.code;
  }
  // The wheel: its upper box trims nose down (-1) on a click.
  flt[0].elev_trim = 0.0f;
  context_for(3, 158, 1.0f, WX, WY);
  set_mouse({0, 15, 1, 1, 0});
  // The code -1 makes the call read the wheel under the mouse. One click moves as much as one
  // press, 0.0005 x 2.
  update_trims(-1, 0);
  EXPECT_NEAR(flt[0].elev_trim, -0.001f, 1e-7f);
}

// A commanded mode is stored with an end time of now plus the given duration, 100 + 0.04. With -1
// the mode comes from the instrument type in the context, and the held button fires it, not the
// click.
TEST_F(PanelControls, ThrusterHeldOneFrameFiresTwoPeriods) {
  update_rocket(0, 406, 2.0f * mnw.prd_FM);
  EXPECT_EQ(flt[0].rocket_mode, 406);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 100.04f);
  EXPECT_EQ(ins_type, 406);
  context_for(3, 403, 1.0f, WX, WY);
  set_mouse({0, 0, 1, 0, 0});  // clicked, not held: no fire
  update_rocket(0, -1, 0.04f);
  // Still the 406 of the command above; a click taken as firing would have put 403 here.
  EXPECT_EQ(flt[0].rocket_mode, 406);
  set_mouse({0, 0, 0, 1, 0});
  update_rocket(0, -1, 0.04f);
  EXPECT_EQ(flt[0].rocket_mode, 403);
}

// The cases build on each other: failures and settings stay in force for the queries that follow,
// so their order matters. A part is reported only if it is fitted and the failure tied to it has
// not occurred.
TEST_F(PanelControls, PartQueries) {
  veh_struct& v = veh[0];
  v.part[56].part_eq = 1;
  v.part[77].part_eq = 1;
  v.part[45].part_eq = 1;
  v.num_engines      = 2;
  v.num_thrustpoints = 4;
  for (int e = 0; e < 4; ++e) {
    v.engn[e].engn_type = 0;
    v.engn[e].prop_type = 1;
  }
  flt[0].fail_stat[420] = 6;  // an unrelated engine separation
  EXPECT_EQ(has_this_part(0, 56), 1) << "body 56 ignores failures";
  EXPECT_EQ(has_this_part(0, 77), 1);
  // Engine separations start at 416, one entry per engine, so entry 420 above belongs to engine 4
  // and leaves engine 0's part 77 alone.
  flt[0].fail_stat[416] = 6;
  EXPECT_EQ(has_this_part(0, 77), 0) << "engine 0 separated";
  EXPECT_EQ(has_this_part(0, 3), 1) << "a twin's fourth thrust point has a disc";
  // The engine count stays at 2. Only the number of thrust points decides whether index 3 has a
  // disc.
  v.num_thrustpoints = 3;
  EXPECT_EQ(has_this_part(0, 3), 0) << "with three thrust points it has none";
  v.hide_prop_at_90_vect          = 1;
  flt[0].engn[1].vert_disc_vector = 90.0f;
  EXPECT_EQ(has_this_part(0, 1), 0) << "disc hidden at 90 degrees";
  flt[0].engn[1].vert_disc_vector = 89.0f;
  EXPECT_EQ(has_this_part(0, 1), 1);
  EXPECT_EQ(has_this_part(0, 45), 1);
  flt[0].fail_stat[579] = 6;
  EXPECT_EQ(has_this_part(0, 45), 0) << "pylon 6a failed";
  const AlertRecord a = expect_fatal_alert([] { has_this_part(0, 95); });
  EXPECT_EQ(a.l1, "Bad has_this_part search type!");
  // The line carried by the alert is checked as well, so a change to the reported number fails
  // here even if the text stays the same.
  EXPECT_EQ(a.line, 390);
}

// Both 0 and 360 are kept as they are, and turns are taken off only until the value is in range:
// 720 ends at 360, not 0, and -360 ends at 0. Infinity and NaN give 0.
TEST_F(PanelControls, HeadingLabelsWrap) {
  const struct {
    float in, out;
  } cases[] = {{-10, 350}, {370, 10}, {360, 360}, {0, 0}, {720, 360}, {-360, 0}, {1e30f, std::fmod(1e30f, 360.0f)},
               {INFINITY, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(PANEL_wrap_360(c.in), c.out) << c.in;
}

// Only the tick counter is checked, not pixels. With the same value and step, orientation 1 leaves
// out the ticks below 0 and has 6 where orientation 2 has 8. Zero, negative and NaN steps give no
// ticks, and a tiny step is limited to one tick per pixel, 101 here, so the loop stays bounded.
TEST_F(PanelControls, ClearTapeTicks) {
  load_white_image(647 + 3 + 900, 64, 16);  // layer 3 digit strip
  const struct {
    const char* note;
    float       value, step;
    int         orient, ticks;
  } cases[] = {
      {"speed tape stops at 0", 15, 10, 1, 6},
      {"altitude tape runs through 0", 15, 10, 2, 8},
      {"no step, no ticks", 15, 0, 2, 0},
      {"negative step", 15, -5, 2, 0},
      {"NaN step", 15, NAN, 2, 0},
      {"tiny step: one tick per pixel", 15, 1e-9f, 2, 101},
      {"NaN value", NAN, 10, 2, 0},
      {"speed tape far below 0: its range ends before 0", -1e30f, 10, 1, 0},
  };
  for (const auto& c : cases) {
    context_for(3, 557, 1.0f, WX, WY);
    plot_clear_tape(20, 0, 0, 50, c.value, 3, c.step, 5, 2, 2.0f, c.orient, 2);
    EXPECT_EQ(PANEL_clear_tape_ticks, c.ticks) << c.note;
  }
}

// A drum strip of 140 rows whose row r has colour r; five drums share its
// 60 columns (an instrument type without a drum file: the even split).
TEST_F(PanelControls, DrumsReadBackFromTheFrame) {
  // The colour equals the row number, so the blue byte of a pixel tells which row of the strip is
  // showing.
  load_image(647 + 3, 60, 140, [](int, int y) { return (unsigned)y; });
  load_white_image(647 + 3 + 600, 8, 20);  // layer 2: the window, 20 high
  // The expected drum positions run from the highest digit to the lowest. A 0 behind a leading
  // digit shows as 10 on the strip, so 1200 ends in 10, 10, while leading zeros stay at 0. The
  // sign is dropped for -250. For 9.6 the tens drum already shows 1 and the last one stands at
  // -0.4, just short of 0.
  const struct {
    float value;
    float drums[5];
  } cases[] = {
      {1230.4f, {0, 1, 2, 3, 0.4f}},
      {1200.0f, {0, 1, 2, 10, 10}},
      {-250.0f, {0, 0, 2, 5, 10}},
      {9.6f, {0, 0, 0, 1, -0.4f}},
  };
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(3, 515, 1.0f, WX, WY);
    plot_solid_0_10_vert(0, 0, c.value, 5, -1, 1, 0);
    for (int i = 0; i < 5; ++i) {
      // Row c = 140 (v + 1.5) / 14 sits at the window's centre.
      const float want = 10.0f * (c.drums[i] + 1.5f);
      // The strip is 60 pixels wide and centred on the slot, so drum i covers 12 pixels from WX -
      // 30 and is read in its middle: drum 0 at WX - 24. For a drum at 3 the expected row is 10 x
      // 4.5 = 45.
      const int   got  = (int)(pixel_at((int)WX - 30 + 12 * i + 6, (int)WY) & 0xFF);
      EXPECT_NEAR(got, want, 1.0f) << c.value << " drum " << i;
    }
  }
  // Counts beyond six and non-finite values draw and end.
  plot_solid_0_10_vert(0, 0, NAN, 40, -1, 1, 0);
  plot_solid_0_10_vert(0, 0, 1e30f, 0, -1, 1, 0);
}

// Values 0 to 100 lie on rows 10 to 110, so 50 shows row 60. Values beyond either end stay on the
// end row instead of running off the strip.
TEST_F(PanelControls, VerticalTapeStopsAtItsEnds) {
  v_bot_tape[1][0] = 0, v_top_tape[1][0] = 100, t_bot_tape[1][0] = 10, t_top_tape[1][0] = 110;
  const struct {
    float value;
    int   row;
  } cases[] = {{-50, 10}, {500, 110}, {50, 60}};
  // The strip alone: the window's layer stays empty, so it covers nothing.
  load_image(647 + 3, 10, 128, [](int, int y) { return (unsigned)y; });
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(3, 512, 1.0f, WX, WY);
    tex_dy_vis[2] = 20.0f;  // the window's height without drawing it
    plot_solid_tape_vert(0, 0, c.value, 0, 1);
    EXPECT_NEAR((int)(pixel_at((int)WX, (int)WY) & 0xFF), c.row, 1) << c.value;
  }
  // Type 557 has no vertical tape here, so the call must stop with an alert.
  const AlertRecord a = expect_fatal_alert([] {
    ins_type = 557;
    plot_solid_tape_vert(0, 0, 0, 0, 1);
  });
  EXPECT_EQ(a.l1, "Bad plot_solid_tape_vert type!");
}

// A frame of the whole panel plus direct calls to the primitives and commands must not touch the
// heap once it has warmed up.
TEST_F(PanelControls, ControlsAndTapesAllocateNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  // Every control type of both panels, and the others of their drawers.
  const int types[] = {1, 2, 3, 4, 5, 68, 67, 87, 18, 66, 134, 138, 140, 551, 149, 153, 154, 155, 156, 157, 158, 162,
                       142, 14, 83, 35, 150, 9, 29, 56, 59, 630, 652, 657, 97, 106, 124, 145, 402};
  for (int s = 0; s < (int)std::size(types); ++s) place(s, types[s], 20.0f * s, 300.0f);
  // Each slot gets an image in all four layers; the layers of one slot lie 300 texture numbers
  // apart.
  for (int s = 0; s < (int)std::size(types); ++s)
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 16, 8);
  veh[0].num_engines  = 2;
  veh[0].gear_retract = 1;
  PANEL_test_record_bind(nullptr);
  // The panel update moves the drawing context from slot to slot, so it is set again before the
  // primitives are called directly.
  auto frame = [] {
    APP_update_panel();
    context_for(0, 515, 1.0f, WX, WY);
    plot_solid_0_10_vert(0, 0, 1230.4f, 5, 0, 1, 0);
    plot_clear_tape(20, 0, 0, 50, 15.0f, 3, 5, 2, 2, 2.0f, 2, 2);
    update_trims(24, 1);
    update_rocket(0, 406, 0.04f);
    update_dashbool(1, 0);
  };
  // Allocations made on first use fall in the warm-up and are not counted; only those that recur
  // each frame fail the test.
  EXPECT_EQ(allocations_after_warmup(frame), 0);
}

// Single-press commands flip their field in either direction, so some cases start at 1. Code 20 is
// checked on the second of the two engines.
TEST_F(PanelControls, JoystickCommandsWorkTheirSwitches) {
  veh[0].num_engines = 2;
  const struct {
    int      code;
    int32_t* field;
    int      before, after;
  } cases[] = {
      {20, &stg.idle_speed[1], 0, 1},     {103, &stg.water_scoop, 0, 1},  {105, &stg.dumping_fuel, 1, 0},
      {113, &stg.fadec_on[0], 0, 1},      {114, &stg.yaw_damper_on, 0, 1}, {115, &stg.art_stab_on, 1, 0},
      {117, &stg.arrest_gear, 0, 1},      {118, &stg.chute_on, 0, 1},     {119, &stg.pre_rotating, 0, 1},
  };
  for (const auto& c : cases) {
    *c.field = c.before;
    JOY_press_one(c.code);
    EXPECT_EQ(*c.field, c.after) << "command " << c.code;
  }
  // 104 jettison drops the load at once; 108 fires the take-off rockets
  // while any burn is left.
  flt[0].m_jettison = 50.0f;
  JOY_press_one(104);
  EXPECT_EQ(flt[0].m_jettison, 0.0f);
  flt[0].jato_left = 3.0f;
  JOY_press_one(108);
  EXPECT_EQ(stg.jato_on, 1);
  // 123: one stroke of the emergency gear pump, then of the flap pump; a
  // failed leg stays where it is.
  veh[0].gear_retract = 1;
  // One stroke moves the leg by at least 0.75 / 10 = 0.075 of its travel, so from 0.5 it must pass
  // 0.57. Leg 1 is failed through entry 341 + 1 and must keep exactly 0.5.
  veh[0].gear_pumps   = 10.0f;
  flt[0].gear_handle  = 1;
  for (int g = 0; g < 2; ++g) veh[0].gear[g].gear_type = 2, veh[0].gear[g].dep_rat = 0.5f;
  flt[0].fail_stat[341 + 1] = 6;
  JOY_press_one(123);
  EXPECT_GT(veh[0].gear[0].dep_rat, 0.5f + 0.07f) << "at least 0.75 / 10 of the travel";
  EXPECT_EQ(veh[0].gear[1].dep_rat, 0.5f);
  // Held: the thrusters (2 periods) and the trims (0.05 a second).
  mnw.prd_FM = 0.02f;
  // JOY_press_always stands for a button held during the frame: command 101 must fire mode 402
  // with an end time still ahead of the clock.
  JOY_press_always(101);
  EXPECT_EQ(flt[0].rocket_mode, 402);
  EXPECT_GT(flt[0].rocket_timeout, mnw.totl_time);
  veh[0].ailn_trim_speedrat = 1.0f;
  flt[0].ailn_trim          = 0.0f;
  JOY_press_always(34);
  EXPECT_GT(flt[0].ailn_trim, 0.0f);
}
