// test_synvis_orbiter.cpp -- the synthetic-vision and camera displays (227
// to 229) and the orbiter's entry displays (230 to 232): sectors, steering,
// region test, sky colours; read-outs, approach fixes, pages and ranges.

#include <cmath>

#include "avionics/p_orbiter.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/p_synvis.h"
#include "panel_test_support.h"
#include "scenery/fin_scn.h"

namespace {

// The overlay frames one drawer call drew.
std::vector<PanelOverlayCall>& overlays() {
  // The list is a function-local static because the drawers report through a plain function
  // pointer, which can carry no fixture. It outlives a test, so whoever counts frames clears it
  // before the draw in question.
  static std::vector<PanelOverlayCall> v;
  return v;
}
void note_overlay(const PanelOverlayCall& c) { overlays().push_back(c); }

// A palette colour as the back buffer holds it, 0xRRGGBB.
unsigned palette_rgb(int index) {
  // The index goes through the same palette lookup the panel offers, at brightness 1, so an
  // expected colour follows the palette when that changes.
  float rgba[4] = {0, 0, 0, 1};
  OGL_colorINDEX_rgba(index, 1.0f, rgba);
  // Clamp first, then round to a byte: 0.5 gives 127.5 and so 128, and a component above 1 cannot
  // spill into its neighbour when the three are packed.
  auto c = [](float v) { return (unsigned)std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f); };
  return c(rgba[0]) << 16 | c(rgba[1]) << 8 | c(rgba[2]);
}
bool near_rgb(unsigned a, unsigned b, int tol = 3) {
  // Blue, green and red are compared one by one at shifts 0, 8 and 16. The casts to int matter: an
  // unsigned difference would wrap below zero. With the default tolerance 0x102030 and 0x102033
  // are near, 0x102030 and 0x102034 are not.
  for (int sh = 0; sh <= 16; sh += 8)
    if (std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255)) > tol) return false;
  return true;
}

// Fixture for the drawers called directly, without the panel pass. The airports, navaids, runway
// geometry, weapons and display state are globals, so SetUp empties or presets them and a test
// adds just what it needs.
class SynVisOrbiter : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so this one has to stop
    // by itself before it works without a window.
    if (HasFatalFailure()) return;
    HITS_test_reset();
    vec_apt.clear(), vec_nav.clear(), vec_rwy_geo.clear();
    // With -1 in the slots, no local airport number left by an earlier test can lead into the new
    // airport list.
    for (int& a : apt_lcl_to_wrl) a = -1;
    con.planet_rad = 6378145.0f;
    env.lat_sou = 34.0f, env.lon_wes = -118.0f;
    ren.ins_brt       = 1.0f;
    ren.current_alpha = 1.0f;
    atm.vis_sky       = 30000.0f;
    // Fresh value-initialised weapons: type 0, attached, both steering ratios 0. The tests then
    // index this list directly, up to weapon 9.
    veh[0].wpn.assign(VEH_WPN, wpn_struct{});
    ins_avio = 1;
    ORB_test_reset();
    HITS_test_set_box({});
    // Cleared before the hook is bound, so a test starts with no frames left over from the one
    // before.
    overlays().clear();
    PANEL_test_overlay_bind(note_overlay);
  }
  void TearDown() override {
    // The hook is global, so it is taken off here; otherwise draws of later fixtures would go on
    // filling the list.
    PANEL_test_overlay_bind(nullptr);
    vec_apt.clear(), vec_nav.clear(), vec_rwy_geo.clear();
    for (int& a : apt_lcl_to_wrl) a = -1;
    PanelGL::TearDown();
  }
  // One slot of 'type' at the window's centre, drawn once.
  void draw(int type, void (*drawer)()) {
    context_for(0, type, 1.0f, 512.0f, 384.0f);
    // Power is set after context_for, next to the drawer call, so the drawer sees it whatever the
    // context set up. A case that wants no power must therefore call context_for and the drawer
    // itself.
    ins_avio = 1;
    drawer();
  }
  // An airport whose first runway of length len (m) lies along x from
  // (cx - len/2, cz) to (cx + len/2, cz): one geometry of two pieces.
  static int add_airport(float cx, float cz, float len, bool with_geo = true) {
    vec_apt_struct a{};
    vec_rwy_struct r{};
    r.len     = len;
    // The index is taken before the geometry is pushed, so it is the place the new entry will get.
    // 99 lies past the end of the short lists built here and stands for a runway whose geometry is
    // absent.
    r.geo_ind = with_geo ? (int)vec_rwy_geo.size() : 99;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    if (with_geo) {
      vec_rwy_geo_struct g;
      vec_rwy_pol_struct p{};
      // Each piece gets just its points 0 and 1, an edge 40 m wide across one end of the runway.
      // For cx 5000 and len 1000 the edges lie at x 4500 and 5500, so the middle between the first
      // and last piece is (cx, cz).
      p.xyz[0][0] = cx - 0.5f * len, p.xyz[0][2] = cz - 20, p.xyz[1][0] = cx - 0.5f * len, p.xyz[1][2] = cz + 20;
      g.vec_rwy_pol.push_back(p);
      p.xyz[0][0] = cx + 0.5f * len, p.xyz[0][2] = cz - 20, p.xyz[1][0] = cx + 0.5f * len, p.xyz[1][2] = cz + 20;
      g.vec_rwy_pol.push_back(p);
      vec_rwy_geo.push_back(g);
    }
    const int local = (int)vec_apt.size() - 1;
    // Local and world numbers are made equal, so the returned number serves for both lists. This
    // holds while the airports fit the local slots.
    apt_lcl_to_wrl[local] = local;
    return local;
  }
};

// ---------------------------------------------------------------------------
// Synthetic vision and cameras
// ---------------------------------------------------------------------------

TEST_F(SynVisOrbiter, HeadingSectorsAndTheBoxEachCovers) {
  struct Case {
    float psi;
    int   sector;
    const char* note;
  } cases[] = {
      {0.0f, 1, "north"},        {44.99f, 1, "just below 45"}, {45.0f, 2, "45 exactly: sector 2"},
      {134.9f, 3, ""},           {180.0f, 5, "south"},         {314.99f, 7, ""},
      {315.0f, 8, "315: sector 8"}, {359.99f, 8, ""},          {-45.0f, 8, "-45 is 315"},
      {405.0f, 2, "405 is 45"},  {NAN, 1, "not a number"},
  };
  // Sectors are 45 degrees wide, numbered from 1 at north, and the lower edge belongs to the
  // sector: 134.9 / 45 is 2.998, so sector 3. Headings outside 0 to 360 are wrapped first.
  for (const Case& c : cases) EXPECT_EQ(HITS_sector(c.psi), c.sector) << c.psi << " " << c.note;

  // The box drawn: R 7 nm about the eye at (1000, 50, -2000); the side
  // behind the view collapses to the eye.
  ren.view_xyz[0] = 1000, ren.view_xyz[1] = 50, ren.view_xyz[2] = -2000;
  // The box reaches a tenth beyond the 7 nm range: 1.1 x 7 x 1852 is about 14260 m each way. North
  // is toward smaller z, so a view to the north keeps the lo_z side.
  const float E = 1.1f * 7.0f * con.nmtomtrs;
  struct BoxCase {
    float psi, lo_x, hi_x, lo_z, hi_z;
  } boxes[] = {
      {10, 1000 - E, 1000 + E, -2000 - E, -2000},      // looking north: nothing south
      {45, 1000, 1000 + E, -2000 - E, -2000 + E},      // sector 2: nothing west
      {200, 1000 - E, 1000 + E, -2000, -2000 + E},     // sector 5: nothing north
      {315, 1000 - E, 1000 + E, -2000 - E, -2000},     // sector 8: nothing south
      {270, 1000 - E, 1000, -2000 - E, -2000 + E},     // sector 7: nothing east
  };
  for (const BoxCase& b : boxes) {
    // The heading is read when the display draws, and the box can be read back only after that.
    flt[0].psi = b.psi;
    draw(227, HITS_render);
    const HITS_box h = HITS_test_box();
    EXPECT_NEAR(h.lo_x, b.lo_x, 1) << b.psi;
    EXPECT_NEAR(h.hi_x, b.hi_x, 1) << b.psi;
    EXPECT_NEAR(h.lo_z, b.lo_z, 1) << b.psi;
    EXPECT_NEAR(h.hi_z, b.hi_z, 1) << b.psi;
  }
}

TEST_F(SynVisOrbiter, WeaponCameraSteersInsideItsBoxOnly) {
  stg.bom_armed          = 1;
  veh[0].wpn[3].type     = HITS_WPN_GUIDED_A;
  // A starting value that no case expects, so the first case passes only if the drawer wrote both
  // ratios.
  veh[0].wpn[3].rudd_rat = veh[0].wpn[3].elev_rat = 0.25f;
  struct Case {
    float dx, dy;
    int   held;
    float rudd, elev;
    const char* note;
  } cases[] = {
      {9, -62 - 9, 1, 1, 1, "(+9, -9) from the box centre: full right and up"},
      {-4.5f, -62 + 4.5f, 1, -0.5f, -0.5f, "half way the other way"},
      {15, -62 + 15, 1, 1, -1, "the box's corner, limited"},
      {16, -62, 1, 1, -1, "outside the box: kept"},
      {0, -62 - 16, 1, 1, -1, "below the box: kept"},
      {3, -62, 0, 1, -1, "not held: kept"},
  };
  // The cases run in order on one weapon. Steering is the offset from (0, -62) divided by 9 and
  // limited to 1: 15 / 9 is 1.67 and gives 1. The three cases marked kept expect what the corner
  // case left, 1 and -1.
  for (const Case& c : cases) {
    PanelMouse m;
    m.dx = c.dx, m.dy = c.dy, m.held = c.held;
    // The mouse gets the same centre, 512 and 384, at which draw puts the display.
    set_panel_mouse(m, 512, 384);
    draw(229, HITS_render);
    EXPECT_FLOAT_EQ(veh[0].wpn[3].rudd_rat, c.rudd) << c.note;
    EXPECT_FLOAT_EQ(veh[0].wpn[3].elev_rat, c.elev) << c.note;
  }
}

// A weapon in flight has free_flyer 1 and action_mode 1. Without one the camera takes the
// highest-numbered guided weapon still attached, here 5, as 7 is no guided type and 9 is released.
TEST_F(SynVisOrbiter, WeaponCameraRidesTheWeaponInFlightElseTheLastAttached) {
  stg.bom_armed = 1;
  auto& w       = veh[0].wpn;
  w[2].type = HITS_WPN_GUIDED_B, w[2].x = 200;
  w[5].type = HITS_WPN_GUIDED_A, w[5].x = 500;
  w[7].type = 9, w[7].x = 700;  // not guided
  w[9].type = HITS_WPN_GUIDED_A, w[9].x = 900, w[9].free_flyer = 1, w[9].action_mode = 2;  // released, not flying
  PanelMouse m;
  // The pointer is 9 right of and 9 below the steering box's centre, full deflection. The weapon
  // the camera chose is then known by its ratio of 1.
  m.dx = 9, m.dy = -71, m.held = 1;
  set_panel_mouse(m, 512, 384);
  draw(229, HITS_render);
  EXPECT_FLOAT_EQ(w[5].rudd_rat, 1.0f) << "the last attached guided weapon";
  EXPECT_FLOAT_EQ(w[2].rudd_rat, 0.0f);
  // Weapon 5 keeps the 1 from the first draw, so the proof that the choice moved is weapon 2 going
  // from 0 to 1.
  w[2].free_flyer = 1, w[2].action_mode = 1;
  draw(229, HITS_render);
  EXPECT_FLOAT_EQ(w[2].rudd_rat, 1.0f) << "the weapon in flight wins";

  // No armed bombs, no guided weapon, no power: nothing drawn at all.
  struct Case {
    int armed, guided, avio;
    const char* note;
  } empty[] = {{0, 1, 1, "bombs not armed"}, {1, 0, 1, "no guided weapon"}, {1, 1, 0, "no power"}};
  for (const Case& c : empty) {
    stg.bom_armed = c.armed;
    if (!c.guided)
      for (auto& x : w) x.type = 0;
    overlays().clear();
    // The context is set by hand here because draw would switch the power back on.
    context_for(0, 229, 1.0f, 512, 384);
    ins_avio = c.avio;
    HITS_render();
    EXPECT_TRUE(overlays().empty()) << c.note;
  }
  // With a weapon the frame is drawn once at the picture's offset.
  w[4].type     = HITS_WPN_GUIDED_A;
  stg.bom_armed = 1;
  overlays().clear();
  draw(229, HITS_render);
  // A fatal check, since the next line reads element 0.
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_FLOAT_EQ(overlays()[0].y, 7.0f);
}

// The allowance is 0.55 of the runway's length, 550 m for these 1000 m runways, on each axis by
// itself. So (10400, 10400) is in, 400 beyond on both axes, while (10400, 10600) fails on z alone.
TEST_F(SynVisOrbiter, RegionTestTakesTheFirstRunwaysCentreWithinHalfALengthAndMore) {
  HITS_test_set_box({0, 0, 10000, 10000});
  struct Case {
    float cx, cz, len;
    int   in;
    const char* note;
  } cases[] = {
      {5000, 5000, 1000, 1, "inside"},
      {10000 + 500, 5000, 1000, 1, "straddles the east edge: centre 0.5 lengths out"},
      {10000 + 549, 5000, 1000, 1, "centre just within 0.55 lengths"},
      {10000 + 551, 5000, 1000, 0, "centre just beyond 0.55 lengths"},
      {5000, -540, 1000, 1, "north edge"},
      {-560, 5000, 1000, 0, "west, beyond"},
      {10400, 10400, 1000, 1, "corner: both within"},
      {10400, 10600, 1000, 0, "corner: z beyond"},
  };
  for (const Case& c : cases) {
    // Airports pile up from case to case. That does no harm, as each question names the local
    // number just returned.
    const int local = add_airport(c.cx, c.cz, c.len);
    EXPECT_EQ(HITS_in_region(local), c.in) << c.note;
  }
  // What has no runway centre answers 0 without reading past a list.
  const int no_geo = add_airport(5000, 5000, 1000, false);
  EXPECT_EQ(HITS_in_region(no_geo), 0) << "runway without geometry";
  // Pushed by hand, because add_airport gives every airport a runway.
  vec_apt.push_back(vec_apt_struct{});
  apt_lcl_to_wrl[vec_apt.size() - 1] = (int)vec_apt.size() - 1;
  EXPECT_EQ(HITS_in_region((int)vec_apt.size() - 1), 0) << "airport without a runway";
  const int empty_geo = add_airport(5000, 5000, 1000);
  // The geometry just added is the last in the list, so emptying it leaves the runway with a valid
  // index to an entry that has no pieces.
  vec_rwy_geo.back().vec_rwy_pol.clear();
  EXPECT_EQ(HITS_in_region(empty_geo), 0) << "geometry without pieces";
  apt_lcl_to_wrl[50] = 12345;
  EXPECT_EQ(HITS_in_region(50), 0) << "world index past the list";
  // The first numbers outside the local slots on either side; they must be turned away before the
  // slot table is read.
  EXPECT_EQ(HITS_in_region(-1), 0);
  EXPECT_EQ(HITS_in_region(APT_LCL_SLOTS), 0);
}

TEST_F(SynVisOrbiter, SkyColoursByDayAndNightAndTheRangeNeverZero) {
  // The picture's top rows are the backdrop: no scenery is loaded.
  const float b = 0.9f;
  // A brightness other than 1, so a sky drawn without the instrument brightness would miss the
  // expected colour.
  ren.ins_brt   = b;
  struct Case {
    int   type;
    float lighting;
    float vis_sky;
    bool  green;
    float range;
    const char* note;
  } cases[] = {
      {227, 1.0f, 30000, false, 7 * 1852.0f, "synthetic vision, day"},
      {227, 0.3f, 30000, false, 7 * 1852.0f, "synthetic vision keeps its sky in the dark"},
      {228, 0.3f, 5000, true, 5000, "camera at night: green"},
      {228, 1.0f, 0, false, 1, "no visibility: a metre"},
      {228, 1.0f, -50, false, 1, "negative visibility counts as none"},
      {228, 1.0f, NAN, false, 1, "visibility not a number"},
  };
  // The range is 7 nm for 227 whatever the visibility, and the visibility itself for 228, held to
  // at least 1 m. Zero, negative and NaN all end at that 1 m, which keeps the view's depth usable.
  for (const Case& c : cases) {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = c.lighting;
    atm.vis_sky       = c.vis_sky;
    // Cleared for every case, or the sky of the previous picture could pass for the new one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(c.type, HITS_render);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.note;
    // The tolerance is a thousandth of the range: about 13 m at 7 nm, but 1 mm at the 1 m limit.
    EXPECT_NEAR(HITS_test_range_mtr(), c.range, c.range * 1e-3f) << c.note;
    EXPECT_EQ(HITS_test_night(), c.green ? 1 : 0) << c.note;
    // Window y counts upward, so these rows are near the top of the picture. The camera's row
    // includes the 7 pixels by which its picture is offset.
    const float    top = c.type == 227 ? 384 + 80 : 384 + 7 + 60;
    const unsigned px  = pixel_at(512, (int)top);
    const float    k   = c.type == 227 ? b : b * c.lighting * 0.99f;
    if (c.green) {
      // Green must stand clear of twice the other channel plus 10, so a black pixel fails: with
      // red at 20, green has to exceed 50.
      EXPECT_GT((px >> 8) & 255, 2 * ((px >> 16) & 255) + 10) << c.note;
      EXPECT_GT((px >> 8) & 255, 2 * (px & 255) + 10) << c.note;
    } else if (c.type == 227) {
      // At brightness 0.9 the day sky comes to about 161, 184 and 230.
      const unsigned sky = (unsigned)std::lround(0.7f * k * 255) << 16 | (unsigned)std::lround(0.8f * k * 255) << 8 |
                           (unsigned)std::lround(k * 255);
      EXPECT_TRUE(near_rgb(px, sky, 3)) << c.note << std::hex << " got " << px << " want " << sky;
    }
  }
  // Outside the picture nothing was drawn.
  EXPECT_EQ(pixel_at(512 + 100, 384), 0u);
}

// ---------------------------------------------------------------------------
// Primary display
// ---------------------------------------------------------------------------

TEST_F(SynVisOrbiter, PrimaryReadOutCells) {
  // Three digit cells in all: three whole places with no decimals, or two whole places, the point
  // and one decimal. Leading zeros are blanked, but a zero after a shown digit stays, as in 104. A
  // minus adds a dash in front.
  constexpr int B = NUM_lead_zero, P = NUM_period, D = NUM_dash;
  struct Case {
    float v;
    int   decimals;
    std::vector<int> cells;  // cells left to right
    const char* note;
  } cases[] = {
      {0.0f, 1, {B, B, P, B}, "zero: blank cells and the point"},
      {-5.3f, 1, {D, B, 5, P, 3}, "-5.3: dash, blank, 5, point, 3"},
      {-2.0f, 0, {D, B, B, 2}, "-2 ft/s: dash, blank, blank, 2"},
      {250.0f, 0, {2, 5, 0}, "250 k-ft"},
      {60.0f, 0, {B, 6, 0}, "60,000 ft: blank, 6, 0"},
      {40.0f, 1, {4, 0, P, 0}, "40.0"},
      {7.04f, 1, {B, 7, P, 0}, "7.0"},
      {1234.0f, 0, {2, 3, 4}, "four digits: the last three"},
      {4398046511104.0f, 0, {1, 0, 4}, "2^42: no int overflow, the last three digits"},
      {NAN, 1, {B, B, P, B}, "not a number: blank, no dash"},
      {-INFINITY, 0, {B, B, B}, "infinite: blank, no dash"},
  };
  for (const Case& c : cases) {
    // Room for six cells; the longest read-out in the table has five, the dash, two whole places,
    // the point and the decimal.
    ORB_cell out[6];
    const int n = ORB_readout_cells(c.v, c.decimals, out);
    std::vector<int> got;
    for (int i = 0; i < n; ++i) got.push_back(out[i].cell);
    // Comparing whole vectors checks the count as well as the cells.
    EXPECT_EQ(got, c.cells) << c.note;
    // Places run on from the dash's -1, rows 2, 1, 0 for the digits.
    for (int i = 1; i < n; ++i) EXPECT_EQ(out[i].place, out[i - 1].place + 1) << c.note;
  }
}

TEST_F(SynVisOrbiter, PrimaryTapeValues) {
  struct Case {
    float alpha, speed_ms, vvi_fpm, h_ft, g_axil;
    int   emer;
    float alph, vert, alt;
    const char* note;
  } cases[] = {
      {40, 0, 0, 0, 0, 0, 0, 0, 0, "40 degrees standing: the tape reads 0"},
      {-5.3f, 50, -120, 250000, 0, 0, -5.3f, -2, 250, "moving; -120 ft/min; 250,000 ft"},
      {10, 0.5f, 600, 1000, 0, 1, 5, 10, 1, "slow: half the angle; the standby source"},
  };
  // Vertical speed goes from ft/min to ft/s, -120 to -2, and height to thousands of feet. The
  // angle of attack is faded by speed near standstill: at 0.5 m/s, 10 degrees read 5.
  for (const Case& c : cases) {
    flt[0].alpha = c.alpha, flt[0].V_msc = c.speed_ms;
    flt[0].ind_vvi_fpm[c.emer] = c.vvi_fpm, flt[0].ind_h_ft[c.emer] = c.h_ft;
    // The source not selected holds 99999, so a read from the wrong one cannot pass unnoticed.
    flt[0].ind_vvi_fpm[1 - c.emer] = flt[0].ind_h_ft[1 - c.emer] = 99999;
    flt[0].g_axil = -1.0f;
    context_for(0, 230, 1.0f, 512, 384);
    // The source is chosen after context_for and before the drawer, for the same reason as the
    // power.
    ins_avio = 1, ins_emer01 = c.emer;
    update_orb_prim();
    float v[5];
    ORB_test_prim_values(v);
    EXPECT_NEAR(v[0], c.alph, 1e-4) << c.note;
    EXPECT_NEAR(v[2], c.vert, 1e-4) << c.note;
    EXPECT_NEAR(v[3], c.alt, 1e-4) << c.note;
    EXPECT_NEAR(v[4], con.g * con.mtrstoft, 1e-3) << "1 g of deceleration in ft/s^2";
  }
  // A shared global: later draws expect the normal source again.
  ins_emer01 = 0;
  // The background of each tape in colour 62, centred as the table puts it.
  const unsigned bg = palette_rgb(62);
  const int      centres[5][2] = {{-100, 70}, {-70, 70}, {70, 70}, {100, 70}, {-100, -70}};
  // Each tape is sampled 10 right of and 45 below its centre; for the first that is the pixel
  // (422, 409).
  for (const auto& c : centres) EXPECT_EQ(pixel_at(512 + c[0] + 10, 384 + c[1] - 45), bg) << c[0] << "," << c[1];
}

// ---------------------------------------------------------------------------
// Horizontal situation display
// ---------------------------------------------------------------------------

class OrbiterApproach : public SynVisOrbiter {
protected:
  // KSBD-like runway: threshold at the origin's south end, heading 0 (north).
  void SetUp() override {
    SynVisOrbiter::SetUp();
    // The steps below write into lists and state that the base fixture must have prepared.
    if (HasFatalFailure()) return;
    vec_apt_struct a{};
    std::snprintf(a.apt_id, sizeof a.apt_id, "KTST");
    a.ele_mtrs = 300;
    vec_rwy_struct r{};
    r.lat = 34.1f, r.lon = -117.2f, r.psi_true = 0.0f, r.len = 3000.0f;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, a.ele_mtrs);
    // The runway's position is its middle and z grows southward, so half of the 3000 m added to z
    // gives the threshold of a runway heading north.
    T_x = x, T_z = z + 1500.0;  // the runway's south end
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    std::snprintf(nav.nav_id[NAV_GPS], NAV_ID_CHARS, "KTST");
    // The sine and cosine are stored beside the heading and nothing here derives them, so a test
    // that turns the aircraft must set all three.
    flt[0].psi = 0, flt[0].sin_psi = 0, flt[0].cos_psi = 1;
  }
  // The aircraft 'out_nm' south of the threshold on the centreline.
  void place(double out_nm, double east_nm = 0) {
    // World x grows to the east and z to the south, hence both offsets are added.
    flt[0].dob_x = T_x + east_nm * con.nmtomtrs;
    flt[0].dob_z = T_z + out_nm * con.nmtomtrs;
  }
  void frame() { draw(231, update_orb_horz); }
  double T_x = 0, T_z = 0;
};

TEST_F(OrbiterApproach, FixesSequenceAndDistanceToGo) {
  // In nautical miles, with T at the origin: F is 7 south of T, O lies 2r west of F, and P is r
  // west and r south of F. From 10 out the path is 5.49 to O, 2 x 3.25 by P to F, and 7 to T,
  // about 19.0 in all.
  const double r = 2.3, s2 = std::sqrt(2.0);
  struct Case {
    double out_nm, east_nm;
    int    first;  // first_miss_cycle
    int    f1, f2, f3;
    double dis_nm;
    const char* note;
  } cases[] = {
      // 10 nm out: to O (2r west of F, 3 nm ahead), then O-P, P-F (r sqrt 2 each), F-T 7.
      {10, 0, 0, 0, 0, 0, std::hypot(2 * r, 3.0) + 2 * r * s2 + 7, "10 nm out, nothing passed"},
      {7 + 0.5, 0, 0, 1, 1, 1, 7.5, "within 1 nm of F: all passed, next T"},
      {10, 0, 0, 1, 1, 1, 10, "passed fixes stay passed"},
      {10, 0, 1, 0, 0, 0, std::hypot(2 * r, 3.0) + 2 * r * s2 + 7, "a new flight clears them"},
      {7 + r + 0.5, -r, 0, 1, 1, 0, std::hypot(r, r + 0.5) + 7, "within 1 nm of P: O and P, next F"},
  };
  // The order of the cases matters, because passed fixes are remembered between frames. The third
  // case is 10 nm out again and goes straight to T, since the second passed all three; the fourth
  // clears them.
  for (const Case& c : cases) {
    place(c.out_nm, c.east_nm);
    // A nonzero value marks the first cycle of a flight and makes the display forget its passed
    // fixes.
    mnw.first_miss_cycle = c.first;
    frame();
    const ORB_horz_state h = ORB_test_horz();
    EXPECT_EQ(h.has_HACfix1, c.f1) << c.note;
    EXPECT_EQ(h.has_HACfix2, c.f2) << c.note;
    EXPECT_EQ(h.has_finalapp, c.f3) << c.note;
    EXPECT_NEAR(h.dis_nm, c.dis_nm, 0.01) << c.note;
  }
  // The flag is global and must not restart the flight in a later test.
  mnw.first_miss_cycle = 0;
}

TEST_F(OrbiterApproach, PlanViewSteeringAndStillPredictors) {
  place(10);
  env.mag_var = 12;
  // One frame as a new flight clears the fixes, so the steering goes to O, the first of them.
  mnw.first_miss_cycle = 1;
  frame();
  mnw.first_miss_cycle = 0;
  const ORB_horz_state h = ORB_test_horz();
  ASSERT_EQ(h.has_runway, 1);
  // Heading down the runway: F and T straight ahead at x 0; the scale puts
  // the circle's far edge (O, 2r left) and T at their limits.
  EXPECT_NEAR(h.T[0], 0, 0.01);
  EXPECT_NEAR(h.F[0], 0, 0.01);
  // The scale is 25 pixels a mile with the aircraft at (0, -115). T, 10 nm ahead, is then at y
  // 135, F at -40, O 4.6 nm to the left at x -115, and P 0.7 nm ahead at y -97.5.
  EXPECT_NEAR(h.k * con.nmtomtrs, 25.0, 0.01) << "250 / 10 nm and 115 / 4.6 nm";
  EXPECT_NEAR(h.T[1], -115 + 250, 0.1);
  EXPECT_NEAR(h.F[1], -115 + 75, 0.1);
  EXPECT_NEAR(h.O[0], -115, 0.1);
  EXPECT_NEAR(h.P[1], -115 + 25 * (3 - 2.3), 0.1);
  for (const auto& p : h.pred) {
    EXPECT_FLOAT_EQ(p[0], 0) << "still: predictors on the aircraft";
    EXPECT_FLOAT_EQ(p[1], -115);
  }
  // Steering: to O, 2r west and 3 nm north.
  const float brg = std::atan2(-4.6f, 3.0f) * 180.0f / 3.14159265f + 360.0f + 12.0f;
  // The true bearing to O is about -56.9 degrees; 360 brings it into range and the variation of 12
  // is added, which gives about 315.1. The same value goes to the course and to the heading bug.
  EXPECT_NEAR(nav.OBS_mag[NAV_GPS][0], brg, 0.01);
  EXPECT_NEAR(nav.hdg_hold_mag[0], brg, 0.01);
  // The F-T line in colour 63 at x 0, between F and T (clipped at 150).
  EXPECT_EQ(pixel_at(512, 384 - 40 + 30), palette_rgb(63));
  // The control sample 20 pixels beside the line must be bare, so a filled area cannot pass as the
  // line.
  EXPECT_EQ(pixel_at(512 + 20, 384 - 40 + 30), 0u);
}

TEST_F(OrbiterApproach, PredictorsSmoothAndStayFiniteAfterLongFrames) {
  place(10);
  // In 20 s this motion covers 0.5 x 1 x 400 + 100 x 20 = 2200 m, the value the smoothing heads
  // for.
  flt[0].vx = 100, flt[0].vz = 0, flt[0].ax = 1, flt[0].az = 0;
  struct Case {
    float prd;
    float x20;  // expected smoothed 20 s displacement, m
    const char* note;
  } cases[] = {
      {0.02f, 0.02f * 2200, "one frame of 20 ms toward (0.5 t + 100) t = 2200"},
      {0.0f, 0.02f * 2200, "paused: unchanged"},
      {5.0f, 2200, "a long frame: weight held to 1"},
      {NAN, 2200, "a period not a number: unchanged"},
  };
  // The weight of a frame is its length in seconds, at most 1. From 0, 0.02 s moves the value to
  // 44 m; without the limit a 5 s frame would overshoot to far beyond 2200. The later cases build
  // on what the earlier ones left.
  for (const Case& c : cases) {
    mnw.prd_FM = c.prd;
    frame();
    EXPECT_NEAR(ORB_test_horz().x3_in20sec, c.x20, 0.01) << c.note;
  }
  // The frame time is global, so the usual 20 ms is put back.
  mnw.prd_FM = 0.02f;
}

TEST_F(OrbiterApproach, InvalidOrRunwayLessDestinations) {
  place(10);
  frame();
  // A good frame comes first, so there is a real distance for the bad destinations to leave alone.
  const float kept = ORB_test_horz().dis_nm;
  struct Case {
    int type, index;
    const char* note;
  } bad[] = {{GPS_KIND_APT, -1, "negative index"}, {GPS_KIND_APT, 1, "past the airports"},
             {GPS_KIND_VOR, 0, "no navaids"}, {GPS_KIND_VOR, -5, "negative navaid index"}};
  for (const Case& c : bad) {
    nav.gps_type = c.type, nav.gps_use_index = c.index;
    // Both displays look the destination up, so both are drawn with each bad index.
    draw(231, update_orb_horz);
    draw(232, update_orb_vert);
    EXPECT_FLOAT_EQ(ORB_test_horz().dis_nm, kept) << c.note;
  }
  // A navaid: no fixes, the distance straight to it.
  vec_nav_struct n{};
  n.type = 3, n.lat = 34.2f, n.lon = -117.2f, n.ele_mtrs = 500;
  vec_nav.push_back(n);
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 0;
  double x, y, z;
  // The expected distance is worked out from the navaid's world position, independently of the
  // display; it is a straight line with no path round the circle.
  xdob_xyz_with_latlonel(&x, &y, &z, n.lat, n.lon, n.ele_mtrs);
  frame();
  EXPECT_EQ(ORB_test_horz().has_runway, 0);
  EXPECT_NEAR(ORB_test_horz().dis_nm, std::hypot(x - flt[0].dob_x, z - flt[0].dob_z) / con.nmtomtrs, 0.01);
  // The vertical display measures height above the navaid.
  flt[0].dob_y = 500 + 1000;
  draw(232, update_orb_vert);
  // 1500 m less the navaid's 500 m leaves 1000 m, about 3281 ft.
  EXPECT_NEAR(orbv.alt_ft, 1000 * con.mtrstoft, 0.1);
  // An airport without a runway: placed by its start location.
  vec_apt_struct a{};
  vec_sta_struct st;
  st.lat = 34.3f, st.lon = -117.3f;
  a.sta.push_back(st);
  // The fixture's airport has index 0, so this one is index 1.
  vec_apt.push_back(a);
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 1;
  frame();
  EXPECT_EQ(ORB_test_horz().has_runway, 0);
  EXPECT_TRUE(std::isfinite(ORB_test_horz().dis_nm));
}

// ---------------------------------------------------------------------------
// Vertical situation and entry-trajectory display
// ---------------------------------------------------------------------------

TEST_F(SynVisOrbiter, ProfileEnergyAndPages) {
  // Energy is held as a height in feet: 25725 squared over 64.23 is about 10.30 million, and
  // 400,000 ft on top gives 10.70 million.
  EXPECT_NEAR(nomin_enr[0], 25725.0 * 25725.0 / 64.23 + 400000, 2000);
  EXPECT_NEAR(nomin_enr[0], 10.70e6, 0.01e6);
  EXPECT_NEAR(nomin_enr[7], 9239, 1);
  struct Case {
    float dis;
    int   page;
  } pages[] = {{800, 1}, {2000, 0}, {3, 6}, {6000, 0}, {19, 5}, {16, 5}, {15.9f, 6},
               {1099, 1}, {1100, 0}, {NAN, 0}, {-10, 6}};
  // A page's lower limit belongs to it: 16 is page 5 and 15.9 page 6, 1100 is page 0 and 1099 page
  // 1. Negative distances fall to the last page and NaN to the first.
  for (const Case& c : pages) EXPECT_EQ(ORB_page_for(c.dis), c.page) << c.dis;
}

TEST_F(SynVisOrbiter, RangeAxisOfEachPage) {
  struct Case {
    float dis_nm;      // sets the page
    float range, x;
    const char* note;
  } cases[] = {
      {800, 591, -47, "page 1: 591 nm at the near end"},
      {800, 1100, 91, "page 1: 1100 nm at the far end"},
      {3, 4, -47, "page 6: 4 nm"},
      {3, 16, 91, "page 6: 16 nm"},
      {3, 10, 35.05f, "page 6: 10 nm, 138 x 0.5^0.75 - 47"},
      {2000, 5053, 91, "page 0 far end"},
      {300, 272, 138 * std::pow(0.5f, 0.67f) - 47, "page 3: the middle"},
  };
  for (const Case& c : cases) {
    // The distance put in here picks the page at the next draw. The airport that follows is an
    // empty entry, there to make the destination index valid.
    ORB_test_reset(c.dis_nm);
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    vec_apt.assign(1, vec_apt_struct{});
    draw(232, update_orb_vert);
    EXPECT_EQ(orbv.EFIS_mode, ORB_page_for(c.dis_nm));
    // TAEM_disX works on the page the draw has just set, so it is asked after it. The axis spans
    // 138 pixels from -47 to 91: on page 6, 10 nm is half of 4 to 16, 0.5^0.75 is 0.595, and 82.05
    // - 47 gives 35.05.
    EXPECT_NEAR(TAEM_disX(c.range), c.x, 0.01) << c.note;
  }
  // Above 5053 nm: page 0, the point right of the far end.
  ORB_test_reset(6000);
  draw(232, update_orb_vert);
  EXPECT_EQ(orbv.EFIS_mode, 0);
  EXPECT_GT(ORB_test_vert().ac_x, 91);
  // Pages run from 0 to 6; a number past them must give 0 rather than read beyond the range table.
  orbv.EFIS_mode = 7;
  EXPECT_EQ(TAEM_disX(100), 0.0f);
}

TEST_F(SynVisOrbiter, TabsTrailPredictorAndBankLatch) {
  vec_apt.assign(1, vec_apt_struct{});
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  ORB_test_reset(800);
  // The state is kept in metres, so 15,000 ft/s and 60,000 ft are converted back.
  flt[0].V_msc = 15000 / con.mtrstoft, flt[0].dob_y = 60000 / con.mtrstoft;
  mnw.totl_time = 100;
  draw(232, update_orb_vert);
  // The current page's tab in colour 51, the others 63.
  EXPECT_EQ(pixel_at(512 - 70 + 19, 384 - 112 + 8), palette_rgb(51)) << "ET2";
  EXPECT_EQ(pixel_at(512 - 100 + 19, 384 - 112 + 8), palette_rgb(63)) << "ET1";
  // The trail started at the aircraft, sampled again once the period passed.
  ORB_vert_state v = ORB_test_vert();
  EXPECT_EQ(v.old_mode, 1);
  // A new trail has all six points on the aircraft, so no line runs in from an old or zero
  // position.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(v.orb_path_x[i], v.ac_x);
  EXPECT_EQ(v.orb_index, 1);
  mnw.totl_time = 120;
  draw(232, update_orb_vert);
  EXPECT_EQ(ORB_test_vert().orb_index, 1) << "20 s: no sample yet";
  // 30.5 s after the start at 100. The draw at 120 took no sample and so did not restart the
  // period.
  mnw.totl_time = 130.5f;
  draw(232, update_orb_vert);
  EXPECT_EQ(ORB_test_vert().orb_index, 2) << "after 30 s";

  // The predictor with a zero-length frame stays finite.
  mnw.prd_FM = 0;
  // The speed has to change for a rate to exist; with a frame time of 0 a plain division would
  // give infinity.
  flt[0].V_msc *= 1.1f;
  draw(232, update_orb_vert);
  EXPECT_TRUE(std::isfinite(ORB_test_vert().x_predictor));
  EXPECT_LE(std::fabs(ORB_test_vert().x_predictor), 178);
  mnw.prd_FM = 0.02f;

  // The bank direction latches past 92 and lets go below 88.
  struct Case {
    float crs;
    int   dir;
  } latch[] = {{91, 0}, {93, 2}, {89, 2}, {90, 2}, {87, 0}, {91, 0}};
  // The order of the cases is the check: 91 gives 0 coming from below, while 89 and 90 still give
  // 2 after 93. The gap from 88 to 92 keeps the direction from flickering.
  for (const Case& c : latch) {
    nav.act_crs_mag[NAV_GPS] = c.crs;
    draw(232, update_orb_vert);
    EXPECT_EQ(ORB_test_vert().roll_dir, c.dir) << c.crs;
  }
  // On the nominal speed the bank demand is zero less the bank flown,
  // limited to 60.
  flt[0].phi = 70;
  draw(232, update_orb_vert);
  // Zero less 70 is -70, held to -60.
  EXPECT_FLOAT_EQ(ORB_test_vert().delta_roll, -60);
}

TEST_F(SynVisOrbiter, ApproachPagesShowTheEnergyMarker) {
  vec_apt.assign(1, vec_apt_struct{});
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  ORB_test_reset(19);
  // Energy 2000 ft above the nominal at the aircraft's range: y = -50 + 10 - 6.
  draw(232, update_orb_vert);
  // The first draw is needed to learn where the aircraft sits on the axis, since the nominal
  // energy is taken at that x.
  const float x   = ORB_test_vert().ac_x;
  // A straight line between two table entries: entry 6 at the left end, x -47, and entry 5 at the
  // right end, x 91.
  const float nom = nomin_enr[6] + (nomin_enr[5] - nomin_enr[6]) * (x + 47) / 138;
  // With no speed the energy is the height alone, so the height can set it exactly.
  flt[0].V_msc    = 0;
  flt[0].dob_y    = (nom + 2000) / con.mtrstoft;
  draw(232, update_orb_vert);
  EXPECT_EQ(orbv.EFIS_mode, ORB_PAGE_VS1);
  EXPECT_NEAR(ORB_test_vert().energy_y, -50 + 10 - 6, 0.05);
  flt[0].dob_y = (nom - 10000) / con.mtrstoft;
  draw(232, update_orb_vert);
  EXPECT_NEAR(ORB_test_vert().energy_y, -50 - 40 - 6, 0.05) << "held to -4000 ft";
}

TEST_F(OrbiterApproach, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  // The six types through the pass, the weapon camera steered, the entry
  // displays on the approach with every layer an image.
  place(10);
  stg.bom_armed = 1, veh[0].wpn[2].type = HITS_WPN_GUIDED_A;
  for (int t = 227; t <= 232; ++t) {
    const int s = t - 227;
    // Qualified because this fixture's own place, which moves the aircraft, hides the one that
    // fills a panel slot.
    PanelGL::place(s, t, 140.0f + 150.0f * s, 400.0f);
    // Layer L of slot s uses texture 647 + 300 L + s, so slot 5 ends with 652, 952, 1252 and 1552.
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 64, 64);
  }
  // Fatal, because the engine's first entry is written just below.
  ASSERT_FALSE(flt[0].engn.empty());
  veh[0].num_engines      = 1;
  flt[0].engn[0].bat_volt = 1.0f;
  stg.battery = stg.avionics = 1;
  PANEL_test_record_bind(nullptr);
  // note_overlay appends to a vector, whose growth would be counted as an allocation of the panel.
  PANEL_test_overlay_bind(nullptr);
  EXPECT_EQ(allocations_after_warmup([] {
              APP_update_panel();
              // The clock moves on with each pass, so the drawers see running time rather than one
              // frozen frame.
              mnw.totl_time += 0.5f;
            }),
            0);
  // They drew: the picture's range and the distance to go are set.
  EXPECT_GT(HITS_test_range_mtr(), 0.0f);
  // The same 19.0 nm as from 10 nm out with no fix passed, which shows that the approach display
  // really ran in the pass.
  EXPECT_NEAR(ORB_test_horz().dis_nm, std::hypot(4.6, 3.0) + 2 * 2.3 * std::sqrt(2.0) + 7, 0.01);
}

}  // namespace
