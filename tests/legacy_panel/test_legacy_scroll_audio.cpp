// test_legacy_scroll_audio.cpp -- the legacy scroll button over its kinds,
// halves, edges, scales and frames, the concentric tuning knob, the audio
// selector panels (overlapping boxes, the marker-tone switch, a dead bus)
// and the marker lights the panel pass draws itself.

#include "legacy_radio_support.h"

#include "legacy_panel/OLD_p_update.h"

namespace legacy_radio_test {

class LegacyScroll : public LegacyRadios {};

constexpr int UNTOUCHED = 77;  // a cursor code no case sets

TEST_F(LegacyScroll, HalvesCursorsAndAmounts) {
  struct Case {
    const char* note;
    int         kind;
    float       half, size;
    float       mx, my;  // canvas pixels from the square's centre (10, 5) x size
    int         clicked, delayed, drag, menu;
    float       want;
    int         cursor;
  };
  // Step 3, rate 50 per second; the frame period is 0.02 s.
  const Case cases[] = {
      {"diagonal: upper right raises, small knob", 0, 10, 1, 4, 1, 1, 0, 0, -1, 3, 3},
      {"diagonal: lower left lowers, small knob", 0, 10, 1, -4, 1, 1, 0, 0, -1, -3, 2},
      {"half-size 10.5: the large-knob cursors", 0, 10.5f, 1, 4, 1, 1, 0, 0, -1, 3, 5},
      {"half-size 10.5, lower left", 0, 10.5f, 1, -4, 1, 1, 0, 0, -1, -3, 4},
      {"half-size 10 at size 2 stays small", 0, 10, 2, 18, 2, 1, 0, 0, -1, 3, 3},
      {"half-size 10.5 at size 0.5 stays large", 0, 10.5f, 0.5f, 2, 1, 1, 0, 0, -1, 3, 5},
      {"exactly on the diagonal: nothing, cursor kept", 0, 10, 1, 5, -5, 1, 0, 0, -1, 0, UNTOUCHED},
      {"the corner is inside (edges belong)", 0, 10, 1, 10, 10, 1, 0, 0, -1, 3, 3},
      {"just outside the corner", 0, 10, 1, 10.01f, 10, 1, 0, 0, -1, 0, UNTOUCHED},
      {"hover only: cursor, no amount", 0, 10, 1, 4, 1, 0, 0, 0, -1, 0, 3},
      {"menu up: dead", 0, 10, 1, 4, 1, 1, 0, 0, 2, 0, UNTOUCHED},
      {"held without drag flag: nothing", 0, 10, 1, 4, 1, 0, 1, 0, -1, 0, 3},
      {"held with drag flag: rate x period", 0, 10, 1, 4, 1, 0, 1, 1, -1, 1, 3},
      {"upper half", 1, 10, 1, -6, 2, 1, 0, 0, -1, 3, 7},
      {"lower half", 1, 10, 1, 6, -2, 1, 0, 0, -1, -3, 6},
      {"on the middle line of kind 1", 1, 10, 1, 6, 0, 1, 0, 0, -1, 0, UNTOUCHED},
      {"left half", 2, 10, 1, -2, 6, 1, 0, 0, -1, -3, 8},
      {"right half", 2, 10, 1, 2, -6, 1, 0, 0, -1, 3, 9},
      {"on the middle line of kind 2", 2, 10, 1, 0, 6, 1, 0, 0, -1, 0, UNTOUCHED},
      {"an unknown kind", 3, 10, 1, 4, 1, 1, 0, 0, -1, 0, UNTOUCHED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(174, c.size);
    mnw.win_x = 100, mnw.win_y = 200;
    mnw.mx = 100 + 10 * c.size + c.mx, mnw.my = 200 + 5 * c.size + c.my;
    mnw.mouse_clicked = c.clicked, mnw.delay_dragging = c.delayed, mnw.now_dragging = c.delayed;
    mnw.menu_up     = c.menu;
    mnw.cursor_type = UNTOUCHED;
    EXPECT_FLOAT_EQ(OLD_but_scroll(c.kind, 10, 5, c.half, 3, 50, c.drag), c.want);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
    mnw.menu_up = -1;
  }
}

// A press held for three frames past its delay and let go: one step without
// the drag flag, one step plus the rate per frame with it.
TEST_F(LegacyScroll, HeldButtonFramesStepOnceWithoutDrag) {
  struct Frame {
    int clicked, held, delayed;
  };
  const Frame frames[] = {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 0, 0}};
  for (int drag : {0, 1}) {
    SCOPED_TRACE(drag);
    slot(178);
    float total = 0;
    for (const Frame& f : frames) {
      mouse(3, 1, false);
      mnw.mouse_clicked = f.clicked, mnw.now_dragging = f.held, mnw.delay_dragging = f.delayed;
      total += OLD_but_scroll(0, 0, 0, 5, 2, 10, drag);
    }
    EXPECT_FLOAT_EQ(total, drag ? 2 + 3 * 10 * 0.02f : 2);
  }
}

TEST_F(LegacyScroll, ConcentricKnobPair) {
  struct Case {
    const char* note;
    float       dx, dy;
    bool        click;
    int         want, cursor;
  };
  const Case cases[] = {
      {"inner knob, upper right", 2, 2, true, 2, 3},
      {"inner knob, lower left", -2, -1, true, -2, 2},
      {"ring, upper right", 10, 10, true, 1, 5},
      {"ring, lower left", -10, -3, true, -1, 4},
      {"hover on the inner knob keeps its cursor", 2, 1, false, 0, 3},
      {"hover on the ring", 12, 0, false, 0, 5},
      {"outside both", 16, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(182, 1.5f);
    mouse(c.dx, c.dy, c.click);
    EXPECT_EQ(OLD_knob_pair(0, 0), c.want);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
  }
}

class LegacyAudio : public LegacyRadios {};

TEST_F(LegacyAudio, ClicksSelectInTableOrder) {
  struct Case {
    const char* note;
    int         type;
    float       dx, dy;
    int         sel_before, mkr_before, esys;
    int         sel_after, mkr_after, cursor;
  };
  const Case cases[] = {
      {"173: overlap of DME and MKR selects DME and flips the tones", 173, 64, 0, 10, 1, 1, 5, 0, 10},
      {"173: the overlap of NAV 1 and NAV 2 selects NAV 2", 173, 10, 0, 10, 1, 1, 1, 1, 10},
      {"173: COM 2", 173, -17, -10, 10, 1, 1, 11, 1, 10},
      {"173: MKR alone turns the tones back on", 173, 64, -10, 2, 0, 1, 2, 1, 10},
      {"173: between columns nothing", 173, 0, 6, 3, 1, 1, 3, 1, 0},
      {"174: ADF 2", 174, 32, 2, 10, 1, 1, 3, 1, 10},
      {"174: MKR", 174, 76, 2, 10, 1, 1, 10, 0, 10},
      {"174: an unknown selection replaced by COM 1", 174, -78, -6, 99, 1, 1, 10, 1, 10},
      {"dead bus: a click changes nothing", 173, -17, 6, 2, 1, 0, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(c.type, 2);
    ins_esys       = c.esys;
    nav.audio_sel  = c.sel_before;
    nav.marker_aud = c.mkr_before;
    mouse(c.dx, c.dy, true);
    OLD_update_rad_audiopanel();
    EXPECT_EQ(nav.audio_sel, c.sel_after);
    EXPECT_EQ(nav.marker_aud, c.mkr_after);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
  }
}

// The lamps on the probe sheet: the selected receiver's and MKR's cells
// light at their places; an unknown selection and a dead bus light nothing.
TEST_F(LegacyAudio, LampsOnTheProbeSheet) {
  const unsigned ga = region_probe("audio panel GA (type 173)");
  const unsigned bc = region_probe("audio panel BC (type 174)");
  struct Case {
    const char* note;
    int         type, sel, mkr, esys;
    int         lamps;
    float       x, y;  // a lit lamp's centre, unscaled
    unsigned    colour;
  };
  const Case cases[] = {
      {"173 COM 1 and MKR", 173, 10, 1, 1, 2, -17, 6, ga},
      {"173 DME alone", 173, 5, 0, 1, 1, 64, 6, ga},
      {"174 NAV 2", 174, 1, 0, 1, 1, -12, 2, bc},
      {"an unknown selection: MKR only", 173, 4, 1, 1, 1, 64, -6, ga},
      {"dead bus", 173, 10, 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(c.type, 2);
    ins_esys      = c.esys;
    nav.audio_sel = c.sel, nav.marker_aud = c.mkr;
    EXPECT_EQ(quads_of([] { OLD_update_rad_audiopanel(); }).size(), (size_t)c.lamps);
    if (!c.lamps) continue;
    frame_of(300, 300, [] { OLD_update_rad_audiopanel(); });
    EXPECT_EQ(pixel_at(300 + (int)(c.x * 2), 300 + (int)(c.y * 2)), c.colour);
  }
}

// Marker lights 175 and 176: the pass draws each lamp while its flag is set,
// whatever the tone switch says.
TEST_F(LegacyAudio, MarkerLightsFollowTheBeaconFlags) {
  const unsigned lamp = region_probe("marker lights (types 175, 176)");
  for (int type : {175, 176}) {
    SCOPED_TRACE(type);
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    veh[0].ins_type[3] = type, veh[0].ins_size[3] = 2;
    veh[0].ins_x[3] = 400, veh[0].ins_y[3] = 300;
    nav.marker_aud = 0;
    nav.OM_lit = 1, nav.MM_lit = 0, nav.IM_lit = 1;
    mnw.win_x = mnw.win_y = 0;
    glClear(GL_COLOR_BUFFER_BIT);
    OLD_ins_loop();
    EXPECT_EQ(pixel_at(400 - 22, 300), lamp);
    EXPECT_EQ(pixel_at(400, 300), 0u);
    EXPECT_EQ(pixel_at(400 + 22, 300), lamp);
  }
}

}  // namespace legacy_radio_test
