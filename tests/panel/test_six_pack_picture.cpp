// test_six_pack_picture.cpp -- the trainer's six-pack through the panel pass
// in view 1500 with the generated art and instrument files: two flight
// states written as six_pack_a.png and six_pack_b.png in the build folder
// for a person to look at, and checked at the pixels only the right drawing
// gives (needle tips, the horizon's sky and ground, the DG's north mark).

#include <cmath>
#include <filesystem>

#include "panel/p_eng_asi.h"
#include "panel/p_standard_8.h"
#include "panel/panel_test_support.h"

namespace {

// The trainer's six-pack row (tools/aircraft/panel_layout.txt).
struct SixSlot {
  int   slot, type;
  float x, y;
};
constexpr SixSlot SIX[] = {{1, 499, 76, 352}, {2, 525, 186, 352}, {3, 533, 296, 352},
                           {4, 546, 406, 352}, {5, 556, 516, 352}, {6, 571, 626, 352}};
constexpr float SIX_SCALE = 0.85f;
constexpr unsigned BACKDROP = 0x4D4D4D;

unsigned px_at(const std::vector<uint8_t>& px, float x, float y) {
  const int      X = (int)std::lround(x), Y = (int)std::lround(y);
  const uint8_t* p = &px[((size_t)Y * 1024 + X) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
// A needle's ink: near-white, softened by the texture filter at 0.85.
bool bright(unsigned c) { return (c >> 16 & 0xFF) > 0xA0 && (c >> 8 & 0xFF) > 0xA0 && (c & 0xFF) > 0x98; }
// The brightest of the pixel and its eight neighbours: a needle two or
// three pixels wide may fall beside the rounded point.
unsigned peak_at(const std::vector<uint8_t>& px, float x, float y) {
  unsigned best = 0, best_sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const unsigned c = px_at(px, x + dx, y + dy), sum = (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
      if (sum > best_sum) best = c, best_sum = sum;
    }
  return best;
}
bool sky(unsigned c) { return (c & 0xFF) > 0x90 && (c >> 16 & 0xFF) < 0x60; }
bool ground(unsigned c) { return (c >> 16 & 0xFF) > 0x60 && (c & 0xFF) < 0x50; }
bool red(unsigned c) { return (c >> 16 & 0xFF) > 0xA0 && (c >> 8 & 0xFF) < 0x60; }

// A point at radius r (image pixels) and dial angle 'deg' from slot s.
float dial_x(const SixSlot& s, float r, float deg) { return s.x + r * SIX_SCALE * std::sin(deg * (float)M_PI / 180); }
float dial_y(const SixSlot& s, float r, float deg) { return s.y + r * SIX_SCALE * std::cos(deg * (float)M_PI / 180); }

}  // namespace

// The airliner's row (panel_layout.txt), for a person to look at.
constexpr SixSlot AIRLINER_SIX[] = {{1, 502, 52, 364},  {2, 513, 140, 364}, {3, 521, 228, 364}, {4, 537, 316, 364},
                                    {5, 549, 404, 364}, {6, 555, 492, 364}, {7, 575, 580, 364}};
constexpr float AIRLINER_SCALE = 0.68f;

class SixPackPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    AH_reset_state();
    load_slots(SIX, SIX_SCALE);
    // The trainer's limits (trainer.acfd): 40 kt in the landing
    // configuration, 160 never to exceed; no Mmo.
    veh[0].Vso_kts = 40, veh[0].Vs_kts = 48, veh[0].Vfe_kts = 85, veh[0].Vno_kts = 129, veh[0].Vne_kts = 160;
    veh[0].asi_is_kts = 1, veh[0].Mmo = 0;
    for (int g = 0; g < 4; ++g) flt[0].gyr_force[g] = flt[0].gyr_spin[g] = 1;
    nav.baro_setting_HG[0] = 29.92f;
    skyc.cockpit_lites_on_priv = 0;
  }
  template <size_t N> void load_slots(const SixSlot (&slots)[N], float scale) {
    for (int t = 0; t < VEH_INS; ++t) veh[0].ins_type[t] = -1;
    for (const SixSlot& s : slots) {
      place(s.slot, s.type, s.x, s.y, scale);
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(s.slot, s.type));
    }
  }
  // Indications of one state, then the pass (the flag and director settle
  // over a few seconds of frames), and the frame read before the swap.
  std::vector<uint8_t> draw(float kts, float ft, float bank, float pitch, float hdg, float fpm, const char* png) {
    flt[0].ind_v_kts[0] = kts, flt[0].ind_h_ft[0] = ft, flt[0].ind_vvi_fpm[0] = fpm;
    for (int g = 0; g < 4; ++g) flt[0].ind_phi_deg[g] = bank, flt[0].ind_the_deg[g] = pitch, flt[0].ind_psi_mag[g] = hdg;
    nav.hdg_hold_mag[0] = hdg;
    for (int i = 0; i < 200; ++i) {
      glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      APP_update_panel();
    }
    std::vector<uint8_t> px = test_read_frame(1024, 768);
    EXPECT_TRUE(test_write_build_png(png, 1024, 768, px));
    return px;
  }
};

TEST_F(SixPackPicture, LevelAtOneHundredKnotsAndClimbingTurn) {
  const struct {
    const char* png;
    float       kts, ft, bank, pitch, hdg, fpm;
  } states[] = {{"six_pack_a.png", 100, 1000, 0, 0, 60, 0}, {"six_pack_b.png", 100, 12345, 30, 5, 60, 500}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.png);
    const std::vector<uint8_t> px = draw(st.kts, st.ft, st.bank, st.pitch, st.hdg, st.fpm, st.png);
    // Airspeed: 20..180 over 0..330 degrees, the needle 50 texels long.
    const float asi = (st.kts - 20) / 160 * 330;
    EXPECT_TRUE(bright(peak_at(px, dial_x(SIX[0], 48, asi), dial_y(SIX[0], 48, asi)))) << "ASI needle";
    EXPECT_FALSE(bright(px_at(px, dial_x(SIX[0], 48, asi + 15), dial_y(SIX[0], 48, asi + 15)))) << "ASI beside";
    // Altimeter: the 100-ft pointer at 0.36 h degrees.
    const float alt = std::fmod(0.36f * st.ft, 360.0f);
    EXPECT_TRUE(bright(peak_at(px, dial_x(SIX[2], 44, alt), dial_y(SIX[2], 44, alt)))) << "altimeter pointer";
    EXPECT_FALSE(bright(px_at(px, dial_x(SIX[2], 44, alt + 15), dial_y(SIX[2], 44, alt + 15)))) << "beside it";
    // VVI 571: 0.08 degrees a foot per minute from 9 o'clock.
    const float vvi = st.fpm * 0.08f - 90;
    EXPECT_TRUE(bright(peak_at(px, dial_x(SIX[5], 40, vvi), dial_y(SIX[5], 40, vvi)))) << "VVI needle";
    EXPECT_FALSE(bright(px_at(px, dial_x(SIX[5], 40, vvi + 15), dial_y(SIX[5], 40, vvi + 15)))) << "beside it";
    // Horizon: the line through (sin b, -cos b) x pitch x k, tilted
    // against the bank; sky 10 pixels above it, ground 10 below.
    const float k = 2 * SIX_SCALE, b = st.bank * (float)M_PI / 180;
    // The card's up direction after turning it counter-clockwise by b, and
    // a point of its horizon line 32 pixels right of the card's centre
    // (clear of the aircraft symbol and the pitch lines).
    const float ux = -std::sin(b), uy = std::cos(b);
    const float lx = SIX[1].x - ux * st.pitch * k + 32 * uy, ly = SIX[1].y - uy * st.pitch * k - 32 * ux;
    EXPECT_TRUE(sky(px_at(px, lx + 10 * ux, ly + 10 * uy))) << std::hex << px_at(px, lx + 10 * ux, ly + 10 * uy);
    EXPECT_TRUE(ground(px_at(px, lx - 10 * ux, ly - 10 * uy))) << std::hex << px_at(px, lx - 10 * ux, ly - 10 * uy);
    // DG: the card turned by -heading puts north at -60 degrees.
    EXPECT_TRUE(red(px_at(px, dial_x(SIX[4], 51, -st.hdg), dial_y(SIX[4], 51, -st.hdg)))) << "north mark";
    EXPECT_FALSE(red(px_at(px, dial_x(SIX[4], 51, -st.hdg + 15), dial_y(SIX[4], 51, -st.hdg + 15))));
  }
}

TEST_F(SixPackPicture, AirlinerRowForAPersonToLookAt) {
  load_slots(AIRLINER_SIX, AIRLINER_SCALE);
  // Airliner-like limits for the picture: flaps from 110 kt, white to 180,
  // green from 125 to 340, 365 never to exceed, Mmo 0.84.
  veh[0].Vso_kts = 110, veh[0].Vs_kts = 125, veh[0].Vfe_kts = 180, veh[0].Vno_kts = 340, veh[0].Vne_kts = 365;
  veh[0].Mmo = 0.84f, veh[0].has_DC_fd = 1;
  con.lcl_a = 340.29f, con.lcl_sig = 1.0f;
  flt[0].Mach = 0.3f, flt[0].ind_v_kts[0] = 250, flt[0].ind_h_ft[0] = 12345, flt[0].ind_vvi_fpm[0] = 1500;
  for (int g = 0; g < 4; ++g) flt[0].ind_phi_deg[g] = 30, flt[0].ind_the_deg[g] = 5, flt[0].ind_psi_mag[g] = 60;
  const SixSlot& ah = AIRLINER_SIX[2];
  for (int i = 0; i < 200; ++i) {
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    APP_update_panel();
    // The glass horizon with avionics power, which this fixture's buses
    // do not give the pass.
    context_for(ah.slot, ah.type, AIRLINER_SCALE, ah.x, ah.y);
    ins_avio = 1;
    update_art_horiz();
    mnw.win_x = mnw.win_y = 0.0f;  // the panel's origin, as the pass wants it
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("six_pack_airliner.png", 1024, 768, px));
  // The line passes 1.5 pixels below the centre: sky 20 above, ground 20
  // below.
  EXPECT_TRUE(sky(px_at(px, ah.x, ah.y + 20))) << std::hex << px_at(px, ah.x, ah.y + 20);
  EXPECT_TRUE(ground(px_at(px, ah.x, ah.y - 20))) << std::hex << px_at(px, ah.x, ah.y - 20);
  veh[0].has_DC_fd = 0;
}

// The flight instruments on neither of our panels, from their generated
// art at full scale, in state (b) over the start field: the ball, the
// globe, the two EFIS horizons and the two EFIS vertical-speed elements.
constexpr SixSlot UNPLACED[] = {{1, 531, 150, 560}, {2, 532, 300, 560}, {3, 236, 450, 560},
                                {4, 237, 600, 560}, {5, 238, 750, 560}, {6, 239, 900, 560}};

TEST_F(SixPackPicture, UnplacedFlightArtForAPersonToLookAt) {
  load_slots(UNPLACED, 1.0f);
  flt[0].ind_vvi_fpm[0] = 500, flt[0].dob_lat = 34.1, flt[0].dob_lon = -117.2, flt[0].psi = 60;
  for (int g = 0; g < 4; ++g) flt[0].ind_phi_deg[g] = 30, flt[0].ind_the_deg[g] = 5, flt[0].ind_psi_mag[g] = 60;
  nav.vvi_hold_fpm = 1000, nav.HSI_sel[0] = 0, nav.nav_type[0] = 4, nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -1;
  glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const SixSlot& s : UNPLACED) {
    context_for(s.slot, s.type, 1.0f, s.x, s.y);
    ins_avio = 1;
    if (s.type == 238)
      update_eng_asi(0, 0);
    else if (s.type == 239)
      update_VVI();
    else
      update_art_horiz();
    mnw.win_x = mnw.win_y = 0.0f;
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("six_pack_unplaced.png", 1024, 768, px));
  // Horizons: 30 degrees right bank tilts the horizon against it, the nose
  // 5 up lowers it (the ball by 1.83 pixels a degree, the cards by 2): 32
  // pixels right along the tilted horizon from the centre (clear of the
  // symbol and the pitch marks), sky 20 pixels up the tilted vertical and
  // ground 30 down.
  const float ux = -std::sin(30 * (float)M_PI / 180), uy = std::cos(30 * (float)M_PI / 180);
  for (int i : {0, 2, 3}) {
    const SixSlot& s = UNPLACED[i];
    const float    x = s.x + 32 * uy, y = s.y - 32 * ux;
    EXPECT_TRUE(sky(px_at(px, x + 20 * ux, y + 20 * uy))) << s.type << std::hex << " " << px_at(px, x + 20 * ux, y + 20 * uy);
    EXPECT_TRUE(ground(px_at(px, x - 30 * ux, y - 30 * uy))) << s.type << std::hex << " " << px_at(px, x - 30 * ux, y - 30 * uy);
  }
  // The globe: the map fills the window around the symbol.
  EXPECT_NE(px_at(px, UNPLACED[1].x + 30, UNPLACED[1].y), BACKDROP);
  EXPECT_NE(px_at(px, UNPLACED[1].x - 30, UNPLACED[1].y + 30), BACKDROP);
  // 238: -2000..2000 fpm over 210..330 degrees about (40, 0): 500 fpm at
  // 285 degrees. 239: the uncalibrated angle minus 90 about (36, 0).
  const struct {
    const SixSlot& s;
    float          px, angle, r;
  } needles[] = {{UNPLACED[4], 40, 285, 50}, {UNPLACED[5], 36, VVI_el_angle(500) - 90, 45}};
  for (const auto& n : needles) {
    const float rad = n.angle * (float)M_PI / 180, side = (n.angle + 15) * (float)M_PI / 180;
    EXPECT_TRUE(bright(peak_at(px, n.s.x + n.px + n.r * std::sin(rad), n.s.y + n.r * std::cos(rad)))) << n.s.type;
    EXPECT_FALSE(bright(px_at(px, n.s.x + n.px + n.r * std::sin(side), n.s.y + n.r * std::cos(side)))) << n.s.type;
  }
}

// Every type whose art the tool draws, in a grid at 0.7 over its base image,
// in state (b): for a person to look at (six_pack_family.png); the preset
// dial 505's needle checked at its tip.
TEST_F(SixPackPicture, EveryTypesArtForAPersonToLookAt) {
  std::vector<int> types;
  for (int t = 499; t <= 514; ++t) types.push_back(t);
  types.push_back(570);
  for (int t = 520; t <= 530; ++t) types.push_back(t);
  for (int t : {533, 534, 535, 536, 537, 538, 539, 540, 541, 542, 546, 547, 548, 549, 550, 554, 555, 556, 665})
    types.push_back(t);
  for (int t = 571; t <= 580; ++t) types.push_back(t);
  constexpr float SCALE = 0.7f;
  constexpr int   BASE_SLOT = 640;  // a texture slot no overlay layer uses
  for (int t = 0; t < VEH_INS; ++t) veh[0].ins_type[t] = -1;
  auto where = [](size_t i) { return std::pair<float, float>{60.0f + 100.0f * (i % 10), 700.0f - 100.0f * (i / 10)}; };
  for (size_t i = 0; i < types.size(); ++i) {
    std::string stem = ins_path[types[i]].substr(0, ins_path[types[i]].size() - 4);
    for (char& c : stem)
      if (c == ':') c = '/';
    for (int L = 0; L < 4; ++L) {
      const std::string f = stem + "-" + std::to_string(L + 1) + ".png";
      if (std::filesystem::exists(bmp_path + f)) {
        ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + (int)i,
                                      TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f))
            << f;
      }
    }
  }
  veh[0].Mmo = 0.3f;
  con.lcl_a = 340.29f, con.lcl_sig = 1.0f;
  flt[0].ind_v_kts[0] = 100, flt[0].ind_h_ft[0] = 12345, flt[0].ind_vvi_fpm[0] = 500, flt[0].Mach = 0.15f;
  for (int g = 0; g < 4; ++g) flt[0].ind_phi_deg[g] = 30, flt[0].ind_the_deg[g] = 5, flt[0].ind_psi_mag[g] = 60;
  flt[0].ind_TR_roll_deg[0] = flt[0].ind_TR_hdng_deg[0] = 10, flt[0].ind_slip_deg = 5;
  glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (size_t i = 0; i < types.size(); ++i) {
    const int t = types[i];
    const auto [x, y] = where(i);
    // The base image, as the aircraft's panel carries it.
    std::string base = ins_path[t];
    for (char& c : base)
      if (c == ':') c = '/';
    if (std::filesystem::exists(bmp_path + base) &&
        tman.load_texture(1, TEX_LOAD_TEXTURE, BASE_SLOT, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, base)) {
      OGL_setstate(1, 1, 3, 5, 9, 11);
      tman.bind_ref(BASE_SLOT, 0, 0);
      OGL_setcolorINDEX(0, 1.0f);
      const float w = tman.tex_dx_vis(BASE_SLOT) * SCALE / 2, h = tman.tex_dy_vis(BASE_SLOT) * SCALE / 2;
      const float s = tman.tex_dx_vis(BASE_SLOT) / tman.tex_dx_tot(BASE_SLOT), v = tman.tex_dy_vis(BASE_SLOT) / tman.tex_dy_tot(BASE_SLOT);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(x - w, y - h);
      glTexCoord2f(0, v), glVertex2f(x - w, y + h);
      glTexCoord2f(s, v), glVertex2f(x + w, y + h);
      glTexCoord2f(s, 0), glVertex2f(x + w, y - h);
      glEnd();
    }
    context_for((int)i, t, SCALE, x, y);
    ins_avio = ins_esys = 1;
    if (t <= 514 || t == 570) update_eng_asi(0, 0);
    else if (t <= 532) update_art_horiz();
    else if (t <= 542) update_altitude();
    else if (t == 546) update_turn();
    else if (t == 547) update_needle();
    else if (t <= 550) update_slip();
    else if (t <= 556 || t == 665) update_DG();
    else update_VVI();
    mnw.win_x = mnw.win_y = 0.0f;
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("six_pack_family.png", 1024, 768, px));
  ins_type = 505;
  const float a = asi_to_ang(100);
  const auto [x, y] = where(6);  // 505
  const float r = 44 * SCALE, rad = a * (float)M_PI / 180, side = (a + 20) * (float)M_PI / 180;
  EXPECT_TRUE(bright(peak_at(px, x + r * std::sin(rad), y + r * std::cos(rad)))) << "505 needle";
  EXPECT_FALSE(bright(px_at(px, x + r * std::sin(side), y + r * std::cos(side)))) << "505 beside";
}

// The art tool draws every type of these drawers, placed or not: the base
// image and the overlay layers each drawer reads. The horizon cards cover
// the window's corners at 55 degrees of pitch on their pitch scale.
TEST_F(SixPackPicture, EveryTypeOfTheseDrawersHasItsArt) {
  struct Art {
    int         first, last;
    const char* layers;  // overlay files: "1" for "-1.png" ...
  };
  const Art table[] = {
      {499, 499, "24"}, {500, 500, "1234"}, {501, 501, "24"}, {502, 502, "1234"}, {503, 503, "24"}, {504, 504, "1234"},
      {505, 507, "2"},  {508, 508, "123"},  {509, 509, "2"},  {510, 510, "123"},  {511, 511, "2"},
      {512, 512, "13"}, {513, 513, "24"},   {514, 514, "13"}, {570, 570, "24"},   {580, 580, "13"},
      {520, 532, "1234"}, {236, 237, "1234"}, {238, 238, "234"}, {239, 239, "123"},
      {533, 534, "123"},  {535, 535, "2"},  {536, 538, "123"}, {539, 539, "2"},   {540, 541, "123"}, {542, 542, "13"},
      {546, 546, "23"},   {547, 547, "2"},  {548, 550, "23"},  {554, 556, "123"}, {665, 665, "13"}, {571, 579, "2"},
  };
  for (const Art& a : table)
    for (int t = a.first; t <= a.last; ++t) {
      std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
      for (char& c : stem)
        if (c == ':') c = '/';
      EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << t << " base";
      for (const char* L = a.layers; *L; ++L)
        EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + "-" + *L + ".png")) << t << " layer " << *L;
    }
  // The card at 55 degrees of pitch, banked 0 and 45 degrees: no backdrop
  // shows at the corners of the bezel's opening (the glass displays' square
  // of +-54, the gyros' circle of radius 56).
  std::vector<uint8_t> px;  // one buffer for every frame
  for (int t : {520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 236, 237}) {
    std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
    for (char& c : stem)
      if (c == ':') c = '/';
    for (int L = 0; L < 4; ++L)
      ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                    stem + "-" + std::to_string(L + 1) + ".png"));
    const bool glass = t <= 522 || t == 236 || t == 237;
    for (float the : {55.0f, -55.0f})
      for (float phi : {0.0f, 45.0f}) {
        for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = the, flt[0].ind_phi_deg[g] = phi;
        glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        context_for(0, t, 1.0f, 512, 384);
        ins_avio = 1;
        update_art_horiz();
        mnw.win_x = mnw.win_y = 0.0f;
        test_read_frame_into(px, 1024, 768);
        const float d = glass ? 52.0f : 54.0f / std::sqrt(2.0f);
        for (float sx : {-d, d})
          for (float sy : {-d, d})
            EXPECT_NE(px_at(px, 512 + sx, 384 + sy), BACKDROP) << t << " pitch " << the << " bank " << phi << " corner " << sx << "," << sy;
      }
  }
}
