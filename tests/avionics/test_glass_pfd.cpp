// test_glass_pfd.cpp -- the glass primary flight display (233), its
// multi-function display (234) and the Argus display's buttons and
// readouts (225), on an offscreen window with colour-coded fixture art:
// texts read back through OpenGL feedback and told apart by their glyph
// cells, sprites through the overlay recorder, clicks and drags as the
// pointer records of a frame.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "avionics/p_avidyne.h"
#include "avionics/p_map.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"

namespace glass_pfd {

// Slot centre in window pixels. The helpers subtract it from what OpenGL hands back, so the
// positions the tests expect are offsets from the middle of the instrument, x to the right and y
// up.
constexpr float CX = 512.0f, CY = 384.0f;
// The fixture's text image: 53 glyph cells of 6 x 10 texels, 6 bands.
constexpr int GLYPH_W = 6, GLYPH_H = 10;
// The position of a character in this string is its cell number in the text image, so texts_of can
// turn a texture coordinate back into a letter: cell 0 is the blank, 1 to 10 the digits, 11 to 36
// the capitals and 52 the asterisk. Changing the order or the count breaks every text comparison
// below.
const char* const glyph_code = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,?`*";

// One run of touching glyphs. Blanks are drawn as cells too, so leading and inner spaces are part
// of s and have to appear in the expected strings.
struct Text {
  float       x, y;  // first glyph's lower left, window pixels from the slot centre
  int         band;
  std::string s;
};
// Bounding box of one drawn quad in window pixels, with its smallest texture coordinates and the
// colour of its first vertex. The colour is how tests pick out untextured shapes, the coordinates
// how they recognise glyph cells.
struct Quad {
  float x0, y0, x1, y1, s0, t0;
  float r, g, b;
};

// The list that the recorder callback fills and sprites() reads. A plain function pointer is bound
// as recorder and cannot carry a list of its own, hence the shared static. It grows until someone
// clears it, so each draw helper of the fixture empties it first.
std::vector<PanelOverlayCall>& overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void note_overlay(const PanelOverlayCall& c) { overlays().push_back(c); }
// Copies the matching overlays in the order they were drawn, and tests rely on that order when
// they index the result. The frame count is part of the match because the same layer 1 image is
// also used cut into 16 double-width frames, where an equal frame number means another picture.
std::vector<PanelOverlayCall> sprites(int frame, int layer = 1, float frames = 32.0f) {
  std::vector<PanelOverlayCall> out;
  for (const auto& c : overlays())
    if (c.layer == layer && c.frame == frame && c.frames == frames) out.push_back(c);
  return out;
}

// Every quad one drawing emitted, the triangles of a quad joined.
std::vector<Quad> quads_of(void (*draw)()) {
  // Kept between calls so that the large feedback buffer is set up once. The recorded primitives
  // belong to this object, which is why the result is copied into a vector of its own before
  // returning.
  static Feedback fb(1 << 20);
  fb.textured = true;
  fb.begin();
  draw();
  fb.end();
  std::vector<Quad> out;
  int pending = 0;
  for (const FeedbackPrimitive& pr : fb.primitives) {
    // Feedback also reports points and lines. Only polygons can be parts of a quad, so the rest is
    // passed over without disturbing a half-joined pair.
    if (pr.token != GL_POLYGON_TOKEN) continue;
    const FeedbackVertex* v = &fb.vertices[(size_t)pr.first];
    // The minima start far above and the maxima far below any window position, so the first vertex
    // replaces them all.
    Quad q{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, v[0].r, v[0].g, v[0].b};
    for (int j = 0; j < pr.count; j++) {
      q.x0 = std::min(q.x0, v[j].x), q.x1 = std::max(q.x1, v[j].x);
      q.y0 = std::min(q.y0, v[j].y), q.y1 = std::max(q.y1, v[j].y);
      q.s0 = std::min(q.s0, v[j].s), q.t0 = std::min(q.t0, v[j].t);
    }
    // A driver may report a quad as two triangles in a row. The first one is stored with pending
    // set to 1, and the second widens that stored box and clears the flag. This depends on the two
    // halves following each other directly. The joined quad keeps the colour of its first half.
    if (pr.count == 3 && pending == 1) {
      Quad& a = out.back();
      a.x0 = std::min(a.x0, q.x0), a.x1 = std::max(a.x1, q.x1), a.y0 = std::min(a.y0, q.y0);
      a.y1 = std::max(a.y1, q.y1), a.s0 = std::min(a.s0, q.s0), a.t0 = std::min(a.t0, q.t0);
      pending = 0;
      continue;
    }
    pending = pr.count == 3 ? 1 : 0;
    out.push_back(q);
  }
  return out;
}

// The glyph runs among the quads: cells side by side on one line.
std::vector<Text> texts_of(const std::vector<Quad>& quads) {
  // A glyph is recognised purely by its size of 6 by 10 pixels, to a tenth of a pixel. Sprites,
  // the face and the arc's pieces drop out here, and so would text drawn at any other scale.
  std::vector<Quad> g;
  for (const Quad& q : quads)
    if (std::fabs(q.x1 - q.x0 - GLYPH_W) < 0.1f && std::fabs(q.y1 - q.y0 - GLYPH_H) < 0.1f) g.push_back(q);
  // From the lowest line up, and left to right within a line. The joining below needs the
  // left-to-right order, because a glyph can be added only after the one that ends where it
  // starts.
  std::sort(g.begin(), g.end(), [](const Quad& a, const Quad& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
  // A glyph continues the run of its band and line that ends where it
  // starts (runs of one line may interleave).
  std::vector<Text>  out;
  // ends[k] is the right edge of run out[k]. The two vectors must grow together, as they do at the
  // end of the loop.
  std::vector<float> ends;
  for (const Quad& q : g) {
    // The text image of 318 by 60 texels sits in a texture of 512 by 64, so the coordinates are
    // scaled by those sizes. A left edge at s = 60 / 512 gives 60 / 6 = cell 10, the character 9,
    // and t = 20 / 64 gives band 2.
    const int  cell = (int)std::lround(q.s0 * 512.0f / GLYPH_W);
    const int  band = (int)std::lround(q.t0 * 64.0f / GLYPH_H);
    const char ch   = cell >= 0 && cell < 53 ? glyph_code[cell] : '#';
    bool       joined = false;
    // The line must match exactly while the horizontal join allows a tenth of a pixel. The band is
    // compared too, so asterisks drawn over a value in another band stay a run of their own
    // instead of mixing with the digits.
    for (size_t k = 0; k < out.size() && !joined; ++k)
      if (out[k].band == band && out[k].y == q.y0 - CY && std::fabs(ends[k] - q.x0) < 0.1f)
        out[k].s += ch, ends[k] = q.x1, joined = true;
    if (!joined) out.push_back({q.x0 - CX, q.y0 - CY, band, std::string(1, ch)}), ends.push_back(q.x1);
  }
  return out;
}
// Matches a whole run, not a part of one, and returns the first in the order of texts_of, the
// lowest line first. The pointer leads into the caller's vector and is valid only as long as that
// is unchanged; null means no such run.
const Text* find_text(const std::vector<Text>& t, const std::string& s) {
  for (const Text& x : t)
    if (x.s == s) return &x;
  return nullptr;
}
// The text whose run starts at (x, y) from the slot centre (window pixels).
std::string text_at(const std::vector<Text>& t, float x, float y, int band = -1) {
  // Looks only at where runs begin: text that continues an earlier run is not found at its own
  // position. An empty result therefore means that no run starts here, which the tests use to
  // assert that nothing is written. The 0.6 pixel of slack covers rounding to whole pixels, and a
  // negative band accepts all of them.
  for (const Text& a : t)
    if (std::fabs(a.x - x) < 0.6f && std::fabs(a.y - y) < 0.6f && (band < 0 || a.band == band)) return a.s;
  return "";
}

// Draws the primary display in slot 0 in the middle of the window. The overlay recorder stays
// bound for the whole test, so sprites() works after draw(), draw_texts() and a mouse frame alike.
// Tests set the simulator's global variables, draw one frame and compare.
class GlassPfd : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    // A fatal failure in the base class ends only that function, not this one. Without the check
    // the image loading below would go on with no window to load into.
    if (HasFatalFailure()) return;
    // The display keeps its own brightness and highlight times between frames. They are reset
    // before the globals are set, so that a test's first powered frame starts from the values
    // given here or in the test.
    AVI_test_reset();
    ren.ins_brt = 0.8f, ren.current_alpha = 1.0f;
    // Colour 54 is set to a pure magenta, which the turn-rate test looks for to tell the arc's
    // quads from everything else drawn.
    OGL_assigncolor(54, 1.0f, 0.0f, 1.0f);
    load_fixture_art(314);
    // The flight start's selections.
    nav.avi_src[0] = AVI_SRC_GPS1, nav.avi_src[1] = nav.avi_src[2] = AVI_SRC_NONE;
    nav.avi_hsi_mode = 0, nav.avi_map_range_sel = 2;
    nav.baro_setting_HG[0] = 29.92f;
    mnw.totl_time          = 100.0f;
    overlays().clear();
    PANEL_test_overlay_bind(note_overlay);
  }
  void TearDown() override {
    // The recorder is unbound before the base class takes the window down. The airport list is
    // global as well, and some tests fill it.
    PANEL_test_overlay_bind(nullptr);
    vec_apt.clear();
    PanelGL::TearDown();
  }
  // Horizon (sky over ground), 32 sprites of 16 texels, a clear face
  // 'face_w' texels wide (u = face_w / 314) and the 6-band text image.
  static void load_fixture_art(int face_w) {
    // Layers are 300 texture slots apart, so these are layers 0 to 3 of instrument slot 0. The
    // function can be called again within a test to change the unit: 392 texels give u = 392 / 314
    // = 1.248, at which the display has room for its time line.
    load_image(647, 256, 256, [](int, int y) { return y >= 128 ? 0x3080F0u : 0x805020u; });
    load_image(947, 512, 16, [](int x, int) { return 0x10000u * (unsigned)(x / 16) + 0x0000FFu; });
    load_clear(1247, face_w, 400);
    load_image(1547, 53 * GLYPH_W, 6 * GLYPH_H, [](int x, int y) { return (unsigned)(x * 97 + y * 13) & 0xFFFFFFu; });
  }
  // Static, so that it converts to the plain function pointer that quads_of and
  // allocations_after_warmup take. Power is set after context_for and directly before the call, as
  // the tests without power do with 0.
  static void draw_pfd() {
    context_for(0, 233, 1.0f, CX, CY);
    ins_avio = 1;
    update_avidyne_PFD();
  }
  void draw() {
    overlays().clear();
    draw_pfd();
  }
  // The frame runs in OpenGL's feedback mode, where primitives are reported instead of painted.
  // The overlay recorder sees the same frame, so a test can check texts and sprites from one call.
  std::vector<Text> draw_texts() {
    overlays().clear();
    return texts_of(quads_of(draw_pfd));
  }
  // One frame with the pointer at (dx, dy) from the slot centre.
  void frame_with_mouse(float dx, float dy, bool click, bool held = false) {
    // The mouse state lasts for exactly one frame: the default record is put back at the end, or
    // later draw() calls would act on the same click again. A held pointer is also marked as
    // delayed, the state of a button kept down, and is not a click.
    PanelMouse m;
    m.dx = dx, m.dy = dy, m.clicked = click ? 1 : 0, m.held = held ? 1 : 0, m.delayed = held ? 1 : 0;
    set_panel_mouse(m, CX, CY);
    overlays().clear();
    draw_pfd();
    set_panel_mouse(PanelMouse{}, CX, CY);
  }
  void click(float dx, float dy) { frame_with_mouse(dx, dy, true); }
  // Knobs, instrument units at u = 1: the pointer on the knob's upper-right
  // (up) or lower-left (down) half.
  void knob(float kx, float ky, int dir, bool hold = false) {
    // Five pixels off the knob's middle along the diagonal is enough to choose a half: knob(180,
    // 112, +1) points at (185, 117) and turns up, -1 points at (175, 107) and turns down.
    // Positions are pixels here, so they fit the knob only while u is 1.
    const float d = 5.0f * (float)dir;
    frame_with_mouse(kx + d, ky + d, !hold, hold);
  }
};

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, NumberTextTable) {
  // k is the number of digits in all and d how many of them follow the point, so 29.92 with 4 and
  // 2 has two on each side. The sign and the point come on top of k, and digits that do not fit
  // are cut from the left: 1005 in three places reads 005. 0.125 is exact in binary, so its row
  // really tests a half: 12.5 hundredths become 13.
  struct Case {
    float       v;
    int         k, d;
    const char* text;
    const char* note;
  } cases[] = {
      {29.92f, 4, 2, "29.92", "baro: two digits, point, two digits"},
      {500.0f, 5, 0, "00500", "selected altitude keeps its leading zeros"},
      {-500.0f, 4, 0, "-0500", "a negative value carries its sign"},
      {1005.0f, 3, 0, "005", "too large: the last three digits"},
      {-0.004f, 3, 0, "000", "rounds to 0: no sign"},
      {359.6f, 3, 0, "360", "rounds up"},
      {0.125f, 4, 2, "00.13", "halves away from zero"},
      {std::numeric_limits<float>::quiet_NaN(), 3, 0, "000", "no number: 0"},
      {std::numeric_limits<float>::infinity(), 3, 0, "000", "infinite: 0"},
      {3e9f, 4, 0, "0000", "beyond the int range: its last digits, no overflow"},
      {-12345.0f, 2, 0, "-45", "a negative value too large: its last digits after the sign"},
      {7.0f, 0, 0, "", "no places"},
  };
  for (const Case& c : cases) {
    char out[16];
    AVI_number_text(c.v, c.k, c.d, out);
    EXPECT_STREQ(out, c.text) << c.v << ": " << c.note;
  }
}

// The scale has two slopes and a stop. Up to 1000 ft/min it is 25.2 degrees per thousand, so -500
// gives -12.6. From there to 2000 it is 10.08 per thousand, so 1500 gives 25.2 + 5.04 = 30.24.
// Beyond 2000 the angle stays at 35.28, with the same values mirrored for descent.
TEST_F(GlassPfd, VsiAngleAndTurnArcDegrees) {
  EXPECT_NEAR(AVI_vsi_angle(1000), 25.2f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(1500), 30.24f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(2000), 35.28f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(9000), 35.28f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(-2500), -35.28f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(-500), -12.6f, 1e-4);
  EXPECT_NEAR(AVI_vsi_angle(std::numeric_limits<float>::quiet_NaN()), 0.0f, 1e-6);
  // The result is the rate times 1.8 with its fraction dropped: 0.5 gives 0.9 and so 0, -0.9 gives
  // -1.62 and so -1. One full turn is the limit, which keeps a huge rate from becoming a huge
  // number of vertices.
  struct Case {
    float rate;
    int   n;
    const char* note;
  } cases[] = {{10, 18, "1.8 a degree per second"}, {-10, -18, "left"}, {0.5f, 0, "truncated"},
               {-0.9f, -1, "toward zero"},        {1e30f, 360, "a huge rate: one turn"},
               {-1e30f, -360, ""},                {std::numeric_limits<float>::quiet_NaN(), 0, "no number"},
               {std::numeric_limits<float>::infinity(), 0, "infinite"}};
  for (const Case& c : cases) EXPECT_EQ(AVI_turn_arc_deg(c.rate), c.n) << c.rate << " " << c.note;
}

// ---------------------------------------------------------------------------
// Power and brightness
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, NoPowerDrawsNothingAndTouchesNothing) {
  ren.ins_brt = 0.6f;
  nav.avi_src[0] = AVI_SRC_NAV2;
  // The lambda captures nothing, since quads_of takes a plain function pointer.
  const auto quads = quads_of([] {
    context_for(0, 233, 1.0f, CX, CY);
    ins_avio = 0;
    update_avidyne_PFD();
  });
  EXPECT_TRUE(quads.empty());
  EXPECT_TRUE(overlays().empty());
  EXPECT_FLOAT_EQ(ren.ins_brt, 0.6f);
  // A click on left key 0 without power changes nothing.
  set_panel_mouse(PanelMouse{-180.0f, -17.0f, 1}, CX, CY);
  // The pointer stands on left key 0 with a click pending. With power this would step the first
  // source from NAV-2 to GPS-1, so finding NAV-2 afterwards shows that the key was not even read.
  context_for(0, 233, 1.0f, CX, CY);
  ins_avio = 0;
  update_avidyne_PFD();
  EXPECT_EQ(nav.avi_src[0], AVI_SRC_NAV2);
  // The multi-function display: no map call without power, one with it.
  seen_calls().clear();
  context_for(1, 234, 1.0f, CX, CY);
  ins_avio = 0;
  update_avidyne_MFD();
  EXPECT_TRUE(calls_named("update_EFIS_map").empty());
  ins_avio = 1;
  update_avidyne_MFD();
  EXPECT_EQ(calls_named("update_EFIS_map").size(), 1u);
}

// The display has a brightness of its own, which it puts in place of the panel's during its call
// and takes away again afterwards. Every step therefore checks both values: the display's through
// AVI_test_brightness and the panel's in ren.ins_brt.
TEST_F(GlassPfd, BrightnessKnobDimsOnlyTheDisplay) {
  ren.ins_brt = 0.95f;
  draw();
  EXPECT_FLOAT_EQ(AVI_test_brightness(), 0.95f) << "the first powered frame takes the panel's";
  EXPECT_FLOAT_EQ(ren.ins_brt, 0.95f) << "the panel's brightness back after the call";
  knob(180, 112, +1);
  EXPECT_FLOAT_EQ(AVI_test_brightness(), 1.0f) << "0.95 clicked up: 1.0, not 1.05";
  EXPECT_FLOAT_EQ(ren.ins_brt, 0.95f);
  // Dragged down for one frame of 0.02 s: 0.3 a second.
  knob(180, 112, -1, true);
  EXPECT_NEAR(AVI_test_brightness(), 1.0f - 0.3f * 0.02f, 1e-5);
  // Each click is worth 0.1, so twenty of them from 0.994 would go far below zero. The value has
  // to stop at 0 exactly.
  for (int i = 0; i < 20; ++i) knob(180, 112, -1);
  EXPECT_FLOAT_EQ(AVI_test_brightness(), 0.0f) << "held to 0";
  // The panel's brightness changing later does not reach the display's.
  ren.ins_brt = 0.3f;
  draw();
  EXPECT_FLOAT_EQ(AVI_test_brightness(), 0.0f);
  // The face is lit at the display's brightness: colour 43 during the call.
  knob(180, 112, +1);
  knob(180, 112, +1);
  // Two clicks up from 0 make 0.2, while the panel stands at 0.3. A glyph's red of 0.2 thus tells
  // the display's own brightness from the panel's. Any glyph drawn so is enough.
  const auto quads = quads_of(draw_pfd);
  bool dim_glyph = false;
  for (const Quad& q : quads)
    if (std::fabs(q.x1 - q.x0 - GLYPH_W) < 0.1f) dim_glyph |= std::fabs(q.r - 0.2f) < 0.01f;
  EXPECT_TRUE(dim_glyph) << "texts drawn in the display's 0.2";
  EXPECT_FLOAT_EQ(col_rgb[43][0], 1.0f) << "colour 43 back to the panel's lit tint (the cabin light's 1)";
}

// ---------------------------------------------------------------------------
// Flight instruments
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, AttitudeBankMarksAndSlip) {
  // The horizon picture moves two units per degree of pitch along its own tilted axis, about a
  // centre at y = 56. With 10 degrees of pitch and 30 of bank that is 20 units: x = 20 sin 30 = 10
  // and y = 56 - 20 cos 30 = 38.68, the picture itself turned by -30. The slip mark also moves two
  // units a degree, so 3 degrees put it at 6.
  flt[0].ind_the_deg[2] = 10.0f, flt[0].ind_phi_deg[2] = 30.0f, flt[0].ind_slip_deg = 3.0f;
  draw();
  const auto h = sprites(0, 0, 1.0f);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_NEAR(h[0].x, 2 * 10 * std::sin(30 * M_PI / 180), 1e-3);
  EXPECT_NEAR(h[0].y, 56 - 2 * 10 * std::cos(30 * M_PI / 180), 1e-3);
  EXPECT_FLOAT_EQ(h[0].angle, -30.0f);
  EXPECT_EQ(h[0].rotate, 1);
  EXPECT_EQ(sprites(2).size(), 3u);
  EXPECT_EQ(sprites(1).size(), 4u);
  EXPECT_EQ(sprites(0).size(), 4u);
  EXPECT_FLOAT_EQ(sprites(2)[1].angle, -30.0f) << "the top mark turns with the horizon";
  ASSERT_EQ(sprites(4).size(), 1u);
  EXPECT_FLOAT_EQ(sprites(4)[0].x, 6.0f);
  // The attitude is drawn under the face: the face follows it.
  int horizon = -1, face = -1;
  // The first overlay of layer 0 and the last of layer 2 are compared, so the whole face has to
  // come after the horizon. The face covers the parts of the horizon picture that reach beyond its
  // window.
  for (size_t i = 0; i < overlays().size(); ++i) {
    if (overlays()[i].layer == 0 && horizon < 0) horizon = (int)i;
    if (overlays()[i].layer == 2) face = (int)i;
  }
  EXPECT_LT(horizon, face);
}

TEST_F(GlassPfd, DeviationScalesBySourceAndType) {
  // One dot is 11.5 units on both scales. In layer 1, frame 5 is a scale, 6 its pointer and 7 the
  // sign for no signal. The lateral pair is drawn before the vertical one, which is what p[0] and
  // p[1] below rely on.
  nav.hdef_dots[0][0] = 1.0f, nav.vdef_dots[0][0] = -0.5f;
  struct Case {
    int         src, type;
    size_t      scale, pointer, none;
    const char* label;
    const char* note;
  } cases[] = {
      {AVI_SRC_NAV1, AVI_NAVAID_ILS, 2, 2, 0, "ILS", "ILS: both scales, two 'ils' labels (drawn in capitals)"},
      {AVI_SRC_NAV1, AVI_NAVAID_LOC, 1, 1, 1, "LOC", "localizer: lateral only"},
      {AVI_SRC_NAV1, AVI_NAVAID_VOR, 0, 0, 2, "", "VOR: both scales without signal"},
      {AVI_SRC_GPS1, AVI_NAVAID_GPS, 0, 0, 0, "", "GPS primary: no deviation scales, no labels"},
  };
  for (const Case& c : cases) {
    nav.avi_src[0] = c.src;
    // Both receivers get the row's type, so that the row works whichever source it selects.
    nav.nav_type[0] = nav.nav_type[NAV_GPS] = c.type;
    const auto t = draw_texts();
    EXPECT_EQ(sprites(5).size(), c.scale) << c.note;
    EXPECT_EQ(sprites(6).size(), c.pointer) << c.note;
    EXPECT_EQ(sprites(7).size(), c.none) << c.note;
    EXPECT_EQ(text_at(t, 30, 3), c.label) << c.note;
    if (c.type == AVI_NAVAID_ILS) {
      EXPECT_EQ(text_at(t, 47, 18), "ILS");
      const auto p = sprites(6);
      EXPECT_FLOAT_EQ(p[0].x, 11.5f) << "one dot right: 11.5 u";
      EXPECT_FLOAT_EQ(p[1].y, 56.0f + 5.75f) << "half a dot low: the pointer above";
    }
  }
}

TEST_F(GlassPfd, VerticalSpeedPointerBugAndReadouts) {
  // The pointer's angle is 270 plus that of AVI_vsi_angle. The number appears only beyond 2000
  // ft/min, rounded to tens and without a sign: above the scale in a climb, below it in a descent.
  // 2345 reads 2350 and 2344 reads 2340, while exactly 2000 shows nothing.
  struct Case {
    float       v;
    float       angle;
    const char* top;
    const char* bottom;
  } cases[] = {
      {1500, 270 + 30.24f, "", ""},   {-2500, 270 - 35.28f, "", "2500"}, {2345, 270 + 35.28f, "2350", ""},
      {2344, 270 + 35.28f, "2340", ""}, {2000, 270 + 35.28f, "", ""},    {-2000, 270 - 35.28f, "", ""},
  };
  for (const Case& c : cases) {
    flt[0].ind_vvi_fpm[0] = c.v;
    const auto t = draw_texts();
    const auto p = sprites(8);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].angle, c.angle, 1e-3) << c.v;
    EXPECT_FLOAT_EQ(p[0].x, 190.0f);
    EXPECT_EQ(text_at(t, 110, 106), c.top) << c.v;
    EXPECT_EQ(text_at(t, 110, -4), c.bottom) << c.v;
  }
  // The bug sits on the same scale as the pointer, so -1000 stands at 270 - 25.2. While the
  // autopilot holds vertical speed, frame 10 is drawn in place of frame 9.
  nav.vvi_hold_fpm = -1000, nav.mode_alt_ = AP_VVI;
  draw();
  ASSERT_EQ(sprites(10).size(), 1u);
  EXPECT_NEAR(sprites(10)[0].angle, 270 - 25.2f, 1e-3);
  EXPECT_TRUE(sprites(9).empty());
}

// A rate of 10 makes an arc of 18 degrees, drawn as one vertex pair per degree between the radii
// 50 and 55. Eighteen pairs enclose seventeen quads, hence the 17 below. To the right the pairs
// run from 0 to 17 degrees, to the left from -18 to -1.
TEST_F(GlassPfd, TurnRateArcSpansItsDegrees) {
  struct Case {
    float rate;
    int   lo, hi;  // degrees of the first and last vertex pair
  } cases[] = {{10, 0, 17}, {-10, -18, -1}};
  for (const Case& c : cases) {
    flt[0].ind_TR_roll_deg[0] = c.rate;
    const auto quads = quads_of(draw_pfd);
    float lo = 1e9f, hi = -1e9f;
    int   n  = 0;
    for (const Quad& q : quads)
      if (q.r > 0.99f && q.g < 0.01f && q.b > 0.99f) lo = std::min(lo, q.x0 - CX), hi = std::max(hi, q.x1 - CX), ++n;
    EXPECT_EQ(n, 17) << c.rate;
    // Left of the middle the sines are negative, so the outer radius reaches farther out and the
    // inner one lies nearer to zero. Taking the minimum and maximum over both radii gives the
    // right edge for either direction of turn.
    EXPECT_NEAR(lo, std::min(55 * std::sin(c.lo * M_PI / 180), 50 * std::sin(c.lo * M_PI / 180)), 0.05) << c.rate;
    EXPECT_NEAR(hi, std::max(55 * std::sin(c.hi * M_PI / 180), 50 * std::sin(c.hi * M_PI / 180)), 0.05) << c.rate;
  }
  // A rate of 1 / 1.8 comes to one degree at most. A single vertex pair encloses no area, so there
  // is nothing magenta to find, just as for a rate that is no number.
  for (float r : {1.0f / 1.8f, std::numeric_limits<float>::quiet_NaN()}) {
    flt[0].ind_TR_roll_deg[0] = r;
    int n = 0;
    for (const Quad& q : quads_of(draw_pfd)) n += q.r > 0.99f && q.g < 0.01f && q.b > 0.99f;
    EXPECT_EQ(n, 0) << r;
  }
}

// Each readout keeps a fixed number of digits. True airspeed 1005 reads 005 and a wind of 120
// knots reads 20. The direction is the true one plus the variation, brought into 1 to 360: 350 +
// 15 reads 005, 345 + 15 reads 360 rather than 000, and -30 reads 330.
TEST_F(GlassPfd, SpeedWindAndSettingReadouts) {
  struct Case {
    float       tas_kt, wind_true, var, wind_kt;
    const char* tas;
    const char* dir;
    const char* spd;
  } cases[] = {
      {100, 270, 0, 15, "100", "270", "15"},
      {1005, 350, 15, 8, "005", "005", "08"},
      {50, 345, 15, 120, "050", "360", "20"},
      {0, -30, 0, 0, "000", "330", "00"},
  };
  for (const Case& c : cases) {
    flt[0].AV_msc = c.tas_kt / con.msctokts;
    wind.final_dir_true = c.wind_true, env.mag_var = c.var, wind.final_spd_msc = c.wind_kt / con.msctokts;
    const auto t = draw_texts();
    EXPECT_EQ(text_at(t, -125, 5), c.tas) << c.tas_kt;
    EXPECT_EQ(text_at(t, 35, -20), c.dir) << c.wind_true << " + " << c.var;
    EXPECT_EQ(text_at(t, 55, -20), c.spd);
    // The separator, two blanks and the degree sign are one run that starts at 50, and the speed's
    // digits start at 55 inside it. This overlap is why texts_of follows each run by its end
    // instead of taking neighbours in order.
    EXPECT_EQ(text_at(t, 50, -20), "|  `");
  }
  // Ground speed comes from the two horizontal components: 30 and -40 give 50 m/s, which is 97.2
  // knots and reads 097.
  flt[0].vx = 30, flt[0].vz = -40;  // 50 m/s
  nav.alt_hold_ft_dial = 500;
  const auto t = draw_texts();
  EXPECT_EQ(text_at(t, -125, -3), "097");
  EXPECT_EQ(text_at(t, -145, 5), "TAS");
  EXPECT_EQ(text_at(t, -145, -3), " GS");
  EXPECT_EQ(text_at(t, 62, 103), "00500");
  EXPECT_EQ(text_at(t, 62, -2), "29.92");
  EXPECT_EQ(text_at(t, 62, 103, 5), "00500") << "band 5 while not being set";
  // The wind arrow: 180 at rest, relative to the heading from 1 m/s on.
  wind.final_dir_true = 270, flt[0].psi = 60;
  // Below 1 m/s there is no useful relation to the heading, so the arrow has a fixed angle. In
  // motion the angle is not brought back into one turn: 270 - 60 + 180 stays 390, and the check
  // expects it that way.
  flt[0].AV_msc = 0;
  draw();
  EXPECT_FLOAT_EQ(sprites(11)[0].angle, 180.0f);
  flt[0].AV_msc = 50;
  draw();
  EXPECT_FLOAT_EQ(sprites(11)[0].angle, 270 - 60 + 180.0f);
}

// ---------------------------------------------------------------------------
// Situation indicator and sources
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, RoseLabelsTrackAndBug) {
  flt[0].ind_psi_mag[2] = 60.0f;
  auto t = draw_texts();
  EXPECT_EQ(sprites(13).size(), 36u);
  EXPECT_EQ(sprites(12).size(), 36u);
  // "N" at -60 degrees and radius 30 about (0, -68), moved by (-3, -6).
  const float nx = 30 * std::sin(-60 * M_PI / 180) - 3, ny = -68 + 30 * std::cos(-60 * M_PI / 180) - 6;
  // At heading 60 north lies 60 degrees to the left: x = -25.98 - 3 and y = -68 + 15 - 6, so the
  // letter starts at (-29, -59) once rounded to whole pixels.
  EXPECT_EQ(text_at(t, std::round(nx), std::round(ny)), "N");
  EXPECT_EQ(text_at(t, -6, -18), "060") << "heading readout";
  EXPECT_EQ(text_at(t, 46, -50), "010NM") << "range index 2: 10 nm, its unit right after";
  struct Case {
    int         mode;
    float       H, bug, track, speed, bug_angle, track_angle;
    const char* note;
  } cases[] = {
      {1, 355, 5, 355, 0, 10, 0, "arc: bug 10 right of the top"},
      {1, 0, 100, 0, 0, 60, 0, "arc: bug +100 waits at +60"},
      {3, 10, 250, 0, 0, -60, 0, "arc: bug -120 waits at -60"},
      {0, 0, 100, 0, 0, 100, 0, "full rose: the bug anywhere"},
      {0, 0, 0, 20, 0.5f, 0, 10, "0.5 m/s: half the track's offset"},
      {0, 350, 0, 10, 0.5f, -350, -170, "across north: the long way"},
      {0, 0, 0, 20, 5.0f, 0, 20, "moving: the track"},
  };
  // The bug's angle is its setting less the heading. The arc view first takes the short way round
  // and then stops at 60 either side: 250 - 10 = 240 becomes -120 and is drawn at -60. The full
  // rose does neither, so 0 - 350 stays -350. The track's offset is multiplied by the speed below
  // 1 m/s: (10 - 350) x 0.5 = -170.
  for (const Case& c : cases) {
    nav.avi_hsi_mode = c.mode;
    flt[0].ind_psi_mag[2] = c.H, nav.hdg_hold_mag[0] = c.bug, flt[0].h_path = c.track, flt[0].V_msc = c.speed;
    env.mag_var = 0;
    draw();
    // Views 1 and 3 are the arc views. They use another bug frame and a centre 22 units lower than
    // the full rose.
    const bool arc = c.mode == 1 || c.mode == 3;
    const auto b = sprites(arc ? 27 : 22);
    ASSERT_EQ(b.size(), 1u) << c.note;
    EXPECT_NEAR(b[0].angle, c.bug_angle, 1e-3) << c.note;
    EXPECT_FLOAT_EQ(b[0].y, arc ? -90.0f : -68.0f);
    ASSERT_EQ(sprites(21).size(), 1u);
    EXPECT_NEAR(sprites(21)[0].angle, c.track_angle, 1e-3) << c.note;
  }
  // Arc view moves the range readout 15 right; a range index of 7: 001.
  nav.avi_hsi_mode = 1, nav.avi_map_range_sel = 7;
  t = draw_texts();
  EXPECT_EQ(text_at(t, 61, -50), "001NM");
  // Heading hold: the other bug frame.
  nav.mode_hdng = AP_HDG_SELECT;
  draw();
  EXPECT_EQ(sprites(28).size(), 1u);
}

// Course 90 at heading 60 turns the course elements by 30, and the other frames add 90 and 180 to
// that. The deviation bar moves at right angles to the course: one dot of 11.5 gives 11.5 cos 30 =
// 9.96 across and 11.5 sin 30 = 5.75 down from the centre at y = -68. The bearing pointer belongs
// to the second source and takes rel_crs as it is.
TEST_F(GlassPfd, CourseElementsAndBearingPointer) {
  flt[0].ind_psi_mag[2] = 60.0f;
  nav.avi_src[0] = AVI_SRC_NAV1, nav.avi_src[1] = AVI_SRC_NAV2;
  nav.nav_type[0] = AVI_NAVAID_ILS, nav.nav_type[1] = AVI_NAVAID_VOR;
  nav.OBS_mag[0][0] = 90, nav.hdef_dots[0][0] = 1, nav.ntf[0][0] = 2, nav.rel_crs[1] = 45;
  draw();
  ASSERT_EQ(sprites(18).size(), 1u);
  EXPECT_FLOAT_EQ(sprites(18)[0].angle, 30.0f);
  EXPECT_FLOAT_EQ(sprites(16)[0].angle, 120.0f);
  EXPECT_FLOAT_EQ(sprites(17)[0].angle, 210.0f) << "FROM: the arrow turned round";
  const auto bar = sprites(19);
  EXPECT_NEAR(bar[0].x, 11.5f * std::cos(30 * M_PI / 180), 1e-3);
  EXPECT_NEAR(bar[0].y, -68 - 11.5f * std::sin(30 * M_PI / 180), 1e-3);
  ASSERT_EQ(sprites(20).size(), 1u);
  EXPECT_FLOAT_EQ(sprites(20)[0].angle, 45.0f);
  // No signal on either: neither course elements nor pointer.
  nav.nav_type[0] = nav.nav_type[1] = 0;
  draw();
  EXPECT_TRUE(sprites(18).empty());
  EXPECT_TRUE(sprites(19).empty());
  EXPECT_TRUE(sprites(20).empty());
  // The third source never has one; a source outside 0 to 4 captures nothing.
  nav.avi_src[1] = 99, nav.avi_src[2] = AVI_SRC_NAV1, nav.nav_type[0] = AVI_NAVAID_VOR;
  // The expected positions are a source row's centre moved by 12 left and 10 down, where its name
  // starts. The row with source 99 must be empty, while the third one still names NAV-1 without a
  // pointer.
  const auto t = draw_texts();
  EXPECT_TRUE(sprites(20).empty());
  EXPECT_EQ(text_at(t, -134 - 12, -43 - 10), "");
  EXPECT_EQ(text_at(t, -134 - 12, -69 - 10), "NAV-1");
}

TEST_F(GlassPfd, SourceTextLines) {
  // The destination is looked up by index in the airport list, so entry 2 needs at least three
  // entries. The three source blocks lie 26 units apart and the lines of a block 7. Courses and
  // bearings are cut, not rounded: 123.9 reads 123 and 45.7 reads 045.
  vec_apt.resize(3);
  std::strcpy(vec_apt[2].apt_id, "KSBD");
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 2;
  nav.nav_type[NAV_GPS] = AVI_NAVAID_GPS, nav.dme_dist_nm[NAV_GPS] = 12.34f, nav.dme_time[NAV_GPS] = 61.5f;
  nav.OBS_mag[NAV_GPS][0] = 123.9f;
  nav.nav_type[0] = AVI_NAVAID_VOR, nav.Nfreq[0] = 10810, nav.act_crs_mag[0] = 45.7f;
  nav.nav_type[1] = AVI_NAVAID_ILS, nav.Nfreq[1] = 11170, std::strcpy(nav.nav_id[1], "IBDX");
  nav.avi_src[0] = AVI_SRC_GPS1, nav.avi_src[1] = AVI_SRC_NAV1, nav.avi_src[2] = AVI_SRC_NAV2;
  auto t = draw_texts();
  EXPECT_EQ(text_at(t, -146, -27), "GPS-1");
  EXPECT_EQ(text_at(t, -110, -14), "KSBD");
  EXPECT_EQ(text_at(t, -110, -21), "COURSE 123`");
  EXPECT_EQ(text_at(t, -110, -28), "012.3 NM");
  EXPECT_EQ(text_at(t, -110, -35), "") << "no time line at u 1";
  EXPECT_EQ(find_text(t, "KSBD")->band, 1);
  EXPECT_EQ(text_at(t, -146, -53), "NAV-1");
  EXPECT_EQ(text_at(t, -110, -40), "VOR");
  EXPECT_EQ(text_at(t, -110, -47), "108.10");
  EXPECT_EQ(text_at(t, -110, -54), "BRG 045`");
  EXPECT_EQ(text_at(t, -110, -66), "ILS");
  EXPECT_EQ(text_at(t, -110, -73), "111.70");
  EXPECT_EQ(text_at(t, -110, -80), "") << "no bearing line on an ILS";
  EXPECT_EQ(find_text(t, "ILS")->band, 0);
  // A destination outside the list: the identifier line stays empty.
  nav.gps_use_index = 7;
  t = draw_texts();
  EXPECT_EQ(text_at(t, -110, -14), "");
  EXPECT_EQ(text_at(t, -110, -21), "COURSE 123`");
  // At u 1.25 the time line shows: 61.5 min is 1:01:30.
  load_fixture_art(392);
  // The index was moved outside the list above and has to point at KSBD again. From here on all
  // positions are scaled by u and then rounded: the fourth line, at (-110, -35) in units, is
  // looked for at (-137, -44).
  nav.gps_use_index = 2;
  t = draw_texts();
  const float u = 392.0f / 314.0f;
  EXPECT_EQ(text_at(t, std::round(-110 * u), std::round((-17 + 3 - 21) * u)), "1:01:30");
  // Huge and non-finite values from a plug-in: digits, no overflow.
  nav.dme_dist_nm[NAV_GPS] = 1e30f, nav.dme_time[NAV_GPS] = std::numeric_limits<float>::quiet_NaN();
  nav.OBS_mag[NAV_GPS][0] = -1e30f;
  t = draw_texts();
  EXPECT_EQ(text_at(t, std::round(-110 * u), std::round((-17 + 3 - 21) * u)), "0:00:00");
}

// ---------------------------------------------------------------------------
// Keys and knobs
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, LeftKeysStepTheirSelections) {
  // The first source goes round 1 to 4 and can never become none. The other two go round 0 to 4
  // and the view 0 to 3. Odd starting values are folded by remainder instead of being counted
  // down: the largest int leaves 3 when divided by 4 and so steps to 4, and -7 + 1 = -6 lands on
  // view 2.
  struct Case {
    int         key;
    int*        field;
    int         before, after;
    const char* note;
  } cases[] = {
      {0, &nav.avi_src[0], 4, 1, "NAV-2 to GPS-1"},
      {0, &nav.avi_src[0], 1, 2, ""},
      {1, &nav.avi_src[1], 4, 0, "NAV-2 to none"},
      {2, &nav.avi_src[2], 0, 1, ""},
      {3, &nav.avi_hsi_mode, 3, 0, "view 3 to 0"},
      {0, &nav.avi_src[0], 0, 1, "0 from outside to 1"},
      {0, &nav.avi_src[0], std::numeric_limits<int>::max(), 4, "the largest int wraps at once"},
      {1, &nav.avi_src[1], std::numeric_limits<int>::min(), 3, "the smallest too"},
      {3, &nav.avi_hsi_mode, -7, 2, "a negative view"},
  };
  const float y[4] = {-17, -43, -69, -95};
  for (const Case& c : cases) {
    *c.field = c.before;
    click(-180, y[c.key]);
    EXPECT_EQ(*c.field, c.after) << c.note;
    EXPECT_EQ(nav.avi_lft_hil, c.key);
    EXPECT_EQ(mnw.cursor_type, 10);
    // The highlight of the pressed row.
    bool lit = false;
    // The highlight uses the sprite image cut into 16 frames. The right side draws one of its own,
    // so any overlay at this row's position will do.
    for (const auto& h : sprites(15, 1, 16.0f)) lit |= h.x == -134.0f && h.y == y[c.key];
    EXPECT_TRUE(lit) << c.note;
  }
  // Key edges: 20 plain units either side, 10 above and below.
  nav.avi_src[0] = 1;
  // Key 0 has its centre at (-180, -17), so (-160, -7) is exactly its corner and still counts. One
  // unit farther right does not.
  click(-160, -7);
  EXPECT_EQ(nav.avi_src[0], 2) << "the corner belongs to the box";
  click(-159, -17);
  EXPECT_EQ(nav.avi_src[0], 2) << "outside";
}

TEST_F(GlassPfd, LeftKnobSetsCourseOrRange) {
  nav.avi_src[0] = AVI_SRC_NAV2, nav.nav_type[1] = AVI_NAVAID_VOR;
  // NAV-2 is receiver 1, so its course is OBS_mag[1]. A click is one degree and wraps: 359.5 + 1 =
  // 360.5 becomes 0.5, and the step back gives 359.5 again.
  nav.OBS_mag[1][0] = 359.5f;
  knob(-140, -142, +1);
  EXPECT_FLOAT_EQ(nav.OBS_mag[1][0], 0.5f) << "the primary source's course, wrapped";
  nav.avi_lft_hil = 1;
  knob(-140, -142, -1);
  EXPECT_FLOAT_EQ(nav.OBS_mag[1][0], 359.5f) << "key 1 highlighted: still the course";
  // Key 3: the range, by one a click, held to 0 .. 6, no dragging.
  click(-180, -95);
  // Pressing key 3 also steps the view from 0 to 1. This matters here, since the knob sets the
  // range only with key 3 highlighted and a view that has one.
  EXPECT_EQ(nav.avi_hsi_mode, 1);
  knob(-140, -142, +1);
  EXPECT_EQ(nav.avi_map_range_sel, 3);
  nav.avi_map_range_sel = 6;
  knob(-140, -142, +1);
  EXPECT_EQ(nav.avi_map_range_sel, 6);
  knob(-140, -142, +1, true);
  EXPECT_EQ(nav.avi_map_range_sel, 6) << "holding does nothing more";
  nav.avi_map_range_sel = std::numeric_limits<int>::max();
  knob(-140, -142, +1);
  EXPECT_EQ(nav.avi_map_range_sel, 6) << "a huge index from outside: no overflow";
  nav.avi_map_range_sel = 0;
  knob(-140, -142, -1);
  EXPECT_EQ(nav.avi_map_range_sel, 0);
  EXPECT_EQ(mnw.cursor_type, 4) << "the lower-left half";
}

TEST_F(GlassPfd, RightKnobSettingsAndLimits) {
  // A click is worth 1 degree, 100 ft, 100 ft/min or 0.01 inch, depending on the highlighted right
  // key. Holding the knob adds a rate times the frame time instead: 2000 ft a second over 0.02 s
  // is 40, so 5000 becomes 4960. Headings wrap and the others stop: -9950 - 100 is held at -9999.
  struct Case {
    int         key, dir;
    bool        hold;
    float*      field;
    float       before, after;
    const char* note;
  } cases[] = {
      {0, +1, false, &nav.hdg_hold_mag[0], 359.5f, 0.5f, "bug 359.5 clicked up"},
      {0, -1, false, &nav.hdg_hold_mag[0], 0.5f, 359.5f, ""},
      {1, +1, false, &nav.alt_hold_ft_dial, 99900, 99900, "held at 99900"},
      {1, -1, true, &nav.alt_hold_ft_dial, 5000, 4960, "2000 a second"},
      {2, -1, false, &nav.vvi_hold_fpm, -9950, -9999, ""},
      {3, -1, false, &nav.baro_setting_HG[0], 0.005f, 0.0f, "baro 0.005 down: 0"},
      {3, +1, false, &nav.baro_setting_HG[0], 29.92f, 29.93f, ""},
  };
  const float y[4] = {-17, -43, -69, -95};
  for (const Case& c : cases) {
    // The key is pressed first because the knob acts on whatever is highlighted. The value is set
    // between the two, so that each row starts from its own number.
    click(180, y[c.key]);
    EXPECT_EQ(nav.avi_rgt_hil, c.key);
    *c.field = c.before;
    knob(140, -142, c.dir, c.hold);
    EXPECT_NEAR(*c.field, c.after, 1e-3) << c.note;
  }
  // The bug dragged by 0.5 from 359.5: 360, shown as 360.
  click(180, -17);
  nav.hdg_hold_mag[0] = 359.5f;
  // Holding turns the bug by 30 degrees a second, so this frame time makes the step exactly 0.5.
  // The usual 0.02 s is put back right after, as later frames depend on it.
  mnw.prd_FM          = 0.5f / 30.0f;
  knob(140, -142, +1, true);
  mnw.prd_FM = 0.02f;
  EXPECT_FLOAT_EQ(nav.hdg_hold_mag[0], 360.0f);
  auto t = draw_texts();
  // The digits are centred in a field of five places: every place not used moves the start by half
  // a place of 2.5 units. Three digits start at 122 + 5 = 127, four at 124.5.
  const float kx = 134 - 12 + (5 - 3) * 2.5f;
  EXPECT_EQ(text_at(t, std::round(kx), -27), "360");
  // -500: the sign one cell left of where the first digit of 0500 stands.
  nav.vvi_hold_fpm = -500;
  t = draw_texts();
  const float vx = 134 - 12 + (5 - 4) * 2.5f;
  EXPECT_EQ(text_at(t, std::round(vx - GLYPH_W), -79), "-0500");
  EXPECT_EQ(text_at(t, std::round(134 - 12 + 0 * 2.5f), -105), "29.93") << "baro: five cells with the point";
  EXPECT_EQ(find_text(t, "-0500")->band, 2);
  // A highlight from outside 0 to 3 changes nothing and draws none.
  nav.avi_rgt_hil = 9, nav.vvi_hold_fpm = 100;
  knob(140, -142, +1);
  EXPECT_FLOAT_EQ(nav.vvi_hold_fpm, 100.0f);
}

// A highlight falls back to key 0 ten seconds after its last use, each side on its own clock. The
// left key pressed at 200 is gone at 210.5. The right one was renewed by its knob at 209, so it is
// still there at 210.5 and gone at 219.5.
TEST_F(GlassPfd, HighlightsTimeOutUnlessReceived) {
  mnw.totl_time = 200.0f;
  click(-180, -43);
  click(180, -69);
  EXPECT_EQ(nav.avi_lft_hil, 1);
  EXPECT_EQ(nav.avi_rgt_hil, 2);
  mnw.totl_time = 209.0f;
  nav.avi_src[0] = AVI_SRC_NAV1;
  knob(-140, -142, +1);  // the course knob does not keep the left key
  knob(140, -142, +1);   // the right knob keeps the right key
  mnw.totl_time = 210.5f;
  draw();
  EXPECT_EQ(nav.avi_lft_hil, 0);
  EXPECT_EQ(nav.avi_rgt_hil, 2);
  mnw.totl_time = 219.5f;
  draw();
  EXPECT_EQ(nav.avi_rgt_hil, 0);
  // Received from the data table: never back.
  net.getting_avidyne = 1;
  nav.avi_lft_hil = 3, nav.avi_rgt_hil = 3;
  mnw.totl_time = 5000.0f;
  draw();
  EXPECT_EQ(nav.avi_lft_hil, 3);
  EXPECT_EQ(nav.avi_rgt_hil, 3);
  net.getting_avidyne = 0;
  // The range knob keeps key 3.
  mnw.totl_time = 6000.0f;
  // The press at 6000 would have run out by 6015. The range knob at 6009 restarts the clock,
  // because with key 3 highlighted that knob does belong to the left key.
  click(-180, -95);
  mnw.totl_time = 6009.0f;
  knob(-140, -142, +1);
  mnw.totl_time = 6015.0f;
  draw();
  EXPECT_EQ(nav.avi_lft_hil, 3);
}

TEST_F(GlassPfd, KnobLabelsAndAsterisks) {
  // The left label depends on the highlighted key, the view and the type of the primary source;
  // the right one on its key alone. The blanks in the expected strings are drawn cells and count.
  struct Case {
    int         lft, rgt, mode, type;
    const char* left;
    const char* right;
  } cases[] = {
      {0, 0, 0, AVI_NAVAID_ILS, "CRS SET CENTER", " HDG SYNC"},
      {0, 1, 0, AVI_NAVAID_VOR, "    CENTER", " ALT SYNC"},
      {3, 2, 1, 0, "  RANGE VIEW  ", " VSI SYNC"},
      {3, 3, 2, 0, "    VIEW  ", "BARO SYNC"},
      {1, 3, 0, 0, "", "BARO SYNC"},
  };
  nav.avi_src[0] = AVI_SRC_NAV1;
  net.getting_avidyne = 1;  // no timeouts
  for (const Case& c : cases) {
    nav.avi_lft_hil = c.lft, nav.avi_rgt_hil = c.rgt, nav.avi_hsi_mode = c.mode, nav.nav_type[0] = c.type;
    const auto t = draw_texts();
    EXPECT_EQ(text_at(t, -150, -118), c.left) << c.lft << " " << c.mode;
    EXPECT_EQ(text_at(t, 90, -118), c.right);
  }
  net.getting_avidyne = 0;
  // Asterisks at the altitude value: a count, at most what fits the face.
  const float ax = 134 - 12 + 0 * 2.5f;
  nav.avi_alt_hil = 3;
  auto t = draw_texts();
  // Asterisks and digits start at the same point. The band argument keeps them apart: 0 holds the
  // asterisks, 2 the value beneath.
  EXPECT_EQ(text_at(t, ax, -53, 0), "***");
  EXPECT_EQ(text_at(t, ax, -53, 2), "00000");
  nav.avi_alt_hil = std::numeric_limits<int>::max();
  t = draw_texts();
  size_t stars = 0;
  // Asterisks are counted over all runs, not read from a single one. With the largest int as count
  // the display stops at what its face holds: 314 / 6 = 52.
  for (const Text& x : t) stars += std::count(x.s.begin(), x.s.end(), '*');
  EXPECT_EQ(stars, (size_t)(314 / GLYPH_W));
}

TEST_F(GlassPfd, FramesAllocateNothing) {
  // Every part drawn: three sources with texts, deviation scales, the time
  // line (u 1.25), asterisks, labels, the arc view with a turn.
  load_fixture_art(392);
  vec_apt.resize(1);
  std::strcpy(vec_apt[0].apt_id, "KSBD");
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  nav.avi_src[0] = AVI_SRC_NAV1, nav.avi_src[1] = AVI_SRC_NAV2, nav.avi_src[2] = AVI_SRC_GPS1;
  nav.nav_type[0] = AVI_NAVAID_ILS, nav.nav_type[1] = AVI_NAVAID_VOR, nav.nav_type[NAV_GPS] = AVI_NAVAID_GPS;
  nav.avi_hsi_mode = 1, nav.avi_alt_hil = 4, nav.avi_rgt_hil = 3;
  flt[0].ind_TR_roll_deg[0] = 3, flt[0].ind_vvi_fpm[0] = 2500;
  net.getting_avidyne = 1;
  // Both recorders store what they are given and so allocate memory themselves. They are unbound
  // to leave only the display's own allocations in the count.
  PANEL_test_record_bind(nullptr);   // the recorder keeps each call's name
  PANEL_test_overlay_bind(nullptr);  // and each overlay
  EXPECT_EQ(allocations_after_warmup(draw_pfd), 0);
  net.getting_avidyne = 0;
}

TEST_F(GlassPfd, UnitsAndCutsFromOutsideStayInRange) {
  // A face image or slot size from outside may make the unit anything: the
  // asterisks that fit and the cut rectangles must still be ints (the
  // fuzz target's two finds).
  nav.avi_alt_hil = 5;
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f}) {
    context_for(0, 233, 1.0f, CX, CY);
    // Element 2 is the visible width of the face layer, from which the unit is derived. It has to
    // be set after context_for, which prepares the slot. The second call in the loop puts the same
    // value into the slot size instead, with the width back to normal.
    tex_dx_vis[2] = bad;
    ins_avio      = 1;
    update_avidyne_PFD();
    context_for(0, 233, bad, CX, CY);
    update_avidyne_PFD();
  }
  struct Cut {
    float x, y, dx, dy;
    int   box[4];
  } cuts[] = {
      {-1e30f, -1e30f, 3e30f, 3e30f, {-1000000000, -1000000000, 2000000000, 2000000000}},
      {std::numeric_limits<float>::quiet_NaN(), 10, 20, 30, {0, 394, 0, 30}},
      {10, 20, -30, -40, {522, 404, 0, 0}},
  };
  // The box starts at the slot centre plus the offset: 512 + 10 = 522 and 384 + 20 = 404.
  // Positions are held to a thousand million either way and sizes to twice that, since converting
  // a float beyond the int range is undefined. A negative size becomes 0, because OpenGL rejects
  // one and would keep the old box.
  for (const Cut& c : cuts) {
    mnw.win_x = CX, mnw.win_y = CY;
    OGL_scissors(c.x, c.y, c.dx, c.dy);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    OGL_scissors_end();
    EXPECT_EQ(box[0], c.box[0]) << c.x;
    EXPECT_EQ(box[1], c.box[1]) << c.y;
    EXPECT_EQ(box[2], c.box[2]) << c.dx;
    EXPECT_EQ(box[3], c.box[3]) << c.dy;
  }
  nav.avi_alt_hil = 0;
}

// The panel's brightness each multi-function display call saw.
std::vector<float>& mfd_brightness() {
  // Filled by note_pass while the panel draws and read by the test afterwards. The value has to be
  // taken at the moment of the call, as it may differ by the end of the pass.
  static std::vector<float> v;
  return v;
}
SeenCall s_pfd_call{};
// Takes the place of the fixture's usual recorder for one test. It keeps the latest call of the
// primary display, including the slot centre and the power the pass gave it, and the panel
// brightness at every call of the multi-function display.
void note_pass(const PanelDrawerCall& c) {
  if (std::strcmp(c.name, "update_avidyne_MFD") == 0) mfd_brightness().push_back(ren.ins_brt);
  if (std::strcmp(c.name, "update_avidyne_PFD") == 0)
    s_pfd_call = {c.name, c.type, c.slot, 0, 0, 0, ins_esys, ins_avio, ins_ac, {}, mnw.win_x, mnw.win_y, ins_size};
}

TEST_F(GlassPfd, ClicksThroughThePanelPass) {
  // A primary display in slot 5 and a multi-function one in slot 6, with
  // power; the window's own mouse events, the pass's slot centres.
  veh[0].num_engines      = 1;
  flt[0].engn[0].bat_volt = 24.0f;
  // The earlier tests set ins_avio by hand. Here the pass works it out itself, so it needs a
  // charged battery and both switches on.
  stg.battery = stg.avionics = 1;
  load_image(647 + 5, 256, 256, [](int, int y) { return y >= 128 ? 0x3080F0u : 0x805020u; });
  load_image(947 + 5, 512, 16, [](int x, int) { return 0x10000u * (unsigned)(x / 16) + 0x0000FFu; });
  load_clear(1247 + 5, 314, 400);
  load_image(1547 + 5, 53 * GLYPH_W, 6 * GLYPH_H, [](int x, int y) { return (unsigned)(x * 97 + y * 13) & 0xFFFFFFu; });
  for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + 6, 64, 64);
  place(5, 233, 300, 380);
  place(6, 234, 800, 380);
  ren.ins_brt = 0.8f;
  PANEL_test_record_bind(note_pass);
  mfd_brightness().clear();
  APP_update_panel();
  ASSERT_EQ(s_pfd_call.avio, 1) << "the pass gives the display power";
  // The slot centre is taken from the recorded call, so that clicks land where the pass really
  // drew the display.
  const float X = s_pfd_call.win_x, Y = s_pfd_call.win_y;
  // A click takes two frames: one with the button down on the spot, then one with it up and the
  // pointer in the window's corner. Without the second, the next press would look like the same
  // button still held.
  auto pass_click = [&](float dx, float dy) {
    mouse_event_at((int)std::lround(X + dx), (int)std::lround(Y + dy), true);
    APP_update_panel();
    mouse_event_at(0, 0, false);
    APP_update_panel();
  };
  // Left key 0 four times: 1, 2, 3, 4, 1.
  std::vector<int> seq{nav.avi_src[0]};
  for (int i = 0; i < 4; ++i) pass_click(-180, -17), seq.push_back(nav.avi_src[0]);
  EXPECT_EQ(seq, (std::vector<int>{1, 2, 3, 4, 1}));
  // Each right key, then its knob once up.
  struct Right {
    int    key;
    float* value;
    float  before, after;
  } rights[] = {{0, &nav.hdg_hold_mag[0], 100, 101},
                {1, &nav.alt_hold_ft_dial, 3000, 3100},
                {2, &nav.vvi_hold_fpm, 0, 100},
                {3, &nav.baro_setting_HG[0], 29.92f, 29.93f}};
  for (const Right& r : rights) {
    pass_click(180, -17.0f - 26.0f * r.key);
    EXPECT_EQ(nav.avi_rgt_hil, r.key);
    *r.value = r.before;
    // (145, -137) is the right knob's centre at (140, -142) plus 5 each way, the half that turns
    // up. The other knob clicks below use the same offset, with the minus sign for down.
    pass_click(145, -137);
    EXPECT_NEAR(*r.value, r.after, 1e-3) << "right key " << r.key;
  }
  // The range knob after left key 3; the course knob after left key 0.
  pass_click(-180, -95);
  EXPECT_EQ(nav.avi_lft_hil, 3);
  pass_click(-135, -137);
  EXPECT_EQ(nav.avi_map_range_sel, 3);
  nav.avi_src[0] = AVI_SRC_GPS2, nav.OBS_mag[0][0] = 10;
  pass_click(-180, -17);  // to NAV-2
  // Receiver 0 was given the same course, so 9 in OBS_mag[1] shows that the knob followed the
  // primary source to NAV-2.
  nav.OBS_mag[1][0] = 10;
  pass_click(-145, -147);
  EXPECT_FLOAT_EQ(nav.OBS_mag[1][0], 9.0f) << "the course of NAV-2, the primary source";
  // The brightness knob three clicks down: the primary display at 0.5,
  // the map and the rest of the panel at the panel's 0.8.
  for (int i = 0; i < 3; ++i) pass_click(175, 107);
  EXPECT_NEAR(AVI_test_brightness(), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(ren.ins_brt, 0.8f);
  ASSERT_FALSE(mfd_brightness().empty());
  // The display's own 0.5 must not reach its neighbour. Each recorded call is checked, including
  // those of the frames in which the knob was turned.
  for (float b : mfd_brightness()) EXPECT_FLOAT_EQ(b, 0.8f);
  PANEL_test_record_bind(record_drawer);
}

// ---------------------------------------------------------------------------
// Multi-function display and the Argus
// ---------------------------------------------------------------------------

TEST_F(GlassPfd, MultiFunctionMapIgnoresTheDisplaysRange) {
  // The range selection belongs to the primary display. The map is drawn at both ends of it, 0 and
  // 6, and every quad has to stay in place.
  load_white_image(647 + 1, 256, 256);
  void (*mfd)() = [] {
    context_for(1, 234, 1.0f, CX, CY);
    ins_avio = 1;
    update_avidyne_MFD();
  };
  nav.avi_map_range_sel = 0;
  const auto a = quads_of(mfd);
  nav.avi_map_range_sel = 6;
  const auto b = quads_of(mfd);
  ASSERT_EQ(a.size(), b.size());
  // Two empty lists would also compare as equal, so something must have been drawn.
  ASSERT_FALSE(a.empty()) << "the map's background at least";
  for (size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i].x0, b[i].x0);
}

// Reuses the fixture's window, recorder and helpers for an Argus display in slot 2. Its readouts
// use a digit strip of their own, so they are found by cells_of rather than texts_of.
class ArgusDisplay : public GlassPfd {
protected:
  void SetUp() override {
    GlassPfd::SetUp();
    if (HasFatalFailure()) return;
    // Buttons (2 frames), top overlay, symbol atlas, digit strip: 16 cells
    // of 5 x 8 in 3 rows.
    load_image(647 + 2, 28, 14, [](int x, int) { return x < 14 ? 0x202020u : 0xF0F0F0u; });
    load_image(947 + 2, 96, 12, [](int, int) { return 0x404040u; });
    load_image(1247 + 2, 512, 32, [](int, int) { return 0x808080u; });
    load_image(1547 + 2, 80, 24, [](int x, int y) { return (unsigned)(x * 3 + y * 1000); });
    flt[0].fail_stat[15] = 0;
    nav.arg_mode = 8;
  }
  static void draw_argus() { draw_argus_at(1.0f); }
  // Carries the size into a lambda that may not capture anything, since quads_of takes a plain
  // function pointer.
  static float s_size;
  static void draw_argus_at(float size) {
    context_for(2, 225, size, CX, CY);
    ins_avio = 1;
    update_EFIS_map();
  }
  // The readout cells of the digit strip (5 x 8 at size 1): cell and row,
  // by their left edge, window pixels from the slot centre.
  struct Cell {
    float x, y;
    int   cell, row;
  };
  // Works like texts_of for cells of 5 by 8 times the size. The strip of 80 by 24 texels lies in a
  // texture of 128 by 32. Sorting by x alone puts the three readouts one after the other: 0 to 4
  // are the distance, 5 to 7 the course and 8 to 10 the speed.
  static std::vector<Cell> cells_of(const std::vector<Quad>& quads, float size = 1.0f) {
    std::vector<Cell> out;
    for (const Quad& q : quads)
      if (std::fabs(q.x1 - q.x0 - 5 * size) < 0.1f && std::fabs(q.y1 - q.y0 - 8 * size) < 0.1f)
        out.push_back({q.x0 - CX, q.y0 - CY, (int)std::lround(q.s0 * 128 / 5), (int)std::lround(q.t0 * 32 / 8)});
    std::sort(out.begin(), out.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
    return out;
  }
};
float ArgusDisplay::s_size = 1.0f;

TEST_F(ArgusDisplay, ModeButtonsPickAndLight) {
  // The three boxes have their centres at 24, 7 and -10 and reach 7 units up and down, edges
  // included. So 0 still belongs to the middle one and 31 to the top one, while 15.5 lies in the
  // gap between 14 and 17.
  struct Case {
    float       y;
    int         mode;
    const char* note;
  } cases[] = {{7, 8, "middle"}, {24, 7, "top"}, {-10, 9, "bottom"}, {0, 8, "the middle box's lower edge"},
               {31, 7, "the top box's upper edge"}};
  for (const Case& c : cases) {
    // Starts from a mode that none of the buttons sets, so the expected mode can only come from
    // this click.
    nav.arg_mode = 0;
    set_panel_mouse(PanelMouse{42, c.y, 1}, CX, CY);
    overlays().clear();
    draw_argus();
    EXPECT_EQ(nav.arg_mode, c.mode) << c.note;
    EXPECT_EQ(mnw.cursor_type, 10);
    int lit = 0;
    for (const auto& o : overlays())
      if (o.layer == 0 && o.frames == 2.0f && o.frame == 1) {
        ++lit;
        EXPECT_FLOAT_EQ(o.y, 24.0f - 17.0f * (c.mode - 7));
      }
    EXPECT_EQ(lit, 1) << "the click shows in the same frame";
  }
  set_panel_mouse(PanelMouse{42, 15.5f, 1}, CX, CY);
  nav.arg_mode = 9;
  draw_argus();
  EXPECT_EQ(nav.arg_mode, 9) << "between the boxes";
}

TEST_F(ArgusDisplay, ReadoutCells) {
  // Cells 0 to 9 are the digits, 10 the period and 14 the blank; -1 marks a cell whose digit is
  // not checked. Leading zeros turn into blanks: 12.3 gives blank, 1, 2, period, 3. The course is
  // rounded, so 5.6 reads 6, and a zero value is blank altogether.
  struct Case {
    float       dist, crs, gs_kt;
    int         d[5], c[3], g[3];
    const char* note;
  } cases[] = {
      {12.3f, 5.6f, 95, {14, 1, 2, 10, 3}, {14, 14, 6}, {14, 9, 5}, "12.3 nm, 5.6 degrees"},
      {0.0f, 0.0f, 0, {14, 14, 14, 10, 14}, {14, 14, 14}, {14, 14, 14}, "zero: all blank but the period"},
      {0.5f, 365.0f, 100, {14, 14, 14, 10, 5}, {14, 14, 5}, {1, 0, 0}, "0.5 nm; 365 wraps to 5"},
      {1e30f, std::numeric_limits<float>::quiet_NaN(), 1e20f, {-1, -1, -1, 10, -1}, {14, 14, 14}, {-1, -1, -1},
       "huge: digits of a double; no number: 0"},
  };
  for (const Case& c : cases) {
    nav.dme_dist_nm[NAV_GPS] = c.dist, nav.act_crs_mag[NAV_GPS] = c.crs, flt[0].V_msc = c.gs_kt / con.msctokts;
    const auto cells = cells_of(quads_of(draw_argus));
    ASSERT_EQ(cells.size(), 11u) << c.note;
    for (int i = 0; i < 5; ++i)
      if (c.d[i] >= 0) EXPECT_EQ(cells[i].cell, c.d[i]) << c.note << " distance cell " << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[5 + i].cell, c.c[i]) << c.note << " course cell " << i;
    for (int i = 0; i < 3; ++i)
      if (c.g[i] >= 0) EXPECT_EQ(cells[8 + i].cell, c.g[i]) << c.note << " speed cell " << i;
    EXPECT_EQ(cells[0].row, 3) << "the hundreds of miles: row 3";
    EXPECT_EQ(cells[3].row, 0) << "the period";
    EXPECT_EQ(cells[5].row, 2);
    // From the map centre, 13 left of the slot's.
    EXPECT_FLOAT_EQ(cells[0].x, -35.0f - 13.0f);
    EXPECT_FLOAT_EQ(cells[5].x, -6.0f - 13.0f);
    EXPECT_FLOAT_EQ(cells[8].x, 12.0f - 13.0f);
  }
  // A negative distance: the dash one cell left.
  nav.dme_dist_nm[NAV_GPS] = -2.0f;
  // The dash adds a twelfth cell in front of the distance. It sorts to index 0 and the digits keep
  // their places.
  const auto cells = cells_of(quads_of(draw_argus));
  EXPECT_EQ(cells[0].cell, NUM_dash);
  EXPECT_FLOAT_EQ(cells[0].x, -35.0f - 13.0f - 5.0f);
}

TEST_F(ArgusDisplay, OverlayAndReadoutsFollowTheSize) {
  // Mode 8: the window's top 73 units over the map centre, the centre 30
  // below the slot's: the overlay at 68 over the centre at any size.
  for (float size : {1.0f, 2.0f}) {
    // Set before the lambda runs, which reads it. The plus sign in front of the lambda turns it
    // into a plain function pointer.
    s_size = size;
    overlays().clear();
    const auto cells = cells_of(quads_of(+[] { draw_argus_at(s_size); }), size);
    const auto top = sprites(0, 1, 1.0f);
    ASSERT_EQ(top.size(), 1u) << size;
    // Overlays are recorded in instrument units, so this value is the same at both sizes. The
    // cells are measured in window pixels and scale: 33 at size 1 and 66 at size 2, give or take
    // half a pixel of rounding.
    EXPECT_FLOAT_EQ(top[0].y, 73.0f - 5.0f) << size;
    ASSERT_EQ(cells.size(), 11u) << size;
    // Cells' baseline 6 under Y = centre + (73 - 4) x size.
    EXPECT_NEAR(cells[5].y, (-30.0f + 73.0f - 4.0f - 6.0f) * size, 0.51f) << size;
  }
}

}  // namespace glass_pfd
