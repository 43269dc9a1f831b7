// scene_view_support.h -- an offscreen window for the scene-object drawing
// tests: the records fresh but the start-up tables (sine and cosine,
// palette, gamma map) kept, and an orthographic camera that both OpenGL and
// xcam hold, seen from the side or from above at a given scale.
#pragma once

#include <cstring>
#include <iterator>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "render/HLCamera.h"
#include "shell/graph_test_support.h"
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
  static float wx(const FeedbackVertex& v, float scale) { return (v.x - W / 2.0f) / scale; }
  static float wy(const FeedbackVertex& v, float scale) { return (v.y - H / 2.0f) / scale; }
};
