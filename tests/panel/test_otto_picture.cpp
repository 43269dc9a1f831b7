// test_otto_picture.cpp -- the airliner's autopilot row drawn from the art
// the panel tool generates (tools/aircraft/panel_layout.txt places it):
// buttons, lights, read-outs, drums and the combined selector, each drawer
// called at its slot with avionics power, the frame saved for a person and
// the lit and dark frames checked where they stand.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "panel/panel_test_support.h"
#include "sim/autopilot.h"

namespace otto_picture_test {

struct OttoSlot {
  int   slot, type;
  float x, y, scale;
};

// The airliner's autopilot slots, read from the layout table.
std::vector<OttoSlot> airliner_autopilot_row() {
  std::vector<OttoSlot> out;
  std::ifstream         in(std::string(KAVREL_SOURCE_DIR) + "/tools/aircraft/panel_layout.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream       ss(line);
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.size() == 7 && w[0] == "airliner" && w[6] == "autopilot")
      out.push_back({std::stoi(w[1]), std::stoi(w[2]), std::stof(w[3]), std::stof(w[4]), std::stof(w[5])});
  }
  return out;
}

// Green of a lit lamp or lit text: green well over red and blue.
bool green(const std::vector<uint8_t>& px, float cx, float cy, float half) {
  for (int y = (int)(cy - half); y <= (int)(cy + half); ++y)
    for (int x = (int)(cx - half); x <= (int)(cx + half); ++x) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      if (p[1] > 150 && p[0] < 120 && p[2] < 140) return true;
    }
  return false;
}

class OttoPicture : public PanelArtGL {
 protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    AP_test_reset();
    PANEL_reset_otto_console();
    OGL_assigncolor(0, 1.0f, 1.0f, 1.0f);
    OGL_assigncolor(43, 1.0f, 1.0f, 1.0f);
  }
};

TEST_F(OttoPicture, AirlinerRowForAPersonToLookAt) {
  const std::vector<OttoSlot> row = airliner_autopilot_row();
  ASSERT_GE(row.size(), 30u);
  for (const OttoSlot& s : row) {
    ASSERT_NO_FATAL_FAILURE(load_overlay_art(s.slot, s.type));
    const std::string stem = overlay_stem(s.type);
    ASSERT_TRUE(std::filesystem::exists(bmp_path + stem + "-1.png") || std::filesystem::exists(bmp_path + stem + "-4.png"))
        << "an overlay of type " << s.type;
  }
  // Heading hold, altitude captured, localizer captured, glide slope armed,
  // the autothrottle; targets 250 kt, 150, 17,000 ft, -500 ft/min.
  nav.mode_thro = AP_THRO_SPEED, nav.mode_hdng = AP_HDG_SELECT, nav.mode_alt_ = AP_VVI,
  nav.mode_hnav = AP_HNAV_CAPTURED, nav.mode_gls_ = AP_GLS_ARMED;
  nav.asi_hold_kts_mac = 250, nav.hdg_hold_mag[0] = 150, nav.alt_hold_ft_dial = 17000, nav.vvi_hold_fpm = -500;
  nav.OBS_mag[0][0] = 70, nav.OBS_mag[1][0] = 250;
  mnw.totl_time = 100.0f, mnw.prd_FM = 0.02f, mnw.mx = mnw.my = -1000.0f;
  glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const OttoSlot& s : row) {
    context_for(s.slot, s.type, s.scale, s.x, s.y);
    ins_avio = 1;
    update_otto();
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("otto_airliner.png", 1024, 768, px));
  // Lit: the autothrottle, heading and vertical-speed buttons, and those
  // lights with the localizer's; not green: the altitude-hold button and
  // light, the level-change light, and the captured localizer's button (its
  // second, amber look).
  const auto at = [&](int type) {
    for (const OttoSlot& s : row)
      if (s.type == type) return s;
    return OttoSlot{};
  };
  // Within 12 image pixels of the centre at the slot's scale (4 panel pixels at 0.35).
  const auto half = [&](int type) { return std::max(4.0f, 12.0f * at(type).scale); };
  for (int lit : {447, 450, 459, 419, 420, 423, 421}) EXPECT_TRUE(green(px, at(lit).x, at(lit).y, half(lit))) << lit;
  for (int dark : {456, 422, 426, 453}) EXPECT_FALSE(green(px, at(dark).x, at(dark).y, half(dark))) << dark;
  // The selector read-outs' amber digits (their art 96 x 36, less its rims)
  // 7 panel pixels high or more, a person's reading size at 1024 x 768.
  for (int readout : {438, 439, 440, 441}) {
    const OttoSlot r = at(readout);
    int            run = 0, tallest = 0;
    for (int y = (int)(r.y - 16 * r.scale); y <= (int)(r.y + 16 * r.scale); ++y) {
      bool amber = false;
      for (int x = (int)(r.x - 46 * r.scale); x <= (int)(r.x + 46 * r.scale) && !amber; ++x) {
        const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
        amber            = p[0] > 150 && p[2] < 120 && p[0] - p[2] > 80;
      }
      run     = amber ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
    EXPECT_GE(tallest, 7) << readout << ": its digits " << tallest << " rows high";
  }
}

}  // namespace otto_picture_test
