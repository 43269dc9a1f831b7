// The scenery kit in the plain build's app folder: every image of the world
// start-up's table decodes through the texture manager's reader with its
// size and alpha; every airport object resolves through the package library,
// loads, has faces and finds its texture, the signs sharing one; and the
// pictures a person looks at: contact sheets of the 302 images (labelled
// with slot and path) and the objects drawn from both sides, written to the
// build folder. Pixels only the right drawing gives are asserted.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../tools/interface_font.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "render/3_init.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "scenery/obj_winding_support.h"
#include "scenery/io_locate.h"
#include "shell/texman_test_support.h"
#include "support/log_capture.h"
#include "support/picture_support.h"
#include "support/png_read.h"

namespace {

// The PNG's gAMA chunk, 0 when it has none.
uint32_t file_gamma(const std::string& bytes) {
  const size_t at = bytes.find("gAMA");
  if (at == std::string::npos || at + 8 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at + 4);
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}
bool is_pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The kit in the app folder, read with the program's own readers on an
// offscreen context.
class SceneryKit : public TexmanGL {
protected:
  std::optional<LogCapture> xer_log;  // "Error.out"
  std::string saved_app;

  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    TexmanGL::SetUp();
    if (HasFatalFailure()) return;
    saved_app = app_path;
    set_resource_paths(test_app_folder().c_str());
    bmp_path = app_path + "Resources:bitmaps:";
    xer_log.emplace();
  }
  void TearDown() override {
    if (test_app_folder().empty()) return;
    xer_log.reset();
    vec_mod.clear();
    vec_mod_index.clear();
    scenery_packages.clear();
    dsf_library.clear();
    tman.ref_dat.clear();
    tex_hash.clear();
    set_resource_paths(saved_app.c_str());
    TexmanGL::TearDown();
  }
  std::string log() { return xer_log->text(); }

  // Decodes a row's image into scratch_array; its size in w, h.
  void decode(const wtex_row& row, int& w, int& h) {
    tman.load_texture(1, TEX_LOAD_DECODE, 0, row.flags & TEX_FORMAT_MASK, row.path);
    w = (int)tman.ref_dat[0].tex_dx_vis;
    h = (int)tman.ref_dat[0].tex_dy_vis;
  }
};

// The 297 library paths, by the rule of the start-up: nine single objects,
// then for each row r of 36 (row 0 is runway 36) the number, the three
// letters and the four hold-position pairs with the reciprocal.
std::vector<std::string> object_paths() {
  std::vector<std::string> out = {
      "lib/airport/landscape/beacon1.obj",       "lib/airport/landscape/beacon2.obj",
      "lib/airport/landscape/beacon3.obj",       "lib/airport/landscape/buoy.obj",
      "lib/airport/landscape/windsock_pole.obj", "lib/airport/landscape/windsock_sock.obj",
      "lib/airport/taxi_signs/dis_remain_1.obj", "lib/airport/taxi_signs/dis_remain_2.obj",
      "lib/airport/taxi_signs/dis_remain_3.obj"};
  auto two = [](int n) {
    while (n < 1) n += 36;
    while (n > 36) n -= 36;
    char b[4];
    std::snprintf(b, sizeof b, "%02d", n);
    return std::string(b);
  };
  for (int r = 0; r < 36; ++r) {
    const std::string n = two(r), c = two(r + 18);
    for (const std::string& f : {n, n + "L", n + "C", n + "R", n + "_" + c + "_hold", n + "L_" + c + "R_hold",
                                 n + "C_" + c + "C_hold", n + "R_" + c + "L_hold"})
      out.push_back("lib/airport/taxi_signs/" + f + ".obj");
  }
  return out;
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

TEST_F(SceneryKit, EveryTableImageDecodesWithItsSizeAlphaAndGamma) {
  for (const wtex_row& row : WTEX_TABLE) {
    SCOPED_TRACE(std::to_string(row.slot) + " " + row.path);
    std::string rel = row.path;
    for (char& c : rel)
      if (c == ':') c = '/';
    const std::string file  = test_app_folder() + "Resources/bitmaps/" + rel;
    const std::string bytes = test_read_file(file);
    ASSERT_FALSE(bytes.empty()) << file;
    // Gamma 1/2.2 as written (45455 in 1/100000), else the loader shifts colours.
    EXPECT_EQ(file_gamma(bytes), 45455u);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()));
    EXPECT_EQ((img.format & PNG_FORMAT_FLAG_ALPHA) != 0, (row.flags & 1) != 0);
    png_image_free(&img);
    int w = 0, h = 0;
    decode(row, w, h);
    EXPECT_TRUE(is_pow2(w) && w <= 1024) << w;
    EXPECT_TRUE(is_pow2(h) && h <= 1024) << h;
  }
}

// Pixels only the right drawing gives: the sea tiles seamlessly, the runway
// number reads bright paint in its middle on dark asphalt, the moon's phases
// light the sides they should, the skid layer is white at its clamped edges.
TEST_F(SceneryKit, ImagesShowWhatTheirUsersDraw) {
  std::map<std::string, const wtex_row*> by_path;
  for (const wtex_row& r : WTEX_TABLE) by_path[r.path] = &r;
  auto grey = [](int x, int y, int w, int bytes) {
    const uint8_t* p = scratch_array + ((size_t)y * 1024 + x) * bytes;
    (void)w;
    return (p[0] + p[1] + p[2]) / 3;
  };
  auto alpha = [](int x, int y) { return (int)scratch_array[((size_t)y * 1024 + x) * 4 + 3]; };
  int  w = 0, h = 0;

  // Sea: the left and right columns, bottom and top rows, differ as little
  // as neighbouring columns do (a seam would show).
  for (const char* p : {"terrain:water:1 Calm:sea01.png", "terrain:water:7 High:sea09.png"}) {
    decode(*by_path.at(p), w, h);
    int seam = 0, inner = 0;
    for (int y = 0; y < h; ++y) {
      seam += std::abs(grey(0, y, w, 3) - grey(w - 1, y, w, 3));
      inner += std::abs(grey(w / 2, y, w, 3) - grey(w / 2 - 1, y, w, 3));
    }
    EXPECT_LE(seam, inner * 2 + h) << p;
  }
  // Runway 9 on asphalt: paint at the glyph's stroke, asphalt at the edges
  // beside the side stripes; bottom row toward the threshold means the "9"'s
  // closed bowl is in the upper half. 256 across: at the quarter size the
  // program starts with, 64 texels.
  decode(*by_path.at("runways:asphalt:numbers:rway_9.png"), w, h);
  ASSERT_EQ(w, 256);
  ASSERT_EQ(h, 64);
  EXPECT_LT(grey(w * 20 / 128, h / 2, w, 3), 90);
  int paint_top = 0, paint_bottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = w * 48 / 128; x < w * 80 / 128; ++x) (y >= h / 2 ? paint_top : paint_bottom) += grey(x, y, w, 3) > 180;
  EXPECT_GT(paint_top, paint_bottom);
  // Moon: first quarter (17) lit right, last quarter (06) lit left, full
  // (12) both, new (23) neither; the corners transparent.
  const struct {
    const char* path;
    bool        left, right;
  } phases[] = {{"world:moon:moon17.png", false, true},
                {"world:moon:moon06.png", true, false},
                {"world:moon:moon12.png", true, true},
                {"world:moon:moon23.png", false, false}};
  for (const auto& ph : phases) {
    decode(*by_path.at(ph.path), w, h);
    EXPECT_EQ(alpha(0, 0), 0) << ph.path;
    EXPECT_EQ(alpha(w / 4, h / 2) > 200, ph.left) << ph.path;
    EXPECT_EQ(alpha(3 * w / 4, h / 2) > 200, ph.right) << ph.path;
  }
  // Skid marks: white at the clamped edge, darker on a wheel track.
  decode(*by_path.at("runways:skids.png"), w, h);
  EXPECT_GE(grey(0, h / 2, w, 4), 250);
  EXPECT_LT(grey(w * 38 / 100, h / 2, w, 4), 230);
  // Light sprites, 256 x 256, a texel row per t: the glow (s 0-0.25, t 0-0.5)
  // and the sun's disc (s 0-0.25, t 0.5-1) opaque in their middles, the
  // ground splash (s 0.25-0.5, t 0-0.5) at 0.8; the flare of landing, taxi
  // and strobe lights (s 0.25-0.5, t 0.5-1) white and opaque in its middle,
  // clear in its corners.
  decode(*by_path.at("world:lites:lights.png"), w, h);
  ASSERT_EQ(w, 256);
  ASSERT_EQ(h, 256);
  auto rgba = [](int x, int y, int k) { return (int)scratch_array[((size_t)y * 1024 + x) * 4 + k]; };
  EXPECT_GE(alpha(32, 64), 240);
  EXPECT_NEAR(alpha(96, 64), 204, 3);
  EXPECT_EQ(alpha(32, 192), 255);
  EXPECT_EQ(alpha(96, 192), 255);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rgba(96, 192, k), 255) << k;
  for (const auto& c : {std::pair<int, int>{64, 128}, {127, 128}, {64, 255}, {127, 255}})
    EXPECT_EQ(alpha(c.first, c.second), 0) << c.first << " " << c.second;
  // The flare's alpha falls from its middle to its edge.
  EXPECT_GT(alpha(96, 192), alpha(96 + 16, 192));
  EXPECT_GT(alpha(96 + 16, 192), alpha(96 + 28, 192));
  // The movie's 35 frames: each cell's border differs from the sheet's dark ground.
  decode(*by_path.at("world:movie.png"), w, h);
  ASSERT_EQ(w, 1024);
  EXPECT_GT(grey(4 * 204 + 100, 6 * 146 + 10, w, 3), grey(1023, 1023, w, 3) + 20);
}

// Contact sheets: each image as the reader decoded it, scaled into a cell
// over a checkerboard (so alpha shows), labelled with its slot and path.
TEST_F(SceneryKit, ContactSheets) {
  const struct {
    const char* file;
    int         first, count;
  } sheets[] = {{"kit_sheet_runways.png", 0, WTEX_RUNWAY_ROWS},
                {"kit_sheet_world.png", WTEX_RUNWAY_ROWS, WTEX_WORLD_ROWS},
                {"kit_sheet_sea.png", WTEX_RUNWAY_ROWS + WTEX_WORLD_ROWS, WTEX_SEA_ROWS}};
  constexpr int CELL_W = 168, CELL_H = 150, IMG = 128, COLS = 10;
  for (const auto& s : sheets) {
    const int rows = (s.count + COLS - 1) / COLS;
    Canvas    c(COLS * CELL_W, rows * CELL_H, 40);
    for (int i = 0; i < s.count; ++i) {
      const wtex_row& row = WTEX_TABLE[(size_t)(s.first + i)];
      int             w = 0, h = 0;
      decode(row, w, h);
      const int bytes = (row.flags & 1) ? 4 : 3;
      const int cx = (i % COLS) * CELL_W + 4, cy = (i / COLS) * CELL_H + 4;
      // Fit the longer side to the cell, keep the aspect, sit on the label.
      const float k  = (float)IMG / (float)std::max(w, h);
      const int   dw = std::max(1, (int)(w * k)), dh = std::max(1, (int)(h * k));
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
          const int      sx = std::min(w - 1, (int)(x / k)), sy = std::min(h - 1, (int)((dh - 1 - y) / k));
          const uint8_t* p  = scratch_array + ((size_t)sy * 1024 + sx) * bytes;
          const int      bg = ((x / 8 + y / 8) % 2) ? 150 : 90;
          const int      a  = bytes == 4 ? p[3] : 255;
          c.set(cx + x, cy + (IMG - dh) + y, (p[0] * a + bg * (255 - a)) / 255, (p[1] * a + bg * (255 - a)) / 255,
                (p[2] * a + bg * (255 - a)) / 255);
        }
      std::string path = row.path;
      const size_t cut = path.find_last_of(':');
      c.text(cx, cy + IMG + 3, std::to_string(row.slot) + " " + path.substr(0, cut + 1).substr(0, 22));
      c.text(cx, cy + IMG + 12, path.substr(cut + 1) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    EXPECT_TRUE(c.write(s.file)) << s.file;
  }
}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

TEST_F(SceneryKit, EveryAirportObjectResolvesLoadsAndFindsItsTexture) {
  DSF_ScanSceneryFolder();
  const std::vector<std::string> paths = object_paths();
  ASSERT_EQ(paths.size(), 297u);
  std::set<std::string> distinct(paths.begin(), paths.end());
  EXPECT_EQ(distinct.size(), 297u);
  // Where each object stands about its origin, as the airport drawing
  // places it (metres, y up): towers and head from the beacon's foot, the
  // head on the axis it turns about; the buoy's origin 2 m above its
  // waterline; the pole from its foot, about 3.5 m; the sock hanging from
  // its origin; the signs from their foot.
  const struct {
    const char* leaf;
    float       y_lo_min, y_lo_max, y_hi_min, y_hi_max;
    bool        on_axis;  // centred on the vertical axis
  } stands[] = {
      {"beacon1.obj", 0, 0, 10, 14, true},       {"beacon2.obj", 0, 0, 10, 14, true},
      {"beacon3.obj", 10, 13, 11, 14, true},     {"buoy.obj", -4, -2.1f, -1.9f, 0, true},
      {"windsock_pole.obj", 0, 0, 3.4f, 3.7f, true}, {"windsock_sock.obj", -4, -3, 0, 0, true},
      {"09L_27R_hold.obj", 0, 0, 1, 2, true},    {"dis_remain_2.obj", 0, 0, 1, 2, true},
  };
  std::map<std::string, std::pair<std::vector<float>, std::vector<float>>> boxes;
  std::string sign_texture;
  for (const std::string& lib : paths) {
    SCOPED_TRACE(lib);
    std::string real = lib;
    ASSERT_TRUE(DSF_LookupLibraryResource(real));
    EXPECT_NE(real.find("default scenery/Tolvik Library/"), std::string::npos) << real;
    const int M = build_obs_lib(lib);
    ASSERT_GE(M, 0);
    int faces = 0;
    for (const auto& level : obj_last_read_records)
      for (const vec_act_struct& a : level) faces += a.act >= 3 && a.act <= 11;
    EXPECT_GT(faces, 0);
    std::vector<float> lo(3, 1e9f), hi(3, -1e9f);
    for (const auto& level : obj_last_read_records)
      for (const vec_act_struct& a : level)
        if (a.act == 15 || a.act == 13)
          for (int k = 0; k < 3; ++k) lo[(size_t)k] = std::min(lo[(size_t)k], a.dat[k]), hi[(size_t)k] = std::max(hi[(size_t)k], a.dat[k]);
    boxes[lib.substr(lib.find_last_of('/') + 1)] = {lo, hi};
    if (lib.find("/taxi_signs/") != std::string::npos) {
      // The first quad is the first glyph's face toward +z, read left to
      // right: x and s grow together along its bottom edge.
      std::vector<const vec_act_struct*> v;
      for (const vec_act_struct& a : obj_last_read_records[0])
        if (a.act == 15 && v.size() < 4) v.push_back(&a);
      ASSERT_EQ(v.size(), 4u);
      EXPECT_GT(v[0]->dat[2], 0.0f);
      EXPECT_GT(v[1]->dat[0], v[0]->dat[0]);
      EXPECT_GT(v[1]->dat[3], v[0]->dat[3]);
    }
    EXPECT_NE(vec_mod[(size_t)M].tex_ref_1, 3049);
    const std::string tex = tman.get_path(vec_mod[(size_t)M].tex_ref_1);
    if (lib.find("/taxi_signs/") != std::string::npos) {
      if (sign_texture.empty()) sign_texture = tex;
      EXPECT_EQ(tex, sign_texture);
      EXPECT_NE(vec_mod[(size_t)M].tex_ref_2, 0);  // the lit glyphs
    }
  }
  for (const auto& st : stands) {
    SCOPED_TRACE(st.leaf);
    ASSERT_TRUE(boxes.count(st.leaf));
    const auto& [lo, hi] = boxes[st.leaf];
    EXPECT_GE(lo[1], st.y_lo_min - 1e-3f);
    EXPECT_LE(lo[1], st.y_lo_max + 1e-3f);
    EXPECT_GE(hi[1], st.y_hi_min - 1e-3f);
    EXPECT_LE(hi[1], st.y_hi_max + 1e-3f);
    if (st.on_axis) {
      EXPECT_NEAR(lo[0] + hi[0], 0, 0.02f);
      EXPECT_NEAR(lo[2] + hi[2], 0, 0.02f);
    }
  }
  // The head sits on top of both towers.
  EXPECT_NEAR(boxes["beacon3.obj"].first[1], boxes["beacon2.obj"].second[1], 0.05f);
  // Every sign shares the texture of 36.obj, the one the drawing binds.
  std::string real36 = "lib/airport/taxi_signs/36.obj";
  ASSERT_TRUE(DSF_LookupLibraryResource(real36));
  EXPECT_EQ(tman.get_path(vec_mod[(size_t)build_obs_lib("lib/airport/taxi_signs/36.obj")].tex_ref_1), sign_texture);
  EXPECT_EQ(log().find("Failed to find resource '"), std::string::npos) << log();
}

// The start-up's own object stage over the kit: every field gets a model,
// each the file its path names, and nothing is missing a texture.
TEST_F(SceneryKit, TheStartUpsObjectStageFindsEveryObject) {
  DSF_ScanSceneryFolder();
  WORLD_load_builtin_objects();
  EXPECT_EQ(vec_mod.size(), 297u);
  const int32_t singles[] = {ren.M_beacon1,       ren.M_beacon2,       ren.M_beacon3,
                             ren.M_bouy,          ren.M_windsock_pole, ren.M_windsock_sock,
                             ren.M_dis_remaining[0], ren.M_dis_remaining[1], ren.M_dis_remaining[2]};
  const std::vector<std::string> paths = object_paths();
  for (int i = 0; i < 9; ++i) {
    ASSERT_GE(singles[i], 0) << paths[(size_t)i];
    const std::string leaf = paths[(size_t)i].substr(paths[(size_t)i].find_last_of('/'));
    EXPECT_NE(vec_mod[(size_t)singles[i]].path.find(leaf), std::string::npos) << vec_mod[(size_t)singles[i]].path;
  }
  for (int r = 0; r < 36; ++r)
    for (int c = 0; c < 8; ++c) {
      const std::string& lib  = paths[(size_t)(9 + r * 8 + c)];
      const std::string  leaf = lib.substr(lib.find_last_of('/'));
      ASSERT_GE(ren.M_taxi_sign[r][c], 0) << lib;
      EXPECT_NE(vec_mod[(size_t)ren.M_taxi_sign[r][c]].path.find(leaf), std::string::npos) << lib;
    }
  EXPECT_EQ(log().find("Failed to find resource '"), std::string::npos) << log();
  // Back to the cleared record the other tests expect.
  ren.M_beacon1 = ren.M_beacon2 = ren.M_beacon3 = ren.M_bouy = ren.M_windsock_pole = ren.M_windsock_sock = 0;
  for (int32_t& m : ren.M_dis_remaining) m = 0;
  for (auto& row : ren.M_taxi_sign)
    for (int32_t& m : row) m = 0;
}

// ---------------------------------------------------------------------------
// Object pictures: every object drawn through plot_obj, as the program draws
// it, in the drawing state the start-up sets (front faces clockwise, back
// faces culled), lit from the viewer's side, from the front (+z, turned 25
// degrees) and from the back, in cells of a 1024 x 768 frame.
// ---------------------------------------------------------------------------
class SceneryKitObjects : public SceneryKit {
protected:
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    SceneryKit::SetUp();
    if (HasFatalFailure()) return;
    // A frame big enough for the pictures, in place of the small one.
    SYS_destroy_window(window);
    window = SYS_create_window("Kavrel", 1024, 768, 32);
    ASSERT_NE(window, nullptr) << SYS_window_error();
    SYS_gl_load_entries();
    // The program's own state: the capabilities probe sets the default
    // drawing state the whole program draws in.
    OGL_probe_capabilities();
    OGL_assigncolor(44, 1, 1, 1);
    ren.current_alpha = 1;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    ren.deg_per_mtr_x = ren.deg_per_mtr_z = 0;
    tman.ref_dat.clear();
    tex_hash.clear();
    tman.reset_bind();
    DSF_ScanSceneryFolder();
  }
  void TearDown() override {
    if (test_app_folder().empty()) return;
    forget_gl_capabilities();
    SceneryKit::TearDown();
  }

  // The box of level 0's points of the object just loaded.
  static void record_box(float lo[3], float hi[3]) {
    for (int k = 0; k < 3; ++k) lo[k] = 1e9f, hi[k] = -1e9f;
    for (const vec_act_struct& a : obj_last_read_records[0])
      if (a.act == 15 || a.act == 13)
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], a.dat[k]), hi[k] = std::max(hi[k], a.dat[k]);
  }

  // Clears the cell and sets an orthographic view of the box [lo, hi] from
  // the front, pitched 'pitch' degrees down and turned 'turn' degrees about
  // the vertical (180 more shows the back), lit from the viewer's side.
  static void view_cell(int cx, int cy, int cw, int ch, const float lo[3], const float hi[3], float pitch, float turn) {
    const float mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    float       r      = 0.01f;
    for (int k = 0; k < 3; ++k) r = std::max(r, (hi[k] - lo[k]) * 0.5f);
    const float aspect = (float)cw / (float)ch;
    glViewport(cx, cy, cw, ch);
    glEnable(GL_SCISSOR_TEST);
    glScissor(cx, cy, cw, ch);
    glClearColor(0.45f, 0.6f, 0.75f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float k = r * 1.15f;
    glOrtho(-k * std::max(1.0f, aspect), k * std::max(1.0f, aspect), -k / std::min(1.0f, aspect),
            k / std::min(1.0f, aspect), -10 * r, 10 * r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The sun straight behind the viewer, ambient and diffuse adding to one:
    // a face turned toward the viewer shows its texture at nearly its own
    // brightness, a face turned away (seen only when wound the wrong way)
    // at the ambient 0.4.
    const float sun[4] = {0, 0, 1, 0}, dif[4] = {0.6f, 0.6f, 0.6f, 1}, amb[4] = {0.4f, 0.4f, 0.4f, 1};
    const float zero[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    glRotatef(pitch, 1, 0, 0);
    glRotatef(turn, 0, 1, 0);
    glTranslatef(-mid[0], -mid[1], -mid[2]);
  }

  // Draws model M, just loaded, into the cell from the front (turned 25
  // degrees) or the back, through plot_obj.
  static void draw_object(int M, int cx, int cy, int cw, int ch, bool back) {
    float lo[3], hi[3];
    record_box(lo, hi);
    view_cell(cx, cy, cw, ch, lo, hi, 12, back ? 205.0f : 25.0f);
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glDisable(GL_DEPTH_TEST);
  }

  static std::vector<uint8_t> frame() { return test_read_frame(1024, 768); }
  static bool write_frame(const std::string& name, const std::vector<uint8_t>& rgba) {
    return test_write_build_png(name, 1024, 768, rgba);
  }
  // Pixels of a cell (bottom-left origin) that pass a test.
  template <class F>
  static int count(const std::vector<uint8_t>& px, int cx, int cy, int cw, int ch, F&& f) {
    int n = 0;
    for (int y = cy; y < cy + ch; ++y)
      for (int x = cx; x < cx + cw; ++x) n += f(&px[((size_t)y * 1024 + x) * 4]) ? 1 : 0;
    return n;
  }
};

TEST_F(SceneryKitObjects, PicturesFromBothSides) {
  const std::vector<std::string> paths = object_paths();
  auto red   = [](const uint8_t* p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; };
  // Ink: the white glyphs lit at about 0.9 of their own brightness (0.4 +
  // 0.6 x cos of the 25-degree turn), and blurred into the ground on the
  // smallest signs; the sky (red 115), the red ground (green under 60) and
  // the black ground stay below it.
  auto white = [](const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
  auto black = [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
  auto clear_frame = [] {
    glViewport(0, 0, 1024, 768);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  // The nine single objects: front and back side by side, 6 cells a row.
  {
    clear_frame();
    for (int i = 0; i < 9; ++i) {
      const int M = build_obs_lib(paths[(size_t)i]);
      ASSERT_GE(M, 0) << paths[(size_t)i];
      for (int side = 0; side < 2; ++side) {
        const int c = i * 2 + side;
        draw_object(M, (c % 6) * 170, 768 - 256 - (c / 6) * 256, 168, 254, side == 1);
      }
    }
    const std::vector<uint8_t> px = frame();
    EXPECT_TRUE(write_frame("kit_objects_landscape.png", px));
    // The distance-remaining signs (objects 7 to 9) show white on black from both sides.
    for (int c = 12; c < 18; ++c) {
      const int cx = (c % 6) * 170, cy = 768 - 256 - (c / 6) * 256;
      EXPECT_GT(count(px, cx, cy, 168, 254, white), 40) << c;
      EXPECT_GT(count(px, cx, cy, 168, 254, black), 200) << c;
    }
  }
  // The 288 signs, 12 rows of the table a picture, each from both sides.
  for (int part = 0; part < 3; ++part)
    for (int side = 0; side < 2; ++side) {
      vec_mod.clear();
      vec_mod_index.clear();
      clear_frame();
      for (int r = 0; r < 12; ++r)
        for (int col = 0; col < 8; ++col) {
          const std::string& lib = paths[(size_t)(9 + (part * 12 + r) * 8 + col)];
          const int          M   = build_obs_lib(lib);
          ASSERT_GE(M, 0) << lib;
          draw_object(M, col * 128, 768 - 64 - r * 64, 126, 62, side == 1);
        }
      const std::vector<uint8_t> px = frame();
      EXPECT_TRUE(write_frame("kit_objects_signs_" + std::to_string(part + 1) + (side ? "_back" : "_front") + ".png",
                              px));
      for (int r = 0; r < 12; ++r)
        for (int col = 0; col < 8; ++col) {
          const int cx = col * 128, cy = 768 - 64 - r * 64;
          EXPECT_GT(count(px, cx, cy, 126, 62, red), 150) << part << " " << r << " " << col;
          // Hold-position signs carry seven glyphs in the same cell: smaller.
          EXPECT_GT(count(px, cx, cy, 126, 62, white), col < 4 ? 30 : 5) << part << " " << r << " " << col;
        }
    }
}

// Every face of every airport object, as the reader records it, runs
// clockwise seen from outside: the side the program draws.
TEST_F(SceneryKit, EveryAirportObjectIsWoundClockwiseFromOutside) {
  DSF_ScanSceneryFolder();
  for (const std::string& lib : object_paths()) {
    SCOPED_TRACE(lib);
    ASSERT_GE(build_obs_lib(lib), 0);
    ASSERT_FALSE(obj_last_read_records.empty());
    for (const auto& level : obj_last_read_records) {
      ASSERT_GT(obj_faces(level).size(), 0u);
      std::string first;
      EXPECT_EQ(obj_faces_wound_inward(level, &first), 0) << first;
    }
    vec_mod.clear();
    vec_mod_index.clear();
  }
}

// Sign "36" straight on from its front and from its back, drawn through
// plot_obj in the program's state: every pixel of a glyph face shows the
// atlas texel its face maps there, ink or red ground, reading left to right
// from either side. Faces wound the other way are culled on the near side,
// and the far side's glyphs show through mirrored ("36" as a mirrored "63"),
// unlit from behind. Written as kit_sign_36_front_back.png.
TEST_F(SceneryKitObjects, TaxiSignReadsRightFromItsFrontAndItsBack) {
  const int M = build_obs_lib("lib/airport/taxi_signs/36.obj");
  ASSERT_GE(M, 0);
  const std::vector<ObjFace> faces = obj_faces(obj_last_read_records[0]);
  float lo[3], hi[3];
  record_box(lo, hi);
  // The glyph atlas as the generator wrote it: RGB rows from the top, t up.
  const std::string atlas_path =
      test_app_folder() + "Resources/default scenery/Tolvik Library/airport/taxi_signs/taxi_signs.png";
  const PngPixels img = png_read_pixels(atlas_path, PNG_FORMAT_RGB);
  ASSERT_TRUE(img.ok()) << atlas_path;
  const std::vector<uint8_t>& atlas = img.px;
  const int                   aw = img.w, ah = img.h;
  // Texel class: 1 ink, 0 red ground, -1 an edge (a neighbour differs).
  auto texel_class = [&](int x, int y) {
    auto cls = [&](int u, int v) {
      u = std::clamp(u, 0, aw - 1), v = std::clamp(v, 0, ah - 1);
      const uint8_t* p = &atlas[((size_t)(ah - 1 - v) * aw + u) * 3];
      return p[1] > 200 ? 1 : p[1] < 60 ? 0 : -1;
    };
    const int c = cls(x, y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (cls(x + dx, y + dy) != c) return -1;
    return c;
  };

  glViewport(0, 0, 1024, 768);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  struct Side {
    const char* name;
    int         cx;
    float       turn, plane_z;
  } sides[] = {{"front", 0, 0, hi[2]}, {"back", 512, 180, lo[2]}};
  double mv[2][16], pj[2][16];
  for (int k = 0; k < 2; ++k) {
    view_cell(sides[k].cx, 128, 512, 512, lo, hi, 0, sides[k].turn);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv[k]);
    glGetDoublev(GL_PROJECTION_MATRIX, pj[k]);
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }
  const std::vector<uint8_t> px = frame();
  EXPECT_TRUE(write_frame("kit_sign_36_front_back.png", px));

  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(sides[k].name);
    // Window pixel of a point of the model.
    auto project = [&](float x, float y, float z, double* wx, double* wy) {
      double e[4], c[4];
      for (int i = 0; i < 4; ++i) e[i] = mv[k][i] * x + mv[k][4 + i] * y + mv[k][8 + i] * z + mv[k][12 + i];
      for (int i = 0; i < 4; ++i) c[i] = pj[k][i] * e[0] + pj[k][4 + i] * e[1] + pj[k][8 + i] * e[2] + pj[k][12 + i] * e[3];
      *wx = sides[k].cx + (c[0] / c[3] * 0.5 + 0.5) * 512;
      *wy = 128 + (c[1] / c[3] * 0.5 + 0.5) * 512;
    };
    int glyph_faces = 0, match = 0, miss = 0;
    for (const ObjFace& f : faces) {
      if (f.p.size() != 4) continue;
      bool in_plane = true;
      for (const auto& c : f.p) in_plane = in_plane && c[2] == sides[k].plane_z;
      if (!in_plane) continue;
      // The face's corners on the window; s and t run along its edges.
      double wx[4], wy[4];
      for (int i = 0; i < 4; ++i) project(f.p[(size_t)i][0], f.p[(size_t)i][1], f.p[(size_t)i][2], &wx[i], &wy[i]);
      const double x0 = std::min({wx[0], wx[1], wx[2], wx[3]}), x1 = std::max({wx[0], wx[1], wx[2], wx[3]});
      const double y0 = std::min({wy[0], wy[1], wy[2], wy[3]}), y1 = std::max({wy[0], wy[1], wy[2], wy[3]});
      // s and t at the window's corners of the face: from the corner that
      // lands nearest each.
      auto st_at = [&](double x, double y) {
        int best = 0;
        for (int i = 1; i < 4; ++i)
          if (std::hypot(wx[i] - x, wy[i] - y) < std::hypot(wx[best] - x, wy[best] - y)) best = i;
        return f.st[(size_t)best];
      };
      const auto s00 = st_at(x0, y0), s11 = st_at(x1, y1);
      if (std::fabs(s11[0] - s00[0]) < 1e-6f) continue;
      ++glyph_faces;
      for (int y = (int)y0 + 2; y < (int)y1 - 1; ++y)
        for (int x = (int)x0 + 2; x < (int)x1 - 1; ++x) {
          const double u = (x + 0.5 - x0) / (x1 - x0), v = (y + 0.5 - y0) / (y1 - y0);
          const double s = s00[0] + (s11[0] - s00[0]) * u, t = s00[1] + (s11[1] - s00[1]) * v;
          const int    want = texel_class((int)std::floor(s * aw), (int)std::floor(t * ah));
          if (want < 0) continue;
          const uint8_t* p  = &px[((size_t)y * 1024 + x) * 4];
          const int      got = p[1] > 140 && p[0] > 140 ? 1 : p[1] < 70 && p[0] > 90 ? 0 : -1;
          (got == want ? match : miss)++;
        }
    }
    // Two glyphs and two margins on the side; nearly every clear texel seen
    // as itself.
    std::printf("sign 36 from its %s: %d pixels show their texel, %d do not\n", sides[k].name, match, miss);
    EXPECT_EQ(glyph_faces, 4);
    EXPECT_GT(match, 20000);
    EXPECT_LT(miss, match / 50) << match << " matching, " << miss << " not";
  }
}

// ---------------------------------------------------------------------------
// The start-up without one file of the kit: the whole world start-up runs in
// a child process on an offscreen window, the drawn fatal alert is answered
// with Return, and the process ends with status 1 and the alert's record,
// naming the file, in "Error.out".
// ---------------------------------------------------------------------------

// The kit's folders of the app folder, hard-linked into 'dest', but for one
// file (below the app folder, '/' separated).
void link_kit_without(const std::string& dest, const std::string& missing) {
  namespace fs          = std::filesystem;
  const std::string app = test_app_folder();
  for (const char* sub : {"Resources/bitmaps", "Resources/default scenery"})
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(app + sub)) {
      const std::string rel = fs::relative(e.path(), app).string();
      if (e.is_directory()) {
        fs::create_directories(dest + rel);
      } else if (rel != missing) {
        std::error_code ec;
        fs::create_hard_link(e.path(), dest + rel, ec);
        if (ec) fs::copy_file(e.path(), dest + rel);
      }
    }
  fs::create_directories(dest + "Resources/Preferences");
}

// The folder a death test and its child share: the parent makes and fills
// it and names it in the environment; the child finds it there.
// The child runs the test body again from its start: each case keeps its
// own variable, all removed when the parent is done.
std::string kit_death_folder(std::optional<TestTempDir>& holder, int index, const std::string& missing) {
  const std::string var = "KAVREL_KIT_DEATH_DIR_" + std::to_string(index);
  if (const char* d = getenv(var.c_str())) return d;
  holder.emplace();
  link_kit_without(holder->path(), missing);
  setenv(var.c_str(), holder->path().c_str(), 1);
  return holder->path();
}

// Runs the world start-up in 'dir' with Return queued for the alert.
void start_world_in(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) std::_Exit(3);
  set_resource_paths(dir.c_str());
  RealAlerts      real;
  OffscreenWindow win;
  ready_for_drawn_alert();
  init_world_rendering();
  std::_Exit(0);  // the kit was whole after all
}

TEST(SceneryKitDeath, WithoutOneFileTheStartUpEndsNamingIt) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* missing;  // below the app folder
    std::string record;   // what "Error.out" must hold, after the folder's path where it shows
    bool        with_folder;
  } cases[] = {
      {"Resources/bitmaps/world/moon/moon17.png",
       "file: texman, line: 934\r\nTrying to load a texture that you do not have!\r\n"
       "This smacks of a mis-installed copy of Tolvik!\r\n"
       "Get a new download from https://kavrel.example/scenery. The missing file is:\r\n",
       true},
      {"Resources/default scenery/Tolvik Library/airport/taxi_signs/09C_27C_hold.obj",
       "file: 3_init, line: 289\r\nCould not open object!\r\n\r\n\r\nlib/airport/taxi_signs/09C_27C_hold.obj\r\n",
       false},
  };
  std::optional<TestTempDir> holders[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.missing);
    const std::string dir = kit_death_folder(holders[i], (int)i, c.missing);
    EXPECT_EXIT(start_world_in(dir), ::testing::ExitedWithCode(1), "");
    const std::string log = test_read_file(dir + "Error.out");
    EXPECT_NE(log.find(c.record), std::string::npos) << log;
    if (c.with_folder) {
      EXPECT_NE(log.find(dir + "Resources:bitmaps:world:moon:moon17.png\r\n"), std::string::npos) << log;
    }
  }
  for (size_t i = 0; i < std::size(cases); ++i) unsetenv(("KAVREL_KIT_DEATH_DIR_" + std::to_string(i)).c_str());
}

}  // namespace
