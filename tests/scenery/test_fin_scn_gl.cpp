// A patch display list built from the mesh receiver and drawn on an
// offscreen OpenGL context from its group's buffer object: a quad strip, a
// triangle strip and a fan side by side in a 64 x 64 frame, written to the
// build folder as "patch_display_list.png" for a person to look at. (Looked
// at: the three bands as drawn here; the strip's probe was moved off the
// diagonal D-E, on which it first sat.)

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"
#include "shell/texman_test_support.h"

namespace {

class PatchListGL : public TexmanGL {
protected:
  void SetUp() override {
    TexmanGL::SetUp();
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Calls of the receiver: kind, then x, y pairs (z 0).
void send(extrude_helper& h, int kind, std::vector<float> xy) {
  std::vector<float> xyz;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) xyz.insert(xyz.end(), {xy[i], xy[i + 1], 0});
  ExtrudeToPatch(kind, (int)xy.size() / 2, xyz.data(), nullptr, 0, -1, &h);
}

}  // namespace

// Quad strip of 6 over x 0..20 (two quads, the full band); triangle strip
// ABCDE over x 24..40: A (24,0), B (40,0), C (24,32), D (40,32), E (24,64),
// whose third triangle CDE covers only the band's upper-left half; fan of 4
// over x 44..60 with its last point at (52,64), so the top-left corner of
// that band stays empty. 15 vertices, 5 triangles, 2 quads.
TEST_F(PatchListGL, StripsFansAndQuadStripsDrawFromTheBufferObject) {
  ASSERT_EQ(vbo_avail, 1);
  extrude_helper h;
  SetupExtrusionHelper(1, 1, 0, 0, 64, 64, &h);
  send(h, 4, {0, 0, 20, 0, 0, 32, 20, 32, 0, 64, 20, 64});
  send(h, 1, {24, 0, 40, 0, 24, 32, 40, 32, 24, 64});
  send(h, 2, {44, 0, 60, 0, 60, 64, 52, 64});
  ASSERT_EQ(h.patches[0].size(), 1u);
  scene_patch_struct* p = h.patches[0][0];

  xlay_struct layer;
  layer.dl_group = xdl_allocate_group(0, 0);
  UTIL_build_DL(&layer, p);
  ASSERT_NE(p->patch_DL, nullptr);
  EXPECT_EQ(p->patch_DL->tri_count, 15);
  EXPECT_EQ(p->patch_DL->quad_count, 8);
  EXPECT_EQ((p->patch_DL->geo_substop - p->patch_DL->geo_substart) / vertex_size_table[p->patch_DL->flags & 15], 15);
  ASSERT_EQ(xdl_finalize_group(layer.dl_group, 1), layer.dl_group);
  EXPECT_EQ(layer.dl_group->geo_buffer, nullptr) << "the records live in the buffer object";
  EXPECT_NE(layer.dl_group->geo_vbo_id, 0u);

  xdl_draw(p->patch_DL);
  glFinish();
  std::vector<uint8_t> px(64 * 64 * 4);
  ASSERT_TRUE(SYS_read_back_buffer(0, 0, 64, 64, px.data()));
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = img.height = 64;
  img.format             = PNG_FORMAT_RGBA;
  png_image_write_to_file(&img, (std::string(KAVREL_BINARY_DIR) + "/patch_display_list.png").c_str(), 0, px.data(),
                          -64 * 4, nullptr);

  auto lit = [&](int x, int y) { return px[((size_t)y * 64 + x) * 4] > 200; };
  struct Probe {
    int         x, y;
    bool        lit;
    const char* note;
  } probes[] = {
      {10, 4, true, "quad strip, lower quad"},  {10, 60, true, "quad strip, upper quad"},
      {22, 30, false, "gap"},                    {30, 10, true, "strip, ABC and BDC"},
      {25, 50, true, "strip, CDE"},              {38, 60, false, "strip: nothing right of D-E"},
      {38, 40, false, "strip: nothing right of D-E"},
      {42, 30, false, "gap"},                    {50, 10, true, "fan, first triangle"},
      {58, 62, true, "fan, second triangle"},    {46, 62, false, "fan: left of its last edge"},
      {62, 30, false, "right of everything"},
  };
  for (const Probe& pr : probes) EXPECT_EQ(lit(pr.x, pr.y), pr.lit) << pr.note << " at " << pr.x << "," << pr.y;

  xdl_destroy(p->patch_DL);  // the group goes with its last list
  p->patch_DL = nullptr;
  delete p;
}
