// DO_ATC_menu.cpp -- the request menu, its lists of airports and aids and the requests it
// makes: the only part of the air traffic control that draws.
// Runs: main thread; each frame from the 2-D overlay while atc.menu_up is set, and on a pick.
// Reads: atc, fpl, flt[0], veh[0], msc, stl, mnw, vec_apt, vec_nav.  Writes: atc, fpl, stl (speech).

#include "nav/DO_ATC.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/DO_ATC_local.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"

using namespace do_atc;

// ===========================================================================
// [SECTION] Request menu
// ===========================================================================
namespace {

// Serves both as the number of fixed request rows and as the height of a list column, so a list
// cell stands for position column * 30 + row.
constexpr int   MENU_ROWS  = 30;
constexpr int   LIST_COLS  = 6;    // columns that can be selected
constexpr float ATC_SIZE_X = 170;  // column width, canvas units
constexpr float ATC_SIZE_Y = 10;   // row height
constexpr int   COL_HI     = 70;   // palette colour of a highlighted row
constexpr int   COL_TEXT   = 41;
constexpr int   FONT       = 100;

// Left edge and top row's text height of the menu; further rows go down from y2_text. They hold
// nothing usable until placed is set.
float x1_text = 0, y2_text = 0;
bool  placed  = false;
// State of each fixed row: 0 hidden and not selectable as a request, 1 shown, 2 shown highlighted.
// compute_states refills it, so it is current only after that call.
int   stat[MENU_ROWS];
float omx = 0, omy = 0;

// "here": the airport the aircraft is at; an index outside vec_apt (a start
// without an airport) is an untowered field with no name.
struct here_view {
  const char* name;
  const char* id;
  bool        tower;
};
here_view here() {
  const vec_apt_struct* a = apt_at(msc.loc_apt_wrl);
  if (!a) return {"", "", false};
  return {a->apt_name.c_str(), a->apt_id, a->atc_twr != 0};
}
const char* dest_name() {
  const vec_apt_struct* a = apt_at(atc.plan_apt_wrl);
  return a ? a->apt_name.c_str() : "";
}

// Starts from all rows hidden and switches on those that fit the flight and plan state. Rows 4, 9,
// 17, 22, 28 and 29 are never switched on and form the gaps between groups.
void compute_states() {
  const bool ground = flt[0].onground_all != 0;
  const bool filed  = fpl.onfile != 0;
  for (int& s : stat) s = 0;
  stat[0] = filed ? 0 : 2;
  stat[1] = filed ? 1 : 0;
  stat[2] = stat[3] = 1;
  // Rows 5 and 6 exclude each other: a filed plan is first offered for pick-up, highlighted, and
  // once activated can only be closed.
  stat[5] = filed && !fpl.activated ? 2 : 0;
  stat[6] = filed && fpl.activated ? 1 : 0;
  // The check-in row appears after handle_plan has sent the user to a new frequency and set
  // waiting_new_frq.
  stat[7] = atc.waiting_new_frq ? (filed ? 2 : 1) : 0;
  stat[8] = stl.verbal_string.empty() ? 0 : 1;
  // Taxi and take-off need a towered field under the aircraft. They are highlighted in plan phase
  // 3, which the clearance sets at such a field.
  const int taxi = ground && here().tower ? (filed && atc.plan_phase == 3 ? 2 : 1) : 0;
  stat[10] = stat[11] = taxi;
  for (int r = 12; r <= 16; r++) stat[r] = ground ? 0 : 1;
  for (int r = 18; r <= 19; r++) stat[r] = 1;
  stat[20] = stat[21] = ground ? 0 : 1;
  for (int r = 23; r <= 27; r++) stat[r] = 1;
}

// The text of fixed row 'row' into buf (cut to its size).
void row_text(int row, char* buf, size_t n) {
  // The registration may fill its array without a terminator, so the rows print it as %.*s with
  // this length; a plain %s could read past it.
  const size_t tl = tail_len();
  const int    t  = (int)tl;
  const char*  tail = veh[0].tailnum;
  buf[0]            = 0;
  switch (row) {
  case 0: std::snprintf(buf, n, "File flight plan"); break;
  case 1: std::snprintf(buf, n, "Amend flight plan"); break;
  case 2: std::snprintf(buf, n, "Get ATIS..."); break;
  case 3: std::snprintf(buf, n, "Get AWOS..."); break;
  case 5: std::snprintf(buf, n, "%.*s would like to pick up my flight plan.", t, tail); break;
  case 6: std::snprintf(buf, n, "%.*s would like to close my flight plan.", t, tail); break;
  case 7:
    // The named phases are those handle_plan enters together with waiting_new_frq. Departure is
    // called by the airport the aircraft is at; approach, tower and ground by the destination.
    switch (atc.plan_phase) {
    case 4: std::snprintf(buf, n, "%s departure %.*s with you.", here().name, t, tail); break;
    case 5: std::snprintf(buf, n, "Center, %.*s with you.", t, tail); break;
    case 6: std::snprintf(buf, n, "%s approach %.*s with you inbound.", dest_name(), t, tail); break;
    case 7: std::snprintf(buf, n, "%s tower %.*s with you inbound.", dest_name(), t, tail); break;
    case 9: std::snprintf(buf, n, "%s ground %.*s clear active.", dest_name(), t, tail); break;
    default: std::snprintf(buf, n, "%.*s with you.", t, tail); break;
    }
    break;
  case 8: std::snprintf(buf, n, "%.*s say again please.", t, tail); break;
  case 10: std::snprintf(buf, n, "%.*s request taxi to active %s", t, tail, here().name); break;
  case 11: std::snprintf(buf, n, "%.*s request take off %s", t, tail, here().name); break;
  case 12: std::snprintf(buf, n, "%.*s request vectors...", t, tail); break;
  case 13: std::snprintf(buf, n, "%.*s request landing...", t, tail); break;
  case 14: std::snprintf(buf, n, "%.*s request I L S...", t, tail); break;
  case 15: std::snprintf(buf, n, "%.*s request localizer...", t, tail); break;
  case 16: std::snprintf(buf, n, "%.*s request precision approach radar approach...", t, tail); break;
  case 18: std::snprintf(buf, n, "%.*s Wind check please!", t, tail); break;
  case 19: std::snprintf(buf, n, "%.*s Altimeter setting please!", t, tail); break;
  case 20: std::snprintf(buf, n, "%.*s Going missed approach.", t, tail); break;
  case 21: std::snprintf(buf, n, "%.*s DECLARING AN EMERGENCY, REQUEST VECTORS NEAREST FIELD!", t, tail); break;
  case 23: std::snprintf(buf, n, "%.*s request vectors to carrier!", t, tail); break;
  case 24: std::snprintf(buf, n, "%.*s request vectors to frigate!", t, tail); break;
  case 25: std::snprintf(buf, n, "%.*s request vectors to tanker!", t, tail); break;
  case 26: std::snprintf(buf, n, "%.*s request you bring the lites up please!", t, tail); break;
  case 27: std::snprintf(buf, n, "%.*s request you bring the lites down please!", t, tail); break;
  default: break;
  }
}

// Leaves atc.menu_level alone: a list pick closes the menu first and still needs the level to find
// its entry.
void close_menu() { atc.menu_up = 0; }

// Rows 12 to 16 open a list and end any plan and vectoring.
void open_list(int level) {
  // The plan is dropped as soon as the list opens, even if no entry is picked afterwards.
  atc.menu_level          = level;
  fpl.onfile              = 0;
  fpl.activated           = 0;
  atc.vectors_in_progress = 0;
}

// Carries out fixed row 'row', which must be within 0..29 with stat freshly computed. A hidden row
// just closes the menu.
void pick_row(int row) {
  const std::string tail(veh[0].tailnum, tail_len());
  if (stat[row] == 0) {
    close_menu();
    return;
  }
  switch (row) {
  case 0: {
    close_menu();
    const vec_apt_struct* a = apt_at(msc.loc_apt_wrl);
    // Cleared first so that a start without an airport leaves the departure blank. The copy takes
    // the size of dep_id_str, so apt_id must be at least that long.
    std::memset(fpl.dep_id_str, 0, sizeof fpl.dep_id_str);
    if (a) std::memcpy(fpl.dep_id_str, a->apt_id, sizeof fpl.dep_id_str);
    MACIBM_startwind(24, "fram ATC");
    break;
  }
  case 1:
    close_menu();
    MACIBM_startwind(24, "fram ATC");
    break;
  // The menu stays up here; the changed level makes the next plot_atc_options call show the list
  // instead.
  case 2: atc.menu_level = 1; break;
  case 3: atc.menu_level = 2; break;
  case 5:
    close_menu();
    fpl.activated  = 1;
    // Phase 0 makes the next handle_plan call issue the clearance.
    atc.plan_phase = 0;
    break;
  case 6:
    close_menu();
    fpl.onfile              = 0;
    fpl.activated           = 0;
    atc.vectors_in_progress = 0;
    speak(tail + " flight plan closed. Squawk 1 2 0 0. Good day.");
    break;
  case 7:
    close_menu();
    // Cleared before handle_plan, which may set it again for the next hand-off; clearing it
    // afterwards would lose that check-in.
    atc.waiting_new_frq = 0;
    handle_plan(1);
    break;
  case 8: {
    close_menu();
    // A copy, because speak takes its text by reference and speech is written to stl, where this
    // string lives.
    const std::string again = stl.verbal_string;
    speak(again);
    break;
  }
  case 10:
  case 11:
    close_menu();
    atc.vectors_in_progress = 0;
    controller_respond(std::string(row == 10 ? "request TAX" : "request TAK") + here().name);
    break;
  case 12:
  case 13:
  case 14:
  case 15:
  // Row 12 opens list level 3, and so on up to row 16 for level 7.
  case 16: open_list(row - 9); break;
  case 18: close_menu(); controller_respond("WIN"); break;
  case 19: close_menu(); controller_respond("ALT"); break;
  case 20: close_menu(); controller_respond("MIS"); break;
  case 21: close_menu(); controller_respond("DEC"); break;
  case 23: close_menu(); controller_respond("CAR"); break;
  case 24: close_menu(); controller_respond("FRI"); break;
  case 25: close_menu(); controller_respond("TAN"); break;
  case 26: close_menu(); controller_respond("BRI"); break;
  case 27: close_menu(); controller_respond("DIM"); break;
  default: close_menu(); break;
  }
}

// Walks the entries of the current list in index order: fn(entry index,
// position in the list) for each; stops when fn returns false.
template <class Fn>
void for_list(Fn fn) {
  const int level = atc.menu_level;
  // Counts only entries that pass the filter: if airports 0, 3 and 7 qualify, they get positions
  // 0, 1 and 2. Drawing and picking both rely on this numbering, so they agree on which entry a
  // cell holds.
  int       pos   = 0;
  if (level >= 1 && level <= 4) {
    for (size_t i = 0; i < vec_apt.size(); i++)
      if (use_apt((int)i) && !fn((int)i, pos++)) return;
  } else {
    // Levels 5, 6 and 7 list aid types 4, 5 and 6. Level 0 would also land here, so callers make
    // sure a list is open.
    const int type = level == 5 ? 4 : level == 6 ? 5 : 6;
    for (size_t i = 0; i < vec_nav.size(); i++)
      if (vec_nav[i].in_reg && vec_nav[i].type == type && !fn((int)i, pos++)) return;
  }
}

// 'index' points into vec_apt for levels 1 to 4 and into vec_nav above, as for_list hands it out.
// Levels 1 and 2 ask for airport information; the others become a spoken request.
void pick_entry(int index) {
  const int level = atc.menu_level;
  if (level <= 2) {
    get_ATIS(index);
    return;
  }
  // Indexed by menu level; the first three stay empty because levels up to 2 have already
  // returned. The name follows the three-letter code without a blank.
  static const char* const prefix[8] = {"", "", "", "request VEC", "request LAN", "request ILS", "request LOC",
                                        "request PAR"};
  const std::string name = level <= 4 ? vec_apt[(size_t)index].apt_name : std::string(vec_nav[(size_t)index].nav_name);
  controller_respond(prefix[level] + name);
}

}  // namespace

// Whether airport 'apt' belongs in the current list: towered for levels 1 and 4, untowered for 2,
// either for 3. An index outside vec_apt, an airport with in_reg unset or another level gives 0.
int use_apt(int apt) {
  const vec_apt_struct* a = apt_at(apt);
  if (!a || !a->in_reg) return 0;
  switch (atc.menu_level) {
  case 1: return a->atc_twr ? 1 : 0;
  case 2: return a->atc_twr ? 0 : 1;
  case 3: return 1;
  case 4: return a->atc_twr ? 1 : 0;
  default: return 0;
  }
}

// Makes the next plot_atc_options call place the menu afresh from mnw and, unless the mouse is
// near 0, 0, take the selection from it again.
void ATC_forget_menu() {
  x1_text = y2_text = 0.0f;
  placed  = false;
  omx = omy = 0.0f;
}

// With act 1 it carries out the selected cell and draws nothing; otherwise it draws the request
// menu or the open list. Selection is updated first, so a pick uses the current mouse position.
void plot_atc_options(int act) {
  if (!placed) {
    x1_text = mnw.extra_sx + 5.0f;
    y2_text = mnw.extra_ty + 737.0f;
    placed  = true;
  }
  // The selection follows the mouse once it has moved more than half a unit.
  if (std::fabs(mnw.mx - omx) > 0.5f || std::fabs(mnw.my - omy) > 0.5f) {
    omx       = mnw.mx;
    omy       = mnw.my;
    atc.sel_i = inttrunc((mnw.mx - x1_text) / ATC_SIZE_X);
    // The 7 units put the text height inside its row: 20 units below y2_text gives (20 + 7) / 10 =
    // 2.7, row 2. Results may lie outside the grid and are limited below.
    atc.sel_j = inttrunc((y2_text - mnw.my + 7.0f) / ATC_SIZE_Y);
  }

  if (atc.menu_level == 0) {
    // Must come before stat is indexed with it, here and in pick_row.
    atc.sel_j = intlim(atc.sel_j, 0, MENU_ROWS - 1);
    compute_states();
    if (act == 1) {
      pick_row(atc.sel_j);
      // A list that opens starts on an entry: the cell the menu's selection
      // leaves (the column of a mouse at rest anywhere) may hold none.
      if (atc.menu_up && atc.menu_level != 0) {
        int entries = 0;
        for_list([&](int, int) {
          ++entries;
          return true;
        });
        const int col = intlim(atc.sel_i, 0, LIST_COLS - 1), row = intlim(atc.sel_j, 0, MENU_ROWS - 1);
        // With 40 entries, column 2 row 14 means position 74, which is empty, so the selection
        // goes to the first entry.
        if (col * MENU_ROWS + row >= entries) atc.sel_i = atc.sel_j = 0;
      }
      return;
    }
    char buf[ATC_TEXT_CHARS];
    for (int row = 0; row < MENU_ROWS; row++) {
      if (stat[row] == 0) continue;
      row_text(row, buf, sizeof buf);
      OGL_string(stat[row] == 2 ? COL_HI : COL_TEXT, x1_text, y2_text - (float)row * ATC_SIZE_Y, buf, 9999.0f, FONT);
    }
    // Two columns wide, since the request sentences run longer than a list name.
    OGL_framerect(stat[atc.sel_j] == 2 ? COL_HI : COL_TEXT, 1.0f, x1_text - 2.0f,
                  y2_text - 2.0f - (float)atc.sel_j * ATC_SIZE_Y, 2.0f * ATC_SIZE_X, ATC_SIZE_Y);
    return;
  }

  // A list of airports or aids, 30 to a column.
  atc.sel_i = intlim(atc.sel_i, 0, LIST_COLS - 1);
  atc.sel_j = intlim(atc.sel_j, 0, MENU_ROWS - 1);
  if (act == 1) {
    close_menu();
    // Column 1, row 4 is position 34. The walk stops once it gets there; a cell past the last
    // entry leaves hit at -1 and the menu merely closes.
    const int want = atc.sel_i * MENU_ROWS + atc.sel_j;
    int       hit  = -1;
    for_list([&](int index, int pos) {
      if (pos == want) hit = index;
      return pos < want;
    });
    if (hit >= 0) pick_entry(hit);
    return;
  }
  OGL_framerect(COL_TEXT, 1.0f, x1_text - 2.0f + (float)atc.sel_i * ATC_SIZE_X,
                y2_text - 2.0f - (float)atc.sel_j * ATC_SIZE_Y, ATC_SIZE_X - 2.0f, ATC_SIZE_Y);
  // trunc(170 / 6 - 1) characters fit a column; a glide slope shows 8.
  const size_t keep = atc.menu_level == 7 ? 8 : (size_t)(ATC_SIZE_X / 6.0f - 1.0f);
  for_list([&](int index, int pos) {
    const char* name = atc.menu_level <= 4 ? vec_apt[(size_t)index].apt_name.c_str() : vec_nav[(size_t)index].nav_name;
    // Must hold keep characters and the terminator: 27 + 1 at the present column width. Widening
    // ATC_SIZE_X raises keep, so this size has to follow.
    char        buf[32];
    size_t      n = strnlen(name, keep);
    std::memcpy(buf, name, n);
    buf[n]        = 0;
    // Fills downwards, then to the right: position 64 is column 2, row 4, the inverse of the
    // pick's calculation.
    const int col = pos / MENU_ROWS, row = pos % MENU_ROWS;
    OGL_string(COL_TEXT, x1_text + (float)col * ATC_SIZE_X, y2_text - (float)row * ATC_SIZE_Y, buf, 9999.0f, FONT);
    return true;
  });
}
