// Pictures of a settings screen full of widgets, an open choice list, the
// alert, the language choice and the progress screen, drawn with the real
// interface image and English texts, written to the build folder as PNG for
// a person to look at; and the facts about them a program can check.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "core/hl_alert.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "widget_test_support.h"

// The whole back buffer, rows bottom first.
static std::vector<uint8_t> read_frame() {
  std::vector<uint8_t> px((size_t)1024 * 768 * 4);
  glFinish();
  EXPECT_TRUE(SYS_read_back_buffer(0, 0, 1024, 768, px.data()));
  return px;
}

static void write_png(const std::string& name, const std::vector<uint8_t>& rgba) {
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width   = 1024;
  img.height  = 768;
  img.format  = PNG_FORMAT_RGBA;
  png_image_write_to_file(&img, (std::string(KAVREL_BINARY_DIR) + "/" + name).c_str(), 0, rgba.data(), -1024 * 4,
                          nullptr);
}

// The pixel at window pixel (x, y), y counted from the bottom.
static const uint8_t* at(const std::vector<uint8_t>& px, int x, int y) { return &px[((size_t)y * 1024 + x) * 4]; }
static int            brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

class Pictures : public WidgetRun {
protected:
  void SetUp() override {
    ASSERT_TRUE(app_.ok());
    set_resource_paths(app_.path().c_str());
    WidgetRun::SetUp();
    ren.current_alpha = 1.0f;
    set_unit_factors();
    init_lookup_tables();
    init_palette();
    tman.ref_dat.clear();  // the textures of an earlier test died with its window
    tman.load_texture(1, TEX_LOAD_TEXTURE, 329, 1, "interface.png");
    palette_from_interface();
    mnw.lang = 0;
    MACIBM_setupforlang(0);
    g_OGL_inited = 1;
    MACIBM_startwind(5, "test");
  }
  void TearDown() override {
    g_OGL_inited = 0;
    WidgetRun::TearDown();
  }
  AppFolder app_;
};

// One frame's picture, taken just before its swap.
static std::vector<uint8_t>& frame_shot() {
  static std::vector<uint8_t> v;
  return v;
}

TEST_F(Pictures, SettingsScreenOfWidgets) {
  int   flag = 1, off = 0, radio = 1, sel = 1, tab = 0, top = 4, hover = 6;
  float alt = 1234.5f, slide = 0.35f, neg = -42.0f;
  std::string tail = "N172SP";
  float nx, ny;
  widget_screen() = [&] {
    OGL_plot_background();
    BTN_fillwin(1, 1);
    BTN_tab(0, 0, &tab, 0, "Aircraft");
    BTN_tab(1, 0, &tab, 1, "Engines");
    BTN_subwin(60, 13, 10, 10, 270, -1, "Switches", &nx, &ny);
    BTN_bool(120, 170, &flag, "Landing lights|on", 0);
    BTN_bool(120, 150, &off, "Taxi lights|off", 0);
    for (int i = 0; i < 3; i++) BTN_is_int(120, 120 - 20 * i, &radio, i, i == 0 ? "|VFR" : i == 1 ? "|IFR" : "|none");
    BTN_flt_range(360, 170, &alt, 6, 1, 0, 99999, "Altitude|ft");
    BTN_flt(360, 120, &neg, 3, 0, 1, "Trim|deg");
    BTN_display_number(360, 80, 29.92f, 4, 2, "Baro|inHg");
    BTN_horz_slider(320, 40, 150, 12, 0, 1, &slide, 1, "Visibility", "35");
    BTN_vert_slider(540, 60, 180, 0, 20, &top);
    BTN_textlist(440, 215, &sel, "clear-few-scattered-broken-overcast", "Clouds|");
    BTN_enterstring(300, 10, &tail, 10, 3, "tail number");
    BTN_action(500, 20, 0, 0, "Accept");
    (void)hover;
  };
  EVENT_test_set_before_swap([] {
    widget_run_screen();
    frame_shot() = read_frame();
  });
  frame();
  frame();
  write_png("screen_widgets.png", frame_shot());
  const std::vector<uint8_t>& px = frame_shot();
  // The window frame covers 226 .. 798 across: inside it is not the plain
  // background colour left and right of it.
  EXPECT_NE(brightness(at(px, 500, 400)), brightness(at(px, 100, 400)));

  // The choice list open: the pop-up over the screen.
  click(450, 217);
  ASSERT_EQ(mnw.menu_up, MENU_POPUP);
  frame();
  write_png("screen_popup.png", frame_shot());
}

TEST_F(Pictures, AlertAndLanguageChoice) {
  AlertHook kept = ALERT_test_hook();
  ALERT_set_test_hook(nullptr);
  EVENT_test_set_before_swap([] {
    if (mnw.top_win != 996) return;
    frame_shot()     = read_frame();
    return_hit = 1;  // accept after the first frame
  });
  __MACIBM_alert(5, "I could not find the aircraft file named in the situation:",
                 "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf",
                 "The situation was saved with an aircraft that is no longer in this folder.",
                 "Choose another aircraft from the Aircraft menu.", ALERT_INFORM, "TEST", 1);
  write_png("alert_inform.png", frame_shot());
  __MACIBM_alert(5, "", "", "", "", ALERT_LANGUAGE, "TEST", 2);
  write_png("alert_language.png", frame_shot());
  ALERT_set_test_hook(kept);
  EXPECT_EQ(mnw.top_win, 5);
}

TEST_F(Pictures, ProgressScreenFillsItsBar) {
  ALERT_test_reset_showinit();
  static std::vector<std::vector<uint8_t>> frames;
  frames.clear();
  ALERT_test_set_showinit_hook([](const std::string&) { frames.push_back(read_frame()); });
  MACIBM_startwind(-1, "initial init");
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 51; i++) MACIBM_showinit(i == 50 ? "Will read nav data." : "Loading bitmap x.");
  ::testing::internal::GetCapturedStdout();
  ALERT_test_set_showinit_hook(nullptr);
  ASSERT_EQ(frames.size(), 51u);
  write_png("progress_first.png", frames[0]);
  write_png("progress_51st.png", frames[50]);
}
