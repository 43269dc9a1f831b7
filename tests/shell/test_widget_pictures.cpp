// Pictures of a settings screen full of widgets, an open choice list, the
// alert, the language choice, the about screen, the file dialog and the
// progress screen, drawn with the real interface image and English texts at
// 1:1, written to the build folder as PNG for a person to look at; and the
// pixels only the right drawing gives: glyph strokes, the pop-up's rows,
// lines standing clear of a panel's header.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_gl.h"
#include "devices/HTTPClient.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_about.h"
#include "shell/hl_opensave.h"
#include "core/hl_alert.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "widget_test_support.h"

namespace {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

int brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }
bool same_colour(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Window pixel of a point of the current screen's window (scale 1).
int wx(float x) { return (int)lroundf(x + mnw.win_x); }
int wy(float y) { return (int)lroundf(y + mnw.win_y); }

// Glyph cells of a laid-out text or number: glyph number and lower-left
// corner in window pixels.
struct Cell {
  int glyph, x, y;
};
void collect_glyph(void* context, int glyph, float x, float y) {
  static_cast<std::vector<Cell>*>(context)->push_back({glyph, (int)x, (int)y});
}
std::vector<Cell> string_cells(float x, float y, const std::string& text) {
  std::vector<Cell> cells;
  OGL_layout_string(x, y, text, 9999.0f, 100, 0, collect_glyph, &cells);
  return cells;
}

constexpr int GLYPH_T     = 11 + 2 * ('T' - 'A');
constexpr int GLYPH_POINT = 85;

// Frames of a modal screen: 'script' runs in each, before its swap.
std::function<void(int)>& modal_script() {
  static std::function<void(int)> f;
  return f;
}
int& modal_frame() {
  static int n = 0;
  return n;
}
void modal_before_swap() {
  if (modal_script()) modal_script()(++modal_frame());
}

// One frame's picture, taken just before its swap.
Picture& frame_shot() {
  static Picture v;
  return v;
}

}  // namespace

class Pictures : public WidgetRun {
protected:
  void SetUp() override {
    ASSERT_TRUE(app_.ok());
    set_resource_paths(app_.path().c_str());
    // Colours as a pilot sees them on a screen: no night vision or
    // dimming left by an earlier test.
    ren               = {};
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    WidgetRun::SetUp();
    widget_test_load_interface();
    MACIBM_startwind(5, "test");
    modal_frame() = 0;
    modal_script() = nullptr;
  }
  void TearDown() override {
    modal_script() = nullptr;
    g_OGL_inited   = 0;
    WidgetRun::TearDown();
  }
  AppFolder app_;
};

TEST_F(Pictures, SettingsScreenOfWidgets) {
  int   flag = 1, off = 0, radio = 1, sel = 1, tab = 0, top = 4;
  float alt = 1234.5f, slide = 0.35f, neg = -42.0f;
  std::string tail = "N172SP";
  float nx, ny;
  widget_screen() = [&] {
    OGL_plot_background();
    BTN_fillwin(1, 1);
    BTN_tab(0, 0, &tab, 0, "Aircraft");
    BTN_tab(1, 0, &tab, 1, "Engines");
    BTN_subwin(60, 13, 10, 10, 270, -1, "Switches", &nx, &ny);
    // Inside the "Switches" panel, under its title (baseline 164).
    BTN_bool(120, 140, &flag, "Landing lights|on", 0);
    BTN_bool(120, 120, &off, "Taxi lights|off", 0);
    for (int i = 0; i < 3; i++) BTN_is_int(120, 90 - 20 * i, &radio, i, i == 0 ? "|VFR" : i == 1 ? "|IFR" : "|none");
    BTN_flt_range(360, 170, &alt, 6, 1, 0, 99999, "Altitude|ft");
    BTN_flt(360, 120, &neg, 3, 0, 1, "Trim|deg");
    BTN_display_number(360, 80, 29.92f, 4, 2, "Baro|inHg");
    BTN_horz_slider(320, 40, 150, 12, 0, 1, &slide, 1, "Visibility", "35");
    BTN_vert_slider(540, 60, 180, 0, 20, &top);
    BTN_textlist(440, 215, &sel, "clear-few-scattered-broken-overcast", "Clouds|");
    BTN_enterstring(300, 10, &tail, 10, 3, "tail number");
    BTN_action(500, 20, 0, 0, "Accept");
  };
  // The screen, then the menus over it, as the frame draws a screen's
  // pop-up over the screen.
  EVENT_test_set_before_swap([] {
    widget_run_screen();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    MACIBM_draw_menus();
    screen_read_into(frame_shot());
  });
  frame();
  frame();
  screen_write_png("screen_widgets.png", frame_shot());
  const Picture& px = frame_shot();
  // The window frame covers 226 .. 798 across: inside it is not the plain
  // background colour left and right of it.
  EXPECT_NE(brightness(screen_at(px, 500, 400)), brightness(screen_at(px, 100, 400)));

  // "29.92" in the 6-unit font: the point sits one row below the digits'
  // baseline, so that row holds the point and nothing else; the digits
  // stand on the baseline ('2' with its flat foot, five columns).
  std::vector<Cell> cells;
  OGL_layout_number(364.0f, 80.0f, 29.92f, 4, 2, 6, collect_glyph, &cells);
  ASSERT_EQ(cells.size(), 5u);
  const Cell& point = cells[0];
  ASSERT_EQ(point.glyph, GLYPH_POINT);
  EXPECT_TRUE(screen_ink(px, point.x + 2, point.y + 1)) << "the decimal point";
  EXPECT_EQ(screen_ink_in(px, cells[1].x - 2, point.y + 1, cells[4].x + 8, point.y + 2), 1) << "the point stands alone";
  for (int c = 0; c < 5; c++) EXPECT_TRUE(screen_ink(px, cells[1].x + c, cells[1].y + 2)) << "foot of the 2, column " << c;

  // The choice list open: its five rows drawn over the screen.
  click(450, 217);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  frame();
  screen_write_png("screen_popup.png", frame_shot());
  const std::vector<item_struct>& rows = menu[MENU_POPUP].item;
  ASSERT_GE(rows.size(), 5u);
  for (size_t k = 0; k < 5; k++) {
    const item_struct& it = rows[k];
    // The pop-up's rows are placed in the screen's window.
    EXPECT_GT(screen_ink_in(frame_shot(), wx(it.itemx1), wy(it.itemy1), wx(it.itemx2), wy(it.itemy2)), 8)
        << "row " << k << " " << it.item_name;
  }
}

TEST_F(Pictures, AlertAndLanguageChoice) {
  AlertHook kept = ALERT_test_hook();
  ALERT_set_test_hook(nullptr);
  static float alert_x, alert_y;  // the alert's window origin
  EVENT_test_set_before_swap([] {
    if (mnw.top_win != 996) return;
    screen_read_into(frame_shot());
    alert_x      = mnw.win_x;
    alert_y      = mnw.win_y;
    return_hit   = 1;  // accept after the first frame
  });
  __MACIBM_alert(5, "I could not find the aircraft file named in the situation:",
                 "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf",
                 "The situation was saved with an aircraft that is no longer in this folder.",
                 "Choose another aircraft from the Aircraft menu.", ALERT_INFORM, "TEST", 1);
  screen_write_png("alert_inform.png", frame_shot());
  // Each of the four lines is drawn (lines at 185, 145, 105 and 65).
  const Picture alert = frame_shot();
  const int ax = (int)alert_x, ay = (int)alert_y;
  for (int y : {185, 145, 105, 65}) EXPECT_GT(screen_ink_in(alert, ax + 10, ay + y, ax + 400, ay + y + 7), 40) << "line at " << y;
  __MACIBM_alert(5, "", "", "", "", ALERT_LANGUAGE, "TEST", 2);
  screen_write_png("alert_language.png", frame_shot());
  ALERT_set_test_hook(kept);
  EXPECT_EQ(mnw.top_win, 5);
}

TEST_F(Pictures, AboutScreenLinesClearThePanelTop) {
  // No version server answers: the screen says so on its second line.
  const std::string kept_server = net_version_server;
  net_version_server            = "127.0.0.1";
  net_check_test_set_port(1);
  version_str_found = 0;
  EVENT_test_set_before_swap(modal_before_swap);
  modal_script() = [](int f) {
    if (f == 3) {
      screen_read_into(frame_shot());
      MACIBM_startwind(5, "MACIBM_handleclick, close the window");
    }
  };
  MACIBM_about();
  net_check_test_set_port(0);
  net_check_test_reset();
  net_version_server = kept_server;
  screen_write_png("about.png", frame_shot());
  const Picture& px = frame_shot();

  // Back in the about screen's window: 500 x 300.
  MACIBM_startwind(991, "test");
  const float top = mnw.win_dy;
  // The second line (baseline top - 55) lies on the panel's plain colour:
  // right of its text, its rows are the colour of the panel lower down.
  const uint8_t* plain = screen_at(px, wx(400), wy(60));
  for (int y = wy(top - 55) - 2; y <= wy(top - 55) + 8; y++)
    EXPECT_TRUE(same_colour(screen_at(px, wx(400), y), plain)) << "row " << y - wy(top - 55) << " of the second line";
  EXPECT_GT(screen_ink_in(px, wx(20), wy(top - 45), wx(200), wy(top - 45) + 7), 60) << "the first line";
  EXPECT_GT(screen_ink_in(px, wx(20), wy(top - 55), wx(300), wy(top - 55) + 7), 150) << "the second line";
  // The T of "Tolvik" in the second line: a bar six columns wide over a
  // stem in column 2.
  const std::vector<Cell> cells = string_cells(20.0f, top - 55.0f, "No current version of Tolvik");
  const Cell&             t     = cells[cells.size() - 6];
  ASSERT_EQ(t.glyph, GLYPH_T);
  for (int c = 0; c < 6; c++) EXPECT_TRUE(screen_ink(px, t.x + c, t.y + 8)) << "bar of the T, column " << c;
  for (int r = 2; r < 8; r++) EXPECT_TRUE(screen_ink(px, t.x + 2, t.y + r)) << "stem of the T, row " << r;
  EXPECT_FALSE(screen_ink(px, t.x + 1, t.y + 4));
  EXPECT_FALSE(screen_ink(px, t.x + 3, t.y + 4));
  // The button under the panel: a row of the window's own colour between
  // its top and the panel's lower edge.
  EXPECT_TRUE(same_colour(screen_at(px, wx(250), wy(28)), screen_at(px, wx(250), wy(3)))) << "button and panel touch";
  EXPECT_GT(screen_ink_in(px, wx(160), wy(12), wx(340), wy(22)), 60) << "the button's text";
  MACIBM_startwind(5, "test");
}

TEST_F(Pictures, FileDialogPathClearsThePanelTop) {
  TestTempDir inst;
  inst.write("Aircraft/General Aviation/Piper Cub/Cub.acf", "x");
  inst.write("Aircraft/General Aviation/Cessna.acf", "x");
  set_resource_paths(inst.path().c_str());
  EVENT_test_set_before_swap(modal_before_swap);
  static std::string deep;
  deep           = inst.path() + "Aircraft/General Aviation/Piper Cub/";
  modal_script() = [](int f) {
    if (f == 1) wrk_path = deep;
    if (f == 4) {
      screen_read_into(frame_shot());
      MACIBM_startwind(5, "test");
    }
  };
  std::string file, path;
  dialog_opensave(998, FTYPE_ACF, &file, &path);
  set_resource_paths(app_.path().c_str());
  screen_write_png("file_dialog.png", frame_shot());
  const Picture& px = frame_shot();

  // The path, one folder a line from the top of the panel down (Aircraft,
  // General Aviation, Piper Cub), each
  // line 10 units under the last: every line drawn, and from the second
  // on each lies on the panel's plain colour.
  MACIBM_startwind(998, "test");
  const uint8_t* plain = screen_at(px, wx(280), wy(320));
  for (int k = 1; k <= 3; k++) {
    const float y = 415.0f - 10.0f * k;
    EXPECT_GT(screen_ink_in(px, wx(20 + 10 * k), wy(y), wx(20 + 10 * k + 60), wy(y) + 7), 20) << "path line " << k;
    if (k == 1) continue;
    for (int r = -2; r <= 8; r++)
      EXPECT_TRUE(same_colour(screen_at(px, wx(280), wy(y) + r), plain)) << "path line " << k << ", row " << r;
  }
  MACIBM_startwind(5, "test");
}

TEST_F(Pictures, ProgressScreenFillsItsBar) {
  ALERT_test_reset_showinit();
  static std::vector<Picture> frames;
  frames.clear();
  ALERT_test_set_showinit_hook([](const std::string&) { frames.push_back(screen_read()); });
  MACIBM_startwind(-1, "initial init");
  CapturedOutput out;
  for (int i = 0; i < 51; i++) MACIBM_showinit(i == 50 ? "Will read nav data." : "Loading bitmap x.");
  out.text();
  ALERT_test_set_showinit_hook(nullptr);
  ASSERT_EQ(frames.size(), 51u);
  screen_write_png("progress_first.png", frames[0]);
  screen_write_png("progress_51st.png", frames[50]);
  // Half the bar is filled by the 51st message: its middle is lit then,
  // not at the first.
  const int bar_y = 15 + (int)mnw.extra_ty, mid = (int)mnw.extra_sx + 8 + 250;
  EXPECT_GT(brightness(screen_at(frames[50], mid, bar_y)), brightness(screen_at(frames[0], mid, bar_y)) + 60);
}

TEST_F(Pictures, ProgressScreenFromItsKeptPartHasTheWholeDrawsPixels) {
  // The same lines, with the same changes between them, drawn whole and
  // with the unchanging part copied from its kept picture: every screen
  // the same, byte for byte.
  static std::vector<Picture> frames;
  ALERT_test_set_showinit_hook([](const std::string&) { frames.push_back(screen_read()); });
  const std::string title406 = stl.text[406];
  const float       colour44[3] = {col_rgb[44][0], col_rgb[44][1], col_rgb[44][2]};
  // A picture of the start-up screen with every texel opaque, in colours
  // that differ from the intro picture's.
  auto load_other_picture = [] {
    for (size_t i = 0; i < (size_t)1024 * 1024; i++) {
      scratch_array[i * 4 + 0] = (uint8_t)(i % 251);
      scratch_array[i * 4 + 1] = (uint8_t)(i / 1024 % 253);
      scratch_array[i * 4 + 2] = 90;
      scratch_array[i * 4 + 3] = 255;
    }
    tex_scratch_written((size_t)1024 * 1024 * 4);
    MACIBM_update_back_texes();
  };
  // The texture manager names textures by slot: the fixed slot of the kept
  // picture's texture name, or dynamic slots loaded up to it, take that
  // texture over. The name depends on how many kept pictures this context
  // made before (each one a block of names higher), so it may fall either
  // side of the dynamic slots' start.
  static int32_t              taken = 0;
  static std::vector<int32_t> loaded;
  auto take_picture_name = [] {
    const int32_t name = (int32_t)SYS_gl_kept_texture();
    if (name <= 0) return;
    memset(scratch_array, 200, (size_t)4 * 4 * 4);
    tex_scratch_written((size_t)4 * 4 * 4);
    if (name < TEX_DYNAMIC) {
      scratch_dx = scratch_dy = 4;
      loaded.push_back(tman.load_texture(1, TEX_LOAD_TEXTURE, name, TEX_FORMAT_RGBA, "scratch_array-taken"));
    }
    for (int32_t slot = 0; name >= TEX_DYNAMIC && slot < name && loaded.size() < 20000;) {
      scratch_dx = scratch_dy = 4;
      slot = tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "scratch_array-taken");
      loaded.push_back(slot);
    }
    taken = loaded.back() == name ? name : 0;
  };
  // Between the lines: nothing, the screen's origin moving, another
  // background picture, another title text, another palette colour, night
  // vision, an alpha below 1 (drawn whole), a screen's plain fill, a texture
  // loaded under the kept picture's name.
  const std::vector<std::function<void()>> changes = {
      [] {},
      [] {},
      [] {},
      [] { mnw.win_x += 13.0f, mnw.win_y -= 7.0f; },
      [] {},
      load_other_picture,
      [] {},
      [] { stl.text[406] = "Another title line"; },
      [] {},
      [] { col_rgb[44][1] *= 0.5f; },
      [] {},
      [] { ren.night_vision_on = 1; },
      [] { ren.night_vision_on = 0; },
      [] { ren.current_alpha = 0.5f; },
      [] { ren.current_alpha = 1.0f; },
      [] { mnw.top_win = 5; },
      [] {},
      [] { mnw.win_x = mnw.win_y = 0.0f; },
      [] {},
      take_picture_name,
      [] {},
      [] {},
  };
  std::vector<Picture> runs[2];
  int                  kept = 0;
  for (int keep = 0; keep < 2; keep++) {
    MACIBM_startwind(-1, "initial init");
    ALERT_test_reset_showinit();
    ALERT_test_showinit_keep(keep == 1);
    stl.text[406] = title406;
    for (int c = 0; c < 3; c++) col_rgb[44][c] = colour44[c];
    const int copies_before = ALERT_test_showinit_kept_copies();
    frames.clear();
    CapturedOutput out;
    for (size_t i = 0; i < changes.size(); i++) {
      changes[i]();
      MACIBM_showinit(i % 3 == 0 ? "Loading bitmap x." : "Will read nav data.");
    }
    out.text();
    runs[keep] = std::move(frames);  // 22 screens of 3 MB: moved, not copied into new storage
    kept       = ALERT_test_showinit_kept_copies() - copies_before;
    if (keep == 1) EXPECT_GT(taken, 0) << "the kept picture's texture was taken over";
    for (int32_t slot : loaded) tman.unload_texture(slot);
    loaded.clear();
    taken = 0;
  }
  ALERT_test_set_showinit_hook(nullptr);
  ALERT_test_showinit_keep(true);
  stl.text[406] = title406;
  for (int c = 0; c < 3; c++) col_rgb[44][c] = colour44[c];
  ren.night_vision_on = 0;
  ren.current_alpha   = 1.0f;

  ASSERT_EQ(runs[0].size(), changes.size());
  ASSERT_EQ(runs[1].size(), changes.size());
  for (size_t i = 0; i < changes.size(); i++) {
    const Picture &whole = runs[0][i], &copied = runs[1][i];
    size_t differ = 0, first = 0;
    for (size_t b = 0; b < whole.size(); b++)
      if (whole[b] != copied[b] && differ++ == 0) first = b;
    EXPECT_EQ(differ, 0u) << "screen " << i << ": first at pixel (" << first / 4 % 1024 << ", " << first / 4 / 1024
                          << ")";
  }
  // The lines after an unchanged one came from the kept picture: the
  // comparison covered the copy.
  EXPECT_GE(kept, 8) << "screens copied from the kept picture";
  screen_write_png("progress_kept_last.png", runs[1].back());
}
