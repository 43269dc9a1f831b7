// The cached state switch: it compares each request with the state OpenGL
// reports (texture units: with what it set last) and issues an enable or a
// disable only where they differ; the depth mask and the colour are set on
// every call.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graph_test_support.h"

namespace {

struct GLState {
  bool fog, tex0, lighting, light0, depth, blend, alpha;
  GLboolean mask;
};
GLState gl_state() {
  GLState s{};
  s.fog      = glIsEnabled(GL_FOG);
  s.tex0     = glIsEnabled(GL_TEXTURE_2D);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.light0   = glIsEnabled(GL_LIGHT0);
  s.depth    = glIsEnabled(GL_DEPTH_TEST);
  s.blend    = glIsEnabled(GL_BLEND);
  s.alpha    = glIsEnabled(GL_ALPHA_TEST);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.mask);
  return s;
}

// Whether each of the first n texture units textures in two dimensions;
// leaves unit 0 active.
std::vector<bool> units_enabled(int n) {
  std::vector<bool> on;
  for (int u = 0; u < n; u++) {
    glActiveTextureARB(GL_TEXTURE0_ARB + u);
    on.push_back(glIsEnabled(GL_TEXTURE_2D));
  }
  glActiveTextureARB(GL_TEXTURE0_ARB);
  return on;
}

GLint active_unit() {
  GLint u = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &u);
  return u - GL_TEXTURE0_ARB;
}

std::array<float, 4> current_color() {
  std::array<float, 4> c{};
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  return c;
}

}  // namespace

using StateSwitch = GraphGL;

TEST_F(StateSwitch, EachCodeSetsItsState) {
  struct Case {
    int         fog, units, light, blend, depth, mask;
    GLState     want;
    const char* note;
  };
  const Case cases[] = {
      {0, 1, 2, 5, 8, 10, {true, true, true, true, true, true, false, GL_TRUE}, "all on, blending"},
      {1, 0, 3, 4, 9, 11, {false, false, false, false, false, false, false, GL_FALSE}, "all off"},
      {0, 0, 2, 6, 8, 11, {true, false, true, true, true, false, true, GL_FALSE}, "alpha test only"},
      {1, 1, 3, 7, 9, 10, {false, true, false, false, false, true, true, GL_TRUE}, "blend and alpha test"},
      {5, 0, 0, 4, 0, 0, {false, false, false, false, false, false, false, GL_FALSE}, "other codes mean off"},
  };
  for (const Case& c : cases) {
    OGL_setstate(c.fog, c.units, c.light, c.blend, c.depth, c.mask);
    const GLState s = gl_state();
    EXPECT_EQ(s.fog, c.want.fog) << c.note;
    EXPECT_EQ(s.tex0, c.want.tex0) << c.note;
    EXPECT_EQ(s.lighting, c.want.lighting) << c.note;
    EXPECT_EQ(s.light0, c.want.light0) << c.note;
    EXPECT_EQ(s.depth, c.want.depth) << c.note;
    EXPECT_EQ(s.blend, c.want.blend) << c.note;
    EXPECT_EQ(s.alpha, c.want.alpha) << c.note;
    EXPECT_EQ(s.mask, c.want.mask) << c.note;
  }
}

TEST_F(StateSwitch, RepeatingThePresentStateChangesNothingButMaskAndColour) {
  const struct {
    int fog, units, light, blend, depth;
  } states[] = {{1, 1, 3, 5, 9}, {0, 2, 2, 7, 8}, {1, 0, 3, 4, 9}, {0, 1, 3, 6, 8}};
  for (auto st : states) {
    OGL_setstate(st.fog, st.units, st.light, st.blend, st.depth, 10);
    // Changed behind the switch's back: only the mask and the colour,
    // which the switch sets whatever they are.
    glDepthMask(GL_TRUE);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    const int before = OGL_setstate_switches();
    OGL_setstate(st.fog, st.units, st.light, st.blend, st.depth, 11);
    EXPECT_EQ(OGL_setstate_switches(), before) << "units " << st.units << " blend " << st.blend;
    EXPECT_EQ(gl_state().mask, GL_FALSE);
    EXPECT_EQ(current_color(), (std::array<float, 4>{1, 1, 1, 1}));
  }
  // Blending codes outside 4 to 7 leave blending and the alpha test alone.
  OGL_setstate(1, 0, 3, 7, 9, 11);
  for (int code : {0, 3, 8, -1}) {
    const int before = OGL_setstate_switches();
    OGL_setstate(1, 0, 3, code, 9, 11);
    EXPECT_EQ(OGL_setstate_switches(), before) << code;
    EXPECT_TRUE(gl_state().blend && gl_state().alpha) << code;
  }
}

TEST_F(StateSwitch, SeesStateChangedElsewhere) {
  OGL_setstate(1, 1, 3, 4, 9, 11);
  // A display list or a plug-in turns fog and depth test on.
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  const int before = OGL_setstate_switches();
  OGL_setstate(1, 1, 3, 4, 9, 11);
  EXPECT_EQ(OGL_setstate_switches() - before, 2);
  EXPECT_FALSE(gl_state().fog);
  EXPECT_FALSE(gl_state().depth);
}

TEST_F(StateSwitch, TextureUnits) {
  ASSERT_GE(ren.num_tex_units, 3);
  ren.num_tex_units = 2;

  // Three asked of two: units 0 and 1 on, 2 stored; unit 0 stays active.
  OGL_setstate(1, 3, 3, 4, 9, 11);
  EXPECT_EQ(num_units, 2);
  EXPECT_EQ(units_enabled(3), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(active_unit(), 0);
  // The same request again finds 2 against 3: nothing changes.
  OGL_setstate(1, 3, 3, 4, 9, 11);
  EXPECT_EQ(num_units, 2);
  EXPECT_EQ(units_enabled(3), (std::vector<bool>{true, true, false}));

  // From 2 to none: both off, unit 0 active.
  OGL_setstate(1, 0, 3, 4, 9, 11);
  EXPECT_EQ(num_units, 0);
  EXPECT_EQ(units_enabled(3), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(active_unit(), 0);

  // From none to one: only the active unit.
  OGL_setstate(1, 1, 3, 4, 9, 11);
  EXPECT_EQ(num_units, 1);
  EXPECT_EQ(units_enabled(3), (std::vector<bool>{true, false, false}));

  // A negative count is none.
  OGL_setstate(1, -4, 3, 4, 9, 11);
  EXPECT_EQ(num_units, 0);
  EXPECT_EQ(units_enabled(3), (std::vector<bool>{false, false, false}));
}

TEST_F(StateSwitch, EndsOnWhiteAtTheGlobalAlpha) {
  const struct {
    float                alpha;
    int                  night;
    std::array<float, 4> want;
  } cases[] = {
      {1.0f, 0, {1, 1, 1, 1}},
      {0.5f, 0, {1, 1, 1, 0.5f}},
      {1.0f, 1, {0, 1, 0, 1}},  // night vision: white turns full green
  };
  for (auto c : cases) {
    ren.current_alpha   = c.alpha;
    ren.night_vision_on = c.night;
    // Entry 44 is not tinted by the panel lighting.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.3f;
    OGL_setstate(1, 0, 3, 4, 9, 11);
    const auto got = current_color();
    for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(got[(size_t)k], c.want[(size_t)k]) << c.alpha << " " << c.night;
  }
}
