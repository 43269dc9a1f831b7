// legacy_test_support.h -- what the legacy primitives' tests share: the
// panel's offscreen window, the quads a call sends down the GL (caught in
// feedback mode, relative to the instrument origin, texture coordinates in
// sheet texels), and the full set's characters to read glyphs back.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../tools/legacy_sheet_map.h"
#include "legacy_panel/OLD_prims.h"
#include "panel/panel_test_support.h"
#include "shell/texman.h"
#include "support/gl_feedback.h"
#include "support/test_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEGACY_TEST_ASAN 1
#endif
#endif
#if LEGACY_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

// One recorded quad: its corners in the order drawn (instrument units from
// the origin, texels), and its bounding boxes.
struct LegacyQuad {
  std::vector<FeedbackVertex> corners;
  float x0, x1, y0, y1;  // the corners' extent, instrument units
  float s0, s1, t0, t1;  // the texture's extent, texels of a 512 grid
  float alpha;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

// The full set's characters by cell, written out here from the font
// description (cell 0 is the blank, shown as '~').
inline const std::string& legacy_full_set() {
  static const std::string s =
      "~0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz!@#$%^&*()-_+=[]|\\':;<.>,?/`";
  return s;
}

// The drawing tests' window, with feedback on hand: the origin drawn at
// (OX, OY) of the window through the model-view matrix, so that negative
// instrument positions stay inside the viewport; mnw.win_x, win_y 0.
// The probe sheets: every region of the sheet map in a flat colour of its own (as the sheet
// tool's probe set), later regions over earlier ones, and each needle kind of the linear sheet
// its own colour, loaded in the day sheets' slots.
inline unsigned legacy_region_probe(size_t i) {
  const unsigned v = (unsigned)(i + 1) * 2654435761u;
  return ((v >> 24) & 255) << 16 | ((v >> 16) & 255) << 8 | (((v >> 8) & 255) | 1);
}
inline unsigned legacy_needle_probe(int k) { return 0x010000u * (unsigned)(k + 1) | 0x80; }
inline void load_legacy_probe_sheets() {
  for (int sheet : {LS_NEAR, LS_LIN}) {
    std::vector<unsigned> img(512 * 512, 0);
    for (size_t i = 0; i < LEGACY_REGION_COUNT; i++) {
      const LegacyRegion& r = LEGACY_REGIONS[i];
      if (r.sheet != sheet) continue;
      for (int t = r.t0; t < std::min(r.t1, 512); t++)
        for (int s = r.s0; s < std::min(r.s1, 512); s++) img[(size_t)t * 512 + s] = legacy_region_probe(i);
    }
    if (sheet == LS_LIN)
      for (int k = 0; k < OLD_NEEDLE_KINDS; k++) {
        const LegacyNeedle& n = LEGACY_NEEDLES[k];
        for (int t = n.t0; t < n.t1; t++)
          for (int s = n.s0; s < std::min(n.s1, 512); s++) img[(size_t)t * 512 + s] = legacy_needle_probe(k);
      }
    load_image(sheet == LS_NEAR ? OLD_SLOT_NEAR : OLD_SLOT_LIN, 512, 512,
               [&](int x, int y) { return img[(size_t)y * 512 + x]; });
  }
}

// The program's own default legacy sheets from the built app folder: the first 'count' of the
// seven in slots 355 and up, the bitmap and app paths pointed at the app folder while a picture
// test runs. A member of the fixture: load() in SetUp (it skips, or fails in CI, without an app
// folder: return when the test is skipped or failed), restore() in TearDown.
struct AppLegacySheets {
  std::string app, saved_bmp, saved_app;
  void load(int count) {
    app = test_app_folder();
    if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
    saved_bmp = bmp_path, saved_app = app_path;
    app_path  = app;
    bmp_path  = app + "Resources/bitmaps/";
    static const char* const sheets[] = {"panel_test_nearest", "panel_test_nearest_LIT", "panel_test_linear",
                                         "panel_test_linear_LIT", "panel_blend_linear", "panel_compass_rose",
                                         "panel_HSI_rose"};
    for (int i = 0; i < count && i < 7; ++i)
      ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 355 + i, TEX_FORMAT_RGBA,
                                    std::string("legacy custom panels:") + sheets[i] + ".png"));
  }
  void restore() {
    if (!app.empty()) bmp_path = saved_bmp, app_path = saved_app;
  }
};

class LegacyGL : public PanelGL {
protected:
  static constexpr float OX = 512.0f, OY = 384.0f;
  void SetUp() override {
#if LEGACY_TEST_ASAN
    __lsan_disable();
#endif
    PanelGL::SetUp();
    mnw.win_x = mnw.win_y = 0.0f;
    ins_type              = -1;
    ins_size              = 1.0f;
    ren.current_alpha     = 1.0f;
    ren.trans_panel       = 0;
  }
  void TearDown() override {
    PanelGL::TearDown();
#if LEGACY_TEST_ASAN
    __lsan_enable();
#endif
  }

  // The quads 'draw' emits, in order; the textureless ones (fills) too.
  template <class F> static std::vector<LegacyQuad> quads_of(F draw) {
    Feedback fb(1 << 18);  // a tape's thousand ticks
    fb.textured = true;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(OX, OY, 0);
    fb.begin();
    draw();
    fb.end();
    glPopMatrix();
    // A quad may come back as one polygon of four or as two triangles.
    std::vector<LegacyQuad> out;
    std::vector<FeedbackVertex> pending;
    auto finish = [&](std::vector<FeedbackVertex> c) {
      LegacyQuad q;
      q.x0 = q.y0 = q.s0 = q.t0 = 1e30f;
      q.x1 = q.y1 = q.s1 = q.t1 = -1e30f;
      for (FeedbackVertex& v : c) {
        v.x -= OX, v.y -= OY, v.s *= 512.0f, v.t *= 512.0f;
        q.x0 = std::min(q.x0, v.x), q.x1 = std::max(q.x1, v.x);
        q.y0 = std::min(q.y0, v.y), q.y1 = std::max(q.y1, v.y);
        q.s0 = std::min(q.s0, v.s), q.s1 = std::max(q.s1, v.s);
        q.t0 = std::min(q.t0, v.t), q.t1 = std::max(q.t1, v.t);
      }
      q.alpha   = c.empty() ? 0 : c[0].a;
      q.corners = std::move(c);
      out.push_back(q);
    };
    for (size_t p = 0; p < fb.polygon_first.size(); ++p) {
      std::vector<FeedbackVertex> c(fb.vertices.begin() + fb.polygon_first[p],
                                    fb.vertices.begin() + fb.polygon_first[p] + fb.polygon_size[p]);
      if (c.size() != 3) {
        finish(c);
        continue;
      }
      if (pending.empty()) {
        pending = c;
        continue;
      }
      // The second triangle adds the corner the first lacks.
      for (const FeedbackVertex& v : c) {
        bool seen = false;
        for (const FeedbackVertex& u : pending) seen |= u.x == v.x && u.y == v.y;
        if (!seen) pending.push_back(v);
      }
      finish(pending);
      pending.clear();
    }
    if (!pending.empty()) finish(pending);
    return out;
  }

  // The characters of glyph quads drawn from a full-set block of 6 x 11
  // cells at texel origin (s0, t0), 21 a row, left to right by their x
  // ('?' for a quad outside the block).
  static std::string read_full(const std::vector<LegacyQuad>& qs, float s0, float t0) {
    std::vector<std::pair<float, char>> glyphs;
    for (const LegacyQuad& q : qs) {
      const int col = (int)std::lround((q.s0 - s0) / 6.0f), row = (int)std::lround((q.t0 - t0) / 11.0f);
      const int cell = row * 21 + col;
      const char c   = cell >= 0 && cell < (int)legacy_full_set().size() ? legacy_full_set()[(size_t)cell] : '?';
      glyphs.push_back({q.x0, c});
    }
    std::stable_sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string s;
    for (auto& g : glyphs) s += g.second;
    return s;
  }
};
