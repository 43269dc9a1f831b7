// The view predicates: inside or outside, the view kind, the cockpit model,
// the copy scale, looking exactly ahead, and the panel image of each view
// with its fall-back when the cockpit object is drawn.

#include <gtest/gtest.h>

#include "core/hl_types.h"
#include "models/pln_plot.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "support/test_support.h"

namespace {

constexpr int MODEL_INN = 3;  // the aircraft's cockpit objects in these tests
constexpr int MODEL_OUT = 5;

class ViewPredicates : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    zoom                 = zoom_class{};
    skyc                 = skyc_class{};
    ren.view_type_act    = 1500;
    ren.wpn_to_track     = -1;  // set back each frame; -1 none
    mnw.top_win          = 0;
    mnw.xy_scale_coc     = 1.0f;
    veh[0].cockpit_M_inn = MODEL_INN;
    veh[0].cockpit_M_out = MODEL_OUT;
  }
  void TearDown() override {
    test_reset_records();
    zoom = zoom_class{};
    skyc = skyc_class{};
  }
  // All nine panel images loaded but those listed missing.
  static void images_missing(std::initializer_list<int> missing) {
    for (int i = 0; i < 9; i++) ren.view_bmp_avail[i] = 1;
    for (int i : missing) ren.view_bmp_avail[i] = 0;
  }
};

TEST_F(ViewPredicates, KindAndModelOfEachView) {
  struct Case {
    int  view, weapon, screen;
    bool external;
    int  kind, model;
  } cases[] = {
      {1500, -1, 0, false, 0, MODEL_INN},
      {1500, -1, 14, true, 0, MODEL_OUT},  // a screen up: still kind 0, yet the outside model
      {1500, 0, 0, true, 0, MODEL_OUT},    // weapon slot 0 tracked
      {1505, -1, 0, false, 1, MODEL_INN},
      {1505, -1, 14, true, 2, MODEL_OUT},
      {1511, -1, 0, false, 1, MODEL_INN},
      {1514, -1, 0, false, 1, MODEL_INN},
      {1518, -1, 0, false, 1, MODEL_INN},  // not in the outside list
      {1524, -1, 0, false, 1, MODEL_INN},
      {1540, -1, 0, false, 1, MODEL_INN},
      {1542, -1, 0, false, 1, MODEL_INN},
      {1516, -1, 0, true, 2, MODEL_OUT},
      {1517, -1, 0, true, 2, MODEL_OUT},
      {1519, -1, 0, true, 2, MODEL_OUT},
      {1520, -1, 0, true, 2, MODEL_OUT},
      {1522, -1, 0, true, 2, MODEL_OUT},
      {1523, -1, 0, true, 2, MODEL_OUT},
      {1521, -1, 0, true, 1, MODEL_INN},  // listed outside, counted inside
      {1521, 2, 14, true, 1, MODEL_INN},
      {1541, -1, 0, true, 2, MODEL_OUT},  // weapon camera with no weapon found
  };
  for (const Case& c : cases) {
    ren.view_type_act = c.view, ren.wpn_to_track = c.weapon, mnw.top_win = c.screen;
    const std::string at = std::to_string(c.view) + " weapon " + std::to_string(c.weapon) + " screen " +
                           std::to_string(c.screen);
    EXPECT_EQ(view_is_external(), c.external) << at;
    EXPECT_EQ(view_type(), c.kind) << at;
    EXPECT_EQ(cockpit_M(), c.model) << at;
    // The inside-view rule: not external, or 1521.
    EXPECT_EQ(view_is_internal(), !c.external || c.view == 1521) << at;
  }
}

TEST_F(ViewPredicates, CopyOnlyAtCockpitScaleOne) {
  const struct {
    float scale;
    int   want;
  } cases[] = {{1.0f, 1}, {0.5f, 1}, {1.0000001f, 0}, {1.25f, 0}, {2.0f, 0}};
  for (const auto& c : cases) {
    mnw.xy_scale_coc = c.scale;
    EXPECT_EQ(can_do_3d_read(), c.want) << c.scale;
  }
}

TEST_F(ViewPredicates, LooksExactlyAhead) {
  // Fields in the order the rule lists them after the look-down.
  float* const fields[] = {&ren.off_lat_deg, &ren.off_vrt_deg, &ren.off_lat_rat,
                           &ren.off_vrt_rat, &ren.cockpit_psi, &ren.cockpit_the};
  const char*  names[]  = {"off_lat_deg", "off_vrt_deg", "off_lat_rat", "off_vrt_rat", "cockpit_psi", "cockpit_the"};
  struct Case {
    const char* note;
    int         view;
    float       lookdown;
    int         field;  // index into fields, -1 none
    float       value;
    int         want;
  } cases[] = {
      {"all zero", 1500, 0.0f, -1, 0.0f, 1},
      {"another view", 1505, 0.0f, -1, 0.0f, 0},
      {"another view looking down", 1505, -5.0f, -1, 0.0f, 0},
      {"look-down wins over an offset", 1500, -5.0f, 0, 10.0f, 1},
      {"look-down wins over the pitch it adds", 1500, -10.0f, 5, -10.0f, 1},
      // 0.01f is 0.00999999977648..., below 0.01 in double: no look-down.
      {"look-down of 0.01f counts as none", 1500, 0.01f, 0, 10.0f, 0},
      {"offset 0.02", 1500, 0.0f, 0, 0.02f, 0},
      {"offset -0.01f counts as zero", 1500, 0.0f, 0, -0.01f, 1},
      // The next float above 0.01f, 0.0100000007078..., is beyond 0.01.
      {"offset just past 0.01", 1500, 0.0f, 0, 0.010000001f, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    ren.view_type_act  = c.view;
    zoom.Pact_lookdown = c.lookdown;
    if (c.field >= 0) *fields[c.field] = c.value;
    EXPECT_EQ(view_is_perfectly_forward_cockpit(), c.want) << c.note;
  }
  // Each field alone turns the forward view off ahead, either sign.
  for (int f = 0; f < 6; f++)
    for (float v : {0.02f, -0.02f}) {
      SetUp();
      *fields[f] = v;
      EXPECT_EQ(view_is_perfectly_forward_cockpit(), 0) << names[f] << " " << v;
    }
}

TEST_F(ViewPredicates, PanelImageOfEachView) {
  images_missing({});
  const struct {
    int view, flat, lit;  // the index unlit and with the cockpit lights on
  } cases[] = {{1500, 0, 8}, {1505, 7, 7}, {1506, 1, 1}, {1507, 6, 6}, {1508, 2, 2}, {1509, 5, 5},
               {1510, 3, 3}, {1511, 4, 4}, {1512, 7, 7}, {1513, 1, 1}, {1514, 0, 0}, {1504, 0, 0},
               {1518, 0, 0}, {1519, 0, 0}, {1521, 0, 0}, {1525, 0, 0}, {1526, 0, 0}, {1542, 0, 0}};
  for (const auto& c : cases) {
    ren.view_type_act          = c.view;
    skyc.cockpit_lites_on_priv = 0;
    EXPECT_EQ(return_cockpit_array(), c.flat) << c.view;
    skyc.cockpit_lites_on_priv = 1;
    EXPECT_EQ(return_cockpit_array(), c.lit) << c.view << " lit";
  }
  // Lights on without a lit image: the forward view keeps image 0.
  images_missing({8});
  ren.view_type_act = 1500;
  EXPECT_EQ(return_cockpit_array(), 0);
}

// A turned view whose image is missing shows the forward image only when the
// cockpit object is drawn (it carries the panel texture); drawn flat it keeps
// its own index.
TEST_F(ViewPredicates, MissingTurnedImageFallsBackOnlyUnderTheCockpitObject) {
  struct Case {
    const char* note;
    int         view;
    int         model_inn;   // -1 no cockpit object
    float       scale;       // mnw.xy_scale_coc
    int         drawn_kind1; // veh[0].plot_OBJ7_cock[1]
    int         lit;         // cockpit lights on, lit image loaded
    int         want;
  } cases[] = {
      {"object drawn", 1505, MODEL_INN, 1.0f, 1, 0, 0},
      {"object drawn, lit", 1505, MODEL_INN, 1.0f, 1, 1, 8},
      {"no cockpit object", 1505, -1, 1.0f, 1, 0, 7},
      {"scale 1.25", 1505, MODEL_INN, 1.25f, 1, 0, 7},
      {"switched off for inside views", 1505, MODEL_INN, 1.0f, 0, 0, 7},
      {"1513 object drawn", 1513, MODEL_INN, 1.0f, 1, 0, 0},
      {"1511 object drawn", 1511, MODEL_INN, 1.0f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    const int own = c.view == 1511 ? 4 : c.view == 1513 ? 1 : 7;
    images_missing({own});
    ren.view_type_act          = c.view;
    veh[0].cockpit_M_inn       = c.model_inn;
    mnw.xy_scale_coc           = c.scale;
    veh[0].plot_OBJ7_cock[1]   = c.drawn_kind1;
    skyc.cockpit_lites_on_priv = c.lit;
    EXPECT_EQ(return_cockpit_array(), c.want) << c.note;
  }
}

// The centred scroll of the view's own panel image, and the zoom.
TEST_F(ViewPredicates, CentredScrollOfThePanelImageAndTheZoom) {
  for (int i = 0; i < 9; i++) zoom.Pscroll_CTR[i] = 100.0f + i;
  images_missing({});
  const struct {
    int   view, lit;
    float want;
  } cases[] = {{1500, 0, 100}, {1500, 1, 108}, {1505, 1, 107}, {1511, 0, 104}, {1519, 0, 100}};
  for (const auto& c : cases) {
    ren.view_type_act          = c.view;
    skyc.cockpit_lites_on_priv = c.lit;
    EXPECT_EQ(zoom.scroll_CTR(return_cockpit_array()), c.want) << c.view;
  }
  EXPECT_EQ(zoom.act_zoom(), 1.0f);  // unzoomed
  zoom.Pact_zoom = 2.5f;
  EXPECT_EQ(zoom.act_zoom(), 2.5f);
}

// Whether the cockpit object replaces the flat panel: the rules in order.
TEST_F(ViewPredicates, CockpitObjectTest) {
  struct Case {
    const char* note;
    int         view;
    int         screen;
    int         inn, out;     // cockpit models, -1 none
    float       scale;        // mnw.xy_scale_coc
    int         kinds[3];     // veh[0].plot_OBJ7_cock per view kind
    int         exact_fwd;    // veh[0].plot_OBJ7_cock_exact_fwd
    float       psi, lookdown;
    int         want;
  } cases[] = {
      {"forward, exactly ahead, drawn then too", 1500, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 0, 0, 1},
      {"forward, exactly ahead: the flat panel", 1500, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 0, 0, 0, 0},
      {"forward, turned 0.02", 1500, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 0, 0.02f, 0, 1},
      {"forward, turned, looking down", 1500, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 0, 5.0f, -5.0f, 0},
      {"forward, turned, switch of kind 0 off", 1500, 0, MODEL_INN, MODEL_OUT, 1.0f, {0, 1, 1}, 1, 5.0f, 0, 0},
      {"scale 1.25", 1500, 0, MODEL_INN, MODEL_OUT, 1.25f, {1, 1, 1}, 1, 0, 0, 0},
      {"scale 1.25, turned view", 1505, 0, MODEL_INN, MODEL_OUT, 1.25f, {1, 1, 1}, 1, 0, 0, 0},
      {"scale 1.25, outside", 1517, 0, MODEL_INN, MODEL_OUT, 1.25f, {1, 1, 1}, 1, 0, 0, 0},
      {"no cockpit objects", 1505, 0, -1, -1, 1.0f, {1, 1, 1}, 1, 0, 0, 0},
      {"no cockpit objects, outside", 1517, 0, -1, -1, 1.0f, {1, 1, 1}, 1, 0, 0, 0},
      {"turned view", 1505, 0, MODEL_INN, MODEL_OUT, 1.0f, {0, 1, 0}, 0, 0, 0, 1},
      {"turned view, no inside model", 1505, 0, -1, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 0, 0, 0},
      {"outside view takes the outside model", 1517, 0, -1, MODEL_OUT, 1.0f, {0, 0, 1}, 0, 0, 0, 1},
      {"outside view, switch of kind 2 off", 1517, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 0}, 1, 0, 0, 0},
      {"forward with a screen up: outside model", 1500, 14, MODEL_INN, -1, 1.0f, {1, 1, 1}, 1, 0, 0, 0},
      {"down view", 1514, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 5.0f, 0, 0},
      {"head-up view", 1525, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 5.0f, 0, 0},
      {"no panel view", 1526, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 5.0f, 0, 0},
      {"unstepped view", 1542, 0, MODEL_INN, MODEL_OUT, 1.0f, {1, 1, 1}, 1, 5.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    ren.view_type_act  = c.view;
    mnw.top_win        = c.screen;
    veh[0].cockpit_M_inn = c.inn, veh[0].cockpit_M_out = c.out;
    mnw.xy_scale_coc   = c.scale;
    for (int k = 0; k < 3; k++) veh[0].plot_OBJ7_cock[k] = c.kinds[k];
    veh[0].plot_OBJ7_cock_exact_fwd = c.exact_fwd;
    ren.cockpit_psi    = c.psi;
    zoom.Pact_lookdown = c.lookdown;
    EXPECT_EQ(plot_OBJ7_cock(), c.want) << c.note;
  }
  // Above cockpit scale 1 never, in any view, whatever the switches.
  SetUp();
  mnw.xy_scale_coc = 1.25f;
  for (int k = 0; k < 3; k++) veh[0].plot_OBJ7_cock[k] = 1;
  veh[0].plot_OBJ7_cock_exact_fwd = 1;
  for (int v = 1500; v <= 1542; v++) {
    ren.view_type_act = v;
    EXPECT_EQ(plot_OBJ7_cock(), 0) << v;
  }
}

}  // namespace
