// The legacy flight-management unit as a user works it in the whole program: the legacy test
// aircraft (its panel drawn by the legacy pass) started at the start-up airport in this process on
// an offscreen window, a script run before each buffer swap clicking the unit on the panel. The
// airport key, line key 1 and the keypad's K, S, B, D make entry 0 KSBD at its first runway and
// the GPS's destination ("Data.out" group 96 shows kind 1 and KSBD's index); the save key writes
// the plan under a typed name through the program's own file picker, and the load key, after
// the plan was cleared, reads it back with the older unit's rules and commits entry 0 again.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_radios.h"
#include "core/hl_types.h"
#include "legacy_aircraft_support.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace legacy_fms_program {

namespace sr = scripted_run;

constexpr int SLOT_FMS = 140;  // tools/aircraft/legacy_layout_trainer_740.txt: the 207 unit
const int     GROUPS[] = {1, 96};  // times, the GPS destination

// Keys of the 207 unit, instrument units from its centre.
constexpr float AIRPORT_KEY[2] = {-56, -6}, LINE_KEY_1[2] = {-76, 60};
constexpr float LOAD_KEY[2] = {-60, -86}, SAVE_KEY[2] = {-43, -86};
// The keypad cell of column k, row j.
float pad_x(int k) { return 17.0f * k - 60.0f; }
float pad_y(int j) { return -26.0f - 15.0f * j; }

struct Seen {
  int   type = -1, ksbd = -1;
  float rwy_lat = NAN, rwy_lon = NAN;
  char  id_typed[8] = {};
  int   type_typed = -1, index_typed = -1, gps_type = -1, gps_index = -1;
  float lat_typed = NAN, lon_typed = NAN;
  int   save_frames = 0, load_frames = 0, saved_at = 0, cleared_at = 0, loaded_at = 0;
  int   next_after_load = -1, type_after_load = -1, gps_type_after_load = -1, gps_index_after_load = -1;
  std::vector<uint8_t> frame;  // the panel with KSBD typed
} s_seen;

// A click at instrument point (x, y) of the slot, where the panel pass places it.
void click_slot(int slot, const float at[2]) {
  const float s  = veh[0].ins_size[slot];
  const float cx = std::round(veh[0].ins_x[slot] + mnw.extra_sx) + at[0] * s;
  const float cy = std::round(veh[0].ins_y[slot] - zoom.Pscroll_pix) + at[1] * s;
  click_at_pixel((int)std::lround(cx * mnw.xy_scale_now), mnw.y_res_now - (int)std::lround(cy * mnw.xy_scale_now));
}

// Window events at point (wx, wy) of the current screen: a move there, and a click when 'click'.
void mouse_on_screen(float wx, float wy, bool click) {
  SysInput in;
  in.x    = (int)((wx + mnw.win_x) * mnw.xy_scale_now);
  in.y    = (int)(mnw.y_res_now - (wy + mnw.win_y) * mnw.xy_scale_now);
  in.kind = SYS_IN_MOUSEMOVE;
  SYS_inject_input(in);
  if (!click) return;
  in.kind = SYS_IN_BUTTONDOWN;
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONUP;
  SYS_inject_input(in);
}

// The save picker's typing: the offered name removed, "route.fms" typed, Return.
void type_new_name() {
  for (int i = 0; i < 12; ++i) press_key(VK_BACK);
  for (int vk : {'R', 'O', 'U', 'T', 'E'}) press_key(vk);
  press_key(VK_OEM_PERIOD);
  for (int vk : {'F', 'M', 'S'}) press_key(vk);
  press_key(VK_RETURN);
}

void script() {
  const int f = sr::s_frame;
  Seen&     s = s_seen;
  sr::s_draw_every = 1;
  if (f == 6) {
    s.type = veh[0].ins_type[SLOT_FMS];
    for (size_t i = 0; i < vec_apt.size(); ++i)
      if (std::strcmp(vec_apt[i].apt_id, "KSBD") == 0 && !vec_apt[i].rwy.empty()) {
        s.ksbd    = (int)i;
        s.rwy_lat = vec_apt[i].rwy[0].lat, s.rwy_lon = vec_apt[i].rwy[0].lon;
      }
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    nav.fms_next_index = nav.fms_disp_index = 0;
    nav.gps_type = 0, nav.gps_use_index = 0;
    if (s.type != 207 || s.ksbd < 0) close_window();
  }
  if (s.type != 207) return;
  // The airport key, line key 1, then K (3, 2), S (6, 3), B (4, 0), D (6, 0), a key a frame
  // apart.
  if (f == 10) click_slot(SLOT_FMS, AIRPORT_KEY);
  if (f == 12) click_slot(SLOT_FMS, LINE_KEY_1);
  const int keys[4][2] = {{3, 2}, {6, 3}, {4, 0}, {6, 0}};
  for (int k = 0; k < 4; ++k)
    if (f == 14 + 2 * k) {
      const float at[2] = {pad_x(keys[k][0]), pad_y(keys[k][1])};
      click_slot(SLOT_FMS, at);
    }
  if (f == 90) {
    std::snprintf(s.id_typed, sizeof s.id_typed, "%.7s", nav.fms_idstr[0]);
    s.type_typed = nav.fms_type[0], s.index_typed = nav.fms_index[0];
    s.lat_typed = nav.fms_lat[0], s.lon_typed = nav.fms_lon[0];
    s.gps_type = nav.gps_type, s.gps_index = nav.gps_use_index;
    test_read_frame_into(s.frame, 1024, 768);
  }
  // Save under a new name.
  if (f == 92) click_slot(SLOT_FMS, SAVE_KEY);
  if (mnw.top_win == 999) {
    if (++s.save_frames == 3) type_new_name();
    if (s.save_frames > 200) close_window();
    return;
  }
  if (s.save_frames > 0 && !s.saved_at) s.saved_at = f;
  // The plan cleared, entry 1 active: the load commits entry 0 of what it reads.
  if (s.saved_at && f == s.saved_at + 4) {
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    nav.fms_next_index = 1;
    nav.gps_type = 0, nav.gps_use_index = 0;
    s.cleared_at = f;
  }
  if (s.cleared_at && f == s.cleared_at + 4) click_slot(SLOT_FMS, LOAD_KEY);
  if (mnw.top_win == 998) {
    ++s.load_frames;
    if (s.load_frames == 2) mouse_on_screen(70.0f, 180.0f, false);
    if (s.load_frames == 4) mouse_on_screen(70.0f, 180.0f, true);
    if (s.load_frames > 200) close_window();
    return;
  }
  if (s.load_frames > 0 && !s.loaded_at) {
    s.loaded_at            = f;
    s.next_after_load      = nav.fms_next_index;
    s.type_after_load      = nav.fms_type[0];
    s.gps_type_after_load  = nav.gps_type;
    s.gps_index_after_load = nav.gps_use_index;
  }
  if (s.loaded_at && f >= s.loaded_at + 30) close_window();
  if (f > 2000) close_window();
}

class LegacyFmsProgram : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    s_seen = Seen{};
  }
};

TEST_F(LegacyFmsProgram, KsbdTypedOnTheLegacyUnitSavedAndLoadedBack) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_, [] {
    for (int g : GROUPS) mnw.Bdisk[g] = 1;
  }));
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  ASSERT_EQ(s.type, 207) << "the legacy test aircraft carries the full-size unit in its slot";
  ASSERT_GE(s.ksbd, 0);
  if (!s.frame.empty()) test_write_build_png("legacy_fms_program.png", 1024, 768, s.frame);
  EXPECT_STREQ(s.id_typed, "KSBD");
  EXPECT_EQ(s.type_typed, FMS_TYPE_AIRPORT);
  EXPECT_EQ(s.index_typed, s.ksbd);
  EXPECT_FLOAT_EQ(s.lat_typed, s.rwy_lat) << "entry 0 at KSBD's first runway";
  EXPECT_FLOAT_EQ(s.lon_typed, s.rwy_lon);
  EXPECT_EQ(s.gps_type, GPS_KIND_APT) << "entry 0 is the GPS's destination";
  EXPECT_EQ(s.gps_index, s.ksbd);

  ASSERT_GT(s.save_frames, 0) << "the save key brought up the picker";
  const std::string saved = test_read_file(app_.file("Output/FMS plans/route.fms"));
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.find("\r\n     1  KSBD  0  "), std::string::npos);
  ASSERT_GT(s.load_frames, 0) << "the load key brought up the picker";
  ASSERT_GT(s.loaded_at, 0);
  EXPECT_EQ(s.next_after_load, 0);
  EXPECT_EQ(s.type_after_load, FMS_TYPE_AIRPORT);
  EXPECT_EQ(s.gps_type_after_load, GPS_KIND_APT) << "entry 0 committed after the load";
  EXPECT_EQ(s.gps_index_after_load, s.ksbd);
  EXPECT_TRUE(test_alerts().empty());

  // Group 96: the GPS's destination kind 1 and KSBD's index once typed.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  for (const char* n : {"gps,type", "gps,index"}) ASSERT_GE(rec.column(n), 0) << n;
  bool seen = false;
  for (size_t i = 0; i < rec.rows.size(); ++i)
    seen |= (int)rec.at(i, "gps,type") == GPS_KIND_APT && (int)rec.at(i, "gps,index") == s.ksbd;
  EXPECT_TRUE(seen) << "kind 1 and KSBD's index in the recording";
}

}  // namespace legacy_fms_program
