// legacy_radio_support.h -- what the legacy radio stack's tests share: the
// probe sheets (every region of the sheet map one flat colour of its own,
// the needles of the linear sheet each their own), a slot's context with
// the mouse at an offset from its centre, and whole frames to compare.
#pragma once

#include <cstring>
#include <vector>

#include "../../tools/legacy_sheet_map.h"
#include "legacy_panel/OLD_radios.h"
#include "legacy_panel/legacy_test_support.h"

namespace legacy_radio_test {

// The probe colour of region i (as the sheet tool's probe set).
inline unsigned region_probe(size_t i) { return legacy_region_probe(i); }
inline unsigned region_probe(const char* what) {
  for (size_t i = 0; i < LEGACY_REGION_COUNT; i++)
    if (std::strcmp(LEGACY_REGIONS[i].what, what) == 0) return region_probe(i);
  ADD_FAILURE() << "no region " << what;
  return 0;
}
// Needle kind k of the probe's linear sheet.
inline unsigned needle_probe(int k) { return legacy_needle_probe(k); }

class LegacyRadios : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    OLD_test_reset_radios();
    load_legacy_probe_sheets();
    tune_test_radios();
    stg.avionics = 1;
    // The read-outs' and lamps' self-lit colours white, so that the probe
    // colours come through unchanged.
    OGL_assigncolor(44, 1.0f, 1.0f, 1.0f);
  }
  void TearDown() override {
    OLD_test_reset_radios();
    LegacyGL::TearDown();
  }
  // Slot context of 'type' at 'size', centre at the window origin (0, 0),
  // every power flag on, the mouse far away.
  static void slot(int type, float size = 1.0f) {
    context_for(0, type, size, 0, 0);
    ins_esys = ins_avio = ins_ac = 1;
    ins_copi01 = ins_emer01 = 0;
    set_panel_mouse(PanelMouse{}, 0, 0);
    mnw.cursor_type = 0;
  }
  // The mouse at (dx, dy) unscaled units from the centre (times ins_size),
  // clicked in this frame or only hovering.
  static void mouse(float dx, float dy, bool click) {
    PanelMouse m;
    m.dx = dx * ins_size, m.dy = dy * ins_size, m.clicked = click ? 1 : 0;
    set_panel_mouse(m, mnw.win_x, mnw.win_y);
  }
  static void away() { set_panel_mouse(PanelMouse{}, mnw.win_x, mnw.win_y); }

  // The whole frame 'draw' leaves, drawn with the origin at (cx, cy) of a
  // cleared window (the mouse moved with it).
  template <class F> static std::vector<uint8_t> frame_of(float cx, float cy, F draw) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float wx = mnw.win_x, wy = mnw.win_y;
    mnw.win_x += cx, mnw.win_y += cy, mnw.mx += cx, mnw.my += cy;
    draw();
    mnw.mx -= cx, mnw.my -= cy;
    mnw.win_x = wx, mnw.win_y = wy;
    return test_read_frame(1024, 768);
  }
  // Pixels that differ between two frames.
  static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
  }
  // Pixels that are not black.
  static int lit_pixels(const std::vector<uint8_t>& a) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) n += a[i] || a[i + 1] || a[i + 2];
    return n;
  }
};

}  // namespace legacy_radio_test
