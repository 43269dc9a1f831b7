// Our two aircraft's own forward panels in the plain build's app folder, as
// the panel tool drew them from the layout table: size, gamma, the clear
// windshield above a glareshield that leaves the horizon in view, the body
// and its fields, the lit image's geometry against the day one; the tool's
// refusal of a layout whose placed type lacks its base image or a day layer
// its drawer reads; and contact sheet (a) for a person to look at: each
// panel, day and lit, with the base images composed at their slots, every
// slot's box labelled with slot and type, and the HUD centre's row (sheet
// (b) is the panel tests', tests/panel/test_panel_layers.cpp).

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "avionics/p_map.h"
#include "core/hl_catalogue.h"
#include "panel/p_eng_asi.h"
#include "panel/p_inline.h"
#include "panel/p_layers.h"
#include "panel/p_tapes.h"
#include "support/picture_support.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace own_panels_test {

namespace fs = std::filesystem;

// The design panel the layout counts in, and its lower part under it: the
// image is 1024 rows high, the layout's row y its row y + PANEL_BELOW.
constexpr int PANEL_W = 1024, PANEL_H = 768, PANEL_BELOW = 256, IMAGE_H = PANEL_H + PANEL_BELOW;

// A PNG decoded to RGBA, rows top first; empty when unreadable.
struct Rgba {
  int                  w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* at_up(int x, int y_up) const { return &px[((size_t)(h - 1 - y_up) * w + x) * 4]; }  // y from the bottom
  // At a layout point: rows of the design panel, negative in the lower part.
  const uint8_t* at_layout(int x, int y) const { return at_up(x, y + PANEL_BELOW); }
};
Rgba read_png(const std::string& path) {
  Rgba      out;
  PngPixels img = png_read_pixels(path);
  out.w = img.w, out.h = img.h, out.px = std::move(img.px);
  return out;
}
// The PNG's gAMA value (100000 x gamma), 0 without one; its colour type.
uint32_t file_gamma(const std::string& bytes) {
  const size_t at = bytes.find("gAMA");
  if (at == std::string::npos || at + 8 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at + 4);
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The layout table's placed slots and the design files' facts.
struct Slot {
  std::string acf, row;
  int         slot, type;
  float       x, y, scale;
};
struct Aircraft {
  std::string name, stem;  // stem: the file's path under the app folder less ".acf"
  float       hud_ctr_y0;
};
struct Layout {
  std::map<std::string, bool> on;
  std::vector<Slot>           slots;
};
Layout read_layout() {
  Layout        l;
  std::ifstream in(std::string(KAVREL_SOURCE_DIR) + "/tools/aircraft/panel_layout.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream       ss(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.size() >= 3 && w[0] == "row") l.on[w[1]] = w[2] == "on";
    else if (w.size() == 7)
      l.slots.push_back({w[0], w[6], std::stoi(w[1]), std::stoi(w[2]), std::stof(w[3]), std::stof(w[4]), std::stof(w[5])});
  }
  return l;
}
std::vector<Aircraft> read_aircraft() {
  std::vector<Aircraft> out;
  // A design's lines, an included design's first (the glass trainer reads the trainer's).
  std::function<void(const std::string&, Aircraft&)> read = [&](const std::string& f, Aircraft& a) {
    std::ifstream in(std::string(KAVREL_SOURCE_DIR) + "/tools/aircraft/" + f);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("include ", 0) == 0) read(line.substr(8), a);
      if (line.rfind("path ", 0) == 0) {
        a.stem = line.substr(5, line.size() - 9);
        std::replace(a.stem.begin(), a.stem.end(), ':', '/');
      }
      if (line.rfind("HUD_ctr_y ", 0) == 0) a.hud_ctr_y0 = std::stof(line.substr(10));
    }
  };
  for (const char* f : {"trainer", "airliner", "trainer_glass"}) {
    Aircraft a{f, "", 0};
    read(std::string(f) + ".acfd", a);
    out.push_back(a);
  }
  return out;
}
std::string type_name(int type) {
  const std::string& p = ins_path[type];
  const size_t       s = p.find_last_of(':');
  return p.substr(s + 1, p.size() - s - 5);
}

class OwnPanels : public ::testing::Test {
protected:
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    layout   = read_layout();
    aircraft = read_aircraft();
    ASSERT_FALSE(layout.slots.empty());
  }
  std::string app() const { return test_app_folder(); }
  std::string base_of(int type) const {
    std::string p = ins_path[type];
    std::replace(p.begin(), p.end(), ':', '/');
    return app() + "Resources/bitmaps/" + p;
  }
  // The base image the load composes for the aircraft: its own copy beside
  // its file first (the airspeed dials' printed scales), else the shared one.
  std::string composed_of(const Aircraft& a, int type) const {
    std::string p = ins_path[type];
    std::replace(p.begin(), p.end(), ':', '/');
    const std::string own = app() + a.stem.substr(0, a.stem.find_last_of('/') + 1) + p;
    return fs::exists(own) ? own : base_of(type);
  }
  Layout                layout;
  std::vector<Aircraft> aircraft;
};

// Both images of both aircraft: 1024 x 1024 RGBA at gamma 1/2.2 (the design
// panel over its lower part); alpha 0 in every row from 20 under the HUD
// centre up (the horizon in level flight), opaque at the bottom; the lit
// image with the day image's alpha exactly.
TEST_F(OwnPanels, SizeGammaClearWindshieldAndTheLitImageOnTheSameGeometry) {
  for (const Aircraft& a : aircraft) {
    SCOPED_TRACE(a.name);
    const std::string day_path = app() + a.stem + "_panel.png", lit_path = app() + a.stem + "_panel_LIT.png";
    for (const std::string& p : {day_path, lit_path}) {
      const std::string bytes = test_read_file(p);
      ASSERT_GT(bytes.size(), 33u) << p;
      EXPECT_EQ((uint8_t)bytes[25], 6) << "RGBA colour type: " << p;
      EXPECT_EQ(file_gamma(bytes), 45455u) << p;
    }
    const Rgba day = read_png(day_path), lit = read_png(lit_path);
    ASSERT_EQ(day.w, PANEL_W);
    ASSERT_EQ(day.h, IMAGE_H);
    ASSERT_EQ(lit.w, PANEL_W);
    ASSERT_EQ(lit.h, IMAGE_H);
    const int clear_from = (int)a.hud_ctr_y0 - 20 + PANEL_BELOW;
    int       not_clear = 0, differ = 0, opaque_rows = 0;
    for (int y = 0; y < IMAGE_H; ++y) {
      bool row_opaque = true;
      for (int x = 0; x < PANEL_W; ++x) {
        if (y >= clear_from && day.at_up(x, y)[3] != 0) ++not_clear;
        if (day.at_up(x, y)[3] != lit.at_up(x, y)[3]) ++differ;
        row_opaque = row_opaque && day.at_up(x, y)[3] == 255;
      }
      opaque_rows += row_opaque ? 1 : 0;
    }
    EXPECT_EQ(not_clear, 0) << "pixels over row " << clear_from;
    EXPECT_EQ(differ, 0) << "alpha of the lit image against the day one";
    // The body reaches at least to the top of every placed slot's centre
    // (but the head-up display's, drawn over the outside view).
    float top_centre = 0;
    for (const Slot& s : layout.slots)
      if (s.acf == a.name && layout.on[s.row] && s.type >= 0 && (s.type < 479 || s.type > 498))
        top_centre = std::max(top_centre, s.y);
    EXPECT_GT(opaque_rows, (int)top_centre + PANEL_BELOW) << "the body covers every placed slot";
  }
}

// The body's colour where no field is (left of the lowest row's field, in
// the lower corner): the trainer dark grey, the airliner mid grey; the
// airliner's fields darker than its body; at night the body near black and
// the placards' letters lit.
TEST_F(OwnPanels, BodyColoursByDayAndTheLitLettering) {
  struct Case {
    const char* name;
    int         lo, hi;  // body grey range (each channel), by day
  };
  for (const Case& c : {Case{"trainer", 30, 75}, Case{"airliner", 90, 140}, Case{"trainer_glass", 30, 75}}) {
    SCOPED_TRACE(c.name);
    const Aircraft& a   = *std::find_if(aircraft.begin(), aircraft.end(), [&](const Aircraft& x) { return x.name == c.name; });
    const Rgba      day = read_png(app() + a.stem + "_panel.png"), lit = read_png(app() + a.stem + "_panel_LIT.png");
    ASSERT_EQ(day.w, PANEL_W);
    ASSERT_EQ(lit.w, PANEL_W);
    // A patch of body between the bottom screws (rows 18..28, under the
    // airliner's engine block's field), averaged.
    int sum[3] = {0, 0, 0}, n = 0, lit_max = 0, lit_sum = 0;
    for (int y = 18; y < 28; ++y)
      for (int x = 40; x < 90; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum[k] += day.at_up(x, y)[k];
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(sum[k] / n, c.lo) << "channel " << k;
      EXPECT_LE(sum[k] / n, c.hi) << "channel " << k;
    }
    for (int y = 0; y < PANEL_H; ++y)
      for (int x = 0; x < PANEL_W; ++x) {
        const uint8_t* p = lit.at_up(x, y);
        if (!p[3]) continue;
        lit_max = std::max(lit_max, (int)p[0]);
      }
    for (int y = 18; y < 28; ++y)
      for (int x = 40; x < 90; ++x) lit_sum += lit.at_up(x, y)[0];
    EXPECT_LT(lit_sum / n, 20) << "the lit body near black";
    EXPECT_GT(lit_max, 200) << "lettering lit";
  }
  // The airliner's field behind its controls' row (slot 14's centre, left of
  // the first switch's box) is darker than the body.
  const Aircraft& a   = aircraft[1];
  const Rgba      day = read_png(app() + a.stem + "_panel.png");
  const Slot&     s   = *std::find_if(layout.slots.begin(), layout.slots.end(),
                                      [](const Slot& x) { return x.acf == "airliner" && x.slot == 14; });
  ASSERT_TRUE(layout.on[s.row]);
  const Rgba base = read_png(base_of(s.type));
  ASSERT_GT(base.w, 0);
  const int fx = (int)(s.x - base.w * s.scale / 2) - 3, fy = (int)s.y;
  EXPECT_LT(day.at_layout(fx, fy)[0] + 20, day.at_up(30, 23)[0]) << "field at " << fx << "," << fy;
}

// A layout whose switched-on row places a type without its base image, or
// without a day layer its drawer reads (the program's list of them), ends
// the tool with a message naming the aircraft, the slot and the file, and
// nothing drawn.
TEST_F(OwnPanels, ToolRefusesAPlacedTypeWithoutItsBaseImageOrADayLayer) {
  // The tool beside the app folder it drew (the plain build's, which every build's tests read).
  const std::string tool = (fs::path(app()).parent_path().parent_path() / "gen_own_panels").string();
  ASSERT_TRUE(fs::exists(tool));
  // The trainer's slot 3 with the battery switch's type, whose drawer reads layer 0.
  constexpr int TYPE = 68;
  ASSERT_EQ(panel_day_layers(TYPE), 1u);
  auto on_disk = [](std::string p) {
    std::replace(p.begin(), p.end(), ':', '/');
    return p;
  };
  const struct {
    bool        base;     // the base image (and the per-type file, if any) copied in
    std::string missing;  // the file the message names
  } cases[] = {{false, on_disk(ins_path[TYPE])}, {true, on_disk(panel_day_layer_path(TYPE, 0))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    TestTempDir tmp;
    fs::create_directories(tmp.path() + "tools/aircraft");
    for (const char* f : {"trainer.acfd", "airliner.acfd"})
      fs::copy_file(std::string(KAVREL_SOURCE_DIR) + "/tools/aircraft/" + f, tmp.path() + "tools/aircraft/" + f);
    tmp.write("tools/aircraft/panel_layout.txt",
              "row panel_controls on x\ntrainer 3 68 100.0 300.0 0.500 panel_controls\n");
    const std::string bitmaps = tmp.path() + "app/Resources/bitmaps/";
    fs::create_directories(bitmaps);
    if (c.base) {
      std::vector<std::string> files = {on_disk(ins_path[TYPE])};
      for (const cus_file_type& f : cus_file_types)
        if (f.type == TYPE) files.push_back(on_disk(cus_file_name(TYPE)));
      for (const std::string& f : files) {
        fs::create_directories(fs::path(bitmaps + f).parent_path());
        fs::copy_file(app() + "Resources/bitmaps/" + f, bitmaps + f);
      }
    }
    const std::string err = tmp.file("err.txt");
    const std::string cmd = "'" + tool + "' '" + tmp.path() + "tools' '" + tmp.path() + "app' 2>'" + err + "'";
    const int         rc  = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    const std::string msg = test_read_file(err);
    EXPECT_NE(msg.find("trainer slot 3"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.missing), std::string::npos) << msg;
    EXPECT_FALSE(fs::exists(tmp.path() + "app/Aircraft")) << "nothing drawn";
  }
}

// WCAG relative luminance of an sRGB colour and the contrast of two.
double luminance(const uint8_t* c) {
  double l = 0;
  const double w[3] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const double v = c[k] / 255.0;
    l += w[k] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
}
double contrast(const uint8_t* a, const uint8_t* b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every 8-connected mark of the w x h pixels where is_ink(x, y) holds, by
// height (rows): each a glyph where the ink is a label's.
template <class IsInk> std::vector<int> mark_heights_where(int w, int h, IsInk is_ink) {
  std::vector<int>  out;
  std::vector<char> seen((size_t)w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[(size_t)y * w + x] || !is_ink(x, y)) continue;
      int                              lo = y, hi = y;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[(size_t)y * w + x] = 1;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        lo = std::min(lo, py), hi = std::max(hi, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[(size_t)ny * w + nx] || !is_ink(nx, ny)) continue;
            seen[(size_t)ny * w + nx] = 1;
            todo.push_back({nx, ny});
          }
      }
      out.push_back(hi - lo + 1);
    }
  return out;
}

// Every mark of colour 'ink' in columns x0 to x1 of an image, by height.
std::vector<int> mark_heights(const Rgba& b, const uint8_t* ink, int x0, int x1) {
  return mark_heights_where(b.w, b.h, [&](int x, int y) {
    const uint8_t* p = b.at_up(x, y);
    return x >= x0 && x <= x1 && p[0] == ink[0] && p[1] == ink[1] && p[2] == ink[2] && p[3] == 255;
  });
}
std::vector<int> mark_heights(const Rgba& b, const uint8_t* ink) { return mark_heights(b, ink, 0, b.w - 1); }

// The height of the tallest mark of colour 'ink' in columns x0 to x1 of an
// image: a letter's cap height where the ink is a label's. Marks 'cap' rows
// high or more are not counted (0: every mark).
int tallest_mark(const Rgba& b, const uint8_t* ink, int x0, int x1, int cap = 0) {
  int tallest = 0;
  for (const int h : mark_heights(b, ink, x0, x1))
    if (cap == 0 || h < cap) tallest = std::max(tallest, h);
  return tallest;
}

// The controls row's names a pilot reads at 1024 x 768: on each placed
// control's base image the letters (the label ink's connected marks, the
// tallest of them) are at least 7 panel pixels high at the slot's scale and
// stand 4.5 times the plate's luminance; each lever's knobs stand 3 times
// the plate's and the dark slot's luminance (a dark grey knob in a dark
// gate did not read).
TEST_F(OwnPanels, ControlLabelsAndKnobsReadAtTheirSlotScale) {
  const uint8_t ink[3] = {232, 232, 224}, dark[3] = {20, 20, 22};
  int           labelled = 0, levers = 0;
  for (const Slot& s : layout.slots) {
    if (s.row != "panel_controls" || !layout.on[s.row] || s.type < 0) continue;
    SCOPED_TRACE(s.acf + " slot " + std::to_string(s.slot) + " " + type_name(s.type));
    const Rgba b = read_png(base_of(s.type));
    ASSERT_GT(b.w, 0);
    // The plate: the base's commonest colour.
    std::map<uint32_t, int> count;
    for (size_t i = 0; i < b.px.size(); i += 4) ++count[b.px[i] << 16 | b.px[i + 1] << 8 | b.px[i + 2]];
    const uint32_t pc = std::max_element(count.begin(), count.end(), [](auto& p, auto& q) { return p.second < q.second; })->first;
    const uint8_t  plate[3] = {(uint8_t)(pc >> 16), (uint8_t)(pc >> 8), (uint8_t)pc};
    int tallest = tallest_mark(b, ink, 0, b.w - 1);
    if (ins_path[s.type].find(":compass:") != std::string::npos || type_name(s.type).rfind("compas", 0) == 0) {
      // The magnetic compass's letters are on its card, a layer under the window.
      const std::string path = base_of(s.type);
      const Rgba        card = read_png(path.substr(0, path.size() - 4) + "-1.png");
      tallest                = card.w > 0 ? tallest_mark(card, ink, 0, card.w - 1) : 0;
      EXPECT_GT(tallest, 1) << "no letters on the compass card";
    }
    if (tallest > 1) {
      ++labelled;
      EXPECT_GE(tallest * s.scale, 7.0f) << "letters " << tallest << " texels at scale " << s.scale;
      EXPECT_GE(contrast(ink, plate), 4.5);
    }
    // Levers: the strip's first half holds the knobs, 16 texels each.
    if (ins_path[s.type].find(":handles:") == std::string::npos && type_name(s.type).rfind("han", 0) != 0) continue;
    std::string strip_path = base_of(s.type);
    strip_path             = strip_path.substr(0, strip_path.size() - 4) + "-1.png";
    const Rgba strip       = read_png(strip_path);
    ASSERT_GT(strip.w, 0) << strip_path;
    ++levers;
    for (int k = 0; k < strip.w / 32; ++k) {
      const uint8_t* knob = strip.at_up(k * 16 + 8, strip.h / 2);
      EXPECT_GE(contrast(knob, plate), 3.0) << "knob " << k;
      EXPECT_GE(contrast(knob, dark), 3.0) << "knob " << k;
    }
  }
  EXPECT_GE(labelled, 20);  // the toggles, selectors, levers, lights and indicators of both panels
  EXPECT_GE(levers, 6);
}

// The airliner's engine block, read with the panel scrolled down: each
// gauge's name, its dial numbers (the generated scale's glyph strip, its
// digit cells), its read-out digits and each annunciator's word in its lit
// frame are at least 7 panel pixels high at the slot's scale. A glyph is a
// connected mark of the text's ink under 40 texels high: the dials' arcs and
// rims in the same colours are taller. The small dials' names, the fuel
// read-out, the DME and the chronometer, whose drawers place their cells
// at fixed points, were 3.5 pixels.
TEST_F(OwnPanels, EngineBlockNamesNumbersAndLampWordsReadAtTheirSlotScale) {
  const uint8_t green[3] = {60, 230, 90}, white[3] = {240, 240, 232}, amber[3] = {250, 190, 60}, dark[3] = {20, 20, 22};
  const uint8_t ink[3] = {232, 232, 224}, lit[3] = {255, 176, 48};  // the control plates' ink; the radios' lit digits
  const struct {
    int            type;
    const char*    suffix;  // the base image or an overlay layer's file
    const uint8_t* ink;
    int            frames, frame;  // the strip's frames and the one read (lamps: the lit one)
    int            cells;          // glyph cells from the left read (0: all): the scale strip's digits
    const char*    what;
  } CASES[] = {
      {330, ".png", green, 1, 0, 0, "N1 dial's name"},       {330, "-4.png", white, 1, 0, 10, "N1 dial's numbers"},
      {330, "-1.png", green, 1, 0, 0, "N1 read-out drums"},  {348, ".png", green, 1, 0, 0, "EGT pie's name"},
      {348, "-4.png", white, 1, 0, 10, "EGT pie's numbers"}, {357, ".png", green, 1, 0, 0, "fuel-flow bar's name"},
      {357, "-3.png", green, 1, 0, 0, "fuel-flow read-out"}, {357, "-4.png", white, 1, 0, 10, "fuel-flow scale"},
      {287, ".png", white, 1, 0, 0, "N2 read-out's name"},   {287, "-4.png", amber, 1, 0, 0, "N2 read-out's digits"},
      {683, ".png", white, 1, 0, 0, "fuel read-out's name"}, {683, "-4.png", amber, 1, 0, 10, "fuel read-out's digits"},
      {589, ".png", ink, 1, 0, 0, "DME's letter"},           {589, "-4.png", lit, 1, 0, 10, "DME's digits"},
      {172, "-4.png", amber, 1, 0, 10, "chronometer's digits"},
      {543, ".png", white, 1, 0, 0, "radio altimeter's name"}, {517, ".png", white, 1, 0, 0, "angle of attack's name"},
      {642, ".png", white, 1, 0, 0, "angle of attack's name"}, {397, ".png", white, 1, 0, 0, "cabin drums' letters"},
      {399, ".png", white, 1, 0, 0, "cabin altitude's name"},  {400, ".png", white, 1, 0, 0, "cabin climb's name"},
  };
  std::set<int> placed;
  for (const Slot& s : layout.slots)
    if (s.row == "airliner_engines" && layout.on[s.row] && s.type >= 0) placed.insert(s.type);
  ASSERT_FALSE(placed.empty());
  const auto scale_of = [&](int type) {
    for (const Slot& s : layout.slots)
      if (s.row == "airliner_engines" && s.type == type) return s.scale;
    return 0.0f;
  };
  const auto read = [&](int type, const char* suffix, const uint8_t* ink, int frames, int frame, int cells) {
    const std::string base = base_of(type);
    const Rgba        im   = read_png(base.substr(0, base.size() - 4) + suffix);
    if (im.w == 0) return -1;
    const int fw = im.w / frames, x0 = frame * fw;
    const int x1 = cells > 0 ? x0 + cells * im.w / NUM_DIM - 1 : x0 + fw - 1;
    return tallest_mark(im, ink, x0, x1, 40);
  };
  int read_n = 0;
  for (const auto& c : CASES) {
    if (!placed.count(c.type)) continue;
    SCOPED_TRACE(std::to_string(c.type) + " " + c.what);
    const int tallest = read(c.type, c.suffix, c.ink, c.frames, c.frame, c.cells);
    ASSERT_GT(tallest, 1) << "no glyph of its ink in " << type_name(c.type) << c.suffix;
    EXPECT_GE(tallest * scale_of(c.type), 7.0f) << "glyphs " << tallest << " texels at scale " << scale_of(c.type);
    ++read_n;
  }
  // Every annunciator of the block: its word, dark on the lit frame.
  for (int type : placed) {
    if (ins_path[type].find(":annunciators:") == std::string::npos) continue;
    SCOPED_TRACE(type_name(type) + "'s word");
    const int tallest = read(type, "-1.png", dark, 2, 1, 0);
    ASSERT_GT(tallest, 1);
    EXPECT_GE(tallest * scale_of(type), 7.0f) << "glyphs " << tallest << " texels at scale " << scale_of(type);
    ++read_n;
  }
  EXPECT_GE(read_n, 30);  // the twenty-one cases and the block's eleven lamps
}

// The airliner's moving map: the option buttons' names and every position
// name of the range and mode knobs (capitals and digits, each a mark of
// the plate's ink as tall as the font's capitals) are at least 7 panel
// pixels high at the slot's scale, the shortest of them counted, and stand
// 4.5 times the plate's luminance; each knob names all its positions. At
// 0.5 with the font's own 7 texels they were 3.5 pixels.
TEST_F(OwnPanels, MovingMapButtonAndKnobNamesReadAtTheirSlotScale) {
  const uint8_t ink[3] = {232, 232, 224};
  const struct {
    int         type;
    size_t      glyphs;  // the names' letters and digits
    const char* what;
  } CASES[] = {{218, 18, "option buttons"}, {27, 17, "range knob"}, {28, 15, "mode knob"}, {29, 12, "HSI mode knob"}};
  for (const auto& c : CASES) {
    const auto slot = std::find_if(layout.slots.begin(), layout.slots.end(),
                                   [&](const Slot& s) { return s.acf == "airliner" && s.type == c.type; });
    ASSERT_NE(slot, layout.slots.end()) << c.type;
    ASSERT_TRUE(layout.on[slot->row]);
    SCOPED_TRACE(std::string(c.what) + " " + type_name(c.type) + " at " + std::to_string(slot->scale));
    const Rgba b = read_png(base_of(c.type));
    ASSERT_GT(b.w, 0);
    const std::vector<int> marks = mark_heights(b, ink);
    EXPECT_EQ(marks.size(), c.glyphs) << "every name's glyphs on the plate";
    ASSERT_FALSE(marks.empty());
    const int shortest = *std::min_element(marks.begin(), marks.end());
    EXPECT_GE(shortest * slot->scale, 7.0f) << "the shortest glyph " << shortest << " texels";
    EXPECT_GE(contrast(ink, b.at_up(b.w / 2, 4)), 4.5);
  }
}

// The airspeed and Mach dials printed for each aircraft: inside their limit
// arcs (image radius 44 of the 128-pixel face) the tallest bright mark, a
// number's figure, is at least 7 panel pixels high at the slot's scale, and
// each dial carries four numbers or more (each a few marks: 12 at least).
// The dial's name and the digits of its speed drums read at 7 pixels too.
TEST_F(OwnPanels, PrintedAirspeedNumbersReadAtTheirSlotScale) {
  int read_n = 0, drums = 0;
  for (const Aircraft& a : aircraft)
    for (const Slot& s : layout.slots) {
      if (s.acf != a.name || !layout.on[s.row] || !((s.type >= 499 && s.type <= 504) || s.type == 513)) continue;
      SCOPED_TRACE(a.name + " slot " + std::to_string(s.slot) + " " + type_name(s.type));
      const std::string path = composed_of(a, s.type);
      ASSERT_NE(path, base_of(s.type)) << "the aircraft's own printed face";
      const Rgba face = read_png(path);
      ASSERT_EQ(face.w, 128);
      // Bright marks: every channel over 150 (figures in white over the dark face).
      const auto bright = [&](int x, int y) {
        const uint8_t* p = face.at_up(x, y);
        return std::hypot(x + 0.5f - 64, y + 0.5f - 64) < 44 && p[0] > 150 && p[1] > 150 && p[2] > 150;
      };
      const std::vector<int> figures = mark_heights_where(face.w, face.h, bright);
      const int              tallest = figures.empty() ? 0 : *std::max_element(figures.begin(), figures.end());
      const int              marks   = (int)figures.size();
      EXPECT_GE(tallest * s.scale, 7.0f) << "figures " << tallest << " texels at scale " << s.scale;
      EXPECT_GE(marks, 12) << "the numbers' figures";
      // The dial's name on its art ("KT", "MACH"), and the speed drums
      // the program rolls in their window, where it draws them.
      const uint8_t name_ink[3] = {232, 232, 224}, drum_ink[3] = {240, 240, 232};
      const Rgba    art         = read_png(base_of(s.type));
      ASSERT_GT(art.w, 0);
      const int name = tallest_mark(art, name_ink, 0, art.w - 1, 40);
      EXPECT_GE(name * s.scale, 7.0f) << "the dial's name " << name << " texels at scale " << s.scale;
      if (!std::isnan(GAUGE_drum_y(s.type))) {
        const std::string base  = base_of(s.type);
        const Rgba        strip = read_png(base.substr(0, base.size() - 4) + "-1.png");
        ASSERT_GT(strip.w, 0);
        const int digits = tallest_mark(strip, drum_ink, 0, strip.w - 1, 40);
        EXPECT_GE(digits * s.scale, 7.0f) << "the drums' digits " << digits << " texels at scale " << s.scale;
        ++drums;
      }
      ++read_n;
    }
  EXPECT_EQ(read_n, 3);  // the trainer's airspeed dial, the airliner's airspeed and Mach dials
  EXPECT_EQ(drums, 1);   // the airliner's airspeed
}

// The glass trainer's displays: the primary display's text strip (every
// band's letters), the multi-function display's rose numbers and its
// track/heading name, each at least 7 panel pixels high at the slot's scale
// (marks 40 texels high or more, the rose's ring, are not letters).
TEST_F(OwnPanels, GlassDisplayLettersReadAtTheirSlotScale) {
  const uint8_t white[3] = {240, 240, 240}, map_white[3] = {236, 236, 236}, map_green[3] = {80, 230, 100};
  const struct {
    int            type;
    const char*    suffix;
    const uint8_t* ink;
    int            x0, x1;  // the columns read (x1 0: all)
    const char*    what;
  } CASES[] = {
      // The text strip's cells are 6 texels wide, "0" to "Z" the 2nd to the 37th.
      {233, "-4.png", white, 6, 37 * 6 - 1, "the primary display's figures and letters"},
      {234, "-2.png", map_white, 0, 0, "the map's rose numbers"},
      {234, "-4.png", map_green, 0, 0, "the map's orientation name"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    const auto slot = std::find_if(layout.slots.begin(), layout.slots.end(),
                                   [&](const Slot& s) { return s.acf == "trainer_glass" && s.type == c.type; });
    ASSERT_NE(slot, layout.slots.end());
    const std::string base = base_of(c.type);
    const Rgba        im   = read_png(base.substr(0, base.size() - 4) + c.suffix);
    ASSERT_GT(im.w, 0);
    const int tallest = tallest_mark(im, c.ink, c.x0, c.x1 > 0 ? c.x1 : im.w - 1, 40);
    ASSERT_GT(tallest, 1);
    EXPECT_GE(tallest * slot->scale, 7.0f) << "letters " << tallest << " texels at scale " << slot->scale;
  }
}

// The glass trainer's multi-function display: the map's airport labels
// and its heading read-out, drawn by the moving map's drawer from the cells
// of the screen's sheet where the drawer addresses them. Each glyph's
// height (its ink along s: the cells lie turned a quarter) as drawn, times
// the slot's scale where the set is drawn at it, is at least 7 panel
// pixels; every figure and letter a label uses holds ink.
TEST_F(OwnPanels, GlassMapLabelsAndHeadingReadAtTheirSlotScale) {
  const auto slot = std::find_if(layout.slots.begin(), layout.slots.end(),
                                 [](const Slot& s) { return s.acf == "trainer_glass" && s.type == 234; });
  ASSERT_NE(slot, layout.slots.end());
  const std::string base  = base_of(234);
  const Rgba        sheet = read_png(base.substr(0, base.size() - 4) + "-3.png");
  ASSERT_EQ(sheet.w, 512);
  ASSERT_EQ(sheet.h, 512);
  const uint8_t white[3] = {236, 236, 236};
  // The ink's extent along s inside the box [s0, s1) x [t0, t1); 0 when none.
  const auto height = [&](int s0, int s1, int t0, int t1) {
    int lo = s1, hi = s0 - 1;
    for (int t = t0; t < t1; ++t)
      for (int s = s0; s < s1; ++s) {
        const uint8_t* p = sheet.at_up(s, t);
        if (p[3] == 255 && p[0] == white[0] && p[1] == white[1] && p[2] == white[2]) lo = std::min(lo, s), hi = std::max(hi, s);
      }
    return hi >= lo ? hi - lo + 1 : 0;
  };
  const MAP_glyph_set& set = MAP_label_glyphs(234);
  const float          k   = set.scaled ? slot->scale : 1.0f;
  for (const char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    const int g = MAP_glyph_code(c), t0 = set.cell_t * g;
    const int h = height(set.s0, set.s0 + set.cell_s, t0, t0 + set.cell_t);
    EXPECT_GE(h * k, 7.0f) << "label glyph '" << c << "' " << h << " texels drawn at " << k;
  }
  // The read-out's three columns of digits: 12 texels of s by 6 of t from
  // (458, 226), drawn at the slot's scale.
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 10; ++v) {
      const int h = height(458 + 12 * i, 470 + 12 * i, 226 + 6 * v, 232 + 6 * v);
      EXPECT_GE(h * slot->scale, 7.0f) << "heading digit " << v << " of column " << i << ": " << h << " texels";
    }
}

// Every lamp placed on any of our panels (the annunciators and the stall
// light): its word, dark on the lit frame, is at least 7 panel pixels high
// at the slot's scale, and its ink stands 3 texels or more clear of the
// lamp's lit edges on both sides (a last letter touching the edge read as
// part of the frame).
TEST_F(OwnPanels, LampWordsReadAtTheirSlotScaleClearOfTheLampsEdges) {
  const uint8_t dark[3] = {20, 20, 22};
  int           read_n  = 0;
  std::set<std::pair<std::string, int>> seen;
  for (const Slot& s : layout.slots) {
    if (!layout.on[s.row] || s.type < 0) continue;
    const bool annunciator = ins_path[s.type].find(":annunciators:") != std::string::npos && s.type != 376;
    if (!annunciator && s.type != 621) continue;
    if (!seen.insert({s.acf, s.type}).second) continue;
    SCOPED_TRACE(s.acf + " slot " + std::to_string(s.slot) + " " + type_name(s.type));
    const std::string base  = base_of(s.type);
    const Rgba        strip = read_png(base.substr(0, base.size() - 4) + "-1.png");
    ASSERT_GT(strip.w, 0);
    // The annunciators' strips are dark then lit; the stall light's its lit lamp alone.
    const int frames = annunciator ? 2 : 1, fw = strip.w / frames, x0 = (frames - 1) * fw;
    const int tallest = tallest_mark(strip, dark, x0, x0 + fw - 1, 40);
    ASSERT_GT(tallest, 1) << "no word";
    EXPECT_GE(tallest * s.scale, 7.0f) << "letters " << tallest << " texels at scale " << s.scale;
    // The lit area: the frame's opaque columns; the word's ink columns.
    int lit0 = fw, lit1 = -1, ink0 = fw, ink1 = -1;
    for (int x = 0; x < fw; ++x)
      for (int y = 0; y < strip.h; ++y) {
        const uint8_t* p = strip.at_up(x0 + x, y);
        if (p[3] == 0) continue;
        lit0 = std::min(lit0, x), lit1 = std::max(lit1, x);
        if (p[0] == dark[0] && p[1] == dark[1] && p[2] == dark[2]) ink0 = std::min(ink0, x), ink1 = std::max(ink1, x);
      }
    EXPECT_GE(ink0 - lit0, 3) << "the word's first column " << ink0 << ", the lamp's " << lit0;
    EXPECT_GE(lit1 - ink1, 3) << "the word's last column " << ink1 << ", the lamp's " << lit1;
    ++read_n;
  }
  EXPECT_GE(read_n, 16);  // the airliner's eleven lamp types, the trainer's three and its stall light, the glass trainer's
}

// The autopilot's mode buttons and annunciators name their mode in the lit
// frame (the strip's second) in green on the dark face: at least 7 panel
// pixels high at the slot's scale, 4.5 times the face's luminance.
TEST_F(OwnPanels, AutopilotButtonAndLightNamesReadAtTheirSlotScale) {
  const uint8_t green[3] = {60, 230, 80}, dark[3] = {20, 20, 22};
  int           named    = 0;
  for (const Slot& s : layout.slots) {
    const std::string& path = ins_path[s.type < 0 ? 0 : s.type];
    if (s.row != "autopilot" || !layout.on[s.row] || s.type < 0 ||
        (path.find(":autopilot engage:") == std::string::npos && path.find(":autopilot annunciators:") == std::string::npos))
      continue;
    SCOPED_TRACE(s.acf + " slot " + std::to_string(s.slot) + " " + type_name(s.type));
    std::string strip_path = base_of(s.type);
    strip_path             = strip_path.substr(0, strip_path.size() - 4) + "-1.png";
    const Rgba strip       = read_png(strip_path);
    ASSERT_GT(strip.w, 0) << strip_path;
    const int frames = path.find(":autopilot engage:") != std::string::npos ? 3 : 2, fw = strip.w / frames;
    const int tallest = tallest_mark(strip, green, fw, 2 * fw - 1);
    EXPECT_GE(tallest * s.scale, 7.0f) << "letters " << tallest << " texels at scale " << s.scale;
    EXPECT_GE(contrast(green, dark), 4.5);
    ++named;
  }
  EXPECT_GE(named, 20);  // the airliner's twelve buttons and twelve lights
}

// The trainer's two-axis unit and console (0.75): the unit's buttons name
// their modes in the "on" frames (odd of 12) in the panel's ink, the
// climb-rate knob and the console their names on the plate; each at least
// 7 panel pixels high at the slot's scale.
TEST_F(OwnPanels, TrainerAutopilotNamesReadAtTheirSlotScale) {
  const uint8_t ink[3] = {232, 232, 224};
  const struct {
    int         type;
    const char* suffix;  // ".png" the base, "-1.png" the buttons' strip
    int         frames;  // the strip's frames, each measured when odd
  } CASES[] = {{656, ".png", 1}, {656, "-1.png", 12}, {653, ".png", 1}};
  for (const auto& c : CASES) {
    const auto slot = std::find_if(layout.slots.begin(), layout.slots.end(),
                                   [&](const Slot& s) { return s.acf == "trainer" && s.type == c.type; });
    ASSERT_NE(slot, layout.slots.end()) << c.type;
    SCOPED_TRACE(type_name(c.type) + c.suffix);
    std::string path = base_of(c.type);
    const Rgba  im   = read_png(path.substr(0, path.size() - 4) + c.suffix);
    ASSERT_GT(im.w, 0);
    const int fw = im.w / c.frames;
    for (int f = c.frames == 1 ? 0 : 1; f < c.frames; f += 2) {
      const int tallest = tallest_mark(im, ink, f * fw, f * fw + fw - 1);
      EXPECT_GE(tallest * slot->scale, 7.0f) << "frame " << f << ": letters " << tallest << " texels at " << slot->scale;
    }
  }
}

// The ECAM display's built-in key names (white on its glass), the page text
// strip's letters, and the page keys' names (the panel's ink on the plate,
// the strip's first frame): at least 7 panel pixels high at the slot's
// scale, 4.5 times the ground's luminance.
TEST_F(OwnPanels, EcamDisplayAndPageKeyNamesReadAtTheirSlotScale) {
  const uint8_t white[3] = {235, 235, 235}, ink[3] = {232, 232, 224}, glass[3] = {10, 10, 14};
  int           named = 0;
  for (const Slot& s : layout.slots) {
    if ((s.row != "efis_ecam" && s.row != "ecam_keys") || !layout.on[s.row] || s.type < 0) continue;
    SCOPED_TRACE(s.acf + " slot " + std::to_string(s.slot) + " " + type_name(s.type));
    const std::string base = base_of(s.type), stem = base.substr(0, base.size() - 4);
    if (s.type == 266) {
      const Rgba face = read_png(base), text = read_png(stem + "-4.png");
      ASSERT_GT(face.w * text.w, 0);
      EXPECT_GE(tallest_mark(face, white, 0, face.w - 1) * s.scale, 7.0f) << "the built-in keys' names";
      EXPECT_GE(tallest_mark(text, white, 0, text.w - 1) * s.scale, 7.0f) << "the pages' letters";
      EXPECT_GE(contrast(white, glass), 4.5);
    } else {
      const Rgba plate = read_png(base), keys = read_png(stem + "-1.png");
      ASSERT_GT(plate.w * keys.w, 0);
      EXPECT_GE(tallest_mark(keys, ink, 0, plate.w - 1) * s.scale, 7.0f) << "the key's name";
      EXPECT_GE(contrast(ink, plate.at_up(1, 1)), 4.5);
    }
    ++named;
  }
  EXPECT_EQ(named, 6);  // the airliner's display and its five page keys
}

// Sheet (a): per aircraft the day panel with its base images composed at
// their slots (as the load composes them; the whole image, the lower part
// under the design panel, a dotted white line between them), the lit panel beside it, each
// over a sky-blue ground where the alpha is 0; yellow boxes of every placed
// slot (base size x scale) labelled "slot type", the HUD centre's row cyan.
// Sheet (b), each placed type's art cut as its drawers cut it, is drawn by
// the panel's tests (they record the cuts while drawing).
TEST_F(OwnPanels, ContactSheets) {
  const int label_h = 12;
  Canvas    a_sheet(2 * PANEL_W + 8, (int)aircraft.size() * (IMAGE_H + label_h), 40);
  for (size_t i = 0; i < aircraft.size(); ++i) {
    const Aircraft& a  = aircraft[i];
    const int       y0 = (int)i * (IMAGE_H + label_h) + label_h;
    a_sheet.text(4, y0 - 10, a.name + "   day (instruments composed)   |   lit");
    for (int lit = 0; lit < 2; ++lit) {
      Rgba panel = read_png(app() + a.stem + (lit ? "_panel_LIT.png" : "_panel.png"));
      ASSERT_EQ(panel.w, PANEL_W);
      const int x0 = lit * (PANEL_W + 8);
      // Compose the base images over the day image at their slots.
      if (!lit)
        for (const Slot& s : layout.slots) {
          if (s.acf != a.name || !layout.on[s.row] || s.type < 0) continue;
          const Rgba b = read_png(composed_of(a, s.type));
          if (b.w == 0) continue;
          const float bw = b.w * s.scale, bh = b.h * s.scale;
          for (int y = 0; y < (int)bh; ++y)
            for (int x = 0; x < (int)bw; ++x) {
              const int px = (int)(s.x - bw / 2) + x, py = (int)(s.y - bh / 2) + y + PANEL_BELOW;
              if (px < 0 || py < 0 || px >= PANEL_W || py >= IMAGE_H) continue;
              const uint8_t* src = b.at_up(std::min(b.w - 1, (int)(x / s.scale)), std::min(b.h - 1, (int)(y / s.scale)));
              uint8_t*       dst = const_cast<uint8_t*>(panel.at_up(px, py));
              for (int k = 0; k < 3; ++k) dst[k] = (uint8_t)((src[k] * src[3] + dst[k] * (255 - src[3])) / 255);
              dst[3] = std::max(dst[3], src[3]);
            }
        }
      ASSERT_EQ(panel.h, IMAGE_H);
      for (int y = 0; y < IMAGE_H; ++y)
        for (int x = 0; x < PANEL_W; ++x) {
          const uint8_t* p = panel.at_up(x, IMAGE_H - 1 - y);
          const int      al = p[3];
          a_sheet.set(x0 + x, y0 + y, (p[0] * al + 110 * (255 - al)) / 255, (p[1] * al + 160 * (255 - al)) / 255,
                      (p[2] * al + 220 * (255 - al)) / 255);
        }
      for (int x = 0; x < PANEL_W; x += 2) a_sheet.set(x0 + x, y0 + PANEL_H - 1 - (int)a.hud_ctr_y0, 0, 255, 255);
      for (int x = 0; x < PANEL_W; x += 4) a_sheet.set(x0 + x, y0 + PANEL_H, 255, 255, 255);
      a_sheet.text(x0 + 4, y0 + PANEL_H - 1 - (int)a.hud_ctr_y0 - 9, "HUD_ctr_y[0]");
      if (lit) continue;
      for (const Slot& s : layout.slots) {
        if (s.acf != a.name || !layout.on[s.row] || s.type < 0) continue;
        const Rgba b = read_png(base_of(s.type));
        const int  bw = (int)(b.w * s.scale), bh = (int)(b.h * s.scale);
        const int  bx = x0 + (int)(s.x - bw / 2.0f), by = y0 + PANEL_H - (int)(s.y + bh / 2.0f);
        for (int x = 0; x < bw; ++x) a_sheet.set(bx + x, by, 255, 230, 0), a_sheet.set(bx + x, by + bh - 1, 255, 230, 0);
        for (int y = 0; y < bh; ++y) a_sheet.set(bx, by + y, 255, 230, 0), a_sheet.set(bx + bw - 1, by + y, 255, 230, 0);
        a_sheet.text(bx + 1, by + bh + 1, std::to_string(s.slot));
        a_sheet.text(bx + 1, by + bh + 9, type_name(s.type).substr(0, std::max(1, bw / 6)));
      }
    }
  }
  EXPECT_TRUE(a_sheet.write("own_panels_sheet_a.png"));
}

}  // namespace own_panels_test
