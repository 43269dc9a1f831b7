// hl_datascreen.cpp -- screen 3, data input and output: the table that
// sends each data group to the network, the data file, the graph or the
// cockpit display; the live graph of the recorded history; and the element
// report the 2-D overlay draws over the flight.
// Runs: manage_dat every frame while screen 3 is up (the application
// frame); part_rep from the 2-D overlay, each frame its switch is on.
// Reads: mnw, stg, the graph history (grf_data, grf_time), flt[0], veh[0],
// con, stl.text.  Writes: mnw.Binet, Bdisk, Bgraf, Breal, Psumm,
// stg.datW_tab, the graph's view below and the report's lowest line.
//
// Index
//   [Group table]     tab 0: four columns of check boxes, the limits
//   [Graph]           tab 1: the history's curves, time scale and legend
//   [Screen]          manage_dat
//   [Element report]  part_rep

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int COL_TITLE = 38;  // headings, group numbers
constexpr int COL_SCALE = 39;  // the time scale's numbers
constexpr int COL_LINE  = 41;  // the zero and cursor lines, the element report

// Most groups the graph keeps (its history has GRF_SLOTS slots) and the
// cockpit display shows (16 boxes down the two edges).
constexpr int GRAPH_MOST   = GRF_SLOTS;
constexpr int COCKPIT_MOST = 16;

const std::string kNoTitle;

// A value of 'digits' digits, 'decimals' of them after the point, in the
// 6-unit mono font, right-aligned in the cells of its digits and point
// (a minus sign one cell further left). The number field's point shares a
// digit's cell and is one pixel wide at this size, so that 11.652 read
// "11652" and a Mach number 0.611 "0611"; here the point has a cell of its
// own and no zeros lead. Values too long for the cells, and those that are
// not finite, take the number field's forms (the short scientific form,
// dashes).
void dat_number(int colour, float x, float y, float v, int digits, int decimals) {
  const int cells = digits + (decimals > 0 ? 1 : 0);
  char      text[48];
  const int n = std::isfinite(v) ? std::snprintf(text, sizeof text, "%.*f", decimals, (double)v) : -1;
  if (n < 0 || n > cells + (v < 0.0f ? 1 : 0)) {
    OGL_number(colour, x, y, v, digits, decimals, FONT_MONO6);
    return;
  }
  // A value that rounds to zero shows without its sign ("-0.0" read as a
  // small negative flow angle).
  const char* shown = text;
  if (text[0] == '-' && std::strspn(text + 1, "0.") == (size_t)(n - 1)) shown = text + 1;
  OGL_string(colour, x + 6.0f * (float)(cells - (int)std::strlen(shown)), y, shown, 9999.0f, FONT_MONO6);
}

// ---------------------------------------------------------------------------
// [Group table]
// ---------------------------------------------------------------------------
// A column of the table: its x, its groups, and the groups that a blank
// row separates from the one above (families: times, speeds, controls ...).
struct table_column {
  float x;
  int   first, last;
  int   gaps[8];
  int   gap_count;
};
constexpr table_column kColumns[4] = {
    {40.0f, 0, 30, {2, 4, 7, 10, 13, 18, 20, 23}, 8},
    {295.0f, 31, 64, {46, 51, 57, 59, 63}, 5},
    {550.0f, 65, 98, {72, 78, 86, 90}, 4},
    {805.0f, 99, 119, {106, 108, 112, 115}, 4},
};

// Canvas y of group i's row in its column.
float table_row_y(const table_column& c, int i) {
  int r = i - c.first;
  for (int g = 0; g < c.gap_count; g++) r += c.gaps[g] <= i;
  return 698.0f - 18.0f * (float)r;
}

// With more than 'most' entries of 'flags' set (over all DAT_CHOICES), the
// lowest-numbered set entry is cleared: once a frame, so a new choice past
// the limit gives way at the other end of the list, or itself when it is
// the lowest.
void limit_choices(int32_t* flags, int most) {
  int set = 0;
  for (int g = 0; g < DAT_CHOICES; g++) set += flags[g] != 0;
  if (set <= most) return;
  for (int g = 0; g < DAT_CHOICES; g++)
    if (flags[g]) {
      flags[g] = 0;
      return;
    }
}

void draw_table() {
  OGL_string(COL_TITLE, 380.0f, mnw.win_dy - 40.0f, stl.text[255], 9999.0f, FONT_PROP);
  for (const table_column& c : kColumns)
    for (int i = c.first; i <= c.last; i++) {
      const float x = c.x, y = table_row_y(c, i);
      BTN_bool(x, y, &mnw.Binet[i], stl.text[533], 0);
      BTN_bool(x + 18.0f, y, &mnw.Bdisk[i], stl.text[534], 0);
      BTN_bool(x + 36.0f, y, &mnw.Bgraf[i], stl.text[535], 0);
      BTN_bool(x + 54.0f, y, &mnw.Breal[i], stl.text[536], 0);
      OGL_number(COL_TITLE, x - (i >= 100 ? 30.0f : 24.0f), y, (float)i, i >= 100 ? 3 : 2, 0, FONT_MONO6);
      in_out_dat(8, i, (int)(x + 68.0f) * 1000 + (int)y);
    }
  limit_choices(mnw.Bgraf, GRAPH_MOST);
  limit_choices(mnw.Breal, COCKPIT_MOST);
  BTN_bool(859.0f, 50.0f, &mnw.Psumm[0], stl.text[113], 0);
  BTN_bool(859.0f, 32.0f, &mnw.Psumm[1], stl.text[114], 0);
  BTN_bool(859.0f, 14.0f, &mnw.Psumm[2], stl.text[115], 0);
}

// ---------------------------------------------------------------------------
// [Graph]
// ---------------------------------------------------------------------------
// The view as the program starts: zoom 1, every curve shown.
dat_graph_view fresh_view() {
  dat_graph_view v{};
  v.grf_zoom = 1.0f;
  for (auto& slot : v.show)
    for (int& k : slot) k = 1;
  return v;
}
// The view kept between frames and visits (see DAT_graph_view).
dat_graph_view s_view = fresh_view();

// The plot rectangle of this frame and its vertical centre.
float x_lo, x_hi, y_lo, y_hi, y_c;

// A recorded value: anything but the gap marker -999 (NaN never counts).
bool is_real(float v) { return std::fabs(v - DAT_EMPTY_SLOT) > 0.01f; }

// Canvas x of t seconds after the left edge, kept on the plot.
float time_x(float t) { return interp(0.0f, x_lo, s_view.d_t, x_hi, t); }

// What the scan of the history found: the times of the first and last real
// samples (both 0 when there is none) and each slot's largest magnitude,
// at least 1.
struct history_scan {
  float min_t, max_t;
  float scale[GRF_SLOTS];
};

history_scan scan_history() {
  history_scan h{9.9e9f, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
  for (int j = 0; j < GRF_SLOTS; j++)
    for (int k = 0; k < DAT_CELLS; k++)
      for (int s = 0; s < GRF_SAMPLES; s++) {
        const float v = grf_data[j][k][s];
        if (!is_real(v)) continue;
        h.min_t    = std::min(h.min_t, grf_time[s]);
        h.max_t    = std::max(h.max_t, grf_time[s]);
        h.scale[j] = std::max(h.scale[j], std::fabs(v));
      }
  // No real sample: the time fields and labels show 0, not the scan's
  // starting values.
  if (h.min_t > h.max_t) h.min_t = h.max_t = 0.0f;
  return h;
}

// The curves of every slot and series inside the time window, clipped to
// the plot; gives the look-up position (the last sample whose segment spans
// look_time, drawn or not), -1 when none does. One line batch a series.
int draw_curves(const history_scan& h) {
  const float half = ((y_hi - 5.0f) - (y_lo + 5.0f)) / 2.0f, base = y_lo + 5.0f;
  const float t_lo = s_view.left_time, t_hi = s_view.left_time + s_view.d_t;
  const float ox = mnw.win_x + 0.5f, oy = mnw.win_y + 0.5f;  // through pixel centres, as OGL_line
  int         look = -1;
  OGL_scissors(x_lo, y_lo, x_hi - x_lo, y_hi - y_lo);
  for (int j = 0; j < GRF_SLOTS; j++)
    for (int k = 0; k < DAT_CELLS; k++) {
      const float* data  = grf_data[j][k];
      const float  ys    = s_view.grf_zoom / h.scale[j];
      const bool   shown = s_view.show[j][k] != 0;
      bool         open  = false;
      for (int s = 0; s < GRF_SAMPLES; s++) {
        const float v = data[s];
        if (!is_real(v)) continue;
        const int   s2 = s + 1 < GRF_SAMPLES ? s + 1 : 0;
        const float t1 = grf_time[s], t2 = grf_time[s2];
        if (!(t1 >= t_lo && t1 <= t_hi && t2 >= t_lo && t2 <= t_hi && t1 < t2)) continue;
        if (t1 <= s_view.look_time && s_view.look_time <= t2) look = s;
        if (!shown) continue;
        const float X1 = time_x(t1 - t_lo), Y1 = (v * ys + 1.0f) * half + base;
        const float X2 = time_x(t2 - t_lo), Y2 = (data[s2] * ys + 1.0f) * half + base;
        // A value or time the history cannot place (infinite) is not drawn.
        if (!std::isfinite(X1 + X2 + Y1 + Y2)) continue;
        if (!open) {
          OGL_setstate(1, 0, 3, 4, 9, 11);
          OGL_setcolorINDEX(DAT_GRAPH_COLOUR[k], 1.0f);
          glBegin(GL_LINES);
          open = true;
        }
        glVertex2f(X1 + ox, Y1 + oy);
        glVertex2f(X2 + ox, Y2 + oy);
      }
      if (open) glEnd();
    }
  OGL_scissors_end();
  return look;
}

void draw_graph() {
  dat_graph_view& g = s_view;

  // 1. The plot rectangle.
  x_lo = 10.0f, x_hi = mnw.win_dx - 10.0f, y_lo = 152.0f, y_hi = mnw.win_dy - 62.0f;
  y_c  = (y_hi + y_lo) / 2.0f;
  BTN_frame2(15, x_lo, y_lo, x_hi - x_lo, y_hi - y_lo, kNoTitle);

  // 2. What the history holds.
  const history_scan h = scan_history();

  // 3. The mouse in the plot's band: the cursor follows it; beside the plot
  // it scrolls the window 10 s a second of interface time.
  if (mnw.my >= y_lo && mnw.my <= y_hi) {
    g.rel_time = interp(x_lo, 0.0f, x_hi, g.d_t, mnw.mx);
    if (mnw.mx < x_lo) g.left_time -= 10.0f * mnw.prd_UI;
    if (mnw.mx > x_hi) g.left_time += 10.0f * mnw.prd_UI;
  }

  // 4. The window stays on the recorded times.
  const float left_hi = std::max(h.min_t, h.max_t - g.d_t);
  g.left_time         = std::clamp(g.left_time, h.min_t, left_hi);
  g.look_time         = std::clamp(g.left_time + g.rel_time, h.min_t, std::max(h.min_t, h.max_t));

  // 5. Zoom and start-time fields.
  BTN_flt_range(975.0f, 80.0f, &g.grf_zoom, 3, 0, 1.0f, 999.0f, stl.text[281]);
  BTN_flt_range(955.0f, 30.0f, &g.left_time, 5, 0, h.min_t, left_hi, stl.text[282]);

  // 6. Time scale: whole seconds on the upper band, the cursor's time below.
  const float x_mid = (x_lo + x_hi) / 2.0f, band = x_hi - x_lo + 20.0f;
  BTN_frame1(9, x_mid, 133.0f, band, 0);
  BTN_frame1(9, x_mid, 118.0f, band, 0);
  for (int k = 1; (float)k <= g.d_t - 1.0f; k++)
    dat_number(COL_SCALE, time_x((float)k) - 15.0f, 130.0f, g.left_time + (float)k, 5, 0);
  dat_number(COL_SCALE, time_x(g.rel_time) - 15.0f, 115.0f, g.look_time, 5, 1);

  // 7. Zero line and cursor.
  OGL_line(COL_LINE, 1.0f, x_lo, y_c, x_hi, y_c);
  glLineWidth(0.5f);
  OGL_line(COL_LINE, 1.0f, time_x(g.rel_time), y_lo, time_x(g.rel_time), y_hi);
  glLineWidth(1.0f);

  // 8, 9. The curves, clipped to the plot.
  const int look = draw_curves(h);

  // 10. Legend: a frame and the series names for each graph group in
  // order; at the cursor each real value with the switch of its curve.
  // Only the history's five slots have values and switches: a sixth group
  // (the limit is kept on tab 0 alone) gets its frame and names.
  int n = 0;
  for (int grp = 0; grp < DAT_CHOICES; grp++) {
    if (!mnw.Bgraf[grp]) continue;
    const float x = 40.0f + 182.0f * (float)n;
    BTN_frame2(15, x - 8.0f, 10.0f, 128.0f, 92.0f, kNoTitle);
    in_out_dat(5, grp, (int)x);
    if (look >= 0 && n < GRF_SLOTS)
      for (int k = 0; k < DAT_CELLS; k++) {
        const float v = grf_data[n][k][look];
        if (!is_real(v)) continue;
        BTN_bool(k % 2 == 0 ? x - 20.0f : x + 132.0f, 83.0f - 10.0f * (float)k, &g.show[n][k], "", 0);
        dat_number(DAT_GRAPH_COLOUR[k], x + 42.0f, 85.0f - 10.0f * (float)k, v, 5, dec_needed(v));
      }
    n++;
  }
}

// ---------------------------------------------------------------------------
// [Element report]
// ---------------------------------------------------------------------------
// The y of the last line any report drew, for the next frame's box.
float s_y_lowest     = 0.0f;
bool  s_y_lowest_set = false;

// A report's number; a value that is not finite (a tip Mach number before
// the speed of sound is known) leaves its place blank.
void rep_number(float x, float y, float v, int digits, int decimals) {
  if (std::isfinite(v)) dat_number(COL_LINE, x, y, v, digits, decimals);
}

void rep_label(float x0, float y, const char* label) { OGL_string(COL_LINE, x0 + 289.0f, y, label, 9999.0f, FONT_PROP); }

// The element report of wing slot w from *y down; *y ends 20 below its last
// line.
void element_report(bool propeller, int w, float* y) {
  const flt_wing_struct& fw  = flt[0].wing[w];
  const flt_engn_struct& fe  = flt[0].engn[propeller ? w : 0];
  const float            x0  = mnw.extra_sx;
  const float            kts = con.msctokts;
  // A design may hold any count: the per-element arrays have 10.
  const int els = std::clamp((int)veh[0].wing[w].els, 0, 10);
  float     yy  = *y;

  OGL_string(COL_LINE, x0 + 289.0f, yy, stl.text[1200 + w], 9999.0f, FONT_PROP);
  if (propeller)
    OGL_string(COL_LINE, x0 + 361.0f, yy, "(blade at 12 O'Clock looking along direction of thrust)", 9999.0f,
               FONT_MONO6);

  yy -= 10.0f;
  rep_label(x0, yy, "Element:");
  for (int e = 0; e < els; e++) rep_number(x0 + 406.0f + 36.0f * e, yy, (float)e, 1, 0);

  yy -= 10.0f;
  rep_label(x0, yy, "V (KTAS)");
  for (int e = 0; e < els; e++) rep_number(x0 + 388.0f + 36.0f * e, yy, fw.v_el[e][0] * kts, 4, 0);

  yy -= 10.0f;
  rep_label(x0, yy, "Alpha (deg)");
  for (int e = 0; e < els; e++) rep_number(x0 + 388.0f + 36.0f * e, yy, fw.alpha_el[e][0], 4, 1);

  yy -= 10.0f;
  rep_label(x0, yy, "Flow Dir (deg)");
  for (int e = 0; e < els; e++) rep_number(x0 + 388.0f + 36.0f * e, yy, fw.del_dir[e][0], 4, 1);

  if (propeller) {
    yy -= 10.0f;
    rep_label(x0, yy, "Propwash (KTAS)");
    for (int e = 0; e < els; e++) rep_number(x0 + 394.0f + 36.0f * e, yy, fe.RING_DVinc[e] * kts, 3, 0);
    // The blade tip, its outermost element, at the four clock positions.
    if (els > 0) {
      yy -= 10.0f;
      rep_label(x0, yy, "Tip Speed (Mach)");
      for (int k = 0; k < 4; k++) rep_number(x0 + 388.0f + 36.0f * k, yy, fw.v_el[els - 1][k] / con.lcl_a, 4, 3);
      OGL_string(COL_LINE, x0 + 540.0f, yy, "(data at 4 clock positions)", 9999.0f, FONT_MONO6);
    }
    yy -= 10.0f;
    rep_label(x0, yy, "Q center (span)");
    for (int k = 0; k < 4; k++) rep_number(x0 + 388.0f + 36.0f * k, yy, fw.Q_centroid_loc[k], 4, 3);
  } else {
    yy -= 10.0f;
    rep_label(x0, yy, "Downwash (deg)");
    for (int e = 0; e < els; e++) rep_number(x0 + 388.0f + 36.0f * e, yy, fw.downwash_deg[e], 4, 1);
    yy -= 10.0f;
    rep_label(x0, yy, "Q center (span)");
    rep_number(x0 + 388.0f, yy, fw.Q_centroid_loc[0], 4, 3);
  }
  s_y_lowest = yy;
  *y         = yy - 20.0f;
}

}  // namespace

// ---------------------------------------------------------------------------
// [Screen]
// ---------------------------------------------------------------------------
void manage_dat() {
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.datW_tab, 0, stl.text[8]);
  BTN_tab(1, 0, &stg.datW_tab, 1, stl.text[372]);
  BTN_tab(2, 0, &stg.datW_tab, 2, stl.text[373]);
  BTN_tab(3, 0, &stg.datW_tab, 3, stl.text[263]);
  if (stg.datW_tab == 0) draw_table();
  if (stg.datW_tab == 1) draw_graph();
  // Tabs 2 and 3 are the network peers' set-up.
  if (stg.datW_tab == 2 || stg.datW_tab == 3) manage_dat_net(stg.datW_tab);
}

dat_graph_view& DAT_graph_view() { return s_view; }

// ---------------------------------------------------------------------------
// [Element report]
// ---------------------------------------------------------------------------
void part_rep(int kind, float* y) {
  if (kind < 0 || kind > 2 || !y) return;
  // The parts of aircraft 0: nothing to read before its first clear.
  if (flt[0].engn.size() < FLT_ENGN_COUNT || flt[0].wing.size() < FLT_WING_COUNT ||
      veh[0].wing.size() < VEH_WING || veh[0].part.size() < VEH_PART)
    return;
  if (!s_y_lowest_set) s_y_lowest = *y, s_y_lowest_set = true;

  // Backed down to the lowest line of the reports of the frame before.
  OGL_grayrect(mnw.x_ctr - 225.0f, s_y_lowest - 2.0f, mnw.x_ctr + 225.0f, *y + 9.0f, 0.5f);

  // Kind 0 the propeller discs 0 to 7, 1 the wings 8 to 15, 2 the
  // stabilisers 16 to 19.
  static constexpr int first[3] = {0, 8, 16}, last[3] = {7, 15, 19};
  const bool propeller = kind == 0;
  for (int w = first[kind]; w <= last[kind]; w++) {
    if (propeller ? !has_this_thru(0, w, 6) : !has_this_wing(0, w)) continue;
    element_report(propeller, w, y);
  }
}

void DAT_screen_test_reset() {
  s_view         = fresh_view();
  s_y_lowest     = 0.0f;
  s_y_lowest_set = false;
}
