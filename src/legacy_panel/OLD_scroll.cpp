// OLD_scroll.cpp -- the concentric tuning knob the radio heads share, and
// the audio selector panels.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: mnw (mouse, buttons, menu, origin, frame period), ins_type,
// ins_size, ins_esys, msc.show_hotspots.  Writes: mnw.cursor_type,
// nav.audio_sel, nav.marker_aud.
#include "OLD_radios.h"

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

int OLD_knob_pair(float x, float y) {
  // Inner knob: half-size 5, a click steps 2; the ring only when it gave nothing.
  int d = inttrunc(OLD_but_scroll(OLD_SCROLL_DIAGONAL, x, y, 5, 2, 2, 0));
  if (d != 0) return d;
  const int inner_cursor = mnw.cursor_type;
  d = inttrunc(OLD_but_scroll(OLD_SCROLL_DIAGONAL, x, y, 15, 1, 1, 0));
  // The ring's square covers the inner knob: hovering there keeps the small-knob cursor.
  if (d == 0 && (inner_cursor == OLD_CURSOR_KNOB_DOWN || inner_cursor == OLD_CURSOR_KNOB_UP))
    mnw.cursor_type = inner_cursor;
  return d;
}

// [SECTION] Audio selector panel

namespace {

constexpr int OLD_AUDIO_MKR = -1;  // the marker-tone switch, not a receiver

struct OldAudioButton {
  float x1, y1, x2, y2;  // box, unscaled
  int   value;           // nav.audio_sel it selects, or OLD_AUDIO_MKR
  float lamp_x, lamp_y;  // lamp centre, unscaled
};

// Type 173: two rows of four, the rows overlapping in y -2 to 2.
constexpr OldAudioButton OLD_AUDIO_GA[] = {
    {-25, -2, -9, 14, 10, -17, 6},  {-25, -14, -9, 2, 11, -17, -6},  // COM 1, COM 2
    {2, -2, 18, 14, 0, 10, 6},      {2, -14, 18, 2, 1, 10, -6},      // NAV 1, NAV 2
    {29, -2, 45, 14, 2, 37, 6},     {29, -14, 45, 2, 3, 37, -6},     // ADF 1, ADF 2
    {56, -2, 72, 14, 5, 64, 6},     {56, -14, 72, 2, OLD_AUDIO_MKR, 64, -6},  // DME, MKR
};
// Type 174: one row of eight.
constexpr OldAudioButton OLD_AUDIO_BC[] = {
    {-86, -6, -70, 10, 10, -78, 2}, {-64, -6, -48, 10, 11, -56, 2}, {-42, -6, -26, 10, 0, -34, 2},
    {-20, -6, -4, 10, 1, -12, 2},   {2, -6, 18, 10, 2, 10, 2},      {24, -6, 40, 10, 3, 32, 2},
    {46, -6, 62, 10, 5, 54, 2},     {68, -6, 84, 10, OLD_AUDIO_MKR, 76, 2},
};
constexpr int OLD_AUDIO_BUTTONS = 8;
static_assert(sizeof(OLD_AUDIO_GA) / sizeof(OLD_AUDIO_GA[0]) == OLD_AUDIO_BUTTONS, "audio panel GA");
static_assert(sizeof(OLD_AUDIO_BC) / sizeof(OLD_AUDIO_BC[0]) == OLD_AUDIO_BUTTONS, "audio panel BC");

}  // namespace

void OLD_update_rad_audiopanel() {
  if (!ins_esys) return;
  const OldAudioButton* buttons = ins_type == 173 ? OLD_AUDIO_GA : ins_type == 174 ? OLD_AUDIO_BC : nullptr;
  if (!buttons) return;
  const float s = ins_size;
  // Each button acts and then lights, before the next is tested: a click in
  // an overlap applies every box holding it, in table order.
  for (int i = 0; i < OLD_AUDIO_BUTTONS; ++i) {
    const OldAudioButton& b = buttons[i];
    if (OLD_but_mouse_region(b.x1, b.y1, b.x2, b.y2, 0)) {
      if (b.value == OLD_AUDIO_MKR) nav.marker_aud = nav.marker_aud == 0 ? 1 : 0;
      else nav.audio_sel = b.value;
    }
    const bool lit = b.value == OLD_AUDIO_MKR ? nav.marker_aud != 0 : nav.audio_sel == b.value;
    if (lit) OLD_plot_INS_handle(b.lamp_x * s, b.lamp_y * s, i);
  }
}
