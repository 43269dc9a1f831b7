// test_legacy_hitbox.cpp -- the legacy panel's hit boxes and knob rule,
// called directly with the instrument context set and the pointer records
// as a frame leaves them.
#include "legacy_panel/OLD_hitbox.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"

namespace legacy_hitbox_test {

constexpr float CX = 300.0f, CY = 400.0f;  // the slot centre, window pixels

class LegacyHitbox : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    context_for(0, 90, 1.0f, CX, CY);
    mnw.cursor_type = 0;
  }
};

TEST_F(LegacyHitbox, BoxEdgesAndScale) {
  struct Case {
    float size, dx, dy;
    int   in;
    const char* note;
  } cases[] = {
      {1, 0, 0, 1, "centre"},
      {1, 12, 12, 1, "upper-right corner: edges belong to the box"},
      {1, -12, -12, 1, "lower-left corner"},
      {1, 12.5f, 0, 0, "half a pixel right of the edge"},
      {1, 0, -12.5f, 0, "half a pixel below"},
      {2, 24, -24, 1, "size 2: 48 x 48 around the centre, corner in"},
      {2, -24, 24, 1, "size 2: other corner"},
      {2, 24.5f, 0, 0, "size 2: just outside"},
  };
  for (const Case& c : cases) {
    context_for(0, 90, c.size, CX, CY);
    set_panel_mouse(PanelMouse{c.dx, c.dy, 1}, CX, CY);
    EXPECT_EQ(OLD_in_ins_box(-12, -12, 12, 12), c.in) << c.note;
    EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 0), c.in) << c.note;
  }
  // A reversed box holds nothing.
  set_panel_mouse(PanelMouse{0, 0, 1}, CX, CY);
  EXPECT_EQ(OLD_in_ins_box(12, -12, -12, 12), 0);
  EXPECT_EQ(OLD_in_ins_box(-12, 12, 12, -12), 0);
}

TEST_F(LegacyHitbox, PressHoldAndRelease) {
  // Frame by frame: the press, two frames held, the release.
  struct Frame {
    int clicked, held;
    int drag0, drag1;
  } frames[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 0}};
  for (const Frame& f : frames) {
    set_panel_mouse(PanelMouse{3, 3, f.clicked, f.held}, CX, CY);
    EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 0), f.drag0);
    EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 1), f.drag1);
  }
  // Held outside the box: nothing, and no cursor.
  mnw.cursor_type = 0;
  set_panel_mouse(PanelMouse{30, 3, 1, 1}, CX, CY);
  EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 1), 0);
  EXPECT_EQ(mnw.cursor_type, 0);
}

TEST_F(LegacyHitbox, CursorByInstrumentType) {
  struct Case {
    int type, cursor;
  } cases[] = {{132, OLD_CURSOR_PUSH}, {133, OLD_CURSOR_HANDLE}, {151, OLD_CURSOR_HANDLE}, {152, OLD_CURSOR_PUSH},
               {90, OLD_CURSOR_PUSH}};
  for (const Case& c : cases) {
    context_for(0, c.type, 1.0f, CX, CY);
    mnw.cursor_type = 0;
    set_panel_mouse(PanelMouse{0, 0, 0}, CX, CY);  // hovering: no button at all
    EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 0), 0);
    EXPECT_EQ(mnw.cursor_type, c.cursor) << "type " << c.type;
    // The plain box test sets no cursor.
    mnw.cursor_type = 0;
    EXPECT_EQ(OLD_in_ins_box(-12, -12, 12, 12), 1);
    EXPECT_EQ(mnw.cursor_type, 0);
  }
}

TEST_F(LegacyHitbox, MenuOpenStillOutlines) {
  Feedback fb;
  msc.show_hotspots = 1;
  set_panel_mouse(PanelMouse{0, 0, 1, 1}, CX, CY);
  mnw.menu_up = 2;
  fb.begin();
  const int in = OLD_in_ins_box(-12, -12, 12, 12);
  const int hit = OLD_but_mouse_region(-12, -12, 12, 12, 1);
  const int knob = OLD_knob_step();
  fb.end();
  EXPECT_EQ(in, 0);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(knob, 0);
  EXPECT_EQ(mnw.cursor_type, 0);
  ASSERT_FALSE(fb.vertices.empty()) << "the outline is drawn with a menu open";
  // The outline frames the box: 24 x 24 about the centre.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const FeedbackVertex& v : fb.vertices)
    x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x), y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
  EXPECT_NEAR(x0, CX - 12, 1.0f);
  EXPECT_NEAR(x1, CX + 12, 1.0f);
  EXPECT_NEAR(y0, CY - 12, 1.0f);
  EXPECT_NEAR(y1, CY + 12, 1.0f);
  // Without hot spots nothing is drawn.
  msc.show_hotspots = 0;
  fb.begin();
  OLD_in_ins_box(-12, -12, 12, 12);
  fb.end();
  EXPECT_TRUE(fb.vertices.empty());
  msc.show_hotspots = 0;
}

TEST_F(LegacyHitbox, AnswersInTheCockpitToo) {
  // The legacy panel has no 3-D cockpit pick of its own: the 3-D cockpit
  // flag changes nothing here (the current panel's tests answer 0 there).
  is_3dc = 1;
  set_panel_mouse(PanelMouse{0, 0, 1}, CX, CY);
  EXPECT_EQ(OLD_in_ins_box(-12, -12, 12, 12), 1);
  EXPECT_EQ(OLD_but_mouse_region(-12, -12, 12, 12, 0), 1);
  EXPECT_EQ(in_ins_box(-12, -12, 12, 12), 0);
  is_3dc = 0;
}

TEST_F(LegacyHitbox, KnobRule) {
  struct Case {
    float dx, dy;
    int   clicked, step, cursor;
    const char* note;
  } cases[] = {
      {5, 5, 1, +1, OLD_CURSOR_TURN_UP, "upper-right half turns up"},
      {-5, -5, 1, -1, OLD_CURSOR_TURN_DOWN, "lower-left half turns down"},
      {8, -2, 1, +1, OLD_CURSOR_TURN_UP, "right of the diagonal below the centre"},
      {-8, 2, 1, -1, OLD_CURSOR_TURN_DOWN, "left of the diagonal above the centre"},
      {5, -5, 1, 0, 0, "on the diagonal: nothing, cursor untouched"},
      {0, 0, 1, 0, 0, "the centre lies on the diagonal"},
      {5, 5, 0, 0, OLD_CURSOR_TURN_UP, "hovering shows the turn cursor"},
      {-5, -5, 0, 0, OLD_CURSOR_TURN_DOWN, "hovering the lower half"},
      {13, 13, 1, 0, 0, "outside the box"},
  };
  for (const Case& c : cases) {
    mnw.cursor_type = 0;
    set_panel_mouse(PanelMouse{c.dx, c.dy, c.clicked}, CX, CY);
    EXPECT_EQ(OLD_knob_step(), c.step) << c.note;
    EXPECT_EQ(mnw.cursor_type, c.cursor) << c.note;
  }
  // Size 2: the box grows, the halves stay.
  context_for(0, 87, 2.0f, CX, CY);
  set_panel_mouse(PanelMouse{20, 20, 1}, CX, CY);
  EXPECT_EQ(OLD_knob_step(), 1);
}

}  // namespace
