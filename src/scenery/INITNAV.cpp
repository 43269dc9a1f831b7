// INITNAV.cpp -- the scenery region around the user's aircraft: the shift
// test, the region load, the fire and ship placement, and the region's start
// and finish (local lists, runways, beacons, windsocks, region menus).
// Runs: main thread (the move itself is shift_region, INITNAV_shift.cpp, on
// a worker).
// Reads: env, con, flt[0], vec_apt, vec_nav, vec_fix, vec_loa, vec_hia, the
// loaded terrain. Writes: env (region corner and bounds, ships), ren
// (degrees per metre), flt[0] (position; its frame on a re-centre), scn
// (fires), the xdeg tiles (through IO_scene), the in_reg flags, the local
// lists, beacon and windsock positions, vec_rwy_geo, the region menus,
// msc.radio_busy_fac, old_cus_texes.

#include "scenery/INITNAV.h"

#include <cmath>
#include <string>
#include <vector>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/HL_THREAD.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginGlue.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_dsf.h"
#include "scenery/io_env.h"
#include "scenery/io_scn.h"
#include "shell/MENUS.h"
#include "shell/texman.h"

INITNAV_test_hooks   g_initnav_hooks;
std::vector<int32_t> old_cus_texes;

void INITNAV_test_set_hooks(const INITNAV_test_hooks& hooks) { g_initnav_hooks = hooks; }

// ---------------------------------------------------------------------------
// [SECTION] Shift test
// ---------------------------------------------------------------------------

namespace {

int planet_col() { return env.planet == 1 ? 1 : 0; }

}  // namespace

void check_for_shift(double lat, double lon) {
  // Guard: both ends included; a NaN fails the comparison.
  const float latf = (float)lat, lonf = (float)lon;
  if (!(latf >= -90.0f && latf <= 90.0f))
    __MACIBM_alert(0, "Out of range lat/lon call to check_for_shift!", "", "", "", ALERT_FATAL, "INITNAV", 9);
  if (!(lonf >= -180.0f && lonf <= 180.0f))
    __MACIBM_alert(0, "Out of range lat/lon call to check_for_shift!", "", "", "", ALERT_FATAL, "INITNAV", 10);
  flt[0].dob_lat = lat;
  flt[0].dob_lon = lon;

  const int   P    = planet_col();
  const float dlat = fltwrap((float)(lat - (double)env.lat_sou), -90.0f, 90.0f);
  const float dlon = fltwrap((float)(lon - (double)env.lon_wes), -180.0f, 180.0f);

  // Far outside the no-move band: re-centre on the aircraft, carrying only
  // its position and velocity into the new frame.
  if (dlat < lat_buff[P] - 1.0f || dlat > (float)lat_secs[P] - lat_buff[P] + 1.0f || dlon < lon_buff[P] - 1.0f ||
      dlon > (float)lon_secs[P] - lon_buff[P] + 1.0f) {
    int new_lat = intround((float)(lat - (double)lat_secs_os[P]));
    new_lat     = new_lat < -90 ? -90 : new_lat > 90 ? 90 : new_lat;
    int new_lon = intround((float)(lon - (double)lon_secs_os[P]));
    while (new_lon < -179) new_lon += 360;
    while (new_lon > 180) new_lon -= 360;
    // Whole-degree steps, not wrapped: across the date line the step of
    // about 360 degrees turns the frame as the short one does.
    const int   dA = new_lat - (int)env.lat_sou, dB = new_lon - (int)env.lon_wes;
    const float A  = (float)new_lat + lat_secs_os[P];
    float       Q[4];
    region_frame_quat(A, A - (float)dA, (float)dB, Q);
    flt_struct& f = flt[0];
    float       x = (float)f.dob_x, y = (float)f.dob_y, z = (float)f.dob_z;
    region_move_point(Q, &x, &y, &z);
    f.dob_x = x, f.dob_y = y, f.dob_z = z;
    rot_quat(Q, f.vx, f.vy, f.vz, &f.vx, &f.vy, &f.vz);
    env.lat_sou = (float)new_lat;
    env.lon_wes = (float)new_lon;
    load_region(SHIFT_RELOAD);
    return;
  }

  // Near an edge: one degree that way, latitude first.
  if (dlat < lat_buff[P]) {
    env.lat_sou = fltwrap((float)intround(env.lat_sou - 1.0f), -90.0f, 90.0f);
    load_region(SHIFT_SOUTH);
  } else if (dlat > (float)lat_secs[P] - lat_buff[P]) {
    env.lat_sou = fltwrap((float)intround(env.lat_sou + 1.0f), -90.0f, 90.0f);
    load_region(SHIFT_NORTH);
  } else if (dlon < lon_buff[P]) {
    env.lon_wes = fltwrap((float)intround(env.lon_wes - 1.0f), -180.0f, 180.0f);
    load_region(SHIFT_WEST);
  } else if (dlon > (float)lon_secs[P] - lon_buff[P]) {
    env.lon_wes = fltwrap((float)intround(env.lon_wes + 1.0f), -180.0f, 180.0f);
    load_region(SHIFT_EAST);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Fires and ships
// ---------------------------------------------------------------------------

namespace {

// Inside the region less a 2500 m margin, all ends included.
bool inside_margin(float x, float z) {
  return env.reg_x1_mtr + 2500.0f <= x && x <= env.reg_x2_mtr - 2500.0f && env.reg_z1_mtr + 2500.0f <= z &&
         z <= env.reg_z2_mtr - 2500.0f;
}

// One candidate point in the central 75 % of the region: x drawn first.
void draw_candidate(float* x, float* z) {
  *x = 0.75f * (env.reg_x1_mtr + (float)SYS_rand() * (env.reg_x2_mtr - env.reg_x1_mtr) / 32767.0f);
  *z = 0.75f * (env.reg_z1_mtr + (float)SYS_rand() * (env.reg_z2_mtr - env.reg_z1_mtr) / 32767.0f);
}

constexpr int TERRAIN_SLOT_FIRES = 66;
constexpr int TERRAIN_SLOT_SHIP0 = 11;  // ship s asks slot 11 + s

}  // namespace

void REGION_place_fires(int code) {
  scn.fire_avail = 0;
  // A fire still inside keeps all of them where they are, burning or not.
  if (code != SHIFT_RELOAD)
    for (int f = 0; f < SCN_FIRES; f++)
      if (inside_margin(scn.firexyz[f][0], scn.firexyz[f][2])) {
        scn.fire_avail = 1;
        break;
      }
  if (scn.fire_avail) return;
  // The steepest dry candidate; of equal ones the first; level ground none.
  float best = 0.0f;
  for (int c = 0; c < 100; c++) {
    float x, z;
    draw_candidate(&x, &z);
    if (terrain_is_wet(x, z, TERRAIN_SLOT_FIRES)) continue;
    return_terrain_y(x, z, TERRAIN_SLOT_FIRES);
    const float s = std::sqrt(env.terrain_nrm[0] * env.terrain_nrm[0] + env.terrain_nrm[2] * env.terrain_nrm[2]);
    if (!(s > best)) continue;
    best           = s;
    scn.fire_avail = 1;
    for (int f = 0; f < SCN_FIRES; f++) {
      scn.firexyz[f][0] = x;
      scn.firexyz[f][2] = z;
      scn.fire_on[f]    = 1;
    }
  }
}

void REGION_place_ships() {
  for (int s = 0; s < 4; s++) {
    if (inside_margin(env.boat_x[s], env.boat_z[s])) continue;
    // The wet candidate nearest the centre on the sea's level.
    float best = 9.9e9f;
    for (int c = 0; c < 100; c++) {
      float x, z;
      draw_candidate(&x, &z);
      if (!terrain_is_wet(x, z, TERRAIN_SLOT_SHIP0 + s)) continue;
      const float d = std::sqrt(x * x + z * z);
      if (!(d < best)) continue;
      const float y = return_terrain_y(x, z, TERRAIN_SLOT_SHIP0 + s);
      double      lat, lon, ele;
      xdob_latlonel_with_xyz(&lat, &lon, &ele, x, y, z);
      if (!(std::fabs(ele) < 100.0)) continue;
      env.boat_x[s] = x, env.boat_y[s] = y, env.boat_z[s] = z;
      best = d;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Region load
// ---------------------------------------------------------------------------

void load_region(int code, const TexAheadRequest* then_ahead, size_t count) {
  const int P = planet_col();

  // Bounds, taken at the edge nearer the equator, where the region is widest.
  const float k     = (float)(con.planet_rad / 6378145.0);
  const float m     = std::fmin(std::fabs(env.lat_sou), std::fabs(env.lat_sou + (float)lat_secs[P]));
  const float cos_m = std::cos(m * con.degtorad);
  env.reg_x2_mtr    = lon_secs_os[P] * 60.0f * con.nmtomtrs * k * cos_m;
  env.reg_x1_mtr    = -env.reg_x2_mtr;
  env.reg_z2_mtr    = lat_secs_os[P] * 60.0f * con.nmtomtrs * k;
  env.reg_z1_mtr    = -env.reg_z2_mtr;
  ren.deg_per_mtr_x = 1.0f / (con.planet_deg_mtrs * std::cos((env.lat_sou + lat_secs_os[P]) * con.degtorad));
  ren.deg_per_mtr_z = 1.0f / con.planet_deg_mtrs;

  // The move on a worker while this thread prepares the region; the two
  // share no written record, so nothing is locked.
  MACIBM_showinit("Will do region prep.");
  const int task = THREAD_RunAsync(shift_region, code, 0);
  start_region();
  int done;
  try {
    done = THREAD_IsDone(task, 60.0f * SYS_timeout_scale());
  } catch (...) {
    THREAD_Cleanup(task);
    throw;
  }
  if (!done) __MACIBM_alert(0, "Timed out shift thread after 60 seconds.", "", "", "", ALERT_FATAL, "INITNAV", 190);
  THREAD_DoneValue(task);
  THREAD_Cleanup(task);

  // Every tile anew, rows south to north, each row west to east: a tile's
  // west and south seams match what its neighbours recorded. The tiles'
  // images (terrain, objects, facades, runways) load as one batch: each
  // clears only what the loads before it wrote of the image buffer, and
  // their files are unmapped together at the end, not one by one while the
  // graphics driver's threads run; only the texture manager and the frame
  // capture write that buffer here, and both report it.
  // The terrain images the tiles will load are decoded on the worker pool
  // meanwhile, in the order the tiles need them; each load takes its pixels
  // and does the rest itself, in its turn.
  {
    TexScratchBatch     images;
    DSF_TerrainDefBatch terrain_defs;  // each .ter file read once for the region
    std::vector<IO_scene_tile> tiles;
    for (int j = 0; j < lat_secs[P]; j++)
      for (int i = 0; i < lon_secs[P]; i++)
        tiles.push_back({intround(env.lat_sou + (float)j), intround(env.lon_wes + (float)i)});
    {
      const std::vector<TerrainImage> listed = IO_scene_terrain_images(tiles.data(), (int)tiles.size());
      std::vector<TexAheadRequest>    ahead;
      for (const TerrainImage& img : listed)
        if (!tex_hash.count(img.path)) ahead.push_back({img.path.c_str(), img.filter});
      if (!ahead.empty()) tex_decode_ahead(ahead.data(), ahead.size());
    }
    for (int j = 0; j < lat_secs[P]; j++)
      for (int i = 0; i < lon_secs[P]; i++)
        IO_scene(0, intround(env.lat_sou + (float)j), j, intround(env.lon_wes + (float)i), i);
    tex_decode_ahead_forget();
  }
  if (count > 0) tex_decode_ahead(then_ahead, count);

  finish_region();
  MACIBM_showinit("Will finalize region.");

  if (env.planet == 0) {
    REGION_place_fires(code);
    REGION_place_ships();
  }
  TolvPEventHook(6, mnw.real_time, 0.0f, 0, 0);  // the scenery was loaded

  // The load's passing buffers (file reads, vertex staging, decoded images)
  // are all freed by now, and the storage the tiles' loads kept for one
  // another goes too (the point arrays of the patch builds, the ENV working
  // grids): their pages go back to the system, else a flight that loads
  // region after region keeps every load's high-water mark.
  scene_storage_release();
  ENV_release_working_grid();
  SYS_release_free_heap();
}

// ---------------------------------------------------------------------------
// [SECTION] Region start and finish
// ---------------------------------------------------------------------------

int region_holds(float lat, float lon) {
  const int   P     = planet_col();
  const float south = env.lat_sou, north = env.lat_sou + (float)lat_secs[P];
  const float west = env.lon_wes, east = env.lon_wes + (float)lon_secs[P];
  return south <= lat && lat <= north && west <= lon && lon <= east ? 1 : 0;
}

void start_region() {
  if (g_initnav_hooks.start_begin) g_initnav_hooks.start_begin();

  // What the old region kept.
  for (int32_t slot : old_cus_texes) tman.unload_texture(slot);
  old_cus_texes.clear();
  vec_rwy_geo.clear();
  MACIBM_clear_menus(3);

  // What lies inside the new region: airports by their first runway.
  MACIBM_showinit("Finding airports in region.");
  for (vec_apt_struct& a : vec_apt) a.in_reg = !a.rwy.empty() && region_holds(a.rwy[0].lat, a.rwy[0].lon) ? 1 : 0;
  for (vec_nav_struct& n : vec_nav) n.in_reg = (uint8_t)region_holds(n.lat, n.lon);
  apt_lcl_max = -1;
  for (size_t w = 0; w < vec_apt.size() && apt_lcl_max < REGION_MAX_APTS - 1; w++)
    if (vec_apt[w].in_reg) apt_lcl_to_wrl[++apt_lcl_max] = (int32_t)w;

  // Airport areas for flattening, and an empty seam table, before any tile.
  d3_struct unused{};
  handle_airport(&unused, 0);
  handle_edge(0, 0, &unused, &unused, 0);
}

namespace {

// A menu label within what the menu layer accepts (shorter than 40).
std::string menu_text(const std::string& s, size_t most = MENU_TITLE_CHARS - 1) {
  return s.size() > most ? s.substr(0, most) : s;
}

// Local (x, y on the terrain, z) of a position at an airport's elevation.
void on_terrain(float lat, float lon, float ele_mtrs, float xyz[3]) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele_mtrs);
  xyz[0] = (float)x;
  xyz[1] = return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY);
  xyz[2] = (float)z;
}

}  // namespace

void finish_region() {
  // Runways, beacons and windsocks on the loaded terrain.
  MACIBM_showinit("Placing beacons and windsocks.");
  for (int i = 0; i <= apt_lcl_max; i++) {
    const int a = apt_lcl_to_wrl[i];
    UTIL_build_runways(a);
    vec_apt_struct& apt = vec_apt[(size_t)a];
    if (std::fabs(apt.bcn_lat) > 0.01f || std::fabs(apt.bcn_lon) > 0.01f)
      on_terrain(apt.bcn_lat, apt.bcn_lon, apt.ele_mtrs, apt.bcn_xyz);
    for (vec_soc_struct& s : apt.soc) on_terrain(s.lat, s.lon, apt.ele_mtrs, s.soc_xyz);
  }

  // The airport menus: names in 7 to 11, then per airport its ramps and
  // its runway ends in three submenus (taxiway rows leave their items empty).
  MACIBM_showinit("Creating airport menus.");
  msc.radio_busy_fac = 0.0f;
  for (int i = 0; i <= apt_lcl_max; i++) {
    const std::string name = menu_text(vec_apt[(size_t)apt_lcl_to_wrl[i]].apt_name, 25);
    for (int m = 7; m <= 11; m++) MACIBM_append_menu(m, i, m * MENU_ITEMS + i, name, 1);
  }
  for (int i = 0; i <= apt_lcl_max; i++) {
    const int             a   = apt_lcl_to_wrl[i];
    const vec_apt_struct& apt = vec_apt[(size_t)a];
    MACIBM_create_menu(20 + i, 2400 + i, "");
    MACIBM_create_menu(320 + i, 2700 + i, "");
    MACIBM_create_menu(620 + i, 3000 + i, "");
    MACIBM_create_menu(920 + i, 3300 + i, "");
    // Items past the menu layer's 300 are left out.
    for (size_t s = 0; s < apt.sta.size() && s < (size_t)MENU_ITEMS; s++)
      MACIBM_append_menu(20 + i, (int)s, (20 + i) * MENU_ITEMS + (int)s, menu_text(apt.sta[s].sta_name), 1);
    for (size_t r = 0; r < apt.rwy.size(); r++) {
      if (apt.rwy[r].num_str[0] == 'x') continue;
      msc.radio_busy_fac += apt.rwy[r].len;
      std::string end1, end2, label1, label2;
      get_rway_strings(a, (int)r, &end1, &end2);
      rway_to_cs(end1, &label1);
      rway_to_cs(end2, &label2);
      const int k = 2 * (int)r;
      for (int m : {320 + i, 620 + i, 920 + i}) {
        if (k < MENU_ITEMS) MACIBM_append_menu(m, k, m * MENU_ITEMS + k, menu_text(label1), 1);
        if (k + 1 < MENU_ITEMS) MACIBM_append_menu(m, k + 1, m * MENU_ITEMS + k + 1, menu_text(label2), 1);
      }
    }
  }
  // 200 km of runway in the region or more: the busiest chatter.
  msc.radio_busy_fac /= 200000.0f;
  msc.radio_busy_fac = msc.radio_busy_fac < 0.0f ? 0.0f : msc.radio_busy_fac > 1.0f ? 1.0f : msc.radio_busy_fac;

  // The navaid menus and the region's navaid, fix and airway lists.
  MACIBM_showinit("Creating NAVAID menus.");
  ndb_lcl_max = vor_lcl_max = fix_lcl_max = loa_lcl_max = hia_lcl_max = -1;
  for (size_t n = 0; n < vec_nav.size(); n++) {
    const vec_nav_struct& nv = vec_nav[n];
    if (!nv.in_reg) continue;
    if (nv.type == 3 && vor_lcl_max < REGION_MAX_VORS - 1) {
      vor_lcl_to_wrl[++vor_lcl_max] = (int32_t)n;
      MACIBM_append_menu(12, vor_lcl_max, 3600 + vor_lcl_max, menu_text(nv.nav_name), 1);
    } else if (nv.type == 2 && ndb_lcl_max < REGION_MAX_NDBS - 1) {
      ndb_lcl_to_wrl[++ndb_lcl_max] = (int32_t)n;
      MACIBM_append_menu(13, ndb_lcl_max, 3900 + ndb_lcl_max, menu_text(nv.nav_name), 1);
    }
  }
  for (size_t f = 0; f < vec_fix.size() && fix_lcl_max < REGION_MAX_FIXS - 1; f++)
    if (region_holds(vec_fix[f].lat, vec_fix[f].lon)) fix_lcl_to_wrl[++fix_lcl_max] = (int32_t)f;
  for (size_t s = 0; s < vec_loa.size() && loa_lcl_max < REGION_MAX_LOAS - 1; s++)
    if (region_holds(vec_loa[s].lat[0], vec_loa[s].lon[0]) || region_holds(vec_loa[s].lat[1], vec_loa[s].lon[1]))
      loa_lcl_to_wrl[++loa_lcl_max] = (int32_t)s;
  for (size_t s = 0; s < vec_hia.size() && hia_lcl_max < REGION_MAX_HIAS - 1; s++)
    if (region_holds(vec_hia[s].lat[0], vec_hia[s].lon[0]) || region_holds(vec_hia[s].lat[1], vec_hia[s].lon[1]))
      hia_lcl_to_wrl[++hia_lcl_max] = (int32_t)s;

  // Flattening and seams live only while the tiles load.
  handle_airport(nullptr, 2);
  handle_edge(0, 0, nullptr, nullptr, 0);
}
