// test_engine_gauges_picture.cpp -- the engine rows of both default panels
// through the panel pass in view 1500 with the generated art and instrument
// files, the simulation paused and every value written here: (a) every
// engine quantity at the middle of its scale, the clock at 03:15:30, lamp
// codes 4 and 10 (engines 0 and 1); (b) every quantity 10 % over its top,
// the lamp test held and the ECAM on another page. Written as
// engine_gauges_{trainer,airliner}_{a,b}.png in the build folder for a
// person to look at, and checked at the pixels only the right drawing
// gives. Also: the content tool draws every type of these drawers.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "panel/p_eng_asi.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_layers.h"
#include "panel/panel_test_support.h"

namespace {

// The engine rows of tools/aircraft/panel_layout.txt.
struct EgSlot {
  int   slot, type;
  float x, y;
};
constexpr EgSlot EG_TRAINER[] = {{42, 307, 248, 182}, {43, 364, 312, 182}, {44, 365, 376, 182}, {45, 409, 440, 182},
                              {46, 410, 504, 182}, {47, 374, 568, 182}, {48, 624, 632, 182}, {49, 166, 696, 182},
                              {50, 168, 760, 182}, {51, 376, 824, 182}, {52, 383, 888, 182}, {53, 384, 952, 182},
                              {54, 385, 56, 96},   {55, 621, 120, 96}};
constexpr float EG_TRAINER_SCALE = 0.5f;
constexpr EgSlot EG_AIRLINER[] = {
    {79, 330, 118, 32},  {80, 330, 162, 32},  {81, 330, 206, 32},  {82, 330, 250, 32},  {83, 348, 294, 32},
    {84, 348, 338, 32},  {85, 348, 382, 32},  {86, 348, 426, 32},  {87, 357, 470, 32},  {88, 357, 514, 32},
    {89, 357, 558, 32},  {90, 357, 602, 32},  {91, 287, 646, 32},  {92, 287, 690, 32},  {93, 287, 734, 32},
    {94, 287, 778, 32},  {95, 543, 822, 32},  {96, 517, 866, 32},   {97, 642, 910, 32},   {98, 519, 954, 32},
    {99, 172, 156, 164},  {100, 397, 200, 164}, {101, 399, 244, 164}, {102, 400, 288, 164}, {103, 682, 332, 164},
    {104, 683, 376, 164}, {105, 377, 28, 98}, {106, 378, 64, 98}, {107, 379, 100, 98}, {108, 387, 136, 98},
    {109, 388, 172, 98}, {110, 389, 208, 98}, {111, 389, 244, 98}, {112, 390, 280, 98}, {113, 391, 320, 98},
    {114, 392, 356, 98}, {115, 393, 392, 98}, {116, 394, 428, 98}, {117, 589, 420, 164}};
constexpr float EG_AIRLINER_SCALE = 0.4f;

unsigned eg_px(const std::vector<uint8_t>& px, float x, float y) {
  const int      X = (int)std::lround(x), Y = (int)std::lround(y);
  const uint8_t* p = &px[((size_t)Y * 1024 + X) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
int eg_sum(unsigned c) { return (int)(c >> 16 & 0xFF) + (int)(c >> 8 & 0xFF) + (int)(c & 0xFF); }
// The brightest of the pixel and its eight neighbours: a thin needle may
// fall beside the rounded point.
unsigned eg_peak(const std::vector<uint8_t>& px, float x, float y) {
  unsigned best = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const unsigned c = eg_px(px, x + dx, y + dy);
      if (eg_sum(c) > eg_sum(best)) best = c;
    }
  return best;
}
// A needle's ink against the backdrop, softened by the filter at 0.4.
bool eg_bright(unsigned c) { return eg_sum(c) > 3 * 0x90; }
// A lit lamp: amber or red or green ink well above the dark frame.
bool eg_lit(unsigned c) { return eg_sum(c) > 3 * 0x70; }
// A lamp's face under its legend: 28 image pixels left of the centre and 11
// under it (the lamp's row 5 of 32; the word fills rows 10 to 23).
unsigned eg_lamp(const std::vector<uint8_t>& px, float x, float y, float scale) {
  return eg_px(px, x - 28 * scale, y - 11 * scale);
}

float eg_dx(float r, float scale, float deg) { return r * scale * std::sin(deg * (float)M_PI / 180); }
float eg_dy(float r, float scale, float deg) { return r * scale * std::cos(deg * (float)M_PI / 180); }

}  // namespace

class EngineGaugesPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    ENG_test_reset();
    CLOCK_test_reset();
    SYSG_test_reset();
    // Power on the buses, the simulation paused: nothing but the test
    // writes the values.
    stg.battery = stg.avionics = stg.inverter[0] = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    skyc.cockpit_lites_on_priv = 0;
    mnw.locl_time = mnw.zulu_time = 3 * 3600 + 15 * 60 + 30;
    mnw.totl_time = 100.0f;
    // Long frames settle the smoothed needles (suction) at once.
    mnw.prd_FM = 0.5f;
  }
  template <size_t N> void load_slots(const EgSlot (&slots)[N], float scale) {
    for (int t = 0; t < VEH_INS; ++t) veh[0].ins_type[t] = -1;
    placed_.clear();
    for (const EgSlot& s : slots) {
      place(s.slot, s.type, s.x, s.y, scale);
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(s.slot, s.type));
      placed_.push_back({s.type, s.x, s.y, scale});
    }
  }
  // The base images under the instruments, as the aircraft's panel image
  // carries them: each loaded in turn into a texture slot no overlay uses.
  void draw_bases() {
    constexpr int BASE_SLOT = 640;
    for (const Placed& p : placed_) {
      std::string base = ins_path[p.type];
      for (char& c : base)
        if (c == ':') c = '/';
      ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, BASE_SLOT, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, base)) << base;
      OGL_setstate(1, 1, 3, 5, 9, 11);
      tman.bind_ref(BASE_SLOT, 0, 0);
      OGL_setcolorINDEX(0, 1.0f);
      const float w = std::round(tman.tex_dx_vis(BASE_SLOT) * p.scale / 2), h = std::round(tman.tex_dy_vis(BASE_SLOT) * p.scale / 2);
      const float s = tman.tex_dx_vis(BASE_SLOT) / tman.tex_dx_tot(BASE_SLOT), v = tman.tex_dy_vis(BASE_SLOT) / tman.tex_dy_tot(BASE_SLOT);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(p.x - w, p.y - h);
      glTexCoord2f(0, v), glVertex2f(p.x - w, p.y + h);
      glTexCoord2f(s, v), glVertex2f(p.x + w, p.y + h);
      glTexCoord2f(s, 0), glVertex2f(p.x + w, p.y - h);
      glEnd();
    }
  }
  struct Placed {
    int   type;
    float x, y, scale;
  };
  std::vector<Placed> placed_;
  // Engines of one kind with the design limits of the state; every
  // quantity of every engine at 'share' of its scale (0.5 the middle).
  void engines(int count, int kind, float share) {
    veh_struct& a = veh[0];
    a.num_engines = a.num_thrustpoints = count;
    for (int e = 0; e < 8; ++e) a.engn[e].engn_type = kind;
    a.RSC_redline_PROP = a.RSC_redline_ENGN = 280;  // rad/s, 2674 rpm
    a.MP_max = 29, a.EPR_max = 1.9f, a.trq_max_eng = 2000, a.max_ITT = 900, a.max_EGT = 1000, a.max_CHT = 500;
    a.max_OILP = 100, a.max_OILT = 120, a.max_FUELP = 40;
    a.thrust_max = 200000, a.power_max = 150000, a.burner_inc = 0;
    for (int e = 0; e < 8; ++e) a.SFC_max[e] = 1e-5f;
    for (int e = 0; e < count; ++e) {
      flt_engn_struct& f = flt[0].engn[e];
      for (int q = 0; q < 11; ++q) {
        GAUGE_desc d;
        ASSERT_TRUE(GAUGE_eng_desc(295 + q, e, 0, &d));
        const float v = d.lo + share * (d.hi - d.lo);
        switch (q) {
          case 0: f.tacrad_PROP = v / con.rsctorpm; break;
          case 1: f.tacrad_ENGN = v / con.rsctorpm; break;
          case 2: f.N1 = v; break;
          case 3: f.N2 = v; break;
          case 4: f.MPR = v; break;
          case 5: f.EPR = v; break;
          case 6: f.TRQ_nm = v / 100 * a.trq_max_eng; break;
          case 7: f.FF_kgs = v / (con.kgstolbs * 3600); break;
          case 8: f.ITT = v; break;
          case 9: f.EGT = v; break;
          default: f.CHT = v; break;
        }
      }
      f.OILP = share * a.max_OILP, f.OILT = share * a.max_OILT, f.FUELP = share * a.max_FUELP;
    }
  }
  // 'bases' draws the base images first (for a person to look at); the
  // pixels checked are read from a frame of the pass alone.
  std::vector<uint8_t> draw(const char* png, bool bases) {
    for (int i = 0; i < 2; ++i) {
      glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      if (bases && i == 1) draw_bases();
      APP_update_panel();
    }
    std::vector<uint8_t> px = test_read_frame(1024, 768);
    if (png) EXPECT_TRUE(test_write_build_png(png, 1024, 768, px));
    return px;
  }
};

TEST_F(EngineGaugesPicture, TrainerRowAtMidScaleAndOverTheTop) {
  if (!art_ready()) return;
  load_slots(EG_TRAINER, EG_TRAINER_SCALE);
  const struct {
    const char* png;
    float       share;
    bool        test;
  } states[] = {{"engine_gauges_trainer_a.png", 0.5f, false}, {"engine_gauges_trainer_b.png", 1.1f, true}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.png);
    ASSERT_NO_FATAL_FAILURE(engines(1, ENGN_PISTON_CARB, st.share));
    for (int& c : stg.ann_code) c = st.test ? 0x1ff : 0;
    if (!st.test) stg.ann_code[4] = 1, stg.ann_code[10] = 0x3;
    draw(st.png, true);
    const std::vector<uint8_t> px = draw(nullptr, false);
    const float s = EG_TRAINER_SCALE;
    // 307: engine rpm, needle 40 long, straight up at mid-scale, +135 over the top.
    const float a = st.share > 1 ? 135.0f : 0.0f;
    const EgSlot& rpm = EG_TRAINER[0];
    EXPECT_TRUE(eg_bright(eg_peak(px, rpm.x + eg_dx(34, s, a), rpm.y + eg_dy(34, s, a)))) << "307 needle";
    EXPECT_FALSE(eg_bright(eg_px(px, rpm.x + eg_dx(34, s, a + 30), rpm.y + eg_dy(34, s, a + 30)))) << "307 beside";
    // 364's pair: oil temperature 200..320, pressure 160..40.
    const EgSlot& oil = EG_TRAINER[1];
    const float t = st.share > 1 ? 320.0f : 260.0f, p = st.share > 1 ? 40.0f : 100.0f;
    EXPECT_TRUE(eg_bright(eg_peak(px, oil.x + eg_dx(32, s, t), oil.y + eg_dy(32, s, t)))) << "364 temperature";
    EXPECT_TRUE(eg_bright(eg_peak(px, oil.x + eg_dx(32, s, p), oil.y + eg_dy(32, s, p)))) << "364 pressure";
    // The clock's second hand at 30 s points down, the minute hand at 93.
    const EgSlot& clk = EG_TRAINER[7];
    EXPECT_TRUE(eg_bright(eg_peak(px, clk.x + eg_dx(40, s, 180), clk.y + eg_dy(40, s, 180)))) << "second hand";
    EXPECT_TRUE(eg_bright(eg_peak(px, clk.x + eg_dx(36, s, 93), clk.y + eg_dy(36, s, 93)))) << "minute hand";
    // Lamps: low vacuum (code 4) lit, low voltage (5) and fuel (6) dark
    // in (a); all lit under the test in (b).
    EXPECT_TRUE(eg_lit(eg_lamp(px, EG_TRAINER[10].x, EG_TRAINER[10].y, s))) << "383";
    EXPECT_EQ(eg_lit(eg_lamp(px, EG_TRAINER[11].x, EG_TRAINER[11].y, s)), st.test) << "384";
    EXPECT_EQ(eg_lit(eg_lamp(px, EG_TRAINER[12].x, EG_TRAINER[12].y, s)), st.test) << "385";
  }
}

TEST_F(EngineGaugesPicture, AirlinerRowAtMidScaleAndOverTheTop) {
  if (!art_ready()) return;
  load_slots(EG_AIRLINER, EG_AIRLINER_SCALE);
  const struct {
    const char* png;
    float       share;
    bool        test;
  } states[] = {{"engine_gauges_airliner_a.png", 0.5f, false}, {"engine_gauges_airliner_b.png", 1.1f, true}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.png);
    ASSERT_NO_FATAL_FAILURE(engines(4, ENGN_JET_HI_BYPASS, st.share));
    nav.mode_ecam = st.test ? 1 : 0;
    for (int& c : stg.ann_code) c = st.test ? 0x1ff : 0;
    if (!st.test) stg.ann_code[4] = 1, stg.ann_code[10] = 0x3;
    draw(st.png, true);
    const std::vector<uint8_t> px = draw(nullptr, false);
    const float s = EG_AIRLINER_SCALE;
    for (int i = 0; i < 4; ++i) {
      // The ECAM N1 dials: straight up in (a); blank in (b).
      const EgSlot& n1 = EG_AIRLINER[i];
      const unsigned tip = eg_peak(px, n1.x + eg_dx(34, s, 0), n1.y + eg_dy(34, s, 0));
      if (!st.test) EXPECT_TRUE(eg_bright(tip)) << "N1 needle " << i;
      // Blank: the ECAM types draw nothing over the backdrop.
      if (st.test)
        for (int k : {0, 4, 8})
          for (float dy : {-20.0f, -8.0f, 8.0f, 16.0f})
            EXPECT_EQ(eg_px(px, EG_AIRLINER[i + k].x + 2, EG_AIRLINER[i + k].y + dy), eg_px(px, 512, 700))
                << "ECAM " << EG_AIRLINER[i + k].type << " at " << dy;
    }
    // 389 twice: engines 0 and 1 lit by code 10 in (a), as every lamp in (b).
    EXPECT_TRUE(eg_lit(eg_lamp(px, EG_AIRLINER[31].x, EG_AIRLINER[31].y, s))) << "389 engine 0";
    EXPECT_TRUE(eg_lit(eg_lamp(px, EG_AIRLINER[32].x, EG_AIRLINER[32].y, s))) << "389 engine 1";
    EXPECT_EQ(eg_lit(eg_lamp(px, EG_AIRLINER[33].x, EG_AIRLINER[33].y, s)), st.test) << "390";
  }
  nav.mode_ecam = 0;
}

// The content tool draws every type of these drawers, placed or not: the
// base image and every layer its drawer reads (the layer list, and the
// lamps and marks a state of the list's test never lights).
TEST_F(EngineGaugesPicture, EveryTypeOfTheseDrawersHasItsArt) {
  if (!art_ready()) return;
  std::vector<int> types;
  for (int t = 166; t <= 172; ++t) types.push_back(t);
  for (int t = 273; t <= 394; ++t) types.push_back(t);
  for (int t : {397, 398, 399, 400, 401, 408, 409, 410, 411, 412, 413, 414, 517, 518, 519, 543, 544, 545, 589, 590,
                591, 592, 614, 615, 616, 617, 619, 620, 621, 623, 624, 625, 631, 632, 633, 640, 642, 645, 646, 655,
                663, 664, 667, 668, 669, 670, 671, 672, 673, 681, 682, 683, 684, 685, 686})
    types.push_back(t);
  const struct {
    int type, layer;
  } extra[] = {{543, 0}, {620, 0}, {621, 0}};
  for (int t : types) {
    std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
    for (char& c : stem)
      if (c == ':') c = '/';
    EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << t << " base";
    unsigned layers = panel_day_layers(t);
    for (const auto& x : extra)
      if (x.type == t) layers |= 1u << x.layer;
    for (int L = 0; L < 4; ++L)
      if (layers >> L & 1)
        EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + "-" + std::to_string(L + 1) + ".png")) << t << " layer " << L;
  }
}
