// test_panel_pass.cpp -- the panel pass: every type reaches its drawer once,
// the per-pass counters, the power and lighting context, the outside
// context, the hover help, the 3-D panel predicate and the bad-type alert.

#include <cmath>

#include "panel/panel_test_support.h"

// The dispatch table, one row per range of types, as the panel's design
// lists it; "" for the rows that draw nothing. Types 173-208 call the
// avionics' drawers (the radio heads, the GPS and the flight-management
// unit), which report to no recorder; 0 is the placard's text, drawn here (checked in the picture
// test).
static const struct {
  int         lo, hi;
  const char* drawer;
} DISPATCH[] = {
    {1, 81, "update_dashbool"},       {82, 96, "update_dashbool"},    {97, 130, "update_rhe"},
    {131, 132, ""},                   {133, 148, "update_econs"},      {149, 157, "update_flaps"},
    {158, 165, "update_trims"},       {166, 167, "update_clock"},      {168, 171, "update_timer"},
    {172, 172, "update_HM_chrono"},   {207, 208, ""}          ,        {209, 217, ""},
    {218, 218, "update_EFIS_mode"},   {219, 226, "update_EFIS_map"},   {227, 229, "HITS_render"},
    {230, 230, "update_orb_prim"},    {231, 231, "update_orb_horz"},   {232, 232, "update_orb_vert"},
    {233, 233, "update_avidyne_PFD"}, {234, 234, "update_avidyne_MFD"}, {235, 264, "update_EFIS_element"},
    {265, 266, "update_ECAM"},        {267, 267, "update_CARTER"},     {268, 272, "update_ECAM_mode"},
    {273, 294, "update_num_eng"},     {295, 367, "update_eng_asi"},    {368, 375, "update_sqr_eng"},
    {376, 394, "update_annunciator"}, {395, 396, "update_dashbool"},   {397, 401, "update_cabin_press"},
    {402, 407, "update_rocket"},      {408, 411, "update_fuel"},       {412, 414, "update_thermo"},
    {415, 478, "update_otto"},        {479, 498, ""},                  {499, 514, "update_eng_asi"},
    {515, 516, "plot_solid_0_10_vert"}, {517, 519, "update_AOA"},      {520, 532, "update_art_horiz"},
    {533, 542, "update_altitude"},    {543, 545, "update_radalt"},     {546, 546, "update_turn"},
    {547, 547, "update_needle"},      {548, 550, "update_slip"},       {551, 553, "update_compass"},
    {554, 556, "update_DG"},          {557, 569, "update_HSI"},        {570, 570, "update_eng_asi"},
    {571, 580, "update_VVI"},         {581, 588, "update_VOR"},        {589, 592, "update_dme_dig_disp"},
    {593, 613, "update_RMI_ADF"},     {614, 615, "update_Gmeter"},     {616, 617, "update_totenergy"},
    {618, 618, "plot_solid_0_10_vert"}, {619, 619, "update_baro_pressdig"}, {620, 620, "update_stormscope"},
    {621, 621, "update_stall"},       {622, 622, "plot_solid_0_10_vert"}, {623, 623, "update_water_quan"},
    {624, 624, "update_suction"},     {625, 625, "update_engine_sync"}, {626, 629, ""},
    {630, 630, "update_dashbool"},    {631, 632, "update_sqr_eng"},    {633, 633, "update_annunciator"},
    {634, 634, "update_EFIS_element"}, {635, 635, "update_econs"},     {636, 639, "update_dashbool"},
    {640, 640, "update_cabin_press"}, {641, 641, "update_dashbool"},   {642, 642, "update_AOA"},
    {643, 644, "update_dashbool"},    {645, 646, "update_sqr_eng"},    {647, 647, "update_dashbool"},
    {648, 650, "update_RMI_ADF"},     {651, 651, "update_otto"},       {652, 652, "update_dashbool"},
    {653, 653, "update_otto_console"}, {654, 654, "update_dashbool"},  {655, 655, "update_AOA"},
    {656, 656, "update_otto_stec"},   {657, 658, "update_dashbool"},   {659, 659, "update_econs"},
    {660, 660, "update_430"},         {661, 662, "update_otto"},       {663, 664, "update_eng_asi"},
    {665, 665, "update_DG"},          {666, 666, "update_compass"},    {667, 672, "update_defs"},
    {673, 673, "update_cg"},          {674, 676, "update_dashbool"},   {677, 680, "update_otto"},
    {681, 683, "update_fuel"},        {684, 685, "update_dig_oil"},    {686, 686, "update_eng_asi"},
    {687, 687, "update_dashbool"},    {688, 688, "update_ECAM"},
};

using PanelPass = PanelGL;

TEST_F(PanelPass, EachTypeReachesItsRowsDrawerOnce) {
  int covered = 0;
  for (const auto& row : DISPATCH) {
    for (int t = row.lo; t <= row.hi; ++t) {
      ++covered;
      place(7, t, 100.0f, 200.0f);
      seen_calls().clear();
      APP_update_panel();
      // The oil pair and the CHT/EGT pair draw two needles. A drawer may
      // use primitives that report too (drums, knobs), and the EFIS
      // element drawer hands its built elements on: the row's drawer comes
      // first and is called 'want' times.
      const size_t want = row.drawer[0] == 0 ? 0 : (t == 364 || t == 365) ? 2 : 1;
      size_t       own  = 0;
      for (const SeenCall& c : seen_calls()) {
        own += c.name == row.drawer;
        EXPECT_EQ(c.type, t);
        EXPECT_EQ(c.slot, 7);
      }
      ASSERT_EQ(own, want) << "type " << t;
      if (want > 0) EXPECT_EQ(seen_calls()[0].name, row.drawer) << "type " << t;
      if (want == 0) EXPECT_TRUE(seen_calls().empty()) << "type " << t;
    }
  }
  // Every type but the placard and the avionics' 34 has a row here.
  EXPECT_EQ(covered, INS_TYPE_COUNT - 1 - 34);
}

TEST_F(PanelPass, SlotOriginIsRoundedAndTheOutsideContextComesBack) {
  mnw.win_x     = 3.0f;
  mnw.win_y     = 4.0f;
  mnw.extra_sx  = 0.25f;
  zoom.Pscroll_pix = 10.0f;
  place(12, 557, 100.5f, 200.25f, 1.5f);  // 3.0 + 100.5 + 0.25 = 103.75 -> 104; 4 + 200.25 - 10 = 194.25 -> 194
  veh[0].ins_specs[12] = 3;               // copilot side, emergency bus
  APP_update_panel();
  // The HSI's knobs report their calls too: its own call is the one.
  const std::vector<SeenCall> hsi = calls_named("update_HSI");
  ASSERT_EQ(hsi.size(), 1u);
  EXPECT_EQ(hsi[0].win_x, 104.0f);
  EXPECT_EQ(hsi[0].win_y, 194.0f);
  EXPECT_EQ(hsi[0].size, 1.5f);
  EXPECT_EQ(mnw.win_x, 3.0f);
  EXPECT_EQ(mnw.win_y, 4.0f);
  EXPECT_EQ(ins_type, -1);
  EXPECT_EQ(ins_index, 0);
  EXPECT_EQ(ins_size, 1.0f);
  EXPECT_EQ(ins_copi01, 0);
  EXPECT_EQ(ins_emer01, 0);
}

TEST_F(PanelPass, EnginesGearsAndUnitsFollowSlotOrder) {
  const struct {
    const char*      note;
    int              engines;
    std::vector<int> engine_kinds, gear_kinds, types;
    const char*      drawer;
    std::vector<int> a;  // first argument of each call, in order
  } cases[] = {
      // Jet then piston: both propeller-RPM gauges find engine 1, the
      // second search wrapping back to it.
      {"prop RPM pair on a jet-piston twin", 2, {4, 0}, {}, {295, 295}, "update_eng_asi", {1, 1}},
      // Gear 0 is shown by the first light although it is of kind 0;
      // only the later steps skip kinds 0 and 1.
      {"Garmin 430 units", 1, {0}, {}, {660, 660, 660}, "update_430", {0, 1, 1}},
      {"N1 APU gauge always engine 0", 2, {0, 0}, {}, {664, 664}, "update_eng_asi", {0, 0}},
  };
  for (const auto& c : cases) {
    veh[0].num_engines = c.engines;
    for (size_t e = 0; e < c.engine_kinds.size(); ++e) veh[0].engn[e].engn_type = c.engine_kinds[e];
    for (int g = 0; g < VEH_GEAR; ++g) veh[0].gear[g].gear_type = g < (int)c.gear_kinds.size() ? c.gear_kinds[g] : 0;
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    for (size_t i = 0; i < c.types.size(); ++i) place((int)i * 3, c.types[i]);
    seen_calls().clear();
    APP_update_panel();
    const std::vector<SeenCall> calls = calls_named(c.drawer);
    ASSERT_EQ(calls.size(), c.a.size()) << c.note;
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].a, c.a[i]) << c.note << ", call " << i;
  }
}

TEST_F(PanelPass, GearLightsAndStartersHandTheirIndexSecond) {
  const struct {
    const char*      note;
    int              engines;
    std::vector<int> gear_kinds, types, b;
  } cases[] = {
      {"gear lights on kinds 0, 2, 2", 1, {0, 2, 2}, {82, 82, 82}, {0, 1, 2}},
      {"gear lights skip absent gears", 1, {2, 0, 1, 2}, {83, 84, 85}, {0, 3, 0}},
      {"starters wrap over two engines", 2, {}, {87, 88, 89, 652}, {0, 1, 0, 1}},
      {"inverters wrap over two", 0, {}, {93, 93, 93}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    veh[0].num_engines = c.engines;
    for (int g = 0; g < VEH_GEAR; ++g) veh[0].gear[g].gear_type = g < (int)c.gear_kinds.size() ? c.gear_kinds[g] : 0;
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    for (size_t i = 0; i < c.types.size(); ++i) place((int)i, c.types[i]);
    seen_calls().clear();
    APP_update_panel();
    ASSERT_EQ(seen_calls().size(), c.b.size()) << c.note;
    for (size_t i = 0; i < c.b.size(); ++i) EXPECT_EQ(seen_calls()[i].b, c.b[i]) << c.note << ", call " << i;
  }
}

TEST_F(PanelPass, OilPairSharesTheOilCounters) {
  // Three pistons; 362 and 363 take engine 0, then 364 takes the next of
  // each: oil temperature (needle 0) and oil pressure (needle 1) engine 1;
  // a second 362 then shows engine 2.
  veh[0].num_engines = 3;
  for (int e = 0; e < 3; ++e) veh[0].engn[e].engn_type = 1;
  place(0, 362);
  place(1, 363);
  place(2, 364);
  place(3, 362);
  APP_update_panel();
  const std::vector<SeenCall> c = calls_named("update_eng_asi");
  ASSERT_EQ(c.size(), 5u);
  const int want[5][3] = {{362, 0, 0}, {363, 0, 0}, {364, 1, 0}, {364, 1, 1}, {362, 2, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(c[i].type, want[i][0]) << i;
    EXPECT_EQ(c[i].a, want[i][1]) << i;
    EXPECT_EQ(c[i].b, want[i][2]) << i;
  }
}

TEST_F(PanelPass, NoEnginesKeepsEveryIndexInTheEightRecords) {
  veh[0].num_engines = 0;
  for (int s = 0; s < 20; ++s) place(s, s % 2 ? 90 : 296);
  APP_update_panel();
  ASSERT_EQ(seen_calls().size(), 20u);
  for (const SeenCall& c : seen_calls()) {
    const int e = c.name == "update_dashbool" ? c.b : c.a;
    EXPECT_GE(e, 0);
    EXPECT_LE(e, 7);
  }
}

TEST_F(PanelPass, AnnunciatorCodeNamesItsEngines) {
  const struct {
    int code;
    int lit_mask;  // engines 0..7 expected lit, as bits
  } cases[] = {{16, 16}, {511, 255}, {256, 0}, {0, 0}, {1 | 128, 129}};
  for (const auto& c : cases)
    for (int e = -1; e <= 8; ++e) {
      const int want = (e >= 0 && e <= 7 && (c.lit_mask >> e) & 1) ? 1 : 0;
      EXPECT_EQ(get_ann_code_eng(c.code, e), want) << "code " << c.code << " engine " << e;
    }
}

TEST_F(PanelPass, LitLayersArePickedPerLayer) {
  // Lights on, and a lit image only for layer 0 of slot 5.
  load_white_image(1848 + 5, 8, 8);
  const struct {
    int  lights;
    int  over[4];
  } cases[] = {{1, {1848, 947, 1247, 1547}}, {0, {647, 947, 1247, 1547}}};
  for (const auto& c : cases) {
    skyc.cockpit_lites_on_priv = c.lights;
    place(5, 557);
    seen_calls().clear();
    APP_update_panel();
    const std::vector<SeenCall> hsi = calls_named("update_HSI");
    ASSERT_EQ(hsi.size(), 1u);
    for (int L = 0; L < 4; ++L) EXPECT_EQ(hsi[0].over[L], c.over[L]) << "lights " << c.lights << " layer " << L;
  }
}

TEST_F(PanelPass, UnpoweredTypeOnAFailedEmergencySlotStillDraws) {
  stg.battery  = 1;
  stg.avionics = 1;
  const struct {
    int failed;
  } cases[] = {{0}, {1}};
  for (const auto& c : cases) {
    place(4, 614);
    veh[0].ins_specs[4]              = 1;
    flt[0].fail_stat[26 + 4]         = c.failed ? 6 : 0;
    seen_calls().clear();
    APP_update_panel();
    ASSERT_EQ(seen_calls().size(), 1u) << c.failed;
    EXPECT_EQ(seen_calls()[0].name, "update_Gmeter");
    EXPECT_EQ(seen_calls()[0].esys + seen_calls()[0].avio + seen_calls()[0].ac, 0) << c.failed;
  }
}

TEST_F(PanelPass, TypesOutsideTheCatalogueAreEmptySlots) {
  const int types[] = {689, 700, -2, -1000};
  for (int t : types) {
    place(9, t);
    seen_calls().clear();
    APP_update_panel();  // no alert
    EXPECT_TRUE(seen_calls().empty()) << t;
  }
  const AlertRecord a = expect_fatal_alert([] { PANEL_dispatch(689); });
  EXPECT_EQ(a.l1, "Bad instrument type!");
  EXPECT_EQ(a.l2, "689");
}

TEST_F(PanelPass, NonFiniteLayoutSkipsTheSlot) {
  const struct {
    float size, x, y;
  } cases[] = {{NAN, 0, 0}, {1, INFINITY, 0}, {1, 0, -INFINITY}};
  for (const auto& c : cases) {
    place(2, 557, c.x, c.y, c.size);
    place(3, 558);
    const int before = panel_skipped_slots;
    seen_calls().clear();
    APP_update_panel();
    const std::vector<SeenCall> hsi = calls_named("update_HSI");
    ASSERT_EQ(hsi.size(), 1u);
    EXPECT_EQ(hsi[0].slot, 3);
    EXPECT_EQ(panel_skipped_slots, before + 1);
  }
}

TEST_F(PanelPass, OldPanelGoesToTheLegacyPass) {
  veh[0].old_cus_layers = 1;
  place(0, 557);
  APP_update_panel();
  ASSERT_GE(seen_calls().size(), 1u);
  EXPECT_EQ(seen_calls()[0].name, "OLD_ins_loop");
  for (const SeenCall& c : seen_calls()) EXPECT_EQ(c.name.rfind("OLD_", 0), 0u) << c.name << ": the current pass draws nothing";
}

TEST_F(PanelPass, HoverHelpLastMatchWins) {
  // Two records overlapping at (100, 100); a scroll of 20 moves the panel.
  stl.ins_descrip_str = {"first", "second", "elsewhere"};
  stl.ins_descrip_x1  = {50, 90, 300};
  stl.ins_descrip_x2  = {150, 110, 400};
  stl.ins_descrip_y1  = {50, 100, 300};
  stl.ins_descrip_y2  = {150, 120, 400};
  const struct {
    int         view, show, look, wpn, top;
    float       mx, my, scroll;
    const char* want;
  } cases[] = {
      {1500, 1, 0, -1, 0, 100, 100, 0, "second"},
      {1500, 1, 0, -1, 0, 100, 80, 20, "second"},  // 80 + 20 on the lower edge
      {1500, 1, 0, -1, 0, 60, 60, 0, "first"},
      {1500, 1, 0, -1, 0, 10, 10, 0, ""},
      {1500, 0, 0, -1, 0, 100, 100, 0, ""},
      {1500, 1, 1, -1, 0, 100, 100, 0, ""},
      {1500, 1, 0, 2, 0, 100, 100, 0, ""},
      {1521, 1, 0, 2, 5, 100, 100, 0, "second"},  // 1521 asks nothing more
      {1517, 1, 0, -1, 0, 100, 100, 0, ""},
      {1500, 1, 0, -1, 4, 100, 100, 0, ""},
  };
  for (const auto& c : cases) {
    ren.view_type_act = c.view;
    msc.show_descrips = c.show;
    ren.mouse_look    = c.look;
    ren.wpn_to_track  = c.wpn;
    mnw.top_win       = c.top;
    mnw.mx            = c.mx;
    mnw.my            = c.my;
    zoom.Pscroll_pix  = c.scroll;
    stl.help_message.clear();
    APP_update_panel();
    EXPECT_EQ(stl.help_message, c.want) << c.view << " at " << c.mx << ", " << c.my;
  }
}

TEST_F(PanelPass, HoverRecordOfALoadedSlotAtSizeOne) {
  // The texture manager appends the record when it loads layer 0's day
  // image: a 40 x 20 image at (300, 400) answers from 280..320, 390..410.
  place(0, 557, 300.0f, 400.0f);
  scratch_dx = 40;
  scratch_dy = 20;
  std::memset(scratch_array, 255, 40 * 20 * 4);
  stl.ins_descrip_str.clear();
  stl.ins_descrip_x1.clear(), stl.ins_descrip_x2.clear(), stl.ins_descrip_y1.clear(), stl.ins_descrip_y2.clear();
  tman.load_texture(1, TEX_LOAD_PANEL, 647, TEX_FORMAT_RGBA, "scratch_array-hsi");
  msc.show_descrips = 1;
  ren.wpn_to_track  = -1;
  const struct {
    float mx, my;
    bool  hit;
  } cases[] = {{280, 390, true}, {320, 410, true}, {300, 400, true}, {279, 400, false}, {300, 411, false}};
  for (const auto& c : cases) {
    mnw.mx = c.mx;
    mnw.my = c.my;
    stl.help_message.clear();
    APP_update_panel();
    EXPECT_EQ(stl.help_message, c.hit ? ins_descrip[557] : std::string()) << c.mx << ", " << c.my;
  }
}

TEST_F(PanelPass, ThreeDPanelPredicateAgreesWithTheFrame) {
  const struct {
    int   view;
    float scale;
    int   object;       // the cockpit object shows in the view group
    int   exact_fwd;
    float off_lat_deg;  // a look offset
    float lookdown;
    int   want;
  } cases[] = {
      {1500, 1.0f, 0, 0, 0.0f, 0.0f, 0},    // straight ahead: the flat panel
      {1500, 1.0f, 0, 0, 5.0f, 0.0f, 1},    // turned: into the 3-D scene
      {1500, 1.0f, 0, 0, 5.0f, 1.0f, 0},    // a look-down counts as ahead
      {1500, 1.5f, 0, 0, 5.0f, 0.0f, 0},    // zoomed in: cannot be copied
      {1500, 1.0f, 1, 0, 5.0f, 0.0f, 0},    // the cockpit object shows
      {1500, 1.0f, 1, 0, 0.0f, 0.0f, 0},    // object not drawn straight ahead; flat panel
      {1500, 1.0f, 1, 1, 0.0f, 0.0f, 0},    // object drawn even straight ahead
      {1521, 1.0f, 0, 0, 0.0f, 0.0f, 1},
      {1521, 1.5f, 0, 0, 0.0f, 0.0f, 0},
      {1517, 1.0f, 0, 0, 5.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    ren.view_type_act                = c.view;
    mnw.xy_scale_coc                 = c.scale;
    veh[0].cockpit_M_inn             = c.object ? 0 : -1;
    veh[0].cockpit_M_out             = c.object ? 0 : -1;
    veh[0].plot_OBJ7_cock[0]         = c.object;
    veh[0].plot_OBJ7_cock[1]         = c.object;
    veh[0].plot_OBJ7_cock_exact_fwd  = c.exact_fwd;
    ren.off_lat_deg                  = c.off_lat_deg;
    zoom.Pact_lookdown               = c.lookdown;
    EXPECT_EQ(plot_Tolv3D_cock(), c.want) << c.view << " scale " << c.scale << " object " << c.object << " off "
                                          << c.off_lat_deg;
    // Clickable exactly when neither the object nor the 3-D panel shows.
    place(0, 557);
    APP_update_panel();
    const bool flat = (c.view == 1500 || c.view == 1521) && !c.want &&
                      !(c.object && c.scale <= 1.0f && (c.exact_fwd || c.off_lat_deg != 0.0f) && c.lookdown == 0.0f);
    EXPECT_EQ(is_3dc, flat ? 0 : 1) << c.view << " " << c.off_lat_deg;
  }
}

TEST_F(PanelPass, PassAllocatesNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  // Sixty instruments of every kind of row, placards included, with the
  // hover help on and a record under the mouse.
  for (int s = 0; s < 60; ++s) place(s, (s * 37) % INS_TYPE_COUNT, 10.0f * s, 300.0f);
  // Every layer of every slot holds an image, as after a load.
  for (int s = 0; s < 60; ++s)
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 16, 8);
  veh[0].num_engines = 2;
  snprintf(veh[0].tailnum, sizeof veh[0].tailnum, "KAV-01");
  msc.show_descrips   = 1;
  stl.ins_descrip_str = {"help"};
  stl.ins_descrip_x1 = {0}, stl.ins_descrip_x2 = {100}, stl.ins_descrip_y1 = {0}, stl.ins_descrip_y2 = {100};
  mnw.mx = mnw.my = 50;
  PANEL_test_record_bind(nullptr);
  // Warm-up: the help line takes its text, the GL driver compiles its
  // drawing states. Each pass ends its frame as the swap does.
  EXPECT_EQ(allocations_after_warmup(APP_update_panel), 0);
}
