// A fixture panel with one slot of every radio type (173 to 203), drawn by
// the panel pass with the art the content tool makes (our panels' heads from
// the app folder, the others from the tests' fixture folder), worked by
// injected mouse events and read back as the vertices the pass emits: the
// digit cells each readout draws (from their texture coordinates in the
// digit strip) and the lamp frames. Repeated at sizes 1 and 1.5.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "avionics/p_radios.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"
#include "platform/sys_input.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RADIO_PANEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RADIO_PANEL_ASAN 1
#endif
#if RADIO_PANEL_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int   FIRST = 173, LAST = 203;
constexpr float CX = 512.0f, CY = 384.0f;  // window point where the slot under test sits

// One polygon of the feedback (a quad's two triangles joined): its box in window pixels and the lowest
// texture coordinates of its vertices.
struct Poly {
  float x0, y0, x1, y1, s0, t0;
};

// The polygons a drawing emits, with unit 0's texture coordinates.
std::vector<Poly> polygons_of(void (*draw)()) {
  // One store for the process: under the sanitizers a 4 MiB block made
  // anew each drawing is a new mapping of fresh pages each time.
  static Feedback fb(1 << 20);
  fb.textured = true;
  fb.begin();
  draw();
  fb.end();
  std::vector<Poly> out;
  for (const FeedbackPrimitive& pr : fb.primitives) {
    if (pr.token != GL_POLYGON_TOKEN) continue;
    Poly p{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f};
    for (int j = 0; j < pr.count; j++) {
      const FeedbackVertex& v = fb.vertices[(size_t)(pr.first + j)];
      p.x0 = std::min(p.x0, v.x), p.x1 = std::max(p.x1, v.x);
      p.y0 = std::min(p.y0, v.y), p.y1 = std::max(p.y1, v.y);
      p.s0 = std::min(p.s0, v.s), p.t0 = std::min(p.t0, v.t);
    }
    // A quad comes back as two triangles over the same box: kept once.
    const bool same = !out.empty() && std::fabs(out.back().x0 - p.x0) < 0.01f && std::fabs(out.back().x1 - p.x1) < 0.01f &&
                      std::fabs(out.back().y0 - p.y0) < 0.01f && std::fabs(out.back().y1 - p.y1) < 0.01f;
    if (!same) out.push_back(p);
  }
  return out;
}

// A digit cell's character: cells 0-9 the digits, 10 '.', 11 '_', 12 '-',
// 13 ':', 14 ' ' (a suppressed zero; the transponder's zero), 15 '|'.
char cell_char(int cell) { return cell >= 0 && cell <= 9 ? (char)('0' + cell) : " ._-: |"[std::clamp(cell - 9, 0, 6)]; }

class RadioPanel : public PanelGL, public ::testing::WithParamInterface<float> {
protected:
  void SetUp() override {
#if RADIO_PANEL_ASAN
    __lsan_disable();  // the software renderer keeps its feedback store
#endif
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    const std::string app = test_app_folder();
    if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated radio art");
    saved_bmp_ = bmp_path;
    saved_app_ = app_path;
    app_path   = app;  // names below are relative to bmp_path
    const std::string ours = app + "Resources/bitmaps/", fixture =
        std::filesystem::weakly_canonical(app + "../test_content/radio_fixture").string() + "/Resources/bitmaps/";
    const float s = GetParam();
    for (int t = FIRST; t <= LAST; t++) {
      const int slot = t - FIRST;
      // Four columns 256 pixels apart, rows 160 apart, all times the size:
      // far enough that no neighbour's controls reach the slot under test.
      place(slot, t, (float)(slot % 4) * 256.0f * s, -(float)(slot / 4) * 160.0f * s, s);
      std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
      std::replace(stem.begin(), stem.end(), ':', '/');
      bmp_path = std::filesystem::exists(fixture + stem + ".png") ? fixture : ours;
      ASSERT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << "no art for type " << t;
      for (int L : {0, 1, 3}) {
        const std::string f = stem + "-" + std::to_string(L + 1) + ".png";
        if (std::filesystem::exists(bmp_path + f))
          ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + slot,
                                        TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f))
              << f;
      }
    }
    bmp_path = saved_bmp_;
    // Power for the avionics bus.
    veh[0].num_engines         = 1;
    stg.battery                = 1;
    stg.avionics               = 1;
    flt[0].engn[0].bat_volt    = 1.0f;
    tune_test_radios();
  }
  void TearDown() override {
    bmp_path = saved_bmp_;
    app_path = saved_app_;
    PanelGL::TearDown();
#if RADIO_PANEL_ASAN
    __lsan_enable();
#endif
  }
  float size() const { return GetParam(); }
  // The panel's origin that puts the slot of 'type' at (CX, CY).
  static float origin_x(int type) { return CX - veh[0].ins_x[type - FIRST]; }
  static float origin_y(int type) { return CY - veh[0].ins_y[type - FIRST]; }

  // The mouse at instrument point (x, y) of the slot of 'type', the left
  // button going down with 'press', up with 'lift'.
  void inject(float x, float y, bool press, bool lift) {
    SysInput in;
    in.x    = (int)std::lround(CX + x * size());
    in.y    = 768 - (int)std::lround(CY + y * size());
    in.kind = SYS_IN_MOUSEMOVE;
    SYS_inject_input(in);
    if (press) in.kind = SYS_IN_BUTTONDOWN, SYS_inject_input(in);
    if (lift) in.kind = SYS_IN_BUTTONUP, SYS_inject_input(in);
    mnw.win_x = mnw.win_y = 0.0f;  // the window procedure measures from the canvas origin
    SYS_pump_messages();
  }
  // One pass of the whole fixture panel with the slot of 'type' at the
  // window's centre and the mouse at its point (x, y), clicked or not; the
  // polygons the pass emitted near that slot.
  std::vector<Poly> pass(int type, float x, float y, bool click) {
    mnw.mouse_clicked = 0;
    inject(x, y, click, false);
    mnw.now_dragging = click;
    mnw.win_x        = origin_x(type);
    mnw.win_y        = origin_y(type);
    std::vector<Poly> all = polygons_of([] { APP_update_panel(); });
    mnw.win_x = mnw.win_y = 0.0f;
    if (click) inject(x, y, false, true);
    mnw.mouse_clicked = mnw.now_dragging = 0;
    std::vector<Poly> near;
    const float       r = 100.0f * size();
    for (const Poly& p : all)
      if (p.x1 > CX - r && p.x0 < CX + r && p.y1 > CY - 60 * size() && p.y0 < CY + 60 * size()) near.push_back(p);
    return near;
  }
  void click(int type, float x, float y) { pass(type, x, y, true); }
  std::vector<Poly> idle(int type) { return pass(type, 5000.0f, 5000.0f, false); }

  // The digit cells among the polygons of the slot of 'type': quads of one
  // cell (6 x 10 texels times the size), read by their texture coordinates,
  // line by line from the top, left to right; a gap of more than half a
  // cell starts a new readout. Each readout as a string of cell_char.
  std::vector<std::string> readouts(int type, const std::vector<Poly>& polys) {
    const int   ref = 1547 + type - FIRST;
    const float tw = tman.tex_dx_tot(ref), th = tman.tex_dy_tot(ref), s = size();
    struct Cell {
      float x, y;
      char  c;
    };
    std::vector<Cell> cells;
    for (const Poly& p : polys) {
      if (std::fabs(p.x1 - p.x0 - 6 * s) > 0.6f || std::fabs(p.y1 - p.y0 - 10 * s) > 0.6f) continue;
      const int cell = (int)std::lround(p.s0 * tw / 6.0f);
      (void)th;
      cells.push_back({p.x0, p.y0, cell_char(cell)});
    }
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
      return std::fabs(a.y - b.y) > 0.5f ? a.y > b.y : a.x < b.x;
    });
    std::vector<std::string> out;
    for (size_t i = 0; i < cells.size(); i++) {
      const bool joined = i > 0 && std::fabs(cells[i].y - cells[i - 1].y) <= 0.5f &&
                          cells[i].x - cells[i - 1].x <= 6 * s * 1.5f;
      if (!joined) out.emplace_back();
      out.back() += cells[i].c;
    }
    return out;
  }
  bool shows(int type, const std::string& text) {
    const std::vector<std::string> r = readouts(type, idle(type));
    const bool                     ok = std::find(r.begin(), r.end(), text) != r.end();
    if (!ok) {
      std::string all;
      for (const std::string& x : r) all += "[" + x + "] ";
      ADD_FAILURE() << "type " << type << " shows " << all << "not [" << text << "]";
    }
    return ok;
  }
  // Every digit cell the slot of 'type' draws, in reading order (the
  // transponders' four windows stand apart).
  std::string code(int type) {
    std::string all;
    for (const std::string& r : readouts(type, idle(type))) all += r;
    return all;
  }
  std::string saved_bmp_, saved_app_;
};

TEST_P(RadioPanel, ReadoutsOfNavAdfAndDmeHeads) {
  nav.Nfreq[0] = 11090;
  EXPECT_TRUE(shows(177, "110.90"));
  nav.Nfreq[0] = 10800;
  EXPECT_TRUE(shows(177, "108.00"));
  nav.Nfreq[2] = 219;
  EXPECT_TRUE(shows(189, "219"));
  nav.Nfreq[2] = 9;
  EXPECT_TRUE(shows(189, "  9")) << "two suppressed zeros";
  nav.has_dme[0]     = 1;
  nav.dme_dist_nm[0] = 12.3f;
  nav.DME_mode       = 1;
  EXPECT_TRUE(shows(195, "  12.3")) << "two blanks, 1, 2, period, 3";
}

TEST_P(RadioPanel, ComHeadTunesAcrossTheMhzOnlyByItsRing) {
  // Full COM1 head (182), knob at (15, -22): inner box half size 5, ring 15.
  nav.CfreqSTDBY[0] = 12100;
  EXPECT_TRUE(shows(182, "121.00"));
  click(182, 15 - 2, -22 - 2);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12197);
  EXPECT_TRUE(shows(182, "121.97")) << "the inner knob borrows nothing from the MHz";
  click(182, 15 + 10, -22 + 10);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12297);
  EXPECT_TRUE(shows(182, "122.97"));
  click(182, 26, 19);  // transfer
  EXPECT_EQ(nav.Cfreq[0], 12297);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
}

TEST_P(RadioPanel, CombinedHeadTunesTheSelectedRadio) {
  click(198, 9, -6);                                   // ADF1 selected
  for (int i = 0; i < 2; i++) click(198, 54 + 10, -18 + 10);  // ring: hundreds -> tens -> units
  click(198, 54 - 2, -18 - 2);                         // units down
  EXPECT_EQ(nav.NfreqSTDBY[2], 219);
  EXPECT_NE(code(198).find("219"), std::string::npos) << code(198);
  EXPECT_NE(code(199).find("219"), std::string::npos) << "the small head shows the same selection: " << code(199);
  click(198, 54 + 10, -18 + 10);  // back to the hundreds
  click(198, -45, -6);            // NAV1
  click(198, 54 + 1, -18 + 1);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11172);
}

TEST_P(RadioPanel, TransponderCodesShownAFrameLater) {
  nav.transponder = 1289;
  EXPECT_EQ(code(200), "1289") << "the digits are read before the knobs run";
  EXPECT_EQ(nav.transponder, 1201);
  EXPECT_EQ(code(200), "12 1") << "a zero of the code from cell 14";
  // The keypad head (202), with the knob head (200, which keeps every digit
  // under 8 on each pass) taken off the panel: 11289 -> 1289, then 7, 7, 0,
  // 0 from the reset key.
  veh[0].ins_type[200 - FIRST] = -1;
  nav.transponder              = 11289;
  idle(202);
  EXPECT_EQ(nav.transponder, 1289);
  click(202, -2, -19);
  for (auto k : {std::pair{-30, -19}, {-30, -19}, {-16, -19}, {-16, -19}}) click(202, k.first, k.second);
  EXPECT_EQ(nav.transponder, 7700);
  EXPECT_EQ(code(202), "77  ") << "7, 7, cell 14, cell 14";
  veh[0].ins_type[200 - FIRST] = 200;
  // Mode 4 holds the reply light's timer at 1 s.
  stg.tran_mode = 4;
  idle(200);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 1.0f);
  // Ident from the keys with the avionics off.
  stg.avionics  = 0;
  stg.tran_mode = 0;
  stg.tran_ID   = 0;
  update_XPNDR(1);
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 5.0f);
}

TEST_P(RadioPanel, AudioSelectorAndMarkerLamps) {
  nav.audio_sel = 99;
  click(173, 10, 6);
  EXPECT_EQ(nav.audio_sel, 0);
  const int mkr = nav.marker_aud;
  click(174, 76, 2);
  EXPECT_EQ(nav.marker_aud, !mkr);
  // Marker lamps (175): outer lit shows frame 0 of layer 1 at (-11, 0),
  // the inner frame 2 at (11, 0), the middle none.
  nav.OM_lit = nav.IM_lit = 1;
  nav.MM_lit              = 0;
  const int         ref   = 947 + 175 - FIRST;
  const float       tw    = tman.tex_dx_tot(ref), s = size();
  std::vector<int>  lit;
  for (const Poly& p : idle(175)) {
    const float cx = (p.x0 + p.x1) / 2 - CX;
    if (std::fabs(p.x1 - p.x0 - 12 * s) > 0.6f) continue;
    lit.push_back((int)std::lround(p.s0 * tw / 12.0f) * 100 + (int)std::lround(cx / s));
  }
  std::sort(lit.begin(), lit.end());
  EXPECT_EQ(lit, (std::vector<int>{0 * 100 - 11, 2 * 100 + 11}));
}

TEST_P(RadioPanel, NoDigitCellsWithTheAvionicsOff) {
  stg.avionics = 0;
  for (int t = FIRST; t <= LAST; t++) EXPECT_TRUE(readouts(t, idle(t)).empty()) << "type " << t;
  stg.avionics = 1;
  EXPECT_FALSE(readouts(177, idle(177)).empty()) << "and some with them on";
}

// Every head of the fixture panel with its generated face, lit, eight to a
// row at size 1: radio_fixture_panel.png in the build folder, for a person
// to see the art of the heads on neither of our panels.
TEST_P(RadioPanel, PictureOfEveryHeadForAPerson) {
  if (size() != 1.0f) GTEST_SKIP() << "one picture, at size 1";
  const std::string app = test_app_folder();
  const std::string ours = app + "Resources/bitmaps/",
                    fixture = std::filesystem::weakly_canonical(app + "../test_content/radio_fixture").string() + "/Resources/bitmaps/";
  for (int t = FIRST; t <= LAST; t++) {
    std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
    std::replace(stem.begin(), stem.end(), ':', '/');
    bmp_path = std::filesystem::exists(fixture + stem + ".png") ? fixture : ours;
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 1247 + t - FIRST, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                  stem + ".png"))
        << t;
  }
  bmp_path = saved_bmp_;
  for (int i = 0; i < 6; i++) nav.has_dme[i] = 1, nav.dme_dist_nm[i] = 12.3f, nav.dme_speed[i] = 112, nav.dme_time[i] = 7;
  nav.Nfreq[0] = 11090, nav.NfreqSTDBY[0] = 10800, nav.Cfreq[0] = 12180, nav.CfreqSTDBY[0] = 12100;
  nav.Nfreq[2] = 219, nav.transponder = 1200, nav.OM_lit = 1, stg.tran_alpha = 1.0f;
  glClearColor(0.25f, 0.25f, 0.27f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (int t = FIRST; t <= LAST; t++) {
    const int slot = t - FIRST;
    context_for(slot, t, 1.0f, 64.0f + 128.0f * (float)(slot % 8), 700.0f - 100.0f * (float)(slot / 8));
    ins_avio = 1;
    mnw.mx = mnw.my = -1000;
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);  // the face, as the panel image carries it
    PANEL_dispatch(t);
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  ASSERT_TRUE(test_write_build_png("radio_fixture_panel.png", 1024, 768, px));
  // Amber digit ink in the full COM1 head's (182, slot 9) active window,
  // none in its face's lower left corner.
  auto amber = [&](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) {
        const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
        n += p[0] > 0xC0 && p[1] > 0x80 && p[2] < 0x60;
      }
    return n;
  };
  EXPECT_GT(amber(64 + 128 - 60, 600 + 14, 120, 16), 15);
  EXPECT_EQ(amber(64 + 128 - 62, 600 - 34, 20, 10), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RadioPanel, ::testing::Values(1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& i) { return i.param == 1.0f ? "size1" : "size1_5"; });

}  // namespace
