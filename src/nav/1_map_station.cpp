// 1_map_station.cpp -- the instructor station of the instructor map (names,
// date and time, place-at-airport buttons, the command column) and the
// approach view of screens 18 and 23 (frequency box, approach profile).
// Runs: main thread, from manage_map.
// Reads: vec_apt, apt_lcl_to_wrl, flt[0], pat.snap, con, mnw, net.
// Writes: msc.plt_apt_wrl, msc.loc_apt_wrl, msc.backwards, net_papt, the
// static texts of the station.

#include "core/hl_gl.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "devices/HL_NET.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "sim/init_flt.h"

namespace {

// Draws the instructor station and the approach view, and acts on the station's buttons in the
// same pass that draws them. The typed identifier becomes ref_apt_wrl, whose runways get start
// buttons; a press goes through map_start_at, which tells the peer first and then starts locally.
// While that airport is in the loaded region its index is also stored in msc.plt_apt_wrl, which
// the frequency box and the profile read. The profile measures the recorded path from the point
// map_reference_end picks, and plot_path_pix relies on a line strip the profile has already
// opened.
std::string pilot, instructor, comment;  // typed, kept for the run
char        ref_apt_str[500] = "";       // reference airport identifier as typed
int         ref_apt_wrl      = 0;        // -> vec_apt

// The airport when it exists and lies in the loaded region.
const vec_apt_struct* map_local_airport(int a) {
  if (a < 0 || a >= (int)vec_apt.size()) return nullptr;
  // apt_lcl_max is the last index in use, not a count, hence the <=; the second test keeps the
  // read inside the table.
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_SLOTS; l++)
    if (apt_lcl_to_wrl[l] == a) return &vec_apt[(size_t)a];
  return nullptr;
}

const vec_apt_struct* map_airport(int a) { return (a >= 0 && a < (int)vec_apt.size()) ? &vec_apt[(size_t)a] : nullptr; }

// Taxiways share the rwy list with runways and are told apart by this leading 'x', so a loop that
// wants runways has to skip them.
bool map_taxiway(const vec_rwy_struct& r) { return r.num_str[0] == 'x'; }

// Start at the airport's runway, telling the peer in slot 17 first.
void map_start_at(int a, int rwy, int type, int backwards) {
  const vec_apt_struct* A = map_local_airport(a);
  if (!A) return;
  msc.loc_apt_wrl = a;
  msc.backwards   = backwards;
  if (net.use_ip[NET_SLOT_INSTRUCTED] && net.got_ip[NET_SLOT_INSTRUCTED]) {
    // Cleared first so that no field keeps a value from an earlier start.
    net_papt = {};
    TEXT_copy(net_papt.apt_ID, A->apt_id, sizeof net_papt.apt_ID);
    net_papt.type_start  = type;
    net_papt.lcl_rwy_ram = rwy;
    net_papt.backwards   = backwards;
    NET_send("PAPT", &net_papt, (int)sizeof net_papt, NET_SLOT_INSTRUCTED);
  }
  // Runs last, once the airport and direction are stored. It can change the loaded region, so a
  // caller must look its airport up again before going on.
  init_flt_0(608, type);
}

// Heading difference brought into -180 .. 180, made positive.
float map_heading_gap(float d) {
  // 1e30 is larger than the starting best in map_reference_end, so a heading that is not finite
  // can never be chosen. For finite input, 350 becomes -10 and is returned as 10.
  if (!std::isfinite(d)) return 1e30f;
  return std::fabs(std::remainder(d, 360.0f));  // brought into -180 .. 180
}

}  // namespace

int  map_ref_apt_wrl() { return ref_apt_wrl; }
void map_set_ref_apt(const char* id, int index) {
  // An identifier too long for the buffer is cut. The index is stored unchecked; the lookups test
  // its range when it is used.
  std::snprintf(ref_apt_str, sizeof ref_apt_str, "%s", id);
  ref_apt_wrl = index;
}

void map_date_line(char* out, size_t size, int mday, int month, int year) {
  // Months count from 0 as in std::tm, so 5 reads text 715; a value outside 0 to 11 falls back to
  // text 710.
  const int m = (month >= 0 && month <= 11) ? month : 0;
  std::snprintf(out, size, "%02d %s %d", mday, map_text(710 + m), year);
}

void map_time_line(char* out, size_t size, int hour, int minute) {
  std::snprintf(out, size, "%02d:%02d local", hour, minute);
}

void map_instructor_fields() {
  const float x1 = map_layout(18).x1;
  BTN_enterstring(x1 + 2.0f, 30.0f, &pilot, 51, 1, "pilot");
  BTN_enterstring(x1 + 398.0f, 30.0f, &instructor, 51, 2, "instructor");
  BTN_enterstring(x1 + 2.0f, 10.0f, &comment, 117, 3, "comment");
  const std::time_t now = std::time(nullptr);
  const std::tm*    t   = std::localtime(&now);
  char              line[64];
  BTN_frame1(9, 968.0f, 33.0f, 95.0f, 0);
  BTN_frame1(9, 968.0f, 13.0f, 95.0f, 0);
  // localtime can return null; the input fields and empty frames are then already drawn and only
  // the date and time are left out.
  if (!t) return;
  map_date_line(line, sizeof line, t->tm_mday, t->tm_mon, t->tm_year + 1900);
  OGL_string(39, 935.0f, 30.0f, line, 9999.0f, 100);
  map_time_line(line, sizeof line, t->tm_hour, t->tm_min);
  OGL_string(39, 940.0f, 10.0f, line, 9999.0f, 100);
}

void map_instructor_buttons() {
  // Reference airport.
  const float ry = zoom.Pmap_y2_pix - 6.0f;
  BTN_enterstring(17.0f, ry, ref_apt_str, 6, 0, "reference field");
  // Changes at most the first four characters and stops at the terminator. The cast matters
  // because toupper is undefined for negative char values.
  for (int i = 0; i < 4 && ref_apt_str[i]; i++) ref_apt_str[i] = (char)std::toupper((unsigned char)ref_apt_str[i]);
  OGL_string(38, 12.0f, ry - 21.0f, "TAKEOFF    FINAL APPROACH", 9999.0f, 100);
  if (mnw.puff1)
    get_index_from_id(ref_apt_str, FMS_TYPE_AIRPORT, &ref_apt_wrl, (float)flt[0].dob_lat, (float)flt[0].dob_lon);

  const vec_apt_struct* A = map_local_airport(ref_apt_wrl);
  if (A) {
    // When the reference airport is not local this is skipped, and the approach view keeps the
    // airport set before.
    msc.plt_apt_wrl = ref_apt_wrl;
    float                y = ry - 31.0f;
    static std::string   end[2], label;
    for (size_t r = 0; r < A->rwy.size(); r++) {
      if (map_taxiway(A->rwy[r])) continue;
      get_rway_strings(ref_apt_wrl, (int)r, &end[0], &end[1]);
      for (int e = 0; e < 2; e++, y -= 25.0f) {
        label.clear();
        rway_to_cs(end[e], &label);
        if (BTN_action(36.0f, y, 0, 0, label)) map_start_at(ref_apt_wrl, (int)r, 601, e);
        else if (BTN_action(91.0f, y, 0, 0, "short")) map_start_at(ref_apt_wrl, (int)r, 602, e);
        else if (BTN_action(136.0f, y, 0, 0, "long")) map_start_at(ref_apt_wrl, (int)r, 603, e);
        // Returning here also leaves out the command column for this pass.
        if (!map_local_airport(ref_apt_wrl)) return;  // the start moved the region away
      }
    }
  }

  // Command column.
  static const int menu_rows[8][2] = {{573, 900}, {574, 300}, {575, 303}, {576, 608},
                                      {577, 903}, {578, 902}, {580, 905}, {581, 906}};
  // The eight table rows run from 238 down to 98, which puts the four separate buttons below at
  // 78, 58, 38 and 18.
  float y = 238.0f;
  for (const auto& row : menu_rows) {
    if (BTN_action(79.0f, y, 0, 1, map_text(row[0]))) APP_handlemenu(row[1]);
    y -= 20.0f;
  }
  if (BTN_action(79.0f, y, 0, 0, map_text(586))) APP_handlemenu(1539);
  y -= 20.0f;
  if (BTN_action(79.0f, y, mnw.paused, 0, map_text(585))) APP_handlekey(2, (unsigned char)mnw.key[0]);
  y -= 20.0f;
  if (BTN_action(79.0f, y, 0, 0, "Print Screen")) OGL_printer();
  y -= 20.0f;
  if (BTN_action(79.0f, y, 0, 0, map_text(587))) {
    NET_send("QUIT", nullptr, 0, NET_SLOT_INSTRUCTED);
    APP_handlemenu(308);
  }
}

// ---------------------------------------------------------------------------
// Approach view
// ---------------------------------------------------------------------------

void map_freq_box() {
  const vec_apt_struct* A = map_airport(msc.plt_apt_wrl);
  if (!A) return;
  const float x2 = zoom.Pmap_x2_pix, y2 = zoom.Pmap_y2_pix;
  OGL_grayrect(x2 - 141.0f, y2 - 75.0f, x2, y2, 0.5f);
  const uint16_t     frq[7]  = {A->int_AWOS,  A->int_unicom,   A->int_clearance, A->int_ground,
                                A->int_tower, A->int_approach, A->int_departure};
  const std::string* name[7] = {&A->str_AWOS,  &A->str_unicom,   &A->str_clearance, &A->str_ground,
                                &A->str_tower, &A->str_approach, &A->str_departure};
  for (int k = 0; k < 7; k++) {
    const float y = y2 - 10.0f * (k + 1);
    // Frequencies are held in hundredths, so 11850 shows as 118.50. Zero means no number is drawn,
    // though the name still is.
    if (frq[k] != 0) OGL_number(41, x2 - 136.0f, y, frq[k] * 0.01f, 5, 2, 101);
    OGL_string(41, x2 - 100.0f, y, *name[k], 9999.0f, 100);
  }
}

map_ref_end_struct map_reference_end(int apt) {
  // Without an airport or a usable runway the caller gets the aircraft's own heading and the local
  // origin.
  map_ref_end_struct R{flt[0].psi, 0.0, 0.0, 0.0};
  const vec_apt_struct* A = map_airport(apt);
  if (!A) return R;
  float best = 99999.0f;
  for (const vec_rwy_struct& r : A->rwy) {
    if (map_taxiway(r)) continue;
    // Both ends are tried. With the aircraft on 100 and a runway of 270, d1 is 170 and d2 is 10,
    // so the opposite end wins and R.a becomes 450; it is not brought back below 360. Strict
    // comparison keeps the first of equal runways.
    const float d1 = map_heading_gap(flt[0].psi - r.psi_true), d2 = map_heading_gap(flt[0].psi - r.psi_true + 180.0f);
    bool        hit = false;
    if (d1 < best) best = d1, R.a = r.psi_true, hit = true;
    if (d2 < best) best = d2, R.a = r.psi_true + 180.0f, hit = true;
    if (!hit) continue;
    double cx, cy, cz;
    xdob_xyz_with_latlonel(&cx, &cy, &cz, r.lat, r.lon, A->ele_mtrs);
    // The reference point lies 900 ft inside the approach end. A 3000 m runway gives 1500 - 274.32
    // = 1225.68 m back from the centre against the landing direction; below 1800 ft of length the
    // value turns negative and the point falls beyond the centre.
    const double back = (r.len * 0.5 - 900.0 * con.fttomtrs), ar = R.a * con.degtorad;
    R.x = cx - back * std::sin(ar);
    R.z = cz + back * std::cos(ar);
    R.y = cy;
  }
  return R;
}

int map_height_step_ft() {
  // Drawing units per foot, which must match the vertical scale in map_profile. At 0.3048 m per
  // foot it is 0.04572, so 20 units are about 437 ft and the step becomes 500.
  const float p = con.fttomtrs * 6.0f * 0.025f;
  if (!(p > 0.0f) || !std::isfinite(p)) return 5000;
  const float f = 20.0f / p;
  // Limited before the cast, because converting a float beyond the int range is undefined.
  const int   n = f < 1e6f ? (int)f : 1000000;
  return n < 150 ? 100 : n < 350 ? 200 : n < 750 ? 500 : n < 1500 ? 1000 : n < 3000 ? 2000 : 5000;
}

void plot_path_pix(int i, float x, float y) {
  if (i < 0 || i >= PAT_SNAPS) return;
  // The record is treated as a ring, so index 0 has the last slot as its predecessor.
  const int  p  = (i + PAT_SNAPS - 1) % PAT_SNAPS;
  const bool vp = pat.snap[p].byt_dat[0] != 0, vi = pat.snap[i].byt_dat[0] != 0;
  // The first valid sample after a gap gets no vertex. If only 3, 4 and 5 are valid, 4 and 5 are
  // drawn, and the strip is restarted at 3 and again at 6, so no line crosses the gap.
  if (vp && vi) {
    const int c = (i % 3 == 0) ? 75 : 74;
    OGL_setcolorINDEX(c, 1.0f);
    glVertex2f(mnw.win_x + x, mnw.win_y + y);
  }
  if (vp != vi) {
    glEnd();
    glBegin(GL_LINE_STRIP);
  }
}

void map_profile(float ybot) {
  const float x1 = zoom.Pmap_x1_pix, x2 = zoom.Pmap_x2_pix, top = ybot + 190.0f;
  OGL_scissors(x1, ybot, x2 - x1, 190.0f);

  // Reference end and side.
  const map_ref_end_struct R      = map_reference_end(msc.plt_apt_wrl);
  // A course above 360 from map_reference_end lands on the correct side: 450 is east like 90 and
  // fails this test too. Eastbound approaches thus run left to right, westbound ones right to
  // left.
  const bool               right  = R.a >= 180.0f && R.a <= 360.0f;
  const float              x0     = right ? x1 + 15.0f : x2 - 15.0f;
  const float              factor = right ? 1.0f : -1.0f;

  // Glide path.
  OGL_line(41, 1.0f, x0, ybot, x0 + factor * 1000.0f, ybot + std::sin(3.0f * con.degtorad) * 1000.0f * 6.0f);

  // Height lines.
  const float p    = con.fttomtrs * 6.0f * 0.025f;
  const int   step = map_height_step_ft();
  // Without the unit factors there is no height to mark.
  for (int value = step; p > 0.0f && value <= 190 * step; value += step) {
    const float y = ybot + value * p;
    // Written as a negation so that a NaN height also ends the loop. With a 500 ft step the lines
    // are 22.86 units apart, so eight fit, up to 4000 ft.
    if (!(y < top)) break;
    const int d = value >= 10000 ? 5 : value >= 1000 ? 4 : 3;
    // Shifts shorter numbers right by 5 units per missing digit, lining up their last digits.
    OGL_number(41, x1 + 3.0f + (5 - d) * 5.0f, y - 3.0f, (float)value, d, 0, 101);
    OGL_string(41, x1 + 33.0f, y - 3.0f, "AGL", 9999.0f, 101);
    OGL_line(41, 1.0f, x1 + 51.0f, y, x2, y);
  }

  // The recorded path.
  OGL_setstate(1, 0, 3, 4, 9, 11);
  glLineWidth(2.0f);
  glBegin(GL_LINE_STRIP);
  const double sa  = std::sin(R.a * con.degtorad), ca = std::cos(R.a * con.degtorad);
  for (int i = 0; i < PAT_SNAPS; i++) {
    double lle[3];  // the record is packed: the doubles may sit unaligned
    std::memcpy(lle, (const void*)pat.snap[i].lat_lon_ele, sizeof lle);
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lle[0], lle[1], lle[2]);
    // Heights are stretched six times against distance, the same factor the glide path and height
    // lines use.
    const float v = (float)((y - R.y) * 6.0 * 0.025);
    // Distance still to go along the course, positive before the reference point: on course 90, a
    // sample 4000 m west of it gives 100 units. Sideways offset drops out.
    float       h = (float)(((R.x - x) * sa - (R.z - z) * ca) * 0.025);
    if (!right) h = -h;
    plot_path_pix(i, x0 + h, ybot + v);
  }
  // plot_path_pix reopens a strip whenever it closes one, so exactly one is open here.
  glEnd();
  glLineWidth(1.0f);
  OGL_scissors_end();
}
