// The 2-D primitives, the palette colour rule, the scissor box, the polygon
// offset, the viewport and projection, the buffer swap and the 3-D helpers.
// Vertices are read back through OpenGL's feedback mode (window
// coordinates, with the colour each was drawn in); coverage from the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graph_test_support.h"

using Primitives = GraphFeedbackGL;

namespace {

// The pixels of a w x h window rectangle at (x, y) that are lit.
std::vector<std::pair<int, int>> lit_pixels(int x, int y, int w, int h) {
  // Pixels come out row by row from the bottom, in window coordinates because x and y are added
  // back. Pairs sort by x first, so a caller that compares two lists after std::sort sees them
  // column by column.
  const std::vector<uint8_t>       px = GraphGL::read(x, y, w, h);
  std::vector<std::pair<int, int>> out;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (GraphGL::lit(px, w, i, j)) out.push_back({x + i, y + j});
  return out;
}

}  // namespace

TEST_F(Primitives, LinesAndOutlinesRunThroughPixelCentres) {
  Feedback fb;
  // The window origin is added to the canvas coordinates, and half a pixel puts the line on pixel
  // centres: 100 + 0 + 0.5 = 100.5 and 50 + 0 + 0.5 = 50.5.
  mnw.win_x = 100, mnw.win_y = 50;
  fb.begin();
  OGL_line(0, 1.0f, 0, 0, 10, 0);
  fb.end();
  ASSERT_EQ(fb.vertices.size(), 2u);
  EXPECT_FLOAT_EQ(fb.vertices[0].x, 100.5f);
  EXPECT_FLOAT_EQ(fb.vertices[0].y, 50.5f);
  EXPECT_FLOAT_EQ(fb.vertices[1].x, 110.5f);
  EXPECT_FLOAT_EQ(fb.vertices[1].y, 50.5f);

  // With the origin back at zero the outline's corners can be compared directly. A width of 10
  // covers pixels 0 to 9, so the right side runs through 9.5, and a height of 5 puts the top at
  // 4.5.
  mnw.win_x = mnw.win_y = 0;
  fb.begin();
  OGL_framerect(0, 1.0f, 0, 0, 10, 5);
  fb.end();
  // A closed strip: 4 segments through the corners of the outermost pixels.
  ASSERT_EQ(fb.lines, 4);
  // The first corner is repeated to close the strip. Feedback gives two vertices for a segment, so
  // segment k is vertices 2k and 2k + 1 and must run from want[k] to want[k + 1].
  const float want[5][2] = {{0.5f, 0.5f}, {0.5f, 4.5f}, {9.5f, 4.5f}, {9.5f, 0.5f}, {0.5f, 0.5f}};
  for (int k = 0; k < 4; k++) {
    EXPECT_FLOAT_EQ(fb.vertices[(size_t)2 * k].x, want[k][0]) << k;
    EXPECT_FLOAT_EQ(fb.vertices[(size_t)2 * k].y, want[k][1]) << k;
    EXPECT_FLOAT_EQ(fb.vertices[(size_t)2 * k + 1].x, want[k + 1][0]) << k;
    EXPECT_FLOAT_EQ(fb.vertices[(size_t)2 * k + 1].y, want[k + 1][1]) << k;
  }
}

TEST_F(Primitives, OutlineCoversTheBorderOfTheFilledBlock) {
  // The box of width 1 is the edge case: its first and last columns are the same, so all 7 of its
  // pixels belong to the border.
  const struct {
    float x, y, w, h;
  } boxes[] = {{20, 30, 10, 5}, {200, 100, 1, 7}, {300, 300, 37, 23}};
  for (auto b : boxes) {
    clear();
    OGL_fillrect(0, 1.0f, b.x, b.y, b.w, b.h);
    // The area read reaches 3 pixels past the block on every side, so a fill that spills over its
    // edge changes the count as surely as one that falls short.
    const auto fill = lit_pixels((int)b.x - 3, (int)b.y - 3, (int)b.w + 6, (int)b.h + 6);
    ASSERT_EQ(fill.size(), (size_t)(b.w * b.h)) << "the fill is exactly w x h pixels";
    // The border: filled pixels with a side neighbour outside the block.
    std::vector<std::pair<int, int>> border;
    for (auto p : fill) {
      // The last column is x + w - 1, not x + w: the box at x 20 with width 10 ends at pixel 29.
      const bool edge = p.first == b.x || p.second == b.y || p.first == b.x + b.w - 1 || p.second == b.y + b.h - 1;
      if (edge) border.push_back(p);
    }
    // The fill has to go before the outline is drawn, or its inner pixels would still be lit and
    // be counted as part of the outline.
    clear();
    OGL_framerect(0, 1.0f, b.x, b.y, b.w, b.h);
    auto outline = lit_pixels((int)b.x - 3, (int)b.y - 3, (int)b.w + 6, (int)b.h + 6);
    std::sort(outline.begin(), outline.end());
    std::sort(border.begin(), border.end());
    EXPECT_EQ(outline, border) << b.w << " x " << b.h;
  }
}

TEST_F(Primitives, BlendingFollowsTheAlpha) {
  // Alphas 0.99 and 0.98 sit on either side of the point where a line starts to blend.
  // Neighbouring cases differ in the expected state except for the fill after the translucent
  // outline, so a primitive that merely kept the previous state would mostly be caught.
  const struct {
    void (*draw)();
    bool        blend;
    const char* note;
  } cases[] = {
      {[] { OGL_line(0, 0.99f, 0, 0, 5, 5); }, false, "opaque line"},
      {[] { OGL_line(0, 0.98f, 0, 0, 5, 5); }, true, "translucent line"},
      {[] { OGL_framerect(0, 1.0f, 0, 0, 5, 5); }, false, "opaque outline"},
      {[] { OGL_framerect(0, 0.5f, 0, 0, 5, 5); }, true, "translucent outline"},
      {[] { OGL_fillrect(0, 1.0f, 0, 0, 5, 5); }, true, "fills always blend"},
      {[] { OGL_framecircle(0, 50, 50, 10); }, false, "circles are opaque"},
      {[] { OGL_grayrect(0, 0, 5, 5, 1.0f); }, true, "the dark box"},
  };
  for (auto c : cases) {
    c.draw();
    EXPECT_EQ((bool)glIsEnabled(GL_BLEND), c.blend) << c.note;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.note;
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << c.note;
  }
}

TEST_F(Primitives, PaletteColourRule) {
  // Palette entries of the fixed table (1 is 0.8, 0, 0; 52 is 1, 0.2, 0.2;
  // 62 is 0.2 each; 44 white) and one from the image (38).
  const float e38[3] = {col_rgb[38][0], col_rgb[38][1], col_rgb[38][2]};
  // Night vision adds red, green and blue into green alone: entry 52 gives 1 + 0.2 + 0.2 = 1.4,
  // held at 1, and entry 62 gives 3 x 0.2 = 0.6. The drawn alpha is the product of both alphas, as
  // in 0.6 x 0.5 = 0.3.
  const struct {
    int                  index;
    float                alpha, lighting, global_alpha;
    int                  night;
    std::array<float, 4> want;
    const char*          note;
  } cases[] = {
      {1, 1.0f, 1.0f, 1.0f, 0, {0.8f, 0, 0, 1}, "as stored"},
      {38, 1.0f, 0.5f, 1.0f, 0, {e38[0] * 0.5f, e38[1] * 0.5f, e38[2] * 0.5f, 1}, "39 and below take the lighting"},
      {44, 1.0f, 0.5f, 1.0f, 0, {1, 1, 1, 1}, "40 and up do not"},
      {52, 1.0f, 1.0f, 1.0f, 1, {0, 1, 0, 1}, "night vision clamps the sum"},
      {62, 1.0f, 1.0f, 1.0f, 1, {0, 0.6f, 0, 1}, "night vision adds the channels"},
      {44, 1.0f, 1.0f, 0.5f, 0, {1, 1, 1, 0.5f}, "the global alpha halves even alpha 1"},
      {44, 0.6f, 1.0f, 0.5f, 0, {1, 1, 1, 0.3f}, "and any other"},
  };
  for (auto c : cases) {
    // Each case sets all of these globals, because a value left from the case before would change
    // the colour of this one.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = c.lighting;
    ren.current_alpha                                         = c.global_alpha;
    ren.night_vision_on                                       = c.night;
    Feedback fb;
    fb.begin();
    OGL_fillrect(c.index, c.alpha, 10, 10, 4, 4);
    fb.end();
    ASSERT_FALSE(fb.vertices.empty()) << c.note;
    const FeedbackVertex& v = fb.vertices[0];
    EXPECT_NEAR(v.r, c.want[0], 1e-5f) << c.note;
    EXPECT_NEAR(v.g, c.want[1], 1e-5f) << c.note;
    EXPECT_NEAR(v.b, c.want[2], 1e-5f) << c.note;
    EXPECT_NEAR(v.a, c.want[3], 1e-5f) << c.note;
  }
}

TEST_F(Primitives, DirectColourRule) {
  // Both factors are one half, and halving a float is exact, so the colours below can be compared
  // for equality. The last argument of 1 skips the lighting but not the global alpha, which still
  // turns 1 into 0.5.
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.5f;
  ren.current_alpha                                         = 0.5f;
  std::array<float, 4> c{};
  OGL_setcolorRGBA(0.8f, 0.6f, 0.4f, 1.0f, 0);
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  EXPECT_EQ(c, (std::array<float, 4>{0.4f, 0.3f, 0.2f, 0.5f})) << "lit: the lighting applies";
  OGL_setcolorRGBA(0.8f, 0.6f, 0.4f, 1.0f, 1);
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  EXPECT_EQ(c, (std::array<float, 4>{0.8f, 0.6f, 0.4f, 0.5f})) << "unlit: as given";
}

TEST_F(Primitives, CircleStartsAndEndsAtTheTopClockwise) {
  Feedback fb;
  fb.begin();
  OGL_framecircle(0, 200, 100, 20);
  fb.end();
  // 73 points: 72 segments.
  ASSERT_EQ(fb.lines, 72);
  // The centre is shifted by half a pixel like the lines, so the top is 100 + 20 + 0.5 = 120.5.
  // Each of the 72 segments spans 5 degrees and gives two vertices, so vertex 2 * 18 starts the
  // segment at 90 degrees.
  EXPECT_NEAR(fb.vertices.front().x, 200.5f, 1e-4f);
  EXPECT_NEAR(fb.vertices.front().y, 120.5f, 1e-4f);
  EXPECT_NEAR(fb.vertices.back().x, 200.5f, 1e-3f);
  EXPECT_NEAR(fb.vertices.back().y, 120.5f, 1e-3f);
  // Clockwise: the 90-degree point lies to the right.
  EXPECT_NEAR(fb.vertices[2 * 18].x, 220.5f, 1e-4f);
  EXPECT_NEAR(fb.vertices[2 * 18].y, 100.5f, 1e-4f);
}

TEST_F(Primitives, DarkBoxTakesCornersInAnyOrderAndDarkens) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The four numbers are two opposite corners, not a corner and a size. Both calls cover 5 to 10
  // on each axis, so (7, 7) is darkened and (12, 12) stays white.
  OGL_grayrect(10, 10, 5, 5, 0.5f);
  const auto a = read(0, 0, 20, 20);
  // Without a second clear the box would be darkened twice, to about a quarter of white, and the
  // two readings would differ.
  glClear(GL_COLOR_BUFFER_BIT);
  OGL_grayrect(5, 5, 10, 10, 0.5f);
  const auto b = read(0, 0, 20, 20);
  EXPECT_EQ(a, b);
  // Inside, white under black at one half.
  EXPECT_NEAR(b[((size_t)7 * 20 + 7) * 4], 128, 1);
  EXPECT_EQ(b[((size_t)12 * 20 + 12) * 4], 255);
}

TEST_F(Primitives, ScissorBoxInWindowPixels) {
  // The origin is added before the scale: in the second case the left edge is (0 + 0.5) x 1.5 =
  // 0.75 and the right edge (10 + 0.5) x 1.5 = 15.75.
  const struct {
    float                scale, origin_x, x, y, w, h;
    std::array<GLint, 4> want;
  } cases[] = {
      {1.5f, 0.0f, 0, 0, 10, 10, {0, 0, 15, 15}},
      {1.5f, 0.5f, 0, 0, 10, 10, {0, 0, 15, 15}},  // left 0.75 truncated, width 15.75 - 0.75
      {1.0f, 100.0f, 20, 30, 40, 50, {120, 30, 40, 50}},
  };
  for (auto c : cases) {
    mnw.xy_scale_now = c.scale;
    mnw.win_x        = c.origin_x;
    OGL_scissors(c.x, c.y, c.w, c.h);
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(box, c.want) << c.scale << " " << c.origin_x;
  }
  OGL_scissors_end();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Primitives, PolygonOffsetOfDecals) {
  OGL_poly_offset(2);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  GLfloat factor = 0, units = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  // Negative values pull the filled polygons towards the viewer, so a decal wins the depth test
  // against the surface it lies on.
  EXPECT_EQ(factor, -10.0f);
  EXPECT_EQ(units, -1.0f);
  OGL_poly_offset(0);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(Primitives, ViewportOfAThreeDView) {
  // Ratios -1 to 1, near 0.1, zoom 1, a 400 x 200 viewport: at the near
  // plane x runs -0.1 to 0.1 and y -0.05 to 0.05 (the viewport's aspect).
  for (float scale : {1.0f, 2.0f}) {
    mnw.xy_scale_now = scale;
    // The size is divided by the scale so that the viewport is 400 x 200 pixels at both scales,
    // while the corner does move: 10 and 20 become 20 and 40 at scale 2.
    OGL_viewport(3, -1, -1, 1, 1, 10, 20, 10 + 400 / scale, 20 + 200 / scale, 0.1f, 200.0f, 1.0f);
    std::array<GLint, 4> vp{};
    glGetIntegerv(GL_VIEWPORT, vp.data());
    EXPECT_EQ(vp, (std::array<GLint, 4>{(GLint)(10 * scale), (GLint)(20 * scale), 400, 200})) << scale;
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // glFrustum: m0 = 2n / (r - l), m5 = 2n / (t - b), m10 = -(f + n) / (f - n).
    EXPECT_NEAR(m[0], 0.2 / 0.2, 1e-6);
    EXPECT_NEAR(m[5], 0.2 / 0.1, 1e-6);
    EXPECT_NEAR(m[10], -(200.1 / 199.9), 1e-6);
    // The call must leave the modelview matrix selected and reset, or the transforms that follow
    // would land in the projection.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[0] + m[5] + m[10] + m[15], 4.0);
  }
  // A zoom of 2 halves the frustum.
  mnw.xy_scale_now = 1.0f;
  // The near plane now runs from -0.05 to 0.05 across, so m0 = 0.2 / 0.1 = 2.
  OGL_viewport(3, -1, -1, 1, 1, 0, 0, 400, 200, 0.1f, 200.0f, 2.0f);
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], 2.0, 1e-6);
}

TEST_F(Primitives, InterfaceProjectionMapsTheCanvasOnTheWindow) {
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  Feedback fb;
  fb.begin();
  OGL_fillrect(0, 1.0f, 512, 384, 10, 10);
  fb.end();
  ASSERT_FALSE(fb.vertices.empty());
  // A fill starts at the pixel's corner, so there is no half pixel here as there is for lines.
  EXPECT_NEAR(fb.vertices[0].x, 512.0f, 1e-3f);
  EXPECT_NEAR(fb.vertices[0].y, 384.0f, 1e-3f);
}

TEST_F(Primitives, MinimisedWindowChangesNothing) {
  // This valid projection is the baseline; every case below must leave both it and the viewport
  // untouched.
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  std::array<GLint, 4> vp{}, vp_after{};
  GLdouble             before[16], after[16];
  glGetIntegerv(GL_VIEWPORT, vp.data());
  glGetDoublev(GL_PROJECTION_MATRIX, before);

  // Each mode is tried with no width and then with no height. Mode 3 keeps a full window
  // resolution, so there the empty view alone must stop the change.
  const struct {
    int   mode, x_res, y_res;
    float x2_pix, y2_pix;
  } cases[] = {{2, 0, 768, 0, 768}, {2, 1024, 0, 1024, 0}, {3, 1024, 768, 0, 200}, {3, 1024, 768, 400, 0}};
  for (auto c : cases) {
    mnw.x_res_now = c.x_res, mnw.y_res_now = c.y_res;
    mnw.x2_pix = c.x2_pix, mnw.y2_pix = c.y2_pix;
    OGL_viewport(c.mode, -1, -1, 1, 1, 0, 0, c.x2_pix, c.y2_pix, 0.1f, 200.0f, 1.0f);
    glGetIntegerv(GL_VIEWPORT, vp_after.data());
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(vp_after, vp) << "mode " << c.mode;
    for (int k = 0; k < 16; k++) EXPECT_EQ(after[k], before[k]) << "mode " << c.mode;
    // OpenGL refuses a projection of zero width or height with an error, so a clean error state
    // shows that none was attempted.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  }
}

TEST_F(Primitives, TexturedQuadBindsOnlyARealSlot) {
  glBindTexture(GL_TEXTURE_2D, 0);
  // The bind above goes straight to OpenGL and not through tman, so tman is reset to match before
  // the quads are drawn.
  tman.reset_bind();
  OGL_2dquad(0, 44, 1.0f, 0, 0, 0, 0, 0, 10, 0, 1, 10, 10, 1, 1, 10, 0, 1, 0, 1, 5);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  OGL_2dquad(329, 44, 1.0f, 0, 0, 0, 0, 0, 10, 0, 1, 10, 10, 1, 1, 10, 0, 1, 0, 1, 5);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 329);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(Primitives, SwapLeavesWhiteOrGreen) {
  std::array<float, 4> c{};
  ren.current_alpha = 0.5f;
  // The colour left by the swap is what later drawing inherits until it sets its own, so it
  // carries the global alpha as well as the night vision green.
  OGL_sbuf();
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  EXPECT_EQ(c, (std::array<float, 4>{1, 1, 1, 0.5f}));
  ren.night_vision_on = 1;
  OGL_sbuf();
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  EXPECT_EQ(c, (std::array<float, 4>{0, 1, 0, 0.5f}));
}

TEST_F(Primitives, QuadNormalsAndTextureCorners) {
  const float a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {1, 0, 1}, d[3] = {1, 0, 0};
  std::array<float, 3> n{};
  std::array<float, 4> t{};
  glBegin(GL_QUADS);
  OGL_3dquad(a, b, c, d);
  glEnd();
  // OpenGL keeps the last normal and texture coordinate after glEnd, so only the fourth corner's
  // values can be read back here.
  glGetFloatv(GL_CURRENT_NORMAL, n.data());
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, t.data());
  // (c - b) x (b - a) = (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  EXPECT_EQ(n, (std::array<float, 3>{0, -1, 0}));
  EXPECT_EQ(t[0], 0.0f) << "the last corner takes (0, 1)";
  EXPECT_EQ(t[1], 1.0f);

  // Four equal corners give a cross product of zero length, which has no direction to normalise,
  // so a fixed normal is expected instead.
  const float p[3] = {2, 3, 4};
  glBegin(GL_QUADS);
  OGL_3dquad_st(p, p, p, p, 0.25f, 0.5f, 0.75f, 1.0f);
  glEnd();
  glGetFloatv(GL_CURRENT_NORMAL, n.data());
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, t.data());
  EXPECT_EQ(n, (std::array<float, 3>{0, 1, 0})) << "coincident corners: straight up";
  EXPECT_EQ(t[0], 0.75f) << "the last corner takes (s2, t1)";
  EXPECT_EQ(t[1], 0.5f);
}

TEST_F(Primitives, CubeTurnsByMinusHeadingAndRestoresTheMatrix) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-100, 100, -100, 100, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // With culling on, feedback would leave out the faces turned away, and the extent would depend
  // on the winding.
  glDisable(GL_CULL_FACE);
  GLdouble before[16], after[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, before);
  // 40 wide (x), 10 high, 80 deep (z): seen along z, a quarter turn shows
  // the depth across.
  for (float heading : {0.0f, 90.0f}) {
    Feedback fb;
    fb.begin();
    OGL_cube(0, 0, 0, 40, 10, 80, 0, 1, 0, 1, heading);
    fb.end();
    ASSERT_FALSE(fb.vertices.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const FeedbackVertex& v : fb.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    const float half = heading == 0.0f ? 20.0f : 40.0f;
    // The projection puts 100 units on 512 pixels from the centre. Half the width, 20, is 102.4
    // pixels, giving 409.6 to 614.4; half the depth, 40, gives 307.2 to 716.8.
    EXPECT_NEAR(lo, 512.0f - half / 100.0f * 512.0f, 0.01f) << heading;
    EXPECT_NEAR(hi, 512.0f + half / 100.0f * 512.0f, 0.01f) << heading;
  }
  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  for (int k = 0; k < 16; k++) EXPECT_EQ(after[k], before[k]);
}
