// The view and zoom keys typed on the window: the arrows and shifted arrows,
// the zoom slots of the shipped keys file, and the free camera's letters,
// injected as key events and run through the window procedure and the key
// handler, change the view as the direct commands do.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "render/zoom.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell_test_support.h"

namespace view_keys_test {

constexpr float DT = 0.02f;  // mnw.prd_FM of these tests

struct ViewKeys : ::testing::Test {
  AppFolder       app;
  OffscreenWindow win;
  void            SetUp() override {
    if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app.path().c_str());
    test_reset_records();
    set_unit_factors();
    set_planet_specs(0);
    zoom = zoom_class{};
    zoom_test_reset_statics();
    flat_ground_lay(40, -100, 0.0f, 0);
    mnw.entry_field   = -1;
    mnw.prd_FM        = DT;
    mnw.prd_UI        = DT;
    ren.view_type_act = 1500;
    ren.wpn_to_track  = -1;
    C_s_input[0]      = 0;
    init_gen_keys();  // the shipped keys file
    MACIBM_clear_menus(1);
  }
  void TearDown() override {
    flat_ground_clear();
    zoom = zoom_class{};
    zoom_test_reset_statics();
    test_reset_records();
  }
  static void key(int vk, bool shift = false) {
    press_key_held(vk, shift);
    SYS_pump_messages();
  }
  // The key that types the character of a slot of the shipped file.
  static int vk_of(char c) {
    if (std::isalnum((unsigned char)c)) return std::toupper((unsigned char)c);
    if (c == '=') return VK_OEM_PLUS;
    if (c == '-') return VK_OEM_MINUS;
    ADD_FAILURE() << "no key for '" << c << "'";
    return 0;
  }
};

TEST_F(ViewKeys, ArrowsTurnTheOrbit) {
  zoom.poke_view(1520);
  zoom.Pcirc_dist    = 40.0f;  // any distance above 2 mm: 0.4 rad/s a step
  zoom.Pcirc_the_rad = zoom.Pcirc_psi_rad = 0.5f;
  key(VK_UP);
  EXPECT_NEAR(zoom.Pcirc_the_rad, 0.5f + 0.4f * DT, 1e-6);
  key(VK_UP, true);  // 50000: ten steps
  EXPECT_NEAR(zoom.Pcirc_the_rad, 0.5f + 11 * 0.4f * DT, 1e-6);
  key(VK_LEFT);
  EXPECT_NEAR(zoom.Pcirc_psi_rad, 0.5f + 0.4f * DT, 1e-6);
  key(VK_RIGHT, true);
  EXPECT_NEAR(zoom.Pcirc_psi_rad, 0.5f - 9 * 0.4f * DT, 1e-6);
  // The zoom slots 92 and 93 move the camera in and out.
  ASSERT_EQ(mnw.key[92], '=');
  ASSERT_EQ(mnw.key[93], '-');
  key(vk_of(mnw.key[92]));
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT), 1e-4);
  key(vk_of(mnw.key[93]));
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT) * (1 + 4 * DT), 1e-4);
}

TEST_F(ViewKeys, ArrowsScrollThePanelAndZoomKeysZoom) {
  zoom.Pscroll_mode = 1;
  key(VK_UP);
  EXPECT_EQ(zoom.Pscroll_mode, 0);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(zoom.Pscroll_mode, 2);
  key(vk_of(mnw.key[92]));
  EXPECT_EQ(zoom.Preq_zoom, 1.5f);
  // The view keys of the shipped file select their views; one zoom in is
  // undone by the new view.
  key(vk_of(mnw.key[85]));
  EXPECT_EQ(ren.view_type_act, 1519);
  EXPECT_EQ(zoom.Preq_zoom, 1.0f);
  // On the map the arrows pan it.
  mnw.top_win = 16;
  zoom.Pmap_zoom = 2.0f;
  key(VK_RIGHT);
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 0.05f * (env.reg_z2_mtr - env.reg_z1_mtr) / 2.0f, 0.5f);
}

// The free camera moves by its letters, and they do not leave it although
// the shipped file gives 'w' and 'a' view commands; other letters still
// run their slots.
TEST_F(ViewKeys, FreeCameraLetters) {
  ASSERT_EQ(mnw.key[77], 'w');
  APP_handlemenu(1542);
  ASSERT_EQ(ren.view_type_act, 1542);
  ren.viewer_x = 0.0f, ren.viewer_y = 100.0f, ren.viewer_z = 0.0f;
  ren.sin_final_psi = 0.0f, ren.cos_final_psi = 1.0f, ren.sin_final_the = 0.0f, ren.cos_final_the = 1.0f;
  ren.sin_final_phi = 0.0f, ren.cos_final_phi = 1.0f;
  key('W');
  EXPECT_NEAR(ren.viewer_z, -50.0f, 1e-3);
  EXPECT_EQ(ren.view_type_act, 1542) << "'w' moved the camera and chose no view";
  key('W', true);
  EXPECT_NEAR(ren.viewer_z, -1300.0f, 1e-3);
  key('A');
  EXPECT_NEAR(ren.viewer_x, -50.0f, 1e-3);
  EXPECT_EQ(ren.view_type_act, 1542);
  key('P');
  EXPECT_EQ(mnw.paused, 1) << "other letters run their slots";
  key('L');
  EXPECT_EQ(ren.view_type_act, 1519);
}

}  // namespace view_keys_test
