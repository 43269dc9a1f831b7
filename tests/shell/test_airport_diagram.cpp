// The airport diagram: a camera above an airport frames its runway records
// in a rectangle. Drawn on an offscreen window into a 200 x 200 square, the
// pixels of the records (the interface colour of the all-records drawing)
// are measured: the wider extent reaches the square's matching edges, the
// taxiway records stay out of the runways-only frame, the region corner and
// the viewer are handed back bit for bit, and an airport without records
// draws nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "widget_test_support.h"

namespace airport_diagram {

constexpr float X1 = 100, Y1 = 60, X2 = 300, Y2 = 260;  // the square, window units

vec_rwy_struct record(float lat, float lon, float psi, float len_m, float wid_m, const char* num) {
  vec_rwy_struct r{};
  r.lat = lat, r.lon = lon, r.psi_true = psi, r.len = len_m, r.width = wid_m;
  std::memcpy(r.num_str, num, std::min<size_t>(3, std::strlen(num)));
  return r;
}

struct Extent {
  int x_lo = 1 << 30, x_hi = -1, y_lo = 1 << 30, y_hi = -1, n = 0;
  bool kept = false;  // region corner and viewer read back bit for bit
};

class AirportDiagram : public WidgetRun {
 protected:
  void SetUp() override {
    test_reset_records();
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app_.path().c_str());
    ren = {};
    WidgetRun::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    widget_test_load_interface();
    env.lat_sou = 40, env.lon_wes = -100;
  }
  void TearDown() override {
    g_OGL_inited = 0;
    vec_apt.clear();
    WidgetRun::TearDown();
  }
  // The diagram of airport 0 drawn alone on a black window; the ink pixels'
  // extent in window pixels, y up.
  Extent draw(int all_records, int apt = 0) {
    bool kept = false;
    frame([all_records, apt, &kept] {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      // The runways-only colour (the instrument lighting's) made white.
      OGL_assigncolor(43, 1.0f, 1.0f, 1.0f);
      env.lat_sou = 40.0f, env.lon_wes = -100.0f;
      const float lat = env.lat_sou, lon = env.lon_wes, view[3] = {1.5f, -2.25f, 1e7f};
      std::memcpy(ren.view_xyz, view, sizeof view);
      plot_2D_apt(X1, Y1, X2, Y2, apt, all_records);
      kept = std::memcmp(&lat, &env.lat_sou, sizeof lat) == 0 && std::memcmp(&lon, &env.lon_wes, sizeof lon) == 0 &&
             std::memcmp(view, ren.view_xyz, sizeof view) == 0;
    });
    const std::vector<uint8_t> px = screen_read();
    Extent                     e;
    e.kept = kept;
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        const uint8_t* p = screen_at(px, x, y);
        if (p[0] + p[1] + p[2] < 60) continue;
        e.x_lo = std::min(e.x_lo, x), e.x_hi = std::max(e.x_hi, x);
        e.y_lo = std::min(e.y_lo, y), e.y_hi = std::max(e.y_hi, y);
        e.n++;
      }
    return e;
  }
  static int bx(float x) { return (int)((x + mnw.win_x) * mnw.xy_scale_now); }
  static int by(float y) { return (int)((y + mnw.win_y) * mnw.xy_scale_now); }
  AppFolder app_;
};

TEST_F(AirportDiagram, TheWiderExtentFillsTheSquare) {
  const struct {
    float       psi, ele_m, len_m;
    bool        with_taxiway;
    int         all_records;
    bool        across;  // framed by x (east-west) rather than z
    const char* note;
  } cases[] = {
      {90, 100, 3000, false, 1, true, "east-west: framed by x (m > 1)"},
      {0, 100, 3000, false, 1, false, "north-south: framed by z"},
      {90, 2000, 3000, false, 1, true, "2000 m up: the fit is measured from the ground"},
      {0, 2000, 600, false, 1, false, "a short runway 2000 m up: the camera stands above it, not under the ground"},
      {90, 100, 3000, true, 0, true, "a taxiway record far north neither widens the frame nor draws"},
  };
  for (const auto& c : cases) {
    vec_apt.clear();
    vec_apt_struct a{};
    a.ele_mtrs = c.ele_m;
    a.rwy.push_back(record(40.5f, -99.5f, c.psi, c.len_m, 60.0f, "09"));
    if (c.with_taxiway) a.rwy.push_back(record(40.53f, -99.5f, 0.0f, 800.0f, 20.0f, "xxx"));
    vec_apt.push_back(a);

    const Extent e = draw(c.all_records);
    ASSERT_GT(e.n, 0) << c.note;
    const int lo = c.across ? bx(X1) : by(Y1), hi = c.across ? bx(X2) : by(Y2);
    const int got_lo = c.across ? e.x_lo : e.y_lo, got_hi = c.across ? e.x_hi : e.y_hi;
    EXPECT_NEAR(got_lo, lo, 2) << c.note;
    EXPECT_NEAR(got_hi, hi - 1, 2) << c.note;
    // The other way the 60 m wide runway is a strip of 200 x 60 / length
    // pixels (nearer, it would be wider), and up to two more for the rows
    // its edges touch.
    const int other = (c.across ? e.y_hi - e.y_lo : e.x_hi - e.x_lo) + 1;
    EXPECT_NEAR(other, 200.0f * 60.0f / c.len_m + 1.0f, 1.5f) << c.note;
    EXPECT_TRUE(e.kept) << c.note;
  }
}

TEST_F(AirportDiagram, NothingToFrameDrawsNothing) {
  const struct {
    int         records;  // 0 none, 1 one taxiway record only
    int         all_records;
    const char* note;
  } cases[] = {
      {0, 1, "an airport without records"},
      {1, 0, "only a taxiway, runways asked for"},
  };
  for (const auto& c : cases) {
    vec_apt.clear();
    vec_apt_struct a{};
    if (c.records) a.rwy.push_back(record(40.5f, -99.5f, 0.0f, 800.0f, 20.0f, "xxx"));
    vec_apt.push_back(a);
    const Extent e = draw(c.all_records);
    EXPECT_EQ(e.n, 0) << c.note;
    EXPECT_TRUE(e.kept) << c.note;
  }
  const Extent e = draw(1, 7);
  EXPECT_EQ(e.n, 0) << "an index outside the table";
  EXPECT_TRUE(e.kept);
}

}  // namespace airport_diagram
