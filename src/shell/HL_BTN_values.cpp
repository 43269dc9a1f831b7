// HL_BTN_values.cpp -- the widgets that show and edit one value: check box
// and radio item, push button, digit-wheel number fields, the two sliders.
// Runs: main thread, inside a frame, from the screen functions.
// Reads: mnw (mouse, open menu). Writes: the bound values,
// stl.help_message, the horizontal sliders' grab.

#include <cmath>

#include "core/hl_types.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN_local.h"
#include "shell/HL_GRAPH.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

// 1 while a horizontal slider is dragged: one flag for all of them, so a drag
// that leaves its trough keeps widening every slider's grab band.
static int slider_grabbed = 0;

void BTN_test_reset() { slider_grabbed = 0; }

// Line 1 left of a control (ending at x_left) and line 2 right of it (from
// x_right), both at y.
static void draw_side_labels(std::string_view l1, std::string_view l2, float x_left, float x_right, float y) {
  BTN_util_draw_label(x_left, y, 0, l1);
  BTN_util_draw_label(x_right, y, 2, l2);
}

// ---------------------------------------------------------------------------
// Check box, radio item, push button
// ---------------------------------------------------------------------------

int BTN_bool(float x, float y, int* value, std::string_view label, int style) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);

  // Box and tick cells, 18 x 18 texels each.
  const float s = style == 0 ? 148.0f : 92.0f;
  const float t = style == 0 ? 187.0f : 132.0f;
  BTN_util_element(x, y + 4.0f, s, t, 9.0f, 9.0f, 0);
  if (*value != 0) BTN_util_element(x, y + 4.0f, s, t + 19.0f, 9.0f, 9.0f, 44);
  draw_side_labels(l1, l2, x - 12.0f, x + 12.0f, y);

  if (!btn_menus_closed() || !btn_mouse_in(x - 8.0f, x + 8.0f, y - 4.0f, y + 12.0f)) return 0;
  btn_help(help);
  if (!mnw.mouse_clicked) return 0;
  *value = *value == 0 ? 1 : 0;
  return 1;
}

int BTN_is_int(float x, float y, int* value, int choice, std::string_view label) {
  int chosen = *value == choice;
  const int r = BTN_bool(x, y, &chosen, label, 1);
  // A press on the chosen item turns the flag off: the value stays.
  if (chosen) *value = choice;
  return r;
}

int BTN_action(float x, float y, int active, int flash, std::string_view label) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  const float tw = BTN_text_width(label);
  const float w  = tw + 21.0f;

  BTN_frame1(2, x, y, w, 0);
  if (active) BTN_frame1(3, x, y, w, 0);
  BTN_util_draw_label(x - tw / 2.0f, y - 4.0f, 1, l1);

  if (!btn_menus_closed() || !mnw.mouse_clicked) return 0;
  if (!btn_mouse_in(x - w / 2.0f, x + w / 2.0f, y - 10.0f, y + 10.0f)) return 0;
  if (!active && flash) {
    // The press shows at once: the caller's action may take a while.
    BTN_frame1(3, x, y, w, 0);
    BTN_util_draw_label(x - tw / 2.0f, y - 4.0f, 1, l1);
    OGL_sbuf();
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Number fields
// ---------------------------------------------------------------------------

void BTN_util_draw_boxed_button(float x_centre, float y_centre, float width, float offset, int n) {
  BTN_frame1(9, x_centre, y_centre, width, 0);
  for (int i = 0; i < n; i++) {
    const float ax = x_centre + 10.0f * i - 5.0f * n + offset + 5.0f;
    btn_atlas_quad(ax - 7.0f, y_centre - 22.0f, ax + 7.0f, y_centre - 4.0f, 83.0f, 178.0f, 97.0f, 196.0f, 0);
    btn_atlas_quad(ax - 7.0f, y_centre + 6.0f, ax + 7.0f, y_centre + 24.0f, 83.0f, 197.0f, 97.0f, 215.0f, 0);
  }
}

int BTN_flt_range(float x, float y, float* value, int digits, int decimals, float low, float high,
                  std::string_view label) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  int result = 0;

  // The digits with their arrows: x .. x + 10 digits, y - 18 .. y + 24.
  if (btn_menus_closed() && btn_mouse_in(x, x + 10.0f * digits, y - 18.0f, y + 24.0f)) {
    if (mnw.my >= y - 2.0f && mnw.my <= y + 8.0f) btn_help(help);
    if (mnw.mouse_clicked) {
      // Digit 0 steps by 10^(digits - 1) / 10^decimals, each next one by a
      // tenth of that. Columns are closed: a press on a border steps both.
      float step = powf(10.0f, (float)(digits - 1)) / powf(10.0f, (float)decimals);
      for (int k = 0; k < digits && k < 10; k++) {
        if (k > 0) step /= 10.0f;
        if (mnw.mx < x + 10.0f * k || mnw.mx > x + 10.0f * k + 10.0f) continue;
        *value += mnw.my >= y + 3.0f ? step : -step;
        result = 1;
      }
    }
  }
  // Every frame: values set elsewhere come back into range too.
  if (*value < low) *value = low;
  if (*value > high) *value = high;

  BTN_util_draw_boxed_button(x + 5.0f * digits - 1.0f, y + 3.0f, 10.0f * digits + 15.0f, 2.0f, digits);
  draw_side_labels(l1, l2, x - 12.0f, x + 10.0f * digits + 12.0f, y);
  OGL_number(39, x + 4.0f, y, *value, digits, decimals, 102);
  return result;
}

int BTN_flt(float x, float y, float* value, int digits, int decimals, int is_signed, std::string_view label) {
  // The largest number the field shows: 9, 9.9, 9.99 ... times the place of
  // digit 0, that is (10^digits - 1) / 10^decimals.
  const float high = (float)((std::pow(10.0, digits) - 1.0) / std::pow(10.0, decimals));
  return BTN_flt_range(x, y, value, digits, decimals, is_signed ? -high : 0.0f, high, label);
}

int BTN_int_range(float x, float y, int* value, int digits, float low, float high, std::string_view label) {
  float     v = (float)*value;
  const int r = BTN_flt_range(x, y, &v, digits, 0, low, high, label);
  *value      = (int)btn_round(v);
  return r;
}

void BTN_display_number(float x, float y, float value, int digits, int decimals, std::string_view label) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  BTN_util_draw_boxed_button(x + 5.0f * digits - 1.0f, y + 3.0f, 10.0f * digits + 15.0f, 0.0f, 0);
  draw_side_labels(l1, l2, x - 12.0f, x + 10.0f * digits + 12.0f, y);
  OGL_number(39, x + 4.0f, y, value, digits, decimals, 101);
}

// ---------------------------------------------------------------------------
// Sliders
// ---------------------------------------------------------------------------

static bool is_number_text(std::string_view text) {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+')) return false;
  return true;
}

int BTN_horz_slider(float x, float y, float dx, int fill_colour, float low, float high, float* value, int draggable,
                    std::string_view label, std::string_view text) {
  std::string_view l1, l2, help;
  label0to12h(label, &l1, &l2, &help);
  int result = 0;

  // At least 0.01 wide; a reversed range stays reversed.
  if (low < high) {
    if (high < low + 0.01f) high = low + 0.01f;
  } else if (low < high + 0.01f) {
    low = high + 0.01f;
  }

  BTN_frame1(7, x + dx / 2.0f, y, dx + (draggable ? 18.0f : 0.0f), 0);
  BTN_util_draw_label(x - 9.0f, y, 0, l1);
  BTN_util_draw_label(x + dx + 11.0f, y, 2, l2);
  if (btn_mouse_in(x, x + dx, y - 7.0f, y + 7.0f)) btn_help(help);

  // Numbers end at the right end; anything else is centred.
  if (is_number_text(text)) btn_string(38, x + dx - BTN_text_width(text), y + 10.0f, text, 9999.0f, 100);
  else btn_string(38, x + dx / 2.0f + 5.0f - BTN_text_width(text) / 2.0f, y + 10.0f, text, 9999.0f, 100);

  float fill = (*value - low) * dx / (high - low);
  fill       = fill < 0.0f ? 0.0f : (fill > dx ? dx : fill);

  if (draggable) {
    const float vmin = low < high ? low : high, vmax = low < high ? high : low;
    float       kx   = x + (*value - vmin) * dx / (vmax - vmin);
    kx               = kx < x ? x : (kx > x + dx ? x + dx : kx);
    btn_atlas_quad(kx - 10.0f, y - 9.0f, kx + 10.0f, y + 13.0f, 262.0f, 267.0f, 282.0f, 289.0f, 0);

    if (!mnw.now_dragging) {
      slider_grabbed = 0;
    } else {
      const float h = slider_grabbed ? 20.0f : 10.0f;
      if (btn_mouse_in(x - 10.0f, x + dx + 10.0f, y - h, y + h)) {
        float v = dx != 0.0f ? vmin + (mnw.mx - x) * (vmax - vmin) / dx : (vmin + vmax) / 2.0f;
        *value  = v < vmin ? vmin : (v > vmax ? vmax : v);
        slider_grabbed = 1;
        result         = 1;
      }
    }
  }

  // The fill, drawn over the knob.
  if (fill_colour != 11 && fill > 0.0f) {
    const float w = 2.0f * btn_round(truncf(fill) / 2.0f);
    const float o = draggable ? -5.0f : 1.0f, e = draggable ? 10.0f : 0.0f;
    BTN_frame1(8, x + w / 2.0f + o, y + 5.0f, w + e, fill_colour);
  }
  return result;
}

int BTN_vert_slider(float x, float y_bottom, float y_top, int low, int high, int* value) {
  BTN_frame0(6, x, (y_bottom + y_top) / 2.0f, y_top - y_bottom);
  if (!(low < high)) return 0;
  int result = 0;

  // The thumb from the value on entry, low at the top.
  const float top_end = y_top - 10.0f, bottom_end = y_bottom + 9.0f;
  float       ty = top_end + (*value - low) * (bottom_end - top_end) / (high - low);
  ty             = ty > top_end ? top_end : (ty < bottom_end ? bottom_end : ty);

  if (btn_mouse_in(x - 11.0f, x + 11.0f, -1e30f, 1e30f)) {
    if (mnw.mouse_clicked && mnw.my >= y_top && mnw.my <= y_top + 20.0f) *value -= 1;
    if (mnw.mouse_clicked && mnw.my >= y_bottom - 20.0f && mnw.my <= y_bottom) *value += 1;
    if (mnw.now_dragging && mnw.my >= y_bottom && mnw.my <= y_top) {
      float v = low + (mnw.my - (y_top - 11.0f)) * (high - low) / ((y_bottom + 11.0f) - (y_top - 11.0f));
      v       = v < low ? (float)low : (v > high ? (float)high : v);
      *value  = (int)btn_round(v);
      result  = 1;
    }
  }
  if (*value < low) *value = low;
  if (*value > high) *value = high;

  const int c = result ? 41 : 0;
  btn_atlas_quad(x - 9.0f, y_top + 8.0f - 11.0f, x + 9.0f, y_top + 8.0f + 11.0f, 83.0f, 266.0f, 101.0f, 288.0f, c);
  btn_atlas_quad(x - 9.0f, ty - 13.0f, x + 9.0f, ty + 13.0f, 83.0f, 239.0f, 101.0f, 265.0f, c);
  btn_atlas_quad(x - 9.0f, y_bottom - 10.0f - 11.0f, x + 9.0f, y_bottom - 10.0f + 11.0f, 83.0f, 216.0f, 101.0f,
                 238.0f, c);
  return result;
}
