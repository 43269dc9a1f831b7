// test_clouds_draw.cpp -- the cloud drawing and colouring: heading octants,
// the bucket window and its limits, the in-bucket sorts, the colouring's
// stages and shadow map; on an offscreen window the sheets (layer order,
// overcast from above, high-cirrus quarters), the puffs (visibility,
// lightning), the bucket counters and the cloud-shadow texture.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_test_seams.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/clouds_draw.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/gl_read_back.h"
#include "support/picture_support.h"
#include "support/test_support.h"

// Copies from a frame buffer into a texture, counted for the staged puff
// shadow's test; each goes on to the driver's own call.
static int g_frame_buffer_copies = 0;
extern "C" void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                    GLsizei width, GLsizei height) {
  using Copy               = void (*)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei);
  static const Copy driver = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "glCopyTexSubImage2D"));
  ++g_frame_buffer_copies;
  driver(target, level, xoffset, yoffset, x, y, width, height);
}

// The atlas's minification filter at each run of quads drawn with slot
// 303 bound (texture names are slot numbers), noted while g_note_filters.
static bool               g_note_filters = false;
static std::vector<GLint> g_run_filters;
extern "C" void glBegin(GLenum mode) {
  using Begin               = void (*)(GLenum);
  static const Begin driver = reinterpret_cast<Begin>(dlsym(RTLD_NEXT, "glBegin"));
  if (g_note_filters && mode == GL_QUADS) {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    if (name == 303) {
      GLint f = 0;
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f);
      g_run_filters.push_back(f);
    }
  }
  driver(mode);
}

namespace clouds_draw_test {

// One bucket: 46,300 m (25 nm) x 2 / 8 x 1.5.
constexpr float DX = 17362.5f;

void clear_field() {
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col) {
      b.puff.clear();
      b.view_index.clear();
      b.shad_index.clear();
      b.puff_number = b.p1 = b.p2 = 0;
    }
}

// The field's geometry as its first update sets it, shadow textures E x E.
void set_geometry(int E = 512) {
  clou.cld_buc_dx = clou.cld_buc_dz = DX;
  clou.all_bucs_dx = clou.all_bucs_dz = 8 * DX;
  clou.cld_buc00_origin_x = clou.cld_buc00_origin_z = 0;
  clou.cld_shadow_text_dxy = E;
}

// Appends a puff to bucket (bx, bz): bucket-relative x and z, height y,
// radius r; answers its index.
int add_puff(int bx, int bz, float x, float y, float z, float r, int s = 0, int t = 0) {
  puff_buck_struct& b = puff_buck[bx][bz];
  puff_struct       p{};
  p.xyzr[0] = x, p.xyzr[1] = y, p.xyzr[2] = z, p.xyzr[3] = r;
  p.s_index = (uint8_t)s, p.t_index = (uint8_t)t;
  b.puff.push_back(p);
  const int i = (int)b.puff.size() - 1;
  b.view_index.push_back(i);
  b.shad_index.push_back(i);
  b.puff_number = (int)b.puff.size();
  return i;
}

class CloudsDraw : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    CLOU_reset_all();
    CLOU_test_reset_draw();
    set_geometry();
  }
  void TearDown() override {
    CLOU_reset_all();
    CLOU_test_reset_draw();
    test_reset_records();
  }
};

// ---------------------------------------------------------------------------
// Octants and the window
// ---------------------------------------------------------------------------

TEST_F(CloudsDraw, OctantsByHeading) {
  const struct {
    float psi;
    int   octant;
  } cases[] = {
      {-10, 1}, {0, 1},   {44.99f, 1}, {45, 2},  {89.9f, 2}, {90, 3},  {135, 4},  {180, 5},
      {225, 6}, {270, 7}, {315, 8},    {359, 8}, {360, 8},   {720, 8}, {-720, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CLOU_octant(c.psi), c.octant) << c.psi;
}

// Looking east (octants 2 and 3) the west edge is the viewer's own column in
// its eastern half and the one west of it in its western half, whatever the
// visibility: (x / dx - 1) rounded to the nearest.
TEST_F(CloudsDraw, WindowWestEdgeLookingEast) {
  const struct {
    float col_frac;  // viewer x in bucket widths east of the origin
    float vis;
    int   i_w;
  } cases[] = {
      {3.75f, 10000, 3}, {3.75f, 185200, 3}, {3.25f, 10000, 2}, {3.25f, 185200, 2},
      {0.75f, 5000, 0},  {0.25f, 5000, -1},  {-1.25f, 5000, -2}, {-1.75f, 50000, -3},
  };
  for (int oct : {2, 3})
    for (const auto& c : cases) {
      int i_w, i_e, k_n, k_s;
      ASSERT_TRUE(CLOU_window(c.col_frac * DX, -100, c.vis, oct, 0, 0, DX, DX, &i_w, &i_e, &k_n, &k_s));
      EXPECT_EQ(i_w, c.i_w) << "octant " << oct << " at " << c.col_frac << " vis " << c.vis;
    }
}

// A viewer at the centre of bucket (0, 0) looking north, 10,000 m
// visibility (0.576 bucket): columns nearest(-1.076) .. nearest(2.076),
// rows (north) nearest(2.076) .. nearest(-0.5): -1..2 both ways. The
// window is held to 64 buckets either side of the viewer; a broken viewer
// or visibility has none.
TEST_F(CloudsDraw, WindowByHandAndItsLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float x, z, vis;
    int   oct;
    bool  ok;
    int   i_w, i_e, k_n, k_s;
    const char* note;
  } cases[] = {
      {0.5f * DX, -0.5f * DX, 10000, 1, true, -1, 2, 2, -1, "centre, looking north"},
      {0.5f * DX, -0.5f * DX, 10000, 5, true, -1, 2, 2, -1, "centre, looking south: nearest(1.5), nearest(-1.076)"},
      {0.5f * DX, -0.2f * DX, 10000, 5, true, -1, 2, 1, -1, "0.2 north, looking south: nearest(1.2), nearest(-0.776)"},
      {0.5f * DX, -0.5f * DX, 1e9f, 1, true, -64, 64, 64, -1, "visibility far past the field: 64 buckets"},
      {0.5f * DX, -0.5f * DX, 1e30f, 3, true, -1, 64, 64, -64, "huge visibility looking east"},
      {0.5f * DX, -0.5f * DX, nan, 1, false, 0, 0, 0, 0, "NaN visibility"},
      {0.5f * DX, -0.5f * DX, inf, 1, false, 0, 0, 0, 0, "infinite visibility"},
      {nan, 0, 10000, 1, false, 0, 0, 0, 0, "NaN viewer"},
      {0, -inf, 10000, 1, false, 0, 0, 0, 0, "viewer at infinity"},
      {1e30f, 0, 10000, 1, false, 0, 0, 0, 0, "viewer past any bucket count"},
  };
  for (const auto& c : cases) {
    int  i_w = 0, i_e = 0, k_n = 0, k_s = 0;
    const bool ok = CLOU_window(c.x, c.z, c.vis, c.oct, 0, 0, DX, DX, &i_w, &i_e, &k_n, &k_s);
    EXPECT_EQ(ok, c.ok) << c.note;
    if (!ok || !c.ok) continue;
    EXPECT_EQ(i_w, c.i_w) << c.note;
    EXPECT_EQ(i_e, c.i_e) << c.note;
    EXPECT_EQ(k_n, c.k_n) << c.note;
    EXPECT_EQ(k_s, c.k_s) << c.note;
  }
}

// Wherever the viewer's bucket lies, a visibility past the field gives a
// window of 64 buckets either side of that bucket (129 in all) ahead and
// to the sides, and about one bucket behind.
TEST_F(CloudsDraw, WindowIs64BucketsEitherSideOfTheViewersOwn) {
  const struct {
    int i, k;  // the viewer's bucket: east, north
  } cases[] = {{0, 0}, {1, -1}, {100, 300}, {-2500, 7000}, {123456, -98765}};
  for (const auto& c : cases) {
    const float x = (c.i + 0.5f) * DX, z = -(c.k + 0.5f) * DX;  // the bucket's centre
    for (int oct : {1, 5}) {  // looking north, looking south
      SCOPED_TRACE("bucket " + std::to_string(c.i) + ", " + std::to_string(c.k) + ", octant " + std::to_string(oct));
      int i_w, i_e, k_n, k_s;
      ASSERT_TRUE(CLOU_window(x, z, 1e9f, oct, 0, 0, DX, DX, &i_w, &i_e, &k_n, &k_s));
      EXPECT_EQ(i_w, c.i - 64);
      EXPECT_EQ(i_e, c.i + 64);
      EXPECT_EQ(i_e - i_w + 1, 129);
      if (oct == 1) {
        EXPECT_EQ(k_n, c.k + 64);
        EXPECT_LE(std::abs(k_s - (c.k - 1)), 1) << "about one bucket behind";
      } else {
        EXPECT_EQ(k_s, c.k - 64);
        EXPECT_LE(std::abs(k_n - (c.k + 1)), 1) << "about one bucket behind";
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Sorting
// ---------------------------------------------------------------------------

TEST_F(CloudsDraw, SortOrdersEachKindByItsKey) {
  const float keys[] = {5, 1, 4, 1, 9, 2, 6};
  const int   n      = (int)std::size(keys);
  for (int i = 0; i < n; i++) {
    const int p                           = add_puff(3, 4, 0, 0, 0, 1);
    puff_buck[3][4].puff[p].dis_sqr_shad = keys[i];
    puff_buck[3][4].puff[p].dis_sqr_view = keys[i];
  }
  const struct {
    int                  kind, bx, bz;
    std::vector<float>   shad, view;  // keys in the order of each list afterwards
    const char*          note;
  } cases[] = {
      {0, 3, 4, {1, 1, 2, 4, 5, 6, 9}, {5, 1, 4, 1, 9, 2, 6}, "kind 0: colouring order, nearest the light first"},
      {1, 3, 4, {5, 1, 4, 1, 9, 2, 6}, {9, 6, 5, 4, 2, 1, 1}, "kind 1: drawing order, farthest first"},
      {2, 3, 4, {5, 1, 4, 1, 9, 2, 6}, {5, 1, 4, 1, 9, 2, 6}, "other kinds change nothing"},
      {0, 8, 4, {5, 1, 4, 1, 9, 2, 6}, {5, 1, 4, 1, 9, 2, 6}, "a bucket outside 0..7 changes nothing"},
      {1, 3, 5, {5, 1, 4, 1, 9, 2, 6}, {5, 1, 4, 1, 9, 2, 6}, "another (empty) bucket"},
  };
  for (const auto& c : cases) {
    puff_buck_struct& b = puff_buck[3][4];
    for (int i = 0; i < n; i++) b.shad_index[i] = b.view_index[i] = i;
    clou.cloud_sort_puff(c.kind, c.bx, c.bz);
    for (int i = 0; i < n; i++) {
      EXPECT_EQ(b.puff[b.shad_index[i]].dis_sqr_shad, c.shad[i]) << c.note << " at " << i;
      EXPECT_EQ(b.puff[b.view_index[i]].dis_sqr_view, c.view[i]) << c.note << " at " << i;
    }
  }
}

// Long lists, in any starting order: sorted, and still every index once.
TEST_F(CloudsDraw, SortKeepsEveryIndexOfLongLists) {
  std::mt19937 rng(7);
  const struct {
    int         n;
    int         swaps;  // random neighbour swaps of a sorted list; -1: shuffled
    const char* note;
    bool        nans = false;  // every tenth key not a number: those go last
  } cases[] = {{3000, -1, "placement order"}, {3000, 30, "a few keys moved"}, {1, -1, "one"}, {0, -1, "none"},
               {3000, -1, "keys not numbers, shuffled", true}, {200, 5, "keys not numbers, nearly sorted", true}};
  for (const auto& c : cases) {
    clear_field();
    for (int i = 0; i < c.n; i++) puff_buck[0][0].puff.push_back(puff_struct{});
    puff_buck_struct& b = puff_buck[0][0];
    b.view_index.resize(c.n);
    for (int i = 0; i < c.n; i++) b.puff[i].dis_sqr_view = (float)(c.n - i), b.view_index[i] = i;
    int nan_keys = 0;
    if (c.nans)
      for (int i = 0; i < c.n; i += 10) b.puff[i].dis_sqr_view = std::numeric_limits<float>::quiet_NaN(), nan_keys++;
    if (c.swaps < 0) std::shuffle(b.view_index.begin(), b.view_index.end(), rng);
    for (int s = 0; s < c.swaps; s++) {
      const int i = (int)(rng() % (c.n - 1));
      std::swap(b.view_index[i], b.view_index[i + 1]);
    }
    clou.cloud_sort_puff(1, 0, 0);
    std::vector<int32_t> seen(b.view_index);
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < c.n; i++) ASSERT_EQ(seen[i], i) << c.note;
    const int numbers = c.n - nan_keys;
    for (int i = 1; i < numbers; i++)
      ASSERT_GE(b.puff[b.view_index[i - 1]].dis_sqr_view, b.puff[b.view_index[i]].dis_sqr_view) << c.note;
    for (int i = numbers; i < c.n; i++) ASSERT_TRUE(std::isnan(b.puff[b.view_index[i]].dis_sqr_view)) << c.note;
  }
}

// ---------------------------------------------------------------------------
// Colouring stages and the shadow map (no shadow texture: no drawing)
// ---------------------------------------------------------------------------

// After a full recolour the first one-stage call is stage 0 and the 100th
// stage 99. 150 puffs: stage s treats trunc(1.5 s) .. trunc(1.5 (s + 1)) - 1;
// 50 puffs: one in every odd stage, none in the even ones.
TEST_F(CloudsDraw, StagesAfterAFullRecolour) {
  for (int i = 0; i < 150; i++) add_puff(0, 0, 100.0f * i, 1000, -100, 10);
  for (int i = 0; i < 50; i++) add_puff(7, 2, 100.0f * i, 1000, -100, 10);
  clou.cloud_reset_col(1, 1);
  EXPECT_EQ(CLOU_test_stage(), -1);
  EXPECT_EQ(puff_buck[0][0].p1, 0);
  EXPECT_EQ(puff_buck[0][0].p2, 150);
  for (int s = 0; s < 100; s++) {
    clou.cloud_reset_col(1, 0);
    ASSERT_EQ(CLOU_test_stage(), s);
    EXPECT_EQ(puff_buck[0][0].p1, (int)(1.5 * s)) << s;
    EXPECT_EQ(puff_buck[0][0].p2, (int)(1.5 * (s + 1))) << s;
    EXPECT_EQ(puff_buck[7][2].p2 - puff_buck[7][2].p1, s % 2) << s;
    EXPECT_EQ(puff_buck[3][3].p2 - puff_buck[3][3].p1, 0) << s;
  }
  clou.cloud_reset_col(1, 0);
  EXPECT_EQ(CLOU_test_stage(), 0) << "a new cycle";
}

// The light straight up: puffs stacked in one column darken one another in
// turn from the top; the map is a plan of the field (u east with x, v
// north with -z). Colour = lgt + (s - 255) (lgt - drk) / 255 with
// s = 255 x 0.65^k after k puffs above.
TEST_F(CloudsDraw, StackedPuffsUnderTheLightDarkenDownwards) {
  ren.sin_azi_any = 0, ren.cos_azi_any = 1, ren.sin_dec_any = 0, ren.cos_dec_any = 1;
  const float lgt[3] = {0.9f, 0.8f, 0.7f}, drk[3] = {0.3f, 0.2f, 0.1f};
  std::memcpy(skyc.cld_lgt, lgt, sizeof lgt);
  std::memcpy(skyc.cld_drk, drk, sizeof drk);
  // Bucket (2, 3), 1000 m east and 2000 m north of its corner: field
  // position (35,725, -54,087.5); x 512 / 138,900 texels per metre gives
  // texel (131.7, 199.4). Radius 1000 m is 2.6 texels (R = 2) on the
  // bucket diagonal's scale 512 / (8 x 24,554.2).
  const int top = add_puff(2, 3, 1000, 3000, -2000, 1000);
  const int mid = add_puff(2, 3, 1000, 2000, -2000, 1000);
  const int low = add_puff(2, 3, 1000, 1000, -2000, 1000);
  const int far = add_puff(5, 1, 9000, 1000, -9000, 1000);  // alone in its column
  clou.cloud_reset_col(1, 1);
  const struct {
    int         p, bx, bz, k;
    const char* note;
  } cases[] = {{top, 2, 3, 0, "top: lit"}, {mid, 2, 3, 1, "one above"}, {low, 2, 3, 2, "two above"},
               {far, 5, 1, 0, "alone: exactly the lit colour"}};
  for (const auto& c : cases)
    for (int ch = 0; ch < 3; ch++) {
      const float s = 255.0f * std::pow(0.65f, (float)c.k);
      EXPECT_NEAR(puff_buck[c.bx][c.bz].puff[c.p].rgba[ch], lgt[ch] + (s - 255) * (lgt[ch] - drk[ch]) / 255, 1e-5)
          << c.note << " channel " << ch;
    }
  EXPECT_EQ(puff_buck[5][1].puff[far].rgba[0], lgt[0]);
  // The 4 x 4 texels (R = 2) round (131, 199) took three puffs' shade.
  EXPECT_NEAR(CLOU_test_shadow_map(131, 199), 255 * 0.65 * 0.65 * 0.65, 0.01);
  EXPECT_NEAR(CLOU_test_shadow_map(129, 197), 255 * 0.65 * 0.65 * 0.65, 0.01);
  EXPECT_EQ(CLOU_test_shadow_map(133, 199), 255.0f);
  EXPECT_EQ(CLOU_test_shadow_map(131, 201), 255.0f);
  EXPECT_EQ(CLOU_test_shadow_map(20, 20), 255.0f);
}

// With no shadow texture chosen the puffs are still coloured.
TEST_F(CloudsDraw, ColoursWithoutAShadowTexture) {
  ren.shadow_final_tex = 0;
  ren.cos_azi_any = ren.cos_dec_any = 1;
  skyc.cld_lgt[0] = skyc.cld_lgt[1] = skyc.cld_lgt[2] = 0.75f;
  const int p = add_puff(1, 1, 500, 2000, -500, 800);
  clou.cloud_reset_col(1, 1);
  EXPECT_EQ(puff_buck[1][1].puff[p].rgba[1], 0.75f);
}

// ---------------------------------------------------------------------------
// On an offscreen window
// ---------------------------------------------------------------------------

constexpr int W = 256, H = 256;

// A solid w x h texture in a slot: RGBA unless 'rgb'.
void load_solid(int slot, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int w = 8, int h = 8, bool rgb = false) {
  scratch_dx = w, scratch_dy = h;
  const int bytes = rgb ? 3 : 4;
  for (int i = 0; i < w * h; i++) {
    uint8_t* p = scratch_array + i * bytes;
    p[0] = r, p[1] = g, p[2] = b;
    if (!rgb) p[3] = a;
  }
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, rgb ? TEX_FORMAT_RGB : TEX_FORMAT_RGBA, "scratch_array-test");
}

// The texels of a slot, RGB, rows bottom first.
std::vector<uint8_t> read_texture(int slot, int E) {
  std::vector<uint8_t> px((size_t)E * E * 3);
  glBindTexture(GL_TEXTURE_2D, (GLuint)slot);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  tman.reset_bind();
  return px;
}

class CloudsDrawGL : public CloudsDraw {
protected:
  void SetUp() override { open(W, H); }
  void open(int w, int h) {
    CloudsDraw::SetUp();
    w_ = w, h_ = h;
    ASSERT_NO_FATAL_FAILURE(open_window(w, h));
    probe_gl();
    test_reset_textures();
    set_pix_specs(0);
    mnw.tex_res       = 5;
    ren.FOV           = 60;
    ren.current_alpha = 1;
    con.planet_rad    = 6378145.0f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    OGL_assigncolor(44, 1, 1, 1);
    OGL_assigncolor(67, 0, 0, 0);
    OGL_assigncolor(11, 0, 0, 0);
    atm.vis_sky = 1e6f;
    ligt        = ligt_class{};
    // The puff atlas: opaque white cells.
    load_solid(303, 255, 255, 255, 255, 16, 16);
  }
  void TearDown() override {
    close_gl();
    CloudsDraw::TearDown();
  }
  // The view from local (x, y, z), heading psi, pitch the, and cloud_plot
  // drawn over black; answers the frame.
  std::vector<uint8_t> plot_from(float x, float y, float z, float psi, float the) {
    ren.view_xyz[0] = x, ren.view_xyz[1] = y, ren.view_xyz[2] = z;
    ren.view_ele_msl = y;
    ren.final_psi = psi, ren.final_the = the;
    const float e = std::tan(0.5f * ren.FOV * con.degtorad);
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e, mnw.y2_rat = e;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 10.0f, 400000.0f, 1.0f);
    xcam.Rotate(the, -1, 0, 0);
    xcam.Rotate(psi, 0, 1, 0);
    xcam.Translate(-x, -y, -z);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);  // the drawing leaves depth writes off, which would keep the depth buffer
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clou.cloud_plot();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    return test_read_frame(w_, h_);
  }
  const uint8_t* centre(const std::vector<uint8_t>& px) const {
    return &px[((size_t)(h_ / 2) * w_ + w_ / 2) * 4];
  }
  float centre_depth() const {
    float d = -1;
    test_gl_read_pixels(w_ / 2, h_ / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }
  int w_ = W, h_ = H;
};

// Both sheets cover the sky: the one drawn second shows. The layer nearer
// the viewer's elevation comes second, layer 1 on a tie.
TEST_F(CloudsDrawGL, NearerLayerSheetDrawnSecond) {
  load_solid(300, 255, 0, 0, 255);
  load_solid(301, 0, 255, 0, 255);
  const struct {
    float       mid0, mid1;
    int         shows;  // 0 red, 1 green
    const char* note;
  } cases[] = {{2000, 2000, 1, "tie: layer 1 is the near one"},
               {2000, 3000, 0, "layer 0 nearer"},
               {3000, 2000, 1, "layer 1 nearer"}};
  for (const auto& c : cases) {
    atm.cld_type[0] = atm.cld_type[1] = 3;
    atm.base_h_MSL[0] = atm.tops_h_MSL[0] = c.mid0;
    atm.base_h_MSL[1] = atm.tops_h_MSL[1] = c.mid1;
    const std::vector<uint8_t> px = plot_from(0.5f * DX, 500, -0.5f * DX, 0, 60);
    const uint8_t*             p  = centre(px);
    EXPECT_GT(p[c.shows == 0 ? 0 : 1], 240) << c.note;
    EXPECT_LT(p[c.shows == 0 ? 1 : 0], 15) << c.note;
  }
}

// An overcast shows its sheet only from strictly above its tops, and that
// sheet writes depth; a stratus sheet does not.
TEST_F(CloudsDrawGL, OvercastSheetOnlyFromAboveAndWritesDepth) {
  load_solid(300, 255, 0, 0, 255);
  load_solid(302, 0, 0, 255, 255, 8, 8, true);
  const struct {
    int         type;
    float       eye;
    bool        shows, depth;
    const char* note;
  } cases[] = {{6, 3000, true, true, "overcast from above"},
               {6, 2000, false, false, "overcast at its tops"},
               {6, 1000, false, false, "overcast from below"},
               {3, 3000, true, false, "stratus from above: no depth"}};
  for (const auto& c : cases) {
    atm.cld_type[0]   = c.type;
    atm.cld_type[1]   = 0;
    atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 2000;
    atm.base_h_MSL[1] = atm.tops_h_MSL[1] = 0;
    clear_field();  // an overcast's puffs: none here
    const std::vector<uint8_t> px = plot_from(0.5f * DX, c.eye, -0.5f * DX, 0, c.eye > 2000 ? -60.0f : 60.0f);
    const uint8_t*             p  = centre(px);
    EXPECT_EQ(p[0] + p[1] + p[2] > 200, c.shows) << c.note;
    EXPECT_EQ(centre_depth() < 1.0f, c.depth) << c.note;
  }
}

// High cirrus spans 4 x 4 buckets: the middle of bucket (i, k) shows
// texel (i mod 4, k mod 4) of a 4 x 4 image, non-negative remainders.
TEST_F(CloudsDrawGL, HighCirrusQuarterOfTheImage) {
  scratch_dx = scratch_dy = 4;
  for (int t = 0; t < 4; t++)
    for (int s = 0; s < 4; s++) {
      uint8_t* p = scratch_array + (t * 4 + s) * 4;
      p[0] = (uint8_t)(40 + 60 * s), p[1] = (uint8_t)(40 + 60 * t), p[2] = 0, p[3] = 255;
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, 296, TEX_FORMAT_RGBA, "scratch_array-test");
  glBindTexture(GL_TEXTURE_2D, 296);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  tman.reset_bind();
  atm.cld_type[0]   = 1;
  atm.base_h_MSL[0] = atm.tops_h_MSL[0] = 2000;
  const struct {
    int i, k, s, t;
  } cases[] = {{0, 0, 0, 0}, {1, 2, 1, 2}, {-1, -3, 3, 1}, {5, 6, 1, 2}, {-6, 9, 2, 1}};
  for (const auto& c : cases) {
    // The origin placed so that the middle of bucket (i, k) is local (0, 0).
    clou.cld_buc00_origin_x = -(c.i + 0.5f) * DX;
    clou.cld_buc00_origin_z = (c.k + 0.5f) * DX;
    const std::vector<uint8_t> px = plot_from(0, 3000, 0, 0, -90);
    const uint8_t*             p  = centre(px);
    EXPECT_NEAR(p[0], 40 + 60 * c.s, 3) << c.i << "," << c.k;
    EXPECT_NEAR(p[1], 40 + 60 * c.t, 3) << c.i << "," << c.k;
  }
}

// Places the field's origin so that the middle of bucket (0, 0) is the
// local frame's origin, where the sea-level surface has no drop: a puff's
// bucket-relative height is then its local height.
void centre_bucket_00() {
  clou.cld_buc00_origin_x = -0.5f * DX;
  clou.cld_buc00_origin_z = 0.5f * DX;
}

// A puff exactly at the visibility is not drawn (its alpha is not
// written); one just inside is, with an alpha near 0.
TEST_F(CloudsDrawGL, PuffAtTheVisibilityIsNotDrawn) {
  atm.cld_type[0] = 5;
  atm.vis_sky     = 1000;
  centre_bucket_00();
  const int at = add_puff(0, 0, 0.5f * DX + 1000, 2000, -0.5f * DX, 50);
  const int in = add_puff(0, 0, 0.5f * DX - 999.5f, 2000, -0.5f * DX, 50);
  for (int p : {at, in}) puff_buck[0][0].puff[p].rgba[3] = 7;
  plot_from(0, 2000, 0, 90, 0);
  const puff_struct& a = puff_buck[0][0].puff[at];
  const puff_struct& b = puff_buck[0][0].puff[in];
  EXPECT_EQ(a.dis_sqr_view, 1e6f);
  EXPECT_EQ(a.rgba[3], 7.0f) << "at the visibility: not drawn";
  EXPECT_GT(b.rgba[3], 0.0f);
  EXPECT_LT(b.rgba[3], 0.002f);
  // Drawn farthest first from now on.
  EXPECT_EQ(puff_buck[0][0].view_index[0], at);
  // No visibility (0 or less): no puff is inside it.
  for (float vis : {0.0f, -2000.0f}) {
    atm.vis_sky                    = vis;
    puff_buck[0][0].puff[in].rgba[3] = 7;
    plot_from(0, 2000, 0, 90, 0);
    EXPECT_EQ(puff_buck[0][0].puff[in].rgba[3], 7.0f) << vis;
  }
}

// The counters count every bucket of the window in each of the three
// passes, puffs or none: 4 x 4 buckets (WindowByHandAndItsLimits) x 3.
TEST_F(CloudsDrawGL, CountersWithoutPuffs) {
  atm.vis_sky = 10000;
  for (int type : {0, 3, 5}) {
    atm.cld_type[0] = type;
    plot_from(0.5f * DX, 500, -0.5f * DX, 0, 0);
    EXPECT_EQ(ren.num_cloud_buckets, 48) << type;
    EXPECT_EQ(ren.num_cloud_buckets_vis, 48) << type;
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
  }
}

// A broken visibility or viewer draws no cloud and counts nothing.
TEST_F(CloudsDrawGL, BrokenViewerOrVisibilityDrawsNothing) {
  atm.cld_type[0] = 5;
  atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 3000;
  for (int bx = 0; bx < 8; bx++)
    for (int bz = 0; bz < 8; bz++) add_puff(bx, bz, 100, 2000, -100, 500);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float       x, y, vis, psi;
    int         counted;  // -1: any
    const char* note;
  } cases[] = {
      {0, 2000, nan, 0, 0, "NaN visibility"},        {0, 2000, inf, 0, 0, "infinite visibility"},
      {nan, 2000, 1e4f, 0, 0, "NaN viewer"},         {0, nan, 1e4f, 0, 0, "NaN height"},
      {1e30f, 2000, 1e4f, 0, 0, "far viewer"},       {0, 2000, 1e9f, 0, -1, "visibility 1e9"},
      {0, 2000, 0, 0, -1, "visibility 0"},           {0, 2000, -5, 0, -1, "negative visibility"},
      {0, 2000, 1e4f, nan, -1, "NaN heading"},       {3e9f, 2000, 1e4f, 0, -1, "far but countable viewer"},
  };
  for (const auto& c : cases) {
    atm.vis_sky = c.vis;
    plot_from(c.x, c.y, -100, c.psi, 0);
    if (c.counted >= 0) EXPECT_EQ(ren.num_cloud_buckets, c.counted) << c.note;
    EXPECT_LE(ren.num_cloud_buckets, 3 * 129 * 129) << c.note;
  }
}

// Every broken input the weather, the view or the field can hand the
// drawing and the colouring: no fault (the sanitizer build runs this), no
// GL error, counters within the 129 x 129 window.
TEST_F(CloudsDrawGL, SweepOfBrokenInputs) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (int bx = 0; bx < 8; bx += 3)
    for (int bz = 0; bz < 8; bz += 3) {
      add_puff(bx, bz, 100, 2000, -100, 500, 3, 3);
      add_puff(bx, bz, nan, inf, -nan, 1e30f, 255, 255);
      add_puff(bx, bz, -1e9f, -1e9f, 1e9f, -5, 1, 2);
    }
  load_solid(347, 0, 0, 0, 255, 512, 512, true);
  load_solid(348, 0, 0, 0, 255, 512, 512, true);
  const float values[] = {0, -1, 1e9f, -1e9f, nan, inf, 3000};
  const int   types[]  = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
  int         n        = 0;
  for (int t0 : types)
    for (float v : values) {
      atm.cld_type[0] = t0, atm.cld_type[1] = types[(n + 3) % 9];
      atm.base_h_MSL[0] = v, atm.tops_h_MSL[0] = values[(n + 1) % 7];
      atm.base_h_MSL[1] = values[(n + 2) % 7], atm.tops_h_MSL[1] = v;
      atm.vis_sky       = values[(n + 4) % 7];
      ren.sin_azi_any = ren.cos_dec_any = values[(n + 5) % 7];
      ren.cos_azi_any = ren.sin_dec_any = 0.5f;
      skyc.cld_lgt[0] = v, skyc.cld_drk[0] = values[(n + 6) % 7];
      ligt.strike_alpha = v, ligt.strike_stop_time = 1, mnw.totl_time = 0;
      ligt.strike_xyz[0][0][0] = v, ligt.strike_xyz[0][0][2] = values[(n + 2) % 7];
      ren.shadow_build_tex = 347, ren.shadow_final_tex = n % 2 ? 348 : 0, ren.shadow_alpha = values[(n + 3) % 7];
      clou.cloud_reset_col(1, n % 3 == 0);
      clou.cld_buc00_origin_x = values[(n + 1) % 7] / 1e3f;
      plot_from(values[n % 7], values[(n + 2) % 7], values[(n + 3) % 7], values[(n + 4) % 7],
                values[(n + 5) % 7]);
      EXPECT_LE(ren.num_cloud_buckets, 3 * 129 * 129);
      n++;
    }
  clou.cld_buc00_origin_x = 0;
}

// A strike of brightness b adds b to a puff at its foot, nothing at
// 15,000 b m or more, b (1 - h^2 / R^2) between; capped at 1. The puff
// 1000 m ahead of the viewer fills the middle of the view.
TEST_F(CloudsDrawGL, LightningBrightensPuffsNearTheStrike) {
  atm.cld_type[0] = 5;
  centre_bucket_00();
  const int p = add_puff(0, 0, 0.5f * DX, 2000, -0.5f * DX, 200);
  const struct {
    float       b, dx_m;
    bool        on;
    float       expect;
    const char* note;
  } cases[] = {
      {0.5f, 0, true, 0.7f, "at the foot: + b"},
      {1.0f, 0, true, 1.0f, "capped at 1"},
      {0.5f, 3750, true, 0.2f + 0.5f * 0.75f, "halfway: h^2 / R^2 = 1/4"},
      {0.5f, 7500, true, 0.2f, "at 15,000 b: nothing"},
      {0.5f, 0, false, 0.2f, "strike over"},
  };
  for (const auto& c : cases) {
    puff_struct& q = puff_buck[0][0].puff[p];
    q.rgba[0] = q.rgba[1] = q.rgba[2] = 0.2f;
    ligt.strike_alpha     = c.b;
    mnw.totl_time         = 0;
    ligt.strike_stop_time = c.on ? 10.0f : -1.0f;
    for (int ch = 0; ch < 3; ch++)
      for (int i = 0; i < 200; i++) {
        // The channel far below the view: only its foot's x and z count here.
        ligt.strike_xyz[ch][i][0] = c.dx_m, ligt.strike_xyz[ch][i][1] = -50000, ligt.strike_xyz[ch][i][2] = 0;
      }
    const std::vector<uint8_t> frame = plot_from(0, 2000, 1000, 0, 0);
    EXPECT_NEAR(centre(frame)[0], 255 * c.expect, 3) << c.note;
    EXPECT_NEAR(centre(frame)[2], 255 * c.expect, 3) << c.note;
  }
}

// The cloud-shadow texture of one puff, E = 512, in a window at least that
// large and in one smaller than it either way (the picture in tiles): the
// puff's spot is black at full opacity, half at 0.5, white at 0; the rest
// white.
TEST_F(CloudsDrawGL, ShadowTextureOfOnePuffByOpacityAndWindow) {
  const struct {
    int w, h;
  } wins[] = {{1024, 768}, {200, 300}, {512, 512}};
  const struct {
    float alpha;
    int   spot;
  } alphas[] = {{1, 0}, {0.5f, 128}, {0, 255}};
  for (const auto& wsz : wins) {
    TearDown();
    open(wsz.w, wsz.h);
    load_solid(347, 0, 0, 0, 255, 512, 512, true);
    load_solid(348, 0, 0, 0, 255, 512, 512, true);
    ren.cos_azi_any = ren.cos_dec_any = 1;
    add_puff(2, 3, 1000, 3000, -2000, 3000);  // texel (131.7, 199.4), 7.8 texels across
    for (const auto& a : alphas) {
      ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = a.alpha;
      clou.cloud_reset_col(1, 1);
      EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
      const std::vector<uint8_t> t = read_texture(348, 512);
      auto at = [&](int u, int v) { return (int)t[((size_t)v * 512 + u) * 3]; };
      EXPECT_NEAR(at(131, 199), a.spot, 2) << wsz.w << "x" << wsz.h << " opacity " << a.alpha;
      EXPECT_EQ(at(131, 190), 255) << wsz.w << "x" << wsz.h;
      EXPECT_EQ(at(10, 10), 255) << wsz.w << "x" << wsz.h;
      EXPECT_EQ(at(511, 511), 255) << wsz.w << "x" << wsz.h;
      EXPECT_EQ(at(300, 450), 255) << wsz.w << "x" << wsz.h;
    }
  }
}

// The staged cycle: slot 348 keeps what it held through stages 0 to 98 and
// shows the puff after stage 99; without puffs the picture is still made
// (white); with no final slot no texture changes and the puffs are coloured.
// Built in the square target, and in the window (the target refused), where
// the work slot 347 carries the stages.
TEST_F(CloudsDrawGL, ShadowCycleAndItsEdges) {
  for (const bool in_window : {false, true}) {
    TearDown();
    open(W, H);
    SYS_test_gl_refuse_target(in_window);
    const char* way = in_window ? "in the window" : "in the target";
    load_solid(347, 0, 0, 0, 255, 512, 512, true);
    load_solid(348, 90, 90, 90, 255, 512, 512, true);
    ren.cos_azi_any = ren.cos_dec_any = 1;
    skyc.cld_lgt[0] = skyc.cld_lgt[1] = skyc.cld_lgt[2] = 0.9f;
    const int p = add_puff(2, 3, 1000, 3000, -2000, 3000);
    ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = 1;
    auto texel = [](int slot, int u, int v) { return (int)read_texture(slot, 512)[((size_t)v * 512 + u) * 3]; };
    for (int s = 0; s < 99; s++) clou.cloud_reset_col(1, 0);
    EXPECT_EQ(texel(348, 10, 10), 90) << "not written before stage 99 " << way;
    if (in_window) EXPECT_EQ(texel(347, 10, 10), 255) << "the work texture starts white";
    else EXPECT_EQ(texel(347, 10, 10), 0) << "the target keeps the stages: the work texture is not written";
    clou.cloud_reset_col(1, 0);
    EXPECT_EQ(CLOU_test_stage(), 99);
    EXPECT_EQ(texel(348, 10, 10), 255) << way;
    EXPECT_EQ(texel(348, 131, 199), 0) << way;

    load_solid(348, 90, 90, 90, 255, 512, 512, true);
    clou.cloud_reset_col(0, 1);
    EXPECT_EQ(texel(348, 131, 199), 255) << "without puffs: white, and written " << way;

    load_solid(348, 90, 90, 90, 255, 512, 512, true);
    ren.shadow_final_tex = 0;
    puff_buck[2][3].puff[p].rgba[0] = 0;
    clou.cloud_reset_col(1, 1);
    EXPECT_EQ(texel(348, 131, 199), 90) << "final slot 0: no texture written " << way;
    EXPECT_EQ(puff_buck[2][3].puff[p].rgba[0], 0.9f) << "but the puffs coloured " << way;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << way;
    SYS_test_gl_refuse_target(false);
  }
}

// A target made in the middle of a cycle (here: the window's way for the
// first half) starts white: the texels away from the puff are lit, whatever
// the new buffer held.
TEST_F(CloudsDrawGL, TargetMadeInTheMiddleOfACycleStartsWhite) {
  load_solid(347, 0, 0, 0, 255, 512, 512, true);
  load_solid(348, 90, 90, 90, 255, 512, 512, true);
  ren.cos_azi_any = ren.cos_dec_any = 1;
  add_puff(2, 3, 1000, 3000, -2000, 3000);
  ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = 1;
  SYS_test_gl_refuse_target(true);
  for (int s = 0; s < 50; s++) clou.cloud_reset_col(1, 0);
  SYS_test_gl_refuse_target(false);
  for (int s = 50; s < 100; s++) clou.cloud_reset_col(1, 0);
  ASSERT_EQ(CLOU_test_stage(), 99);
  const std::vector<uint8_t> t = read_texture(348, 512);
  for (const auto& uv : {std::pair<int, int>{10, 10}, {511, 511}, {300, 450}})
    EXPECT_EQ(t[((size_t)uv.second * 512 + uv.first) * 3], 255) << uv.first << "," << uv.second;
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// A whole cycle of 100 stages over 600 puffs of every size and atlas cell,
// through an atlas of every opacity: in the square target no stage but the
// last reads a frame buffer (on a software driver such a read waits for
// every frame sent before it), and the window is not drawn in. The finished
// shadow is the window's to within 1 in a channel at fewer than 1 in 1,000
// texels: the driver rounds the puffs' blend differently by where the rows
// lie in memory (the window's top row first, the target's bottom row), and
// the window's own shadow differs as much from one window size to another.
TEST_F(CloudsDrawGL, StagedPuffShadowReadsAFrameBufferOnlyAtTheLastStageWithTheWindowsTexels) {
  const struct {
    const char* way;
    bool        in_window;
    int         w, h, tiles;
  } ways[] = {{"in the target", false, 1024, 768, 0},
              {"in the window", true, 1024, 768, 1},
              {"in the window, in tiles", true, 200, 300, 6},
              {"in a window of the shadow's size", true, 512, 512, 1}};
  constexpr int        WAYS = 4;
  std::vector<uint8_t> shadows[WAYS];
  for (int i = 0; i < WAYS; i++) {
    const auto& w = ways[i];
    TearDown();
    open(w.w, w.h);
    SYS_test_gl_refuse_target(w.in_window);
    scratch_dx = scratch_dy = 64;
    for (int t = 0; t < 64 * 64; t++) {
      uint8_t* px = scratch_array + t * 4;
      px[0] = px[1] = px[2] = 255;
      px[3]                 = (uint8_t)(t * 37 % 256);
    }
    tman.load_texture(1, TEX_LOAD_TEXTURE, 303, TEX_FORMAT_RGBA, "scratch_array-atlas");
    load_solid(347, 0, 0, 0, 255, 512, 512, true);
    load_solid(348, 90, 90, 90, 255, 512, 512, true);
    std::mt19937                          rng(115);
    std::uniform_real_distribution<float> across(0, DX), up(1500, 3000), radius(100, 2500);
    for (int n = 0; n < 600; n++) {
      const float x = across(rng), y = up(rng), z = -across(rng), r = radius(rng);
      add_puff(n % 8, n / 8 % 8, x, y, z, r, n % 4, n / 4 % 4);
    }
    ren.sin_azi_any = 0.3f, ren.cos_azi_any = 0.954f, ren.sin_dec_any = 0.5f, ren.cos_dec_any = 0.866f;
    ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = 0.7f;
    clou.cloud_reset_col(1, 1);  // as the layer's first update: the whole picture, then stage 0
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> window_before = test_read_frame(w.w, w.h);
    g_frame_buffer_copies                    = 0;
    for (int s = 0; s < 99; s++) clou.cloud_reset_col(1, 0);
    EXPECT_EQ(g_frame_buffer_copies, 99 * w.tiles) << w.way;
    if (!w.in_window) EXPECT_TRUE(test_read_frame(w.w, w.h) == window_before) << "the window is not drawn in";
    g_frame_buffer_copies = 0;
    clou.cloud_reset_col(1, 0);
    ASSERT_EQ(CLOU_test_stage(), 99);
    EXPECT_EQ(g_frame_buffer_copies, std::max(w.tiles, 1)) << w.way;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << w.way;
    shadows[i] = read_texture(348, 512);
    SYS_test_gl_refuse_target(false);
  }
  int  shaded = 0, levels = 0;
  bool seen[256] = {};
  for (uint8_t t : shadows[0]) {
    shaded += t < 200;
    levels += !seen[t];
    seen[t] = true;
  }
  EXPECT_GT(shaded, 512 * 512 * 3 / 10) << "shadows over much of the picture";
  EXPECT_GT(levels, 50) << "in many shades";
  // Channels that differ between two shadows, and the largest difference.
  auto compare = [&](int a, int b, int* most) {
    int differ = 0;
    *most      = 0;
    for (size_t t = 0; t < shadows[a].size(); t++) {
      const int d = std::abs(shadows[a][t] - shadows[b][t]);
      differ += d != 0;
      *most = std::max(*most, d);
    }
    return differ;
  };
  int       most           = 0;
  const int windows_differ = compare(1, 2, &most);
  for (int i = 1; i < WAYS; i++) {
    const int differ = compare(0, i, &most);
    EXPECT_LE(most, 1) << ways[i].way;
    EXPECT_LT(differ, 512 * 512 * 3 / 1000) << "channels the target's shadow and the shadow " << ways[i].way
                                            << " differ in (the window's own by size: " << windows_differ << ")";
  }
}

// A flat-layer shadow (final slot 349 or 350) is rebuilt from white at
// every call from the layer's image in black through its alpha, scaled by
// the opacity; puffs play no part.
TEST_F(CloudsDrawGL, FlatLayerShadowFromTheImagesAlpha) {
  scratch_dx = scratch_dy = 64;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t* p = scratch_array + (y * 64 + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3]               = x < 32 ? 255 : 0;  // western half covered
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, 300, TEX_FORMAT_RGBA, "scratch_array-stratus");
  load_solid(350, 90, 90, 90, 255, 512, 512, true);
  const struct {
    float alpha;
    int   covered;
  } cases[] = {{1, 0}, {0.5f, 128}, {0, 255}};
  for (const auto& c : cases)
    for (int full : {1, 0}) {
      ren.shadow_build_tex = 300, ren.shadow_final_tex = 350, ren.shadow_alpha = c.alpha;
      clou.cloud_reset_col(0, full);
      const std::vector<uint8_t> t = read_texture(350, 512);
      auto at = [&](int u, int v) { return (int)t[((size_t)v * 512 + u) * 3]; };
      EXPECT_NEAR(at(100, 300), c.covered, 2) << "opacity " << c.alpha << " full " << full;
      EXPECT_EQ(at(400, 300), 255) << "opacity " << c.alpha << " full " << full;
    }
}

}  // namespace clouds_draw_test

// ---------------------------------------------------------------------------
// Pictures of a whole field (written to the build folder for a person)
// ---------------------------------------------------------------------------

namespace clouds_draw_test {

// A soft round puff in every cell of the 4 x 4 atlas: white, alpha falling
// from 1 at the middle to 0 at the cell's edge (1 - d^2)^1.5, with a little
// per-cell lumpiness so the cells differ.
void load_soft_atlas(int32_t flags = 0) {
  constexpr int C = 32, N = 4 * C;
  scratch_dx = scratch_dy = N;
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      const int    cs = x / C, ct = y / C;
      const double u = (x % C + 0.5) / C * 2 - 1, v = (y % C + 0.5) / C * 2 - 1;
      const double lump = 1 + 0.15 * std::sin(5 * u + cs) * std::cos(4 * v + ct);
      const double d2   = (u * u + v * v) * lump;
      const double a    = d2 >= 1 ? 0 : std::pow(1 - d2, 1.5);
      uint8_t*     p    = scratch_array + (y * N + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3]               = (uint8_t)std::lround(255 * a);
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, 303, TEX_FORMAT_RGBA | flags, "scratch_array-atlas");
}

// A seamless N x N sheet image: value noise on a periodic 8 x 8 lattice
// (and 16 x 16 at half strength), coverage as alpha above 'cover' and the
// colour grey 'grey'; 'rgb' leaves out the alpha (the overcast).
void load_sheet(int slot, int N, double cover, int grey, bool rgb, uint32_t seed) {
  std::mt19937 rng(seed);
  float        l8[8][8], l16[16][16];
  for (auto& r : l8)
    for (float& v : r) v = (float)(rng() % 1000) / 1000.0f;
  for (auto& r : l16)
    for (float& v : r) v = (float)(rng() % 1000) / 1000.0f;
  auto noise = [](auto& lat, int n, double x, double y) {
    const double fx = x * n, fy = y * n;
    const int    i = (int)fx, j = (int)fy;
    const double a = fx - i, b = fy - j;
    const double v00 = lat[i % n][j % n], v10 = lat[(i + 1) % n][j % n];
    const double v01 = lat[i % n][(j + 1) % n], v11 = lat[(i + 1) % n][(j + 1) % n];
    return (v00 * (1 - a) + v10 * a) * (1 - b) + (v01 * (1 - a) + v11 * a) * b;
  };
  scratch_dx = scratch_dy = N;
  const int bytes = rgb ? 3 : 4;
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      const double n = (2 * noise(l8, 8, (double)x / N, (double)y / N) + noise(l16, 16, (double)x / N, (double)y / N)) / 3;
      const double a = std::min(1.0, std::max(0.0, (n - cover) / 0.25));
      uint8_t*     p = scratch_array + (y * N + x) * bytes;
      const int    g = (int)(grey * (0.85 + 0.15 * n));
      p[0] = p[1] = (uint8_t)g, p[2] = (uint8_t)std::min(255, g + 8);
      if (!rgb) p[3] = (uint8_t)std::lround(255 * a);
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, rgb ? TEX_FORMAT_RGB : TEX_FORMAT_RGBA, "scratch_array-sheet");
}

// A broken cumulus layer from 1500 m, puffs as the field places them at
// the default ratios (radius 500 to 1500 m, levels 193.5 m apart): in
// every bucket 6 clouds of 1.5 to 3 km across, each a column of levels up
// to a top of 2100 to 3600 m, four puffs per level, the top level on atlas
// row 3.
void make_cumulus_field() {
  std::mt19937 rng(63);
  auto         uni = [&](double lo, double hi) { return lo + (hi - lo) * (rng() % 10000) / 10000.0; };
  for (int bx = 0; bx < 8; bx++)
    for (int bz = 0; bz < 8; bz++)
      for (int c = 0; c < 6; c++) {
        const double cx = uni(3000, DX - 3000), cz = -uni(3000, DX - 3000), top = uni(2100, 3600);
        const double w  = uni(750, 1500);
        for (int lvl = 0; 1500 + lvl * 193.5 <= top; lvl++) {
          const bool is_top = 1500 + (lvl + 1) * 193.5 > top;
          for (int k = 0; k < 4; k++)
            add_puff(bx, bz, (float)(cx + uni(-w, w)), (float)(1500 + lvl * 193.5), (float)(cz + uni(-w, w)),
                     (float)uni(500, 1500), (int)(rng() % 4), is_top ? 3 : (int)(rng() % 3));
        }
      }
}

class CloudsPictures : public CloudsDrawGL {
protected:
  void SetUp() override {
    open(640, 400);
    load_soft_atlas();
    atm.vis_sky = 40000;
    // Noon in June at mid-latitude: the sun 70 degrees up in the south.
    ren.sin_azi_any = 0, ren.cos_azi_any = 1;
    ren.cos_dec_any = std::sin(70 * con.degtorad), ren.sin_dec_any = std::cos(70 * con.degtorad);
    const float lgt[3] = {1, 1, 1}, drk[3] = {0.45f, 0.47f, 0.52f};
    std::memcpy(skyc.cld_lgt, lgt, sizeof lgt);
    std::memcpy(skyc.cld_drk, drk, sizeof drk);
  }
  // The frame over a clear sky blue, from (x, y, z).
  std::vector<uint8_t> sky_and_clouds(float x, float y, float z, float psi, float the, bool ground = false) {
    ren.view_xyz[0] = x, ren.view_xyz[1] = y, ren.view_xyz[2] = z;
    ren.view_ele_msl = y, ren.final_psi = psi, ren.final_the = the;
    const float e = std::tan(0.5f * ren.FOV * con.degtorad);
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e * h_ / w_, mnw.y2_rat = e * h_ / w_;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 10.0f, 400000.0f, 1.0f);
    xcam.Rotate(the, -1, 0, 0);
    xcam.Rotate(psi, 0, 1, 0);
    xcam.Translate(-x, -y, -z);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    glClearColor(0.42f, 0.6f, 0.86f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (ground) {  // flat green land standing in for the terrain, writing depth
      OGL_setstate(1, 0, 3, 4, 8, 10);
      glDisable(GL_CULL_FACE);
      glColor4f(0.25f, 0.55f, 0.2f, 1);
      glBegin(GL_QUADS);
      glVertex3f(x - 60000, 0, z - 60000);
      glVertex3f(x - 60000, 0, z + 60000);
      glVertex3f(x + 60000, 0, z + 60000);
      glVertex3f(x + 60000, 0, z - 60000);
      glEnd();
    }
    clou.cloud_plot();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    return test_read_frame(w_, h_);
  }
  // The frame drawn twice from the same drawing orders: way 0 with the
  // atlas's own filter throughout, way 1 as the drawing chooses; the runs of
  // quads drawn with slot 303 at GL_LINEAR and at GL_LINEAR_MIPMAP_LINEAR
  // each way. After each drawing the atlas must have its own filter again.
  struct TwoWays {
    std::vector<uint8_t> frame[2];
    int                  linear_runs[2] = {0, 0}, mip_runs[2] = {0, 0};
    size_t               differ         = 0;  // channels that differ between the two frames
  };
  TwoWays both_ways(float x, float y, float z, float psi, float the, bool ground = false) {
    TwoWays                           r;
    std::vector<std::vector<int32_t>> order;
    for (const auto& col : puff_buck)
      for (const puff_buck_struct& b : col) order.push_back(b.view_index);
    for (int way = 0; way < 2; way++) {
      size_t o = 0;
      for (auto& col : puff_buck)
        for (puff_buck_struct& b : col) b.view_index = order[o++];
      CLOU_test_puff_filter(way == 1);
      g_run_filters.clear();
      g_note_filters = true;
      r.frame[way]   = sky_and_clouds(x, y, z, psi, the, ground);
      g_note_filters = false;
      for (GLint f : g_run_filters) {
        r.linear_runs[way] += f == GL_LINEAR;
        r.mip_runs[way] += f == GL_LINEAR_MIPMAP_LINEAR;
      }
      GLint after = 0;
      glBindTexture(GL_TEXTURE_2D, 303);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &after);
      tman.reset_bind();
      EXPECT_EQ(after, GL_LINEAR_MIPMAP_LINEAR) << "the atlas's own filter after the drawing";
    }
    CLOU_test_puff_filter(true);
    for (size_t i = 0; i < r.frame[0].size(); i++) r.differ += r.frame[0][i] != r.frame[1][i];
    return r;
  }
  // Pixels of rows y0..y1 that are not the clear sky blue.
  int not_sky(const std::vector<uint8_t>& px, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < w_; x++) {
        const uint8_t* p = &px[((size_t)y * w_ + x) * 4];
        n += std::abs(p[0] - 107) + std::abs(p[1] - 153) + std::abs(p[2] - 219) > 30;
      }
    return n;
  }
};

// From 300 m under a broken layer at noon, looking north 15 degrees up:
// the puffs fill much of the sky. After 100 stages every puff is coloured
// and a cloud's upper puffs are lighter than its lower ones.
TEST_F(CloudsPictures, BrokenLayerFromBelowAtNoon) {
  atm.cld_type[0] = 5;
  atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 3300;
  make_cumulus_field();
  // As the field's update does after a rebuild: a full recolour orders
  // every bucket by the distance to the light; then the colours are
  // wiped, and a cycle of 100 stages must bring them all back.
  clou.cloud_reset_col(1, 1);
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col)
      for (puff_struct& p : b.puff) p.rgba[0] = p.rgba[1] = p.rgba[2] = 0;
  for (int s = 0; s < 100; s++) clou.cloud_reset_col(1, 0);
  // Mean brightness of the puffs of each level (193.5 m apart from 1500 m)
  // over the whole field: the bottom level lies in the shade of the rest.
  double sum[16] = {}, n[16] = {};
  int black = 0;
  for (const auto& col : puff_buck)
    for (const puff_buck_struct& b : col)
      for (const puff_struct& p : b.puff) {
        const int lvl = (int)std::lround((p.xyzr[1] - 1500) / 193.5);
        sum[lvl] += p.rgba[0] + p.rgba[1] + p.rgba[2], n[lvl]++;
        black += p.rgba[0] == 0;
      }
  EXPECT_EQ(black, 0) << "every puff coloured after 100 stages";
  EXPECT_GT(sum[6] / n[6], sum[0] / n[0] + 0.2) << "2661 m against 1500 m";
  EXPECT_GT(sum[3] / n[3], sum[0] / n[0]) << "2080 m against 1500 m";
  const std::vector<uint8_t> px = sky_and_clouds(4.5f * DX, 300, -4.5f * DX, 0, 25);
  EXPECT_TRUE(test_write_build_png("clouds_broken_from_below.png", w_, h_, px));
  // Looking 25 degrees up with a 40-degree-high view: all of it is above
  // the horizon; clouds cover a good share of it and blue shows between.
  const int cloud = not_sky(px, 0, h_);
  EXPECT_GT(cloud, w_ * h_ / 5);
  EXPECT_LT(cloud, w_ * h_ * 19 / 20);
}

// Above an overcast (tops 2000 m) from 3000 m, looking 30 degrees down:
// the sheet hides the land near the viewer.
TEST_F(CloudsPictures, OvercastFromAboveCoversTheGround) {
  load_sheet(302, 256, -1, 225, true, 5);
  atm.cld_type[0] = 6;
  atm.base_h_MSL[0] = 1200, atm.tops_h_MSL[0] = 2000;
  // The lower third of the view (the land nearest the viewer): green
  // without the layer, the sheet's grey with it.
  auto count = [&](const std::vector<uint8_t>& px, int* green, int* grey) {
    *green = *grey = 0;
    for (int y = 0; y < h_ / 3; y++)
      for (int x = 0; x < w_; x++) {
        const uint8_t* p = &px[((size_t)y * w_ + x) * 4];
        *green += p[1] > p[0] + 40;
        *grey += p[0] > 150 && std::abs(p[0] - p[1]) < 20;
      }
  };
  int green, grey;
  atm.cld_type[0] = 0;
  count(sky_and_clouds(0, 3000, 0, 0, -30, true), &green, &grey);
  EXPECT_EQ(green, w_ * (h_ / 3)) << "the land alone";
  atm.cld_type[0] = 6;
  const std::vector<uint8_t> px = sky_and_clouds(0, 3000, 0, 0, -30, true);
  EXPECT_TRUE(test_write_build_png("clouds_overcast_from_above.png", w_, h_, px));
  count(px, &green, &grey);
  EXPECT_EQ(green, 0);
  EXPECT_GT(grey, w_ * (h_ / 3) * 9 / 10);
}

// The puff-shadow texture after a full recolour: dark under the clouds,
// white where no puff is near; written as a picture.
TEST_F(CloudsPictures, ShadowTextureHoldsThePuffsShadows) {
  atm.cld_type[0] = 5;
  make_cumulus_field();
  load_solid(347, 0, 0, 0, 255, 512, 512, true);
  load_solid(348, 0, 0, 0, 255, 512, 512, true);
  ren.shadow_build_tex = 347, ren.shadow_final_tex = 348, ren.shadow_alpha = 0.8f;
  clou.cloud_reset_col(1, 1);
  const std::vector<uint8_t> t = read_texture(348, 512);
  std::vector<uint8_t>       rgba((size_t)512 * 512 * 4);
  int dark = 0, white = 0;
  for (size_t i = 0; i < (size_t)512 * 512; i++) {
    rgba[i * 4] = t[i * 3], rgba[i * 4 + 1] = t[i * 3 + 1], rgba[i * 4 + 2] = t[i * 3 + 2], rgba[i * 4 + 3] = 255;
    dark += t[i * 3] < 120;
    white += t[i * 3] == 255;
  }
  EXPECT_TRUE(test_write_build_png("clouds_shadow_texture.png", 512, 512, rgba));
  // Each puff's spot: every puff of bucket (0, 0) at its texel.
  const float k = 512 / (8 * DX);
  int         under = 0, n = 0;
  for (const puff_struct& p : puff_buck[0][0].puff) {
    const int u = (int)(p.xyzr[0] * k), v = (int)(-p.xyzr[2] * k);
    under += t[((size_t)v * 512 + u) * 3] < 200;
    n++;
  }
  // Puffs of 250 to 450 m are 0.7 to 1.2 texels across: a few fall
  // between texel centres.
  EXPECT_GE(under, n * 99 / 100) << "a shadow under (nearly) every puff";
  EXPECT_GT(dark, 512 * 512 / 50);
  EXPECT_GT(white, 512 * 512 / 3);
  // Full darkness is 255 x (1 - 0.8) = 51 at an opacity of 0.8.
  int darkest = 255;
  for (size_t i = 0; i < (size_t)512 * 512; i++) darkest = std::min<int>(darkest, t[i * 3]);
  EXPECT_NEAR(darkest, 51, 2);
}

// For a person: a stratus layer from above and a cirrus sky from the
// ground. The sheets show where they should: below the horizon from
// above, above it from below.
TEST_F(CloudsPictures, StratusFromAboveAndCirrusFromTheGround) {
  load_sheet(300, 256, 0.35, 235, false, 11);
  load_sheet(298, 256, 0.45, 255, false, 12);
  atm.vis_sky = 80000;
  const struct {
    int         type;
    float       h, eye, the;
    const char* png;
    bool        below_horizon;
  } cases[] = {{3, 1500, 2500, -20, "clouds_stratus_from_above.png", true},
               {2, 9000, 10, 25, "clouds_cirrus_from_the_ground.png", false}};
  for (const auto& c : cases) {
    atm.cld_type[0] = c.type;
    atm.base_h_MSL[0] = atm.tops_h_MSL[0] = c.h;
    const std::vector<uint8_t> px = sky_and_clouds(0, c.eye, 0, 30, c.the);
    EXPECT_TRUE(test_write_build_png(c.png, w_, h_, px));
    const int half = not_sky(px, c.below_horizon ? 0 : h_ / 2, c.below_horizon ? h_ / 2 : h_);
    EXPECT_GT(half, w_ * (h_ / 2) / 10) << c.png;
  }
}

// After the first drawing and colouring, a frame's cloud work takes
// nothing from the heap: the drawing, and the colouring stage with its
// shadow map. (The software driver's own frame-buffer copy into the shadow
// texture allocates inside the driver, so the stages here run without a
// shadow slot.)
TEST_F(CloudsPictures, NoHeapAllocationPerFrame) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  atm.cld_type[0] = 5;
  make_cumulus_field();
  ren.shadow_final_tex = 0;
  clou.cloud_reset_col(1, 1);
  sky_and_clouds(4.5f * DX, 300, -4.5f * DX, 0, 15);
  int64_t col = 0, plot = 0;
  for (int f = 0; f < 120; f++) {
    ren.view_xyz[0] += 50;
    ren.final_psi = 2.0f * f;
    int64_t h0 = test_alloc_count();
    clou.cloud_reset_col(1, 0);
    col += test_alloc_count() - h0;
    h0 = test_alloc_count();
    clou.cloud_plot();
    plot += test_alloc_count() - h0;
  }
  EXPECT_EQ(col, 0);
  EXPECT_EQ(plot, 0);
}

// A bucket whose drawn puffs all cover two pixels or more per atlas texel
// is drawn with the atlas's minification filter at GL_LINEAR, and draws the
// same pixels as with the loader's mipmap filter; a bucket with a puff
// smaller than that keeps the mipmap filter, and after the drawing the
// atlas has its own filter again. Each case draws the frame both ways from
// the same drawing orders, through a mipmapped atlas of 32 or 128 texels.
TEST_F(CloudsPictures, MagnifiedPuffBucketsSampleLevelZeroAloneWithTheSamePixels) {
  atm.cld_type[0] = 5;
  atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 3300;
  make_cumulus_field();
  // Colours of every shade, so that a changed blend shows.
  int k = 0;
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col)
      for (puff_struct& p : b.puff) {
        p.rgba[0] = 0.45f + 0.55f * (float)(k % 7) / 6, p.rgba[1] = 0.5f + 0.5f * (float)(k % 5) / 4;
        p.rgba[2] = 0.55f + 0.45f * (float)(k % 3) / 2, k++;
      }
  const struct {
    int         tex_res;  // 5: the atlas at 128 texels, 3: at 32
    float       vis, y, the, fov;
    bool        far;  // puffs too small on the screen lie within the visibility: their buckets keep the mipmap filter
    const char* note;
  } cases[] = {
      {5, 40000, 300, 25, 60, true, "from below, 40 km"},
      {3, 40000, 300, 25, 60, true, "from below, 40 km, the atlas at a quarter"},
      {3, 185200, 2000, 0, 60, true, "inside the layer, 185 km"},
      {5, 100000, 6000, -30, 60, true, "from above, 100 km"},
      {5, 100000, 2400, 5, 10, false, "zoomed in, 100 km"},
  };
  for (const auto& c : cases) {
    mnw.tex_res = c.tex_res;
    ren.FOV     = c.fov;
    atm.vis_sky = c.vis;
    load_soft_atlas(TEX_MIPMAP);
    const TwoWays r = both_ways(4.5f * DX, c.y, -4.5f * DX, 30, c.the);
    EXPECT_EQ(r.linear_runs[0], 0) << c.note;
    EXPECT_GT(r.linear_runs[1], 0) << c.note;
    if (c.far) EXPECT_GT(r.mip_runs[1], 0) << c.note;
    EXPECT_GT(not_sky(r.frame[1], 0, h_), w_ * h_ / 10) << c.note << ": puffs in view";
    EXPECT_EQ(r.differ, 0u) << c.note << ": channels that differ";
  }
}

}  // namespace clouds_draw_test

// ---------------------------------------------------------------------------
// The field as the weather builds it, with the installed images
// ---------------------------------------------------------------------------

namespace clouds_draw_test {

class CloudsRealField : public CloudsPictures {
protected:
  void SetUp() override {
    app_ = test_app_folder();
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    CloudsPictures::SetUp();
    saved_.assign(randrat, randrat + RANDRAT_COUNT);
    init_randrat();
    saved_app_ = app_path;
    set_resource_paths(app_.c_str());
    bmp_path = app_path + "Resources:bitmaps:";
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1;
    clou.cld_buc_dh = clou.all_bucs_dh = 12192.0f;
    // The installed puff atlas, as world start-up loads it.
    tman.load_texture(1, TEX_LOAD_TEXTURE, 303, TEX_FORMAT_RGBA | TEX_MIPMAP, "world:clouds:puff_cloud.png");
  }
  void TearDown() override {
    if (!saved_.empty()) std::copy(saved_.begin(), saved_.end(), randrat);
    if (!app_.empty()) {
      test_reset_textures();
      set_resource_paths(saved_app_.c_str());
    }
    CloudsPictures::TearDown();
  }
  // The layer image n (1..) of a family into a slot.
  static void layer_image(int slot, const char* family, int n, int flags) {
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, flags,
                      std::string("world:clouds:") + family + "_" + std::to_string(n) + ".png");
  }
  std::string        app_, saved_app_;
  std::vector<float> saved_;
};

// A broken layer at 1500 m built from seed 40, coloured by a full recolour
// and a cycle of stages at noon, seen from 300 m looking north 20 degrees
// up; and the same field from 6000 m above, looking down.
TEST_F(CloudsRealField, BrokenLayerAtNoonFromBelowAndAbove) {
  atm.cld_type[0] = 5;
  atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 4000;
  atm.weather_seed = 40;
  clou.cloud_reset_geo();
  int puffs = 0;
  for (const auto& col : puff_buck)
    for (const puff_buck_struct& b : col) puffs += b.puff_number;
  ASSERT_GT(puffs, 1000);
  clou.cloud_reset_col(1, 1);
  for (int s = 0; s < 100; s++) clou.cloud_reset_col(1, 0);
  const std::vector<uint8_t> below = sky_and_clouds(4.5f * DX, 300, -4.5f * DX, 0, 20);
  EXPECT_TRUE(test_write_build_png("clouds_field_broken_from_below.png", w_, h_, below));
  EXPECT_GT(not_sky(below, 0, h_), w_ * h_ / 10);
  const std::vector<uint8_t> above = sky_and_clouds(4.5f * DX, 6000, -4.5f * DX, 0, -35, true);
  EXPECT_TRUE(test_write_build_png("clouds_field_broken_from_above.png", w_, h_, above));
}

// The field of seed 40 through the installed atlas, at the default texture
// resolution (the atlas at 64 texels) and at full (256): the frames are the
// same whichever buckets sample level 0 alone.
TEST_F(CloudsRealField, MagnifiedPuffBucketsDrawTheSamePixelsThroughTheInstalledAtlas) {
  atm.cld_type[0] = 5;
  atm.base_h_MSL[0] = 1500, atm.tops_h_MSL[0] = 4000;
  atm.weather_seed = 40;
  clou.cloud_reset_geo();
  clou.cloud_reset_col(1, 1);
  for (int tex_res : {3, 5}) {
    mnw.tex_res = tex_res;
    tman.load_texture(1, TEX_LOAD_TEXTURE, 303, TEX_FORMAT_RGBA | TEX_MIPMAP, "world:clouds:puff_cloud.png");
    const struct {
      float       y, psi, the;
      bool        ground;
      const char* note;
    } views[] = {{300, 0, 20, false, "from below"}, {1700, 130, 3, false, "inside"}, {6000, 0, -35, true, "from above"}};
    for (const auto& v : views) {
      const TwoWays r = both_ways(4.5f * DX, v.y, -4.5f * DX, v.psi, v.the, v.ground);
      // At full resolution a cell is 64 texels: buckets from below and from
      // above each hold a puff under 128 pixels across.
      if (tex_res == 3) EXPECT_GT(r.linear_runs[1], 0) << v.note;
      EXPECT_EQ(r.differ, 0u) << v.note << ", texture resolution " << tex_res << ": channels that differ";
    }
  }
}

// The installed stratus from above and cirrus from the ground.
TEST_F(CloudsRealField, InstalledSheets) {
  layer_image(300, "cld_stratus", 2, 5);
  layer_image(298, "cld_cirrus", 7, 5);
  layer_image(296, "cld_hi_cirrus", 3, 5);
  atm.vis_sky = 80000;
  const struct {
    int         type;
    float       h, eye, the;
    const char* png;
  } cases[] = {{3, 1500, 2500, -20, "clouds_field_stratus_from_above.png"},
               {2, 9000, 10, 25, "clouds_field_cirrus_from_the_ground.png"},
               {1, 11000, 10, 25, "clouds_field_high_cirrus_from_the_ground.png"}};
  for (const auto& c : cases) {
    atm.cld_type[0] = c.type;
    atm.base_h_MSL[0] = atm.tops_h_MSL[0] = c.h;
    const std::vector<uint8_t> px = sky_and_clouds(0, c.eye, 0, 30, c.the, c.eye > c.h);
    EXPECT_TRUE(test_write_build_png(c.png, w_, h_, px));
    EXPECT_GT(not_sky(px, 0, h_), w_ * h_ / 20) << c.png;
  }
}

}  // namespace clouds_draw_test
