// scene_view_support.h -- an offscreen window for the scene-object drawing
// tests: the records fresh but the start-up tables (sine and cosine,
// palette, gamma map) kept, and an orthographic camera that both OpenGL and
// xcam hold, seen from the side or from above at a given scale.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <iterator>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "render/HLCamera.h"
#include "shell/graph_test_support.h"
#include "support/picture_support.h"
#include "support/test_support.h"

class SceneViewGL : public GraphFeedbackGL {
protected:
  static constexpr int W = 1024, H = 768;
  void SetUp() override {
    GraphFeedbackGL::SetUp();
    float   sin_table[std::size(lookup_sin)], cos_table[std::size(lookup_cos)], palette[COL_RGB_COUNT][3];
    uint8_t gamma[std::size(win_gamma)];
    std::memcpy(sin_table, lookup_sin, sizeof sin_table), std::memcpy(cos_table, lookup_cos, sizeof cos_table);
    std::memcpy(palette, col_rgb, sizeof palette), std::memcpy(gamma, win_gamma, sizeof gamma);
    test_reset_records();
    std::memcpy(lookup_sin, sin_table, sizeof sin_table), std::memcpy(lookup_cos, cos_table, sizeof cos_table);
    std::memcpy(col_rgb, palette, sizeof palette), std::memcpy(win_gamma, gamma, sizeof gamma);
    set_unit_factors();
    ren.current_alpha = 1.0f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  }
  void TearDown() override {
    test_reset_records();
    GraphFeedbackGL::TearDown();
  }
  // Window x = 512 + scale * world x, window y = 384 + scale * world y (the
  // side, looking along -z), or 384 - scale * world z (from above).
  static void view(float scale, bool from_above) {
    glViewport(0, 0, W, H);
    xcam.SetupOrtho(-W / 2.0 / scale, W / 2.0 / scale, -H / 2.0 / scale, H / 2.0 / scale, -20000, 20000);
    xcam.Identity();
    if (from_above) xcam.Rotate(90, 1, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(xcam.mPerspective);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
  }
  // For a picture: a perspective view (60 degrees across) from 'eye',
  // turned 'psi' degrees right and pitched 'the' degrees down; the sun high
  // in the south-east, a daylight sky cleared, and a grey-green ground
  // square of 'ground' m at y = 0.
  static void picture_view(const float eye[3], float psi, float the, float ground) {
    glViewport(0, 0, W, H);
    xcam.SetupFrustum(-0.577, 0.577, -0.433, 0.433, 1, 10000);  // the camera tests culling too
    xcam.Identity();
    xcam.Rotate(the, 1, 0, 0);
    xcam.Rotate(psi, 0, 1, 0);
    xcam.Translate(-eye[0], -eye[1], -eye[2]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(xcam.mPerspective);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    const GLfloat sun[4] = {0.5f, 1.0f, 0.7f, 0}, amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.75f, 0.75f, 0.72f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.55f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFogi(GL_FOG_MODE, GL_LINEAR);  // a clear day: fog beyond the picture
    glFogf(GL_FOG_START, 8000);
    glFogf(GL_FOG_END, 9000);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glColor3f(0.42f, 0.5f, 0.38f);
    glBegin(GL_QUADS);
    glVertex3f(-ground, -0.01f, -ground), glVertex3f(ground, -0.01f, -ground);
    glVertex3f(ground, -0.01f, ground), glVertex3f(-ground, -0.01f, ground);
    glEnd();
  }
  // Window pixel (x, y) of a world point through the current matrices.
  static void project(float x, float y, float z, int* px, int* py) {
    GLdouble m[16], p[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    double e[4], c[4];
    for (int r = 0; r < 4; r++) e[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    for (int r = 0; r < 4; r++) c[r] = p[r] * e[0] + p[4 + r] * e[1] + p[8 + r] * e[2] + p[12 + r] * e[3];
    *px = (int)((c[0] / c[3] + 1) * 0.5 * W), *py = (int)((c[1] / c[3] + 1) * 0.5 * H);
  }
  // A kit image from the built app folder into 'slot', as the world's
  // start-up loads it (no resolution reduction).
  void load_world_image(int slot, const std::string& folder, const std::string& file) {
    const char*       app  = std::getenv("KAVREL_APP_DIR");
    const std::string from = std::string(app ? app : "app") + "/Resources/bitmaps/world/" + folder + file;
    std::filesystem::create_directories(dir.path() + "Resources/bitmaps/world/" + folder);
    std::filesystem::copy_file(from, dir.path() + "Resources/bitmaps/world/" + folder + file,
                               std::filesystem::copy_options::overwrite_existing);
    std::string name = "world:";
    for (char c : folder) name += c == '/' ? ':' : c;
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_AUTO | TEX_FULL_RES, name + file);
  }
  static float wx(const FeedbackVertex& v, float scale) { return (v.x - W / 2.0f) / scale; }
  static float wy(const FeedbackVertex& v, float scale) { return (v.y - H / 2.0f) / scale; }
};
