// temporary: replaced at merge
// hl_tmp_issue16_stub.cpp -- least bodies of the widgets of
// hl_tmp_issue16.h: no drawing; the mouse rules of each widget (hit
// rectangles, clicks, clamping) so that screens using them can be driven by
// input.
// Runs: main thread. Reads mnw (mouse). Writes the bound values.

#include <cmath>
#include <string>

#include "core/hl_types.h"
#include "shell/hl_tmp_issue16.h"

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
static float rnd(float v) { return v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

static bool mouse_in(float x1, float x2, float y1, float y2) {
  return mnw.mx >= x1 && mnw.mx <= x2 && mnw.my >= y1 && mnw.my <= y2;
}

void BTN_fillwin(int, int) {}

void BTN_subwin(float top_reserve, int, float x, float y, float dx, float dy, const std::string&, float* next_x,
                float* next_y) {
  if (x < 0.0f) x = 10.0f;
  if (y < 0.0f) y = 10.0f;
  // x and y must be settled first, as the default sizes subtract them: with win_dx 1024 and x =
  // 10, dx becomes 1004.
  if (dx < 0.0f) dx = mnw.win_dx - 10.0f - x;
  if (dy < 0.0f) dy = mnw.win_dy - 28.0f - y - top_reserve;
  if (next_x) *next_x = x + dx + 10.0f;
  if (next_y) *next_y = y + dy + 10.0f;
}

int BTN_action(float x, float y, int, int, std::string label) {
  float w = 21.0f;
  for (char c : label) w += chr_dx(c);
  return mnw.menu_up == -1 && mnw.mouse_clicked && mouse_in(x - w / 2, x + w / 2, y - 10, y + 10) ? 1 : 0;
}

int BTN_textlist(float x, float y, int* selection, std::string items, std::string) {
  // n separators part n + 1 items, so n is the highest valid index: "A-B-C" allows 0 to 2.
  int n = 0;
  for (char c : items)
    if (c == '-') ++n;
  if (*selection < 0) *selection = 0;
  if (*selection > n) *selection = n;
  // The position identifies the list across frames, so it must not move while its popup is open:
  // (50, 100) gives 102450.
  const int code = (int)(1024.0f * y + x);
  if (mnw.mouse_clicked && active_popup_code != code && mouse_in(x - 5, x + 25, y - 2, y + 8))
    active_popup_code = code;
  if (select_popup_code == code) {
    *selection        = popup_menu_select;
    // Clearing the code makes each choice reported once.
    select_popup_code = 0;
    return 1;
  }
  return 0;
}

int BTN_big_name_list(int, float x, float y, float dx, float dy, int* top, int* hover, int first, int last, char*,
                      std::string (*)(int)) {
  x = rnd(x);
  y = rnd(y);
  float b, t;
  if (dx <= 0.0f) dx = io_dx;
  if (dy > 0.0f) {
    b = -dy / 2;
    t = dy / 2;
  } else {
    b = io_y_bot;
    t = io_y_top;
  }
  // An empty range leaves *top and *hover untouched.
  if (first > last) return 0;
  int result = 0;
  if (mouse_in(x, x + dx, y + b, y + t)) {
    // Rows are 10 units high and entry numbers fall going up: 20 above y with *top 7 gives r = 2,
    // entry 5.
    const int r = (int)rnd((mnw.my - y) / 10.0f);
    *hover      = *top - r;
    if (mnw.mouse_clicked) {
      *top   = *hover;
      result = 1;
    }
  }
  // Clamping follows the click, so a click beyond either end still returns 1, with the nearest
  // valid entry.
  if (*top < first) *top = first;
  if (*top > last) *top = last;
  if (*hover < first) *hover = first;
  if (*hover > last) *hover = last;
  return result;
}

