// test_legacy_radios_picture.cpp -- one legacy radio panel with every field
// written, drawn twice: on the probe sheets, where the pixels checked are
// ones only the right cell at the right place gives (needle tips, lamps,
// handles, selector images, strike marks), and on the default sheets of
// the app folder, saved as legacy_radios.png in the build folder for a
// person, who should read: RMI card 060, ADF 1 needle 45 degrees right,
// NAV 2 needle at 300; DME 012.3 / 095 / 007; NAV 111.70 over 113.90, COM
// 121.00 over 124.35; ADF 210; squawk 1200 with its lamp lit; COM 1 and MKR
// lamps; two strike marks, 100 nm ahead and 48 nm right.

#include "legacy_radio_support.h"

#include <cmath>
#include <cstring>

#include "render/lightning-stars.h"
#include "support/png_read.h"

namespace legacy_radio_test {

class LegacyRadiosPicture : public LegacyRadios {
protected:
  // Slot centres of the picture, window pixels.
  static constexpr float RMI_X = 180, RMI_Y = 560, SCOPE_X = 180, SCOPE_Y = 300;
  static constexpr float NAVCOM_X = 520, NAVCOM_Y = 560, DME_X = 520, DME_Y = 470, AUDIO_X = 520, AUDIO_Y = 380;
  static constexpr float ADF_X = 840, ADF_Y = 560, XPNDR_X = 840, XPNDR_Y = 440;

  void SetUp() override {
    LegacyRadios::SetUp();
    // RMI: slaved card on heading 060, ADF 1 on the left needle 45 degrees
    // right of the nose, NAV 2 a VOR at 300 on the right needle.
    flt[0].ind_psi_mag[2] = 60;
    nav.RMI_L_adf[0] = 1, nav.RMI_R_adf[0] = 0;
    nav.rel_crs[2] = 45, nav.rel_crs[1] = 300, nav.nav_type[1] = 3;
    // DME of NAV 1 for the slaved head.
    nav.DME_01 = 0, nav.has_dme[0] = 1;
    nav.dme_dist_nm[0] = 12.34f, nav.dme_speed[0] = 95.7f, nav.dme_time[0] = 7.9f;
    nav.Nfreq[0] = 11170, nav.NfreqSTDBY[0] = 11390, nav.Cfreq[0] = 12100, nav.CfreqSTDBY[0] = 12435;
    nav.Nfreq[2] = 210;
    nav.transponder = 1200, stg.tran_mode = 3, stg.tran_alpha = 1;
    nav.audio_sel = 10, nav.marker_aud = 1;
    // Strikes 100 nm ahead and 48 nm right, the aircraft heading north.
    flt[0].dob_x = 0, flt[0].dob_z = 0, flt[0].psi = 0;
    mnw.totl_time = 100;
    const float strikes[2][2] = {{0, -100}, {48, 0}};  // nm east, nm south
    slot(620);
    for (const auto& s : strikes) {
      ligt.strike_xyz[0][0][0] = s[0] / con.mtrstonm;
      ligt.strike_xyz[0][0][2] = s[1] / con.mtrstonm;
      ligt.strike_stop_time    = mnw.totl_time + 0.5f;
      OLD_update_stormscope();
      mnw.totl_time += 1;
      OLD_update_stormscope();
    }
    // The needles settled (a gain of 1 closes 45 degrees a frame).
    slot(611);
    mnw.prd_FM = 1;
    for (int i = 0; i < 4; ++i) OLD_update_RMI_ADF();
    mnw.prd_FM = 0.02f;
  }
  static void at(int type, float x, float y) {
    slot(type);
    mnw.win_x = x, mnw.win_y = y;
    set_panel_mouse(PanelMouse{}, x, y);
  }
  static void panel() {
    at(611, RMI_X, RMI_Y), OLD_update_RMI_ADF();
    at(620, SCOPE_X, SCOPE_Y), OLD_update_stormscope();
    at(186, NAVCOM_X, NAVCOM_Y), OLD_update_navcomadf(0, 1, 1, 0, 1);
    at(195, DME_X, DME_Y), OLD_update_DME();
    at(173, AUDIO_X, AUDIO_Y), OLD_update_rad_audiopanel();
    at(189, ADF_X, ADF_Y), OLD_update_navcomadf(2, 0, 0, 1, 0);
    at(200, XPNDR_X, XPNDR_Y), OLD_update_xpndr(0);
    mnw.win_x = mnw.win_y = 0;
  }
  // Window pixel at (x, y) from a slot centre.
  static unsigned at_px(float cx, float cy, float x, float y) {
    return pixel_at((int)std::lround(cx + x), (int)std::lround(cy + y));
  }
  // Loads a default sheet of the app folder into 'slot', its alpha kept.
  static bool load_sheet(const std::string& path, int slot) {
    const PngPixels p = png_read_pixels(path);
    if (!p.ok() || p.w != 512 || p.h != 512) return false;
    scratch_dx = scratch_dy = 512;
    // Rows of the file top first; the texture manager takes row 0 as the bottom.
    for (int y = 0; y < 512; ++y)
      std::memcpy(scratch_array + (size_t)y * 512 * 4, &p.px[(size_t)(511 - y) * 512 * 4], 512 * 4);
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                      "scratch_array-default-sheet-" + std::to_string(slot));
    return true;
  }
};

TEST_F(LegacyRadiosPicture, EveryFieldOnTheProbeAndTheDefaultSheets) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  panel();
  const float d = con.degtorad;
  struct Probe {
    const char* note;
    float       cx, cy, x, y;
    unsigned    want;
  };
  const Probe probes[] = {
      {"ADF 1 needle, 40 px out at 45 degrees", RMI_X, RMI_Y, 40 * std::sin(45 * d), 40 * std::cos(45 * d), needle_probe(16)},
      {"NAV 2 needle, 40 px out at 300 degrees", RMI_X, RMI_Y, 40 * std::sin(300 * d), 40 * std::cos(300 * d), needle_probe(17)},
      {"RMI left selector at ADF", RMI_X, RMI_Y, -41, -44, region_probe("RMI selectors, states 0 and 1 (types 611-613)")},
      {"DME handle on NAV 1", DME_X, DME_Y, 54, -1, region_probe("DME knob (types 193, 195, 197)")},
      {"DME distance label", DME_X, DME_Y, -38, 2, region_probe("DME digits (types 193-197)")},
      {"audio COM 1 lamp", AUDIO_X, AUDIO_Y, -17, 6, region_probe("audio panel GA (type 173)")},
      {"audio MKR lamp", AUDIO_X, AUDIO_Y, 64, -6, region_probe("audio panel GA (type 173)")},
      {"audio NAV 1 dark", AUDIO_X, AUDIO_Y, 10, 6, 0},
      {"transponder lamp", XPNDR_X, XPNDR_Y, -66, -6, region_probe("transponder reply lamp (types 200-203)")},
      {"transponder selector at 3", XPNDR_X, XPNDR_Y, 62, -2, region_probe("transponder mode selector GA (type 200)")},
  };
  for (const Probe& p : probes) {
    const unsigned got = at_px(p.cx, p.cy, p.x, p.y);
    EXPECT_EQ(got, p.want) << p.note << std::hex << " got " << got << " want " << p.want;
  }
  // The strike marks: a "+" cell (green over the probe's font colour) 25 px
  // up and 12 px right, nothing between them and the centre.
  EXPECT_NE(at_px(SCOPE_X, SCOPE_Y, 1, 25) >> 8 & 255, 0u) << "100 nm ahead";
  EXPECT_NE(at_px(SCOPE_X, SCOPE_Y, 13, 0) >> 8 & 255, 0u) << "48 nm right";
  EXPECT_EQ(at_px(SCOPE_X, SCOPE_Y, 1, 12), 0u);
  EXPECT_EQ(at_px(SCOPE_X, SCOPE_Y, -12, 0), 0u);

  // The same panel on the default sheets, for a person.
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  const std::string dir = app + "Resources/bitmaps/legacy custom panels/";
  ASSERT_TRUE(load_sheet(dir + "panel_test_nearest.png", OLD_SLOT_NEAR));
  ASSERT_TRUE(load_sheet(dir + "panel_test_linear.png", OLD_SLOT_LIN));
  glClearColor(0.12f, 0.12f, 0.13f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  panel();
  EXPECT_TRUE(test_write_build_png("legacy_radios.png", 1024, 768, test_read_frame(1024, 768)));
}

}  // namespace legacy_radio_test
