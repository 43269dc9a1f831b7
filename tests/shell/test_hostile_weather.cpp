// Weather values a hand-edited or damaged main preference file may carry,
// met as a user meets them: the file written as a first run leaves it (the
// light trainer at KSBD), its weather slots overwritten in place with the
// values of each case, the whole program started in this process on an
// offscreen window in a fresh copy of the app folder, and its frames read
// just before their swap. The world draws (a sky and a ground, neither of
// them black) and "Error.out" names what was put back, in one line.
// ctest: one process per test
// (the test starts the whole program, once for each case).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace hostile_weather_test {

namespace sr = scripted_run;

// Byte offsets of the weather slots in the main preference file (after the
// five-byte header): the two cloud types (int32), the two tops and the two
// bases (float32, metres above sea level), the reported visibility (float32,
// metres).
constexpr long OFF_CLD_TYPE = 6406, OFF_TOPS = 6414, OFF_BASES = 6422, OFF_VIS = 6534;

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_F = std::numeric_limits<float>::infinity();

struct Hostile {
  const char* name;  // the case, and its picture's name
  int32_t     type[2];
  float       base[2], tops[2];
  float       vis;
  const char* logged[4];  // what the log line must name (null ends the list)
};

// Values within range keep the first run's: cloud types 2 and 1, the layers
// at 8,000 and 18,000 ft, 10 nm visibility.
constexpr float BASE_LOW = 2438.4f, BASE_HIGH = 5486.4f, VIS = 18520.0f;
const Hostile kCases[] = {
    {"CloudTypesMinus7And99", {-7, 99}, {BASE_LOW, BASE_HIGH}, {BASE_LOW, BASE_HIGH}, VIS, {"cld_type[0] -7", "cld_type[1] 99"}},
    {"BasesOfMinusAndPlus1e9", {2, 1}, {-1e9f, 1e9f}, {BASE_LOW, BASE_HIGH}, VIS, {"base_h_MSL[0] -1e+09", "base_h_MSL[1] 1e+09"}},
    {"BasesAndTopsOf1e30", {6, 6}, {1e30f, 1e30f}, {1e30f, 1e30f}, VIS, {"base_h_MSL[0] 1e+30", "tops_h_MSL[1] 1e+30"}},
    {"VisibilityNotANumber", {2, 1}, {BASE_LOW, BASE_HIGH}, {BASE_LOW, BASE_HIGH}, NAN_F, {"vis_rep nan"}},
    {"AllAtOnce", {-7, 99}, {-1e9f, 1e30f}, {INF_F, NAN_F}, -INF_F, {"cld_type[0] -7", "tops_h_MSL[1] nan", "vis_rep -inf"}},
};

template <typename T> void put(FILE* f, long at, const T* v, int n) {
  ASSERT_EQ(fseek(f, at, SEEK_SET), 0);
  ASSERT_EQ(fwrite(v, sizeof(T), (size_t)n, f), (size_t)n);
}

// The case's values over the first run's main preference file.
void write_hostile_prefs(const AppFolder& app, const Hostile& h) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, true));
  FILE* f = fopen(app.file(TEST_MAIN_PREFS_FILE).c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  put(f, OFF_CLD_TYPE, h.type, 2);
  put(f, OFF_TOPS, h.tops, 2);
  put(f, OFF_BASES, h.base, 2);
  put(f, OFF_VIS, &h.vis, 1);
  fclose(f);
}

// What the script saw: the mean brightness (0 to 255) of a band of sky and
// a band of ground in the forward view without the panel.
struct Seen {
  double sky = -1, ground = -1;
};
Seen s_seen;

constexpr int VIEW_FRAME = 20;  // the view key
constexpr int LOOK_FRAME = 90;  // a second and a half after the start

const Hostile* s_case = nullptr;  // the case the script runs

class HostileWeather : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
    sr::s_script = nullptr;
    s_case       = nullptr;
  }
};

// Each case in a fresh copy of the app folder, started one after another.
TEST_F(HostileWeather, WorldDrawsAndOneLogLineNamesWhatWasPutBack) {
  for (const Hostile& h : kCases) {
    SCOPED_TRACE(h.name);
    AppFolder app;
    ASSERT_TRUE(app.ok());
    ASSERT_NO_FATAL_FAILURE(write_hostile_prefs(app, h));
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
    s_seen = Seen{};
    s_case = &h;
    sr::s_script = [] {
      // The frame read alone is drawn after the first frames: the
      // weather, the sun and the view move on in the frames between.
      sr::s_draw_every = sr::s_frame >= LOOK_FRAME - 1 ? 1 : 1 << 20;
      // The shipped keys file's "view: forward without panel or head-up
      // display" (';'): the whole window looks out.
      if (sr::s_frame == VIEW_FRAME) press_key(VK_OEM_1);
      if (sr::s_frame == LOOK_FRAME) {
        const int                  W = mnw.x_res_now, H = mnw.y_res_now;
        const std::vector<uint8_t> px = test_read_frame(W, H);
        test_write_build_png(std::string("hostile_weather_") + s_case->name + ".png", W, H, px);
        // Rows counted from the bottom. The view's centre lies high in the
        // window (at the panel's view-centre row), the horizon some 110 rows
        // under the top: the sky between the menu bar and 20 rows above the
        // horizon, the ground in the lower half.
        s_seen.sky    = test_mean_brightness(px, 0, W - 1, H - 90, H - 30, W);
        s_seen.ground = test_mean_brightness(px, 0, W - 1, 20, H / 2, W);
      }
      if (sr::s_frame == LOOK_FRAME + 1) close_window();
    };
    int instance;
    EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    SYS_video_shutdown();
    sr::s_script = nullptr;

    // A day's sky and ground at KSBD (08:00 local, 1 April), neither black,
    // and told apart: a world, not a wall of fog. With the values put back
    // the sky measured about 145 to 180 and the ground, mostly the runway
    // ahead, 40 to 65; the black world measured 0 and 0.
    EXPECT_GT(s_seen.sky, 100.0) << "the sky";
    EXPECT_GT(s_seen.ground, 20.0) << "the ground";
    EXPECT_GT(s_seen.sky - s_seen.ground, 30.0) << "sky and ground told apart";

    // One line of "Error.out" names every value put back.
    const std::string        log = test_read_file(app.file("Error.out"));
    std::vector<std::string> lines;
    for (size_t at = 0; (at = log.find("weather out of range", at)) != std::string::npos; at++) {
      const size_t begin = log.rfind('\n', at), end = log.find('\n', at);
      const size_t from  = begin == std::string::npos ? 0 : begin + 1;
      lines.push_back(log.substr(from, end - from));
    }
    EXPECT_EQ(lines.size(), 1u) << log;
    if (lines.size() != 1) continue;  // the next case still runs
    for (const char* const* w = h.logged; w < std::end(h.logged) && *w; w++)
      EXPECT_NE(lines[0].find(*w), std::string::npos) << "names " << *w << ": " << lines[0];
  }
}

}  // namespace hostile_weather_test
