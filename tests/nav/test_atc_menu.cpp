// The request menu's choices: what each row and list entry sends or
// changes, and leaving the flight-plan form it opens. (Its drawing is
// tested on a window with the 2-D drawing's tests.)

#include <gtest/gtest.h>

#include <string>

#include "atc_fixture.h"
#include "shell/hl_mnw.h"

namespace {

const std::string CSM = "Cessna one seven two sierra papa ";

class AtcMenu : public AtcFixture {
protected:
  int here_ = -1;
  void SetUp() override {
    AtcFixture::SetUp();
    set_planet_specs(0);
    env.lat_sou        = 33;
    env.lon_wes        = -118.5f;
    flt[0].dob_lat     = 34;
    flt[0].dob_lon     = -117;
    here_              = add_airport("Home Field", "KHOM", {runway("06", 60, 3000, 34.0f, -117.0f)});
    msc.loc_apt_wrl    = here_;
    mnw.top_win        = 0;
    sync_mouse();
  }
  // The selection follows the mouse only when it moves: one pass over an
  // empty list takes the mouse where it rests.
  static void sync_mouse() {
    mnw.mx         = 5000;
    mnw.my         = 5000;
    atc.menu_up    = 1;
    atc.menu_level = 7;
    plot_atc_options(1);
    atc = {};
    TEXT_copy(atc.callsign_for_us, "Cessna");
  }
  // Opens the menu at 'level' and chooses column i, row j.
  static void choose(int level, int i, int j) {
    atc.menu_up    = 1;
    atc.menu_level = level;
    atc.sel_i      = i;
    atc.sel_j      = j;
    plot_atc_options(1);
  }
};

TEST_F(AtcMenu, RowsSendTheirRequests) {
  struct Case {
    int         row;
    bool        ground;
    std::string reply;  // spoken; "" none
    int         up, level;
  } cases[] = {
      {2, false, "", 1, 1},   {3, false, "", 1, 2},   {12, false, "", 1, 3}, {13, false, "", 1, 4},
      {14, false, "", 1, 5},  {15, false, "", 1, 6},  {16, false, "", 1, 7},
      {18, false, CSM + "Wind calm.", 0, 0},
      {19, false, CSM + "altimeter 2992.", 0, 0},
      {20, false, CSM + "understand missed approach. Hold as published. Say intentions when able.", 0, 0},
      {26, false, CSM + "we are not running the lights right now.", 0, 0},
      {27, false, CSM + "we are not running the lights right now.", 0, 0},
      {23, false, CSM + " I could not find any carriers in the area! You might head over to the ocean for this...", 0, 0},
      {24, true, CSM + " I could not find any frigates in the area! You might head over to the ocean for this...", 0, 0},
      {20, true, "", 0, 0},  // hidden on the ground: the menu only closes
      {12, true, "", 0, 0},
      {4, false, "", 0, 0},  // an empty row
      {10, false, "", 0, 0}, // taxi is for the ground
      {10, true, CSM + "taxi runway 0 6.", 0, 0},
      {11, true, CSM + "fly runway heading cleared for take off runway 0 6.", 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    vec_apt[(size_t)here_].atc_twr = 1;
    flt[0].onground_all            = c.ground ? 1 : 0;
    choose(0, 0, c.row);
    EXPECT_EQ(said(), c.reply) << "row " << c.row;
    EXPECT_EQ(atc.menu_up, c.up) << "row " << c.row;
    if (c.up) EXPECT_EQ(atc.menu_level, c.level) << "row " << c.row;
  }
}

TEST_F(AtcMenu, ListRowsCancelThePlanAndVectors) {
  for (int row = 12; row <= 16; row++) {
    SetUp();
    fpl.onfile = fpl.activated = atc.vectors_in_progress = 1;
    choose(0, 0, row);
    EXPECT_EQ(fpl.onfile + fpl.activated + atc.vectors_in_progress, 0) << row;
  }
}

TEST_F(AtcMenu, FlightPlanRows) {
  // Picking up a filed plan.
  fpl.onfile     = 1;
  atc.plan_phase = 7;
  choose(0, 0, 5);
  EXPECT_EQ(fpl.activated, 1);
  EXPECT_EQ(atc.plan_phase, 0);
  EXPECT_EQ(atc.menu_up, 0);
  EXPECT_EQ(said(), "");
  // Closing it.
  atc.vectors_in_progress = 1;
  choose(0, 0, 6);
  EXPECT_EQ(said(), "N172SP flight plan closed. Squawk 1 2 0 0. Good day.");
  EXPECT_EQ(fpl.onfile + fpl.activated + atc.vectors_in_progress, 0);
  // Checking in on a new frequency (with ground: the ramp, and no new one).
  atc.waiting_new_frq = 1;
  atc.plan_phase      = 9;
  choose(0, 0, 7);
  EXPECT_EQ(atc.waiting_new_frq, 0);
  EXPECT_EQ(said(), CSM + "taxi to the ramp.");
  // Say again repeats what was said.
  stl.verbal_string   = "Cessna one two, say again.";
  stl.verbal_timeout  = 0;
  mnw.real_time       = 100;
  choose(0, 0, 8);
  EXPECT_EQ(said(), "Cessna one two, say again.");
  EXPECT_FLOAT_EQ(stl.verbal_timeout, 100 + 6 + 0.125f * 26);
}

TEST_F(AtcMenu, FilingOpensTheFormAndLeavingItFilesAmendsOrRefuses) {
  add_airport("Far Field", "KFAR", {runway("09", 90, 2000, 34.3f, -117.0f)});
  struct Case {
    const char* arr;
    int         activated;
    std::string reply;
    int         onfile;
  } cases[] = {
      {"KFAR", 0, "", 1},
      {"KFAR", 1, CSM + "flight plan amended as requested.", 1},
      {"KNON", 0,
       CSM + "I am unable to find an airport with that identifier. You will need to file to an airport that I have in "
             "my computer.",
       0},
  };
  for (const Case& c : cases) {
    SetUp();
    add_airport("Far Field", "KFAR", {runway("09", 90, 2000, 34.3f, -117.0f)});
    atc.vectors_in_progress = 1;
    choose(0, 0, 0);
    EXPECT_EQ(mnw.top_win, 24);
    EXPECT_STREQ(fpl.dep_id_str, "KHOM");
    EXPECT_EQ(atc.menu_up, 0);
    TEXT_copy(fpl.arr_id_str, c.arr);
    fpl.activated = c.activated;
    fpl.onfile    = c.activated;
    MACIBM_startwind(0, "");
    EXPECT_EQ(said(), c.reply) << c.arr << " activated " << c.activated;
    EXPECT_EQ(fpl.onfile, c.onfile) << c.arr;
    if (c.onfile) {
      EXPECT_EQ(atc.plan_apt_wrl, 1) << c.arr;
      EXPECT_EQ(atc.vectors_in_progress, 0) << c.arr;
    }
  }
}

TEST_F(AtcMenu, WithNoAirportHereTheFieldIsUntoweredAndNameless) {
  msc.loc_apt_wrl     = -1;
  flt[0].onground_all = 1;
  choose(0, 0, 10);  // hidden: only closes
  EXPECT_EQ(said(), "");
  EXPECT_EQ(atc.menu_up, 0);
  choose(0, 0, 0);
  EXPECT_STREQ(fpl.dep_id_str, "");
}

TEST_F(AtcMenu, ListEntriesSendTheirNamedRequests) {
  // Towered in region, untowered in region, towered out of the region.
  const int twr = here_;
  vec_apt[(size_t)twr].atc_twr = 1;
  add_airport("Quiet Strip", "KQST", {runway("18", 180, 800, 34.1f, -117.0f)}, false);
  add_airport("Outside", "KOUT", {runway("18", 180, 800, 36.0f, -117.0f)});
  vec_apt.back().in_reg = 0;
  add_aid(4, "KHOM 06 ILS", 34.0f, -117.0f, 60);
  add_aid(5, "KHOM 24 LOC", 34.0f, -117.0f, 240);
  add_aid(6, "KHOM 06 GS", 34.0f, -117.0f, 60);
  add_aid(4, "KOUT 18 ILS", 36.0f, -117.0f, 180, false);
  struct Case {
    int         level, j;
    std::string reply_start;
  } cases[] = {
      {1, 0, "Home Field information "},
      {2, 0, "Quiet Strip information "},
      {3, 1, CSM + "turn left heading 3 6 0 vectors Quiet Strip."},
      {4, 0, CSM + "Wind calm, cleared to land runway 0 6 Home Field."},
      {1, 1, ""},  // past the end: nothing
      {5, 0, CSM + "turn left heading 2 2 0 climb and maintain 1500 feet vectors KHOM 06 ILS, "},
      {3, 2, ""},
  };
  for (const Case& c : cases) {
    stl.verbal_string.clear();
    choose(c.level, 0, c.j);
    EXPECT_EQ(atc.menu_up, 0);
    EXPECT_EQ(said().substr(0, c.reply_start.size()), c.reply_start) << "level " << c.level << " row " << c.j;
    if (c.reply_start.empty()) EXPECT_EQ(said(), "") << "level " << c.level << " row " << c.j;
  }
}

TEST_F(AtcMenu, SeventhColumnCannotBeSelected) {
  for (int k = 0; k < 181; k++) add_airport("Field " + std::to_string(k), "KF", {runway("09", 90, 1000, 34.0f, -117.0f)});
  // Column 6 is held to 5: row 0 of column 5 is entry 150 (here is entry 0).
  choose(3, 6, 0);
  EXPECT_NE(said().find("vectors Field 149."), std::string::npos) << said();
  EXPECT_EQ(atc.sel_i, 5);
}

TEST_F(AtcMenu, SelectionFollowsTheMouseOnlyPastHalfAUnit) {
  // From rest at (5000, 5000), far below the menu: following it would put
  // the selection on row 0.
  struct Step {
    float dx, dy;
    int   keyed_j, want_j;
  } steps[] = {
      {0.5f, 0.0f, 3, 3},   // half a unit is no move: the keyed row stays
      {0.0f, -0.5f, 4, 4},
      {0.5f, 0.5f, 5, 5},
      {0.6f, 0.0f, 6, 0},   // past half a unit: the mouse takes over
  };
  for (const Step& s : steps) {
    sync_mouse();
    mnw.mx = 5000 + s.dx;
    mnw.my = 5000 + s.dy;
    choose(2, 0, s.keyed_j);  // an empty list: only closes
    EXPECT_EQ(atc.sel_j, s.want_j) << s.dx << ", " << s.dy;
  }
  // To a point of the menu: column 1, row 13.
  mnw.mx      = mnw.extra_sx + 5 + 170 + 20;
  mnw.my      = mnw.extra_ty + 737 - 13 * 10 + 2;
  atc.menu_up = 1;
  plot_atc_options(1);
  EXPECT_EQ(atc.sel_i, 1);
  EXPECT_EQ(atc.sel_j, 13);
}

}  // namespace
