// test_old_handles.cpp -- the legacy control images by instrument type and
// state, and the lever slider worked by the mouse.

#include "legacy_panel/legacy_test_support.h"

#include <array>

namespace {

class OldHandles : public LegacyGL {};

TEST_F(OldHandles, CellsByTypeAndState) {
  // For a row with drawn false the texels, size and centre are placeholders, since the loop moves
  // on before comparing them.
  struct Case {
    const char* note;
    int         type, state;
    float       size;
    bool        drawn;
    std::array<float, 4> st;  // s0 s1 t0 t1
    float       w, h, cy;     // quad size and centre y
  };
  // The texel spans give the size at scale 1, as in 232 - 210 = 22. At size 2 the lever's 32
  // texels stay 32 units, while the switch's 30 become 60.
  const Case cases[] = {
      {"two-tank selector, state 0: cell 1", 16, 0, 1, true, {210, 232, 307, 329}, 22, 22, 0},
      {"two-tank selector, state 4: cell 3", 16, 4, 1, true, {252, 274, 307, 329}, 22, 22, 0},
      {"two-tank selector, state 1: cell 0", 16, 1, 1, true, {189, 211, 307, 329}, 22, 22, 0},
      {"radio head at 12: the lit row", 198, 12, 1, true, {194, 224, 271, 277}, 30, 6, 0},
      {"radio head at 3", 198, 3, 1, true, {226, 256, 257, 273}, 30, 16, 0},
      {"engage button GA, state 1: 9 up", 446, 1, 1, true, {97, 127, 188, 196}, 30, 8, 9},
      {"engage button GA, state 0: 3 down", 446, 0, 1, true, {97, 127, 171, 189}, 30, 18, -3},
      {"engage button GA, state 3: nothing", 446, 3, 1, false, {}, 0, 0, 0},
      {"engage button HM heading, state 2", 451, 2, 1, true, {161, 191, 123, 141}, 30, 18, 1},
      {"wing levelling annunciator", 429, 7, 1, true, {481, 511, 197, 205}, 30, 8, 0},
      {"types 442 to 445 draw nothing", 443, 0, 1, false, {}, 0, 0, 0},
      {"a lever keeps its texel size", 133, 0, 2, true, {187, 219, 202, 234}, 32, 32, 0},
      {"a switch scales", 68, 5, 2, true, {0, 30, 0, 30}, 60, 60, 0},
      {"annunciator 380", 380, 0, 1, true, {449, 489, 311, 321}, 40, 10, 0},
      {"vector lever state 1", 145, 1, 1, true, {424, 436, 147, 159}, 12, 12, 0},
      {"vector lever state 2: nothing", 145, 2, 1, false, {}, 0, 0, 0},
      {"AOA cue state 3: nothing", 519, 3, 1, false, {}, 0, 0, 0},
      {"RMI pointer state 5", 612, 5, 1, true, {472, 502, 450, 480}, 30, 30, 0},
      {"a type without a row", 500, 0, 1, false, {}, 0, 0, 0},
      {"outside the pass", -1, 0, 1, false, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ins_type      = c.type;
    ins_size      = c.size;
    const auto qs = quads_of([&] { OLD_plot_INS_handle(0, 0, c.state); });
    ASSERT_EQ(qs.size(), c.drawn ? 1u : 0u);
    // Nothing was drawn, so there is no qs[0] to read.
    if (!c.drawn) continue;
    EXPECT_NEAR(qs[0].s0, c.st[0], 1e-3);
    EXPECT_NEAR(qs[0].s1, c.st[1], 1e-3);
    EXPECT_NEAR(qs[0].t0, c.st[2], 1e-3);
    EXPECT_NEAR(qs[0].t1, c.st[3], 1e-3);
    EXPECT_NEAR(qs[0].w(), c.w, 1e-3);
    EXPECT_NEAR(qs[0].h(), c.h, 1e-3);
    // The image is drawn at the origin, so its centre is the offset the state gives it: the GA
    // button in state 1 is 8 high and centred at 9, so it spans 5 to 13.
    EXPECT_NEAR((qs[0].y0 + qs[0].y1) / 2, c.cy, 1e-3);
  }
  ins_type        = 1;
  ren.trans_panel = 1;
  const auto see  = quads_of([] { OLD_plot_INS_handle(0, 0, 0); });
  ASSERT_EQ(see.size(), 1u);
  EXPECT_NEAR(see[0].alpha, 0.4f, 1e-3);
}

TEST_F(OldHandles, LeverPlacesItsHandleAndFollowsTheDrag) {
  ins_type  = 135;
  // With the window at the origin, the mouse positions below are in the slider's own coordinates.
  mnw.win_x = 0, mnw.win_y = 0;
  struct Case {
    const char* note;
    float       va, vb, value;
    float       mouse_y;
    int         dragging, follow;
    float       handle_y;
    int         wrote;
    float       after;
  };
  // The travel runs from -50 for vb to 50 for va, so 0.25 lies at -50 + 0.25 * 100 = -25. The
  // handle is drawn from the value held before the drag: at mouse 60 it still shows 0.5 at y 0,
  // although the value becomes 1. Clamping moves only the handle, so the 2 is left unchanged.
  const Case cases[] = {
      {"0.25 puts the handle at -25", 1, 0, 0.25f, 500, 0, 0, -25, 0, 0.25f},
      {"2 clamps it to the top", 1, 0, 2, 500, 0, 0, 50, 0, 2},
      {"a drag at 60 (the box's edge) sets 1", 1, 0, 0.5f, 60, 1, 0, 0, 1, 1},
      {"a drag at 61 is outside", 1, 0, 0.5f, 61, 1, 0, 0, 0, 0.5f},
      {"follow takes the mouse anywhere, clamped", 1, 0, 0.5f, -500, 0, 1, 0, 1, 0},
      {"equal ends: the middle, a drag sets that number", 3, 3, 7, 0, 1, 0, 0, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The cursor is cleared for each row, or an 11 set by an earlier row would pass for this one.
    mnw.mx = 0, mnw.my = c.mouse_y, mnw.now_dragging = c.dragging, mnw.cursor_type = 0;
    float      v     = c.value;
    // Starts at a value no row expects, so the check depends on what the call returned.
    int        wrote = -1;
    const auto qs    = quads_of([&] { wrote = OLD_plot_econ(c.va, c.vb, &v, 50, -50, 10, c.follow); });
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR((qs[0].y0 + qs[0].y1) / 2, c.handle_y, 1e-3);
    EXPECT_EQ(wrote, c.wrote);
    EXPECT_FLOAT_EQ(v, c.after);
    // The hand cursor depends on the mouse being within the box, 50 plus the margin of 10. In the
    // follow row the value is written from -500, yet the cursor stays 0.
    EXPECT_EQ(mnw.cursor_type, std::fabs(c.mouse_y) <= 60 ? 11 : 0);
  }
  // A drag flag left set would make a slider drawn later take the mouse position as input.
  mnw.now_dragging = 0;
}

}  // namespace
