// zoom.cpp -- where the viewer stands and looks in each view, and the view
// and zoom commands that change the view.
// Runs: main thread. update_per_frame once per projection, before the sky
// colours; poke_view and poke_zoom when a menu command, a key or a map
// button asks.
// Reads: ren (view code, field of view, look offsets, dome projection),
// mnw (frame periods, clocks, screen, window size, cockpit scale), flt[0],
// veh[0] (eye point, sizes, view centres, weapons), env (ships, region
// bounds), stg.draw_boats, net, the local airport of msc.loc_apt_wrl, the
// terrain height, randrat. Writes: ren (eye point, final and cockpit
// angles, viewer, elevations, tracked weapon, view code, look modes), mnw's
// frustum ratios, the instance zoom and this file's six smoothed values;
// the general log once when the field of view is unusable.

#include "render/zoom.h"

#include <cmath>
#include <cstdint>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/log_repeat.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/hl_least_render.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"

namespace {

// Zoom factors a view may take; the frame divides by the zoom.
constexpr float ZOOM_MIN = 1.0f;
constexpr float ZOOM_MAX = 50000.0f;

// The field of view the world start-up gives (WORLD_init_defaults), used
// when the stored one is not an angle a frustum can have.
constexpr float FOV_FALLBACK_DEG = 45.0f;

// Heights above the terrain: the orbit and chase cameras' floor, the free
// camera's floor, the tower view at a beacon and at a start location.
constexpr float OUTSIDE_FLOOR_M   = 1.7f;
constexpr float FREE_CAM_FLOOR_M  = 1.75f;
constexpr float BEACON_EYE_M      = 17.5f;
constexpr float START_LOC_EYE_M   = 1.8f;
// A tower or beacon latitude and longitude both within this of zero
// (degrees) mean the airport gives none.
constexpr float NO_LATLON_DEG = 0.01f;

// The carrier's island in ship axes: 28 m to the side, 35 m up, 11 m along.
constexpr float ISLAND_SIDE_M  = 28.0f;
constexpr float ISLAND_UP_M    = 35.0f;
constexpr float ISLAND_ALONG_M = 11.0f;

// The chase camera looks along the heading up to CHASE_HDG_MPS and along the
// flight path from CHASE_HDG_MPS + CHASE_BLEND_MPS on, blending linearly
// between.
constexpr float CHASE_HDG_MPS  = 10.0f;
constexpr float CHASE_BLEND_MPS = 10.0f;

// The smooth noise of the camera shake reads randrat in a grid of rows
// 8932 apart.
constexpr int64_t SHAKE_ROW = 8932;

// The six smoothed values, kept across frames and flights until the
// shut-down (zoom_forget_run).
float circle_dist      = 0.0f;  // m, camera distance of the chase and orbit views
float freeview_psi_rad = 0.0f;  // orbit heading offset
float freeview_the_rad = 0.0f;  // orbit pitch offset
float cv_psi = 0.0f, cv_the = 0.0f, cv_phi = 0.0f;  // degrees, camera shake

float zm_clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float zm_towards(float old, float target, float k) { return target * k + old * (1.0f - k); }

// A ratio in [0, 1) that varies smoothly with t: randrat read on a grid
// with a and b as its two rates, bilinearly blended. The grid index is formed
// in 64 bits: i + 8932 j passes the int range after about 51 hours of run.
float smooth_noise(float t, float a, float b, int s) {
  float X = std::fabs(a * t), Y = std::fabs(b * t);
  if (!std::isfinite(X) || !std::isfinite(Y) || X > 1e15f || Y > 1e15f) X = Y = 0.0f;
  const double  fi   = std::floor((double)X), fj = std::floor((double)Y);
  const int64_t base = ((int64_t)fi + SHAKE_ROW * (int64_t)fj + s) % RANDRAT_COUNT;
  auto          r    = [base](int64_t m) { return randrat[(base + m) % RANDRAT_COUNT]; };
  const float   fx   = (float)(X - fi), fy = (float)(Y - fj);
  return interp_rat(interp_rat(r(0), r(1), fx), interp_rat(r(SHAKE_ROW), r(SHAKE_ROW + 1), fx), fy);
}

// One shake angle's target, degrees: the noise taken to -1 .. 1, squared
// with its sign kept, scaled, and smaller as the view zooms in.
float shake_target(float t, float a, float b, int s, float scale, float act_zoom) {
  const float m = 2.0f * smooth_noise(t, a, b, s) - 1.0f;
  return (m < 0.0f ? -m * m : m * m) * scale / act_zoom;
}

// Turns the vector v by heading, pitch and roll in degrees (the aircraft-to-
// world rotation).
void zm_turn(float v[3], float psi_deg, float the_deg, float phi_deg) {
  const float p = psi_deg * con.degtorad, t = the_deg * con.degtorad, r = phi_deg * con.degtorad;
  any_to_wrl(v[0], v[1], v[2], &v[0], &v[1], &v[2], std::sin(p), std::cos(p), std::sin(t), std::cos(t), std::sin(r),
             std::cos(r));
}

// The local airport, or null when there is none (the flight starts at the
// region centre then) or its index is stale.
const vec_apt_struct* local_airport() {
  const int a = msc.loc_apt_wrl;
  return a >= 0 && a < (int)vec_apt.size() ? &vec_apt[a] : nullptr;
}

bool has_latlon(float lat, float lon) {
  return std::fabs(lat) > NO_LATLON_DEG || std::fabs(lon) > NO_LATLON_DEG;
}

// The tower view's airport point (x, y, z): the tower, else the beacon 17.5 m
// up, else the first start location 1.8 m up. False when the airport has none
// of them (or there is no local airport).
bool tower_point(float out[3]) {
  const vec_apt_struct* apt = local_airport();
  if (!apt) return false;
  double lat, lon;
  float  hgt;
  if (has_latlon(apt->twr_lat, apt->twr_lon)) {
    lat = apt->twr_lat, lon = apt->twr_lon, hgt = apt->twr_hgt;
  } else if (has_latlon(apt->bcn_lat, apt->bcn_lon)) {
    lat = apt->bcn_lat, lon = apt->bcn_lon, hgt = BEACON_EYE_M;
  } else if (!apt->sta.empty()) {
    lat = apt->sta[0].lat, lon = apt->sta[0].lon, hgt = START_LOC_EYE_M;
  } else {
    return false;
  }
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, apt->ele_mtrs);
  out[0] = (float)x;
  out[2] = (float)z;
  out[1] = return_terrain_y(out[0], out[2], TERRAIN_SLOT_SCENERY) + hgt;
  return true;
}

// The carrier island's eye point: the island offset turned by the ship's
// roll, then pitch, then heading.
void island_point(float out[3]) {
  const float phi = env.boat_phi[0] * con.degtorad, the = env.boat_the[0] * con.degtorad,
              psi = env.boat_psi[0] * con.degtorad;
  const float s = ISLAND_SIDE_M * std::cos(phi) + ISLAND_UP_M * std::sin(phi);
  const float u = ISLAND_UP_M * std::cos(phi) - ISLAND_SIDE_M * std::sin(phi);
  const float v = u * std::cos(the) - ISLAND_ALONG_M * std::sin(the);
  const float w = ISLAND_ALONG_M * std::cos(the) + u * std::sin(the);
  out[0]        = env.boat_x[0] + s * std::cos(psi) - w * std::sin(psi);
  out[1]        = env.boat_y[0] + v;
  out[2]        = env.boat_z[0] + w * std::cos(psi) + s * std::sin(psi);
}

// Per-view look offsets of the turned cockpit views, degrees.
void view_offsets(int view, float* psi, float* the) {
  switch (view) {
  case 1505: *psi = -45.0f; break;
  case 1506: *psi = 45.0f; break;
  case 1507: *psi = -90.0f; break;
  case 1508: *psi = 90.0f; break;
  case 1509: *psi = -135.0f; break;
  case 1510: *psi = 135.0f; break;
  case 1511: *psi = 180.0f; break;
  case 1512: *psi = -45.0f, *the = 30.0f; break;
  case 1513: *psi = 45.0f, *the = 30.0f; break;
  case 1514: *the = -90.0f; break;
  default: break;
  }
}

}  // namespace

// The field of view in degrees: ren.FOV when a frustum can have it. The
// preference file stores it unchecked and plug-ins write it.
float zoom_usable_fov() {
  const float fov = ren.FOV;
  if (std::isfinite(fov) && fov > 0.0f && fov < 180.0f) return fov;
  if (LOG_repeat_first(xer, __FILE__, __LINE__, 0, "update_per_frame: ren.FOV unusable"))
    xer << "update_per_frame: ren.FOV " << fov << " is no field of view; " << FOV_FALLBACK_DEG << " used\n";
  return FOV_FALLBACK_DEG;
}

void zoom_forget_run() {
  zoom = zoom_class{};
  zoom_test_reset_statics();
}

void zoom_test_reset_statics() {
  circle_dist = freeview_psi_rad = freeview_the_rad = 0.0f;
  cv_psi = cv_the = cv_phi = 0.0f;
}
ZoomStatics zoom_test_statics() { return {circle_dist, freeview_psi_rad, freeview_the_rad, cv_psi, cv_the, cv_phi}; }
void        zoom_test_set_statics(const ZoomStatics& z) {
  circle_dist = z.circle_dist, freeview_psi_rad = z.freeview_psi_rad, freeview_the_rad = z.freeview_the_rad;
  cv_psi = z.cv_psi, cv_the = z.cv_the, cv_phi = z.cv_phi;
}

// ===========================================================================
// [update_per_frame]
// ===========================================================================

void zoom_class::update_per_frame() {
  LEAST_trace("update_per_frame");
  const int   view = ren.view_type_act;
  const float dt   = mnw.prd_FM;

  // 1. The free camera holds its place from the second frame of a flight on.
  const bool hold = view == 1542 && mnw.miss_time > dt;

  // 2. The weapon view follows the free-flying weapon of the highest slot.
  ren.wpn_to_track = -1;
  if (view == 1541) {
    const int n = (int)veh[0].wpn.size() < 24 ? (int)veh[0].wpn.size() : 24;
    for (int i = 0; i < n; i++) {
      const wpn_struct& w = veh[0].wpn[i];
      if (w.type != 0 && w.free_flyer != 0 && w.action_mode == 1) ren.wpn_to_track = i;
    }
  }

  // 3. The subject: the tracked weapon or the user's aircraft.
  float x, y, z, the, psi, phi, h_path, v_path, speed;
  if (ren.wpn_to_track >= 0) {
    const wpn_struct& w = veh[0].wpn[ren.wpn_to_track];
    x = w.x, y = w.y, z = w.z;
    the = w.the_wrl, psi = w.psi_wrl, phi = w.phi_wrl;
    h_path = std::atan2(w.vx, -w.vz) * con.radtodeg;
    v_path = std::atan2(w.vy, pythag(w.vx, w.vz)) * con.radtodeg;
    speed  = std::sqrt(w.vx * w.vx + w.vy * w.vy + w.vz * w.vz);
  } else {
    x = (float)flt[0].dob_x, y = (float)flt[0].dob_y, z = (float)flt[0].dob_z;
    the = flt[0].the, psi = flt[0].psi, phi = flt[0].phi;
    h_path = flt[0].h_path, v_path = flt[0].v_path, speed = flt[0].V_msc;
  }
  const bool outside = view_is_external();

  // 4. A linked peer view takes over the view.
  if (net.use_ip[14] && view != 1526) APP_handlemenu(1526);

  // 5. The network or a plug-in may place the camera.
  bool hook_took = false;
  float* eye     = ren.view_xyz;
  if (!net.getting_camera) {
    float zoom_value = Pact_zoom;
    if (TolvPCameraHook(&eye[0], &eye[1], &eye[2], &ren.final_the, &ren.final_psi, &ren.final_phi, &zoom_value) == 0) {
      hook_took = true;
      // The frame divides by the zoom: a plug-in's 0 or non-finite zoom
      // would leave the shake and the frustum NaN.
      if (std::isfinite(zoom_value)) Preq_zoom = Pact_zoom = zm_clamp(zoom_value, ZOOM_MIN, ZOOM_MAX);
    }
  }

  // 6. The program places the eye.
  if (!net.getting_camera && !hook_took) {
    if (view == 1516) {
      float      twr[3];
      const bool have_twr = tower_point(twr);
      bool       carrier  = stg.draw_boats != 0;
      if (carrier && have_twr) {
        const float dc = pythag(env.boat_x[0] - x, env.boat_z[0] - z);
        const float dt_twr = pythag(twr[0] - x, twr[2] - z);
        carrier = dc <= dt_twr;  // a tie goes to the carrier
      }
      if (carrier) {
        island_point(eye);
      } else if (have_twr) {
        for (int i = 0; i < 3; i++) eye[i] = zm_towards(eye[i], twr[i], dt);
      }  // neither: the eye stays where it was
    }
    if (view == 1523 && !mnw.paused) {
      eye[0] += dt * Pspot_vx;
      eye[1] += dt * Pspot_vy;
      eye[2] += dt * Pspot_vz;
    }
    if (view == 1517 || view == 1522) {
      float k = 4.0f * dt * Pact_zoom;
      if (k < 0.0f) k = 0.0f;
      if (k > 1.0f - dt) k = 1.0f - dt;
      eye[0] = zm_towards(eye[0], Pspot_x, k);
      eye[1] = zm_towards(eye[1], Pspot_y, k);
      eye[2] = zm_towards(eye[2], Pspot_z, k);
    }
    if (hold) {
      const float k = zm_clamp(4.0f * dt, 0.0f, 1.0f);
      eye[0]        = zm_towards(eye[0], ren.viewer_x, k);
      eye[1]        = zm_towards(eye[1], ren.viewer_y, k);
      eye[2]        = zm_towards(eye[2], ren.viewer_z, k);
    } else if (outside) {
      circle_dist = zm_towards(circle_dist, Pcirc_dist, dt);
      // The orbit angles take the short way round to their requests.
      Pcirc_psi_rad    = fltwrap(Pcirc_psi_rad, -con.pi, con.pi);
      freeview_psi_rad = fltwrap(
          freeview_psi_rad + fltwrap(Pcirc_psi_rad - freeview_psi_rad, -con.pi, con.pi) * 4.0f * dt, -con.pi, con.pi);
      Pcirc_the_rad    = fltwrap(Pcirc_the_rad, -con.pi, con.pi);
      freeview_the_rad = fltwrap(
          freeview_the_rad + fltwrap(Pcirc_the_rad - freeview_the_rad, -con.pi, con.pi) * 4.0f * dt, -con.pi, con.pi);
      if (view == 1519) {
        // Along the heading when slow, along the flight path when fast.
        const float blend = (speed - CHASE_HDG_MPS) / CHASE_BLEND_MPS;
        auto        mix   = [blend](float a, float b) {
          const float lo = a < b ? a : b, hi = a < b ? b : a;
          return zm_clamp(a + (b - a) * blend, lo, hi);
        };
        const float h = mix(wrap180(psi), wrap180(h_path));
        const float p = mix(wrap180(the), wrap180(v_path));
        const float a = p * con.degtorad - freeview_the_rad, b = h * con.degtorad + freeview_psi_rad;
        eye[0]        = x - std::cos(a) * std::sin(b) * circle_dist;
        eye[1]        = y - std::sin(a) * circle_dist;
        eye[2]        = z + std::cos(a) * std::cos(b) * circle_dist;
      } else if (view == 1520 || view == 1521 || view == 1541) {
        const float a = freeview_the_rad, b = freeview_psi_rad;
        eye[0]        = x - circle_dist * std::sin(b) * std::cos(a);
        eye[1]        = y + circle_dist * std::sin(a);
        eye[2]        = z + circle_dist * std::cos(a) * std::cos(b);
      }
      const float floor_y = return_terrain_y(eye[0], eye[2], TERRAIN_SLOT_VIEW) + OUTSIDE_FLOOR_M;
      if (eye[1] < floor_y) eye[1] = floor_y;
      // The camera looks at the subject.
      const float dx = eye[0] - x, dy = eye[1] - y, dz = eye[2] - z;
      the = -std::atan2(dy, pythag(dx, dz)) * con.radtodeg;
      psi = -std::atan2(dx, dz) * con.radtodeg;
      phi = 0.0f;
    } else {
      // Inside: the pilot's eye, turned from aircraft axes into the world.
      float pe[3];
      any_to_wrl(veh[0].pe_xyz[0], veh[0].pe_xyz[1], veh[0].pe_xyz[2], &pe[0], &pe[1], &pe[2], flt[0].sin_psi,
                 flt[0].cos_psi, flt[0].sin_the, flt[0].cos_the, flt[0].sin_phi, flt[0].cos_phi);
      eye[0] = (float)flt[0].dob_x + pe[0];
      eye[1] = (float)flt[0].dob_y + pe[1];
      eye[2] = (float)flt[0].dob_z + pe[2];
    }
  }

  // 7. Camera shake in the outside views, smaller as the view zooms in.
  if (outside) {
    const float t = mnw.totl_time, k = 4.0f * dt;
    cv_psi        = zm_towards(cv_psi, shake_target(t, 1.3f, 1.1f, 0, 0.2f, Pact_zoom), k);
    cv_the        = zm_towards(cv_the, shake_target(t, 1.3f, 1.2f, 1, 0.2f, Pact_zoom), k);
    cv_phi        = zm_towards(cv_phi, shake_target(t, 1.1f, 1.3f, 2, 0.1f, Pact_zoom), k);
    psi += cv_psi;
    the += cv_the;
    phi += cv_phi;
  }

  // 8. Over the top: a pitch past 90 degrees looks the other way round.
  the = wrap180(the);
  psi = fltwrap(psi, 0.0f, 360.0f);
  phi = wrap180(phi);
  if (the > 90.0f || the < -90.0f) {
    the = (the > 90.0f ? 180.0f : -180.0f) - the;
    psi = fltwrap(psi + 180.0f, 0.0f, 360.0f);
    phi = fltwrap(180.0f - phi, 0.0f, 360.0f);
  }

  // 9. The look of the head inside the view.
  float view_psi = 0.0f, view_the = 0.0f;
  view_offsets(view, &view_psi, &view_the);
  ren.cockpit_psi = ren.off_lat_deg + ren.mouse_look_os_psi + view_psi;
  ren.cockpit_the = ren.off_vrt_deg + ren.mouse_look_os_the + (outside ? 0.0f : Pact_lookdown) + view_the;
  ren.cockpit_phi = ren.off_phi_deg;

  // 10. The off-axis angles of a multi-screen projection.
  const float tan_half = std::tan(0.5f * zoom_usable_fov() * con.degtorad);
  const float lat_deg  = std::atan(tan_half * ren.off_lat_rat) * con.radtodeg;
  const float vrt_deg  = std::atan(tan_half * ren.off_vrt_rat) * con.radtodeg;

  // 11. The final angles: forward and up turned by the head's look, the
  // view's angles and this projection's reference.
  if (!hook_took) {
    float f[3] = {0.0f, 0.0f, -1.0f}, u[3] = {0.0f, 1.0f, 0.0f};
    for (float* v : {f, u}) {
      zm_turn(v, ren.cockpit_psi + lat_deg, ren.cockpit_the + vrt_deg, ren.cockpit_phi);
      zm_turn(v, psi, the, phi);
      zm_turn(v, ren.elum_ref_psi, ren.elum_ref_the, ren.elum_ref_phi);
    }
    ren.final_psi  = fltwrap(std::atan2(f[0], -f[2]) * con.radtodeg, 0.0f, 360.0f);
    ren.final_the  = std::atan2(f[1], pythag(f[0], f[2])) * con.radtodeg;
    const float sp = std::sin(ren.final_psi * con.degtorad), cp = std::cos(ren.final_psi * con.degtorad);
    const float st = std::sin(ren.final_the * con.degtorad), ct = std::cos(ren.final_the * con.degtorad);
    ren.final_phi  = std::atan2(sp * u[2] + cp * u[0], (cp * u[2] - sp * u[0]) * st + ct * u[1]) * con.radtodeg;
  }

  // 12. The free camera keeps its own angles; otherwise the viewer follows.
  if (hold && !hook_took) {
    ren.final_psi = ren.viewer_psi;
    ren.final_the = ren.viewer_the;
    ren.final_phi = 0.0f;
  } else {
    ren.viewer_psi = ren.final_psi;
    ren.viewer_the = ren.final_the;
    ren.viewer_x   = eye[0];
    ren.viewer_y   = eye[1];
    ren.viewer_z   = eye[2];
  }
  ren.sin_final_psi = std::sin(ren.final_psi * con.degtorad);
  ren.cos_final_psi = std::cos(ren.final_psi * con.degtorad);
  ren.sin_final_the = std::sin(ren.final_the * con.degtorad);
  ren.cos_final_the = std::cos(ren.final_the * con.degtorad);
  ren.sin_final_phi = std::sin(ren.final_phi * con.degtorad);
  ren.cos_final_phi = std::cos(ren.final_phi * con.degtorad);

  // 13. The viewer's elevations above the sea and the ground.
  double lat, lon, ele, ground;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, eye[0], eye[1], eye[2]);
  const float ty = return_terrain_y(eye[0], eye[2], TERRAIN_SLOT_VIEW);
  xdob_latlonel_with_xyz(&lat, &lon, &ground, eye[0], ty, eye[2]);
  ren.view_ele_msl = (float)ele;
  ren.view_ele_agl = (float)(ele - ground);

  // 14. The frustum's edges as ratios; inside views put the horizon at the
  // panel's view centre. (A window not yet sized gives the centred frustum.)
  const float xres = (float)mnw.x_res_now, yres = (float)mnw.y_res_now;
  mnw.x1_rat       = tan_half * (ren.off_lat_rat - 1.0f);
  mnw.x2_rat       = tan_half * (ren.off_lat_rat + 1.0f);
  float c_rat      = 0.5f;  // centre row as a share of the height
  if (view_is_internal() && yres > 0.0f)
    c_rat = (veh[0].HUD_ctr_y[return_cockpit_array()] - scroll_pix()) * mnw.xy_scale_coc / yres;
  mnw.y1_rat = tan_half * (ren.off_vrt_rat - 2.0f * c_rat);
  mnw.y2_rat = tan_half * (ren.off_vrt_rat + 2.0f * (1.0f - c_rat));
  if (ren.elum_renders >= 1 && xres > 0.0f) {
    const float shift = 0.5f * (xres - yres) / xres;
    mnw.x1_rat += shift;
    mnw.x2_rat += shift;
  }

  // 15. The camera stays clear of the aircraft.
  if (Pcirc_dist < 1.5f * veh[0].size_tot) Pcirc_dist = 1.5f * veh[0].size_tot;

  // 16. The zoom moves towards its request by at most 6 per second of itself.
  Preq_zoom       = zm_clamp(Preq_zoom, ZOOM_MIN, ZOOM_MAX);
  Pact_zoom       = zm_clamp(Pact_zoom, ZOOM_MIN, ZOOM_MAX);
  const float lim = 6.0f * dt * Pact_zoom;
  Pact_zoom += zm_clamp(Preq_zoom - Pact_zoom, -lim, lim);

  // 17. The panel scrolls towards the chosen stop of this view's image.
  const int img = return_cockpit_array();
  if (Pscroll_mode == 0) Pscroll_pix = zm_towards(Pscroll_pix, Pscroll_UP[img], 4.0f * dt);
  if (Pscroll_mode == 1) Pscroll_pix = zm_towards(Pscroll_pix, Pscroll_CTR[img], 4.0f * dt);
  if (Pscroll_mode == 2) Pscroll_pix = zm_towards(Pscroll_pix, Pscroll_DN[img], 4.0f * dt);

  // 18. The look-down follows its request.
  Pact_lookdown = zm_towards(Pact_lookdown, Preq_lookdown, 4.0f * dt);
}

// ===========================================================================
// [poke_view]
// ===========================================================================

namespace {

bool selects_view(int code) {
  return code == 1500 || (code >= 1505 && code <= 1526) || code == 1541 || code == 1542;
}

// The runway view's spot: the end of a runway of the local airport nearest
// the aircraft, 5 m in from the end. False with no runway (taxiways do not
// count) or no local airport.
bool nearest_runway_end(float* sx, float* sz) {
  const vec_apt_struct* apt = local_airport();
  if (!apt) return false;
  float best = 9.9e9f;
  bool  found = false;
  for (const vec_rwy_struct& r : apt->rwy) {
    if (r.num_str[0] == 'x') continue;
    double cx, cy, cz;
    xdob_xyz_with_latlonel(&cx, &cy, &cz, r.lat, r.lon, apt->ele_mtrs);
    const float back = (r.len - 10.0f) * 0.5f;
    for (float hdg : {r.psi_true, r.psi_true + 180.0f}) {
      const float ex = (float)cx - std::sin(hdg * con.degtorad) * back;
      const float ez = (float)cz + std::cos(hdg * con.degtorad) * back;
      const float d  = pythag(ex - (float)flt[0].dob_x, ez - (float)flt[0].dob_z);
      if (d < best) best = d, *sx = ex, *sz = ez, found = true;
    }
  }
  return found;
}

}  // namespace

void zoom_class::poke_view(int code) {
  // 1. The look-down steps 0, -5, -10, -15, 0 in the inside views; any other
  // command clears it.
  if (code == 1501 && !(view_is_external() && ren.view_type_act != 1521)) {
    Preq_lookdown = Preq_lookdown > -15.0f ? Preq_lookdown - 5.0f : 0.0f;
  } else {
    Preq_lookdown = Pact_lookdown = 0.0f;
  }
  // 2.
  if (!selects_view(code)) return;

  // 3. A new view starts unzoomed with the look modes off.
  ren.joy_look = ren.mouse_look = 0;
  Preq_zoom = Pact_zoom = 1.0f;
  const float d = std::fmax(1.5f * veh[0].size_x, 0.05f * flt[0].V_msc);
  const float px = (float)flt[0].dob_x, py = (float)flt[0].dob_y, pz = (float)flt[0].dob_z;

  // 4. Runway: at the nearest runway end; with none the spot keeps x and z.
  if (code == 1517) {
    nearest_runway_end(&Pspot_x, &Pspot_z);
    Pspot_y = return_terrain_y(Pspot_x, Pspot_z, TERRAIN_SLOT_SCENERY);
  }
  // 5. Chase: straight behind.
  if (code == 1519) Pcirc_psi_rad = Pcirc_the_rad = 0.0f;
  // 6. Fly-by: where the aircraft will be in 5 s, four sizes ahead, a
  // little to the side and above.
  if (code == 1522) {
    const float ahead = 4.0f * veh[0].size_tot;
    Pspot_x = ren.view_xyz[0] = px + 5.0f * flt[0].vx + flt[0].sin_psi * ahead + d;
    Pspot_y = ren.view_xyz[1] = py + 5.0f * flt[0].vy + d;
    Pspot_z = ren.view_xyz[2] = pz + 5.0f * flt[0].vz - flt[0].cos_psi * ahead + d;
  }
  // 7. Moving spot: starts half a second ahead and drifts with the
  // aircraft's present velocity.
  if (code == 1523) {
    ren.view_xyz[0] = px + 0.5f * flt[0].vx + d;
    ren.view_xyz[1] = py + 0.5f * flt[0].vy + d;
    ren.view_xyz[2] = pz + 0.5f * flt[0].vz + d;
    Pspot_vx = flt[0].vx, Pspot_vy = flt[0].vy, Pspot_vz = flt[0].vz;
  }
  // 8. The free camera toggles.
  ren.view_type_act = (code == 1542 && ren.view_type_act == 1542) ? 1500 : code;
  // 9. Screens that show the view behind them take the new one.
  MACIBM_update_back_texes();
}

// ===========================================================================
// [poke_zoom]
// ===========================================================================

namespace {

enum Cmd { CMD_NONE, CMD_LEFT, CMD_RIGHT, CMD_UP, CMD_DOWN, CMD_IN, CMD_OUT };

Cmd command_of(int code) {
  switch (code) {
  case 31488: case 50001: return CMD_LEFT;
  case 31744: case 50003: return CMD_RIGHT;
  case 32256: case 50000: return CMD_UP;
  case 32000: case 50002: return CMD_DOWN;
  case 31745: case 50004: return CMD_IN;
  case 31746: case 50005: return CMD_OUT;
  default: return CMD_NONE;
  }
}

// The free camera's letters: a move in view axes (x right, y up, z back),
// metres; upper case moves 25 times as far.
bool free_camera_move(int ch, float v[3]) {
  const float step = (ch >= 'A' && ch <= 'Z') ? 1250.0f : 50.0f;
  v[0] = v[1] = v[2] = 0.0f;
  switch (ch | 0x20) {
  case 'a': v[0] = -step; return true;
  case 'd': v[0] = step; return true;
  case 'w': v[2] = -step; return true;
  case 's': v[2] = step; return true;
  case 'r': v[1] = step; return true;
  case 'f': v[1] = -step; return true;
  default: return false;
  }
}

}  // namespace

bool zoom_is_free_camera_key(int code) {
  float v[3];
  return free_camera_move(code & 0xFF, v);
}

namespace {

void free_camera(int code) {
  float v[3];
  if (free_camera_move(code & 0xFF, v)) {
    any_to_wrl(v[0], v[1], v[2], &v[0], &v[1], &v[2], ren.sin_final_psi, ren.cos_final_psi, ren.sin_final_the,
               ren.cos_final_the, ren.sin_final_phi, ren.cos_final_phi);
    ren.viewer_x += v[0];
    ren.viewer_y += v[1];
    ren.viewer_z += v[2];
  }
  // It never leaves the region nor goes below 1.75 m over the terrain.
  ren.viewer_x = zm_clamp(ren.viewer_x, std::fmin(env.reg_x1_mtr, env.reg_x2_mtr), std::fmax(env.reg_x1_mtr, env.reg_x2_mtr));
  ren.viewer_z = zm_clamp(ren.viewer_z, std::fmin(env.reg_z1_mtr, env.reg_z2_mtr), std::fmax(env.reg_z1_mtr, env.reg_z2_mtr));
  const float floor_y = return_terrain_y(ren.viewer_x, ren.viewer_z, TERRAIN_SLOT_VIEW) + FREE_CAM_FLOOR_M;
  if (ren.viewer_y < floor_y) ren.viewer_y = floor_y;
}

}  // namespace

void zoom_class::poke_zoom(int code) {
  const Cmd   cmd = command_of(code);
  const float w   = (code >= 50000 && code <= 50005) ? 10.0f : 1.0f;
  const int   tw  = mnw.top_win;
  const int   view = ren.view_type_act;
  const float dt  = mnw.prd_FM;

  const bool map_screen = tw == 16 || tw == 18 || tw == 23;
  if (map_screen && mnw.map_is_3d == 0) {
    // 2-D map. (The steps-of-ten zoom codes zoom as the plain ones do.)
    if (cmd == CMD_IN) Pmap_zoom *= 1.05f;
    if (cmd == CMD_OUT) Pmap_zoom /= 1.05f;
    const float pan = 0.05f * (env.reg_z2_mtr - env.reg_z1_mtr) / Pmap_zoom / w;
    if (cmd == CMD_LEFT) Pmap_osx_mtr -= pan;
    if (cmd == CMD_RIGHT) Pmap_osx_mtr += pan;
    if (cmd == CMD_UP) Pmap_osz_mtr -= pan;
    if (cmd == CMD_DOWN) Pmap_osz_mtr += pan;
    if (Pmap_zoom > ZOOM_MAX) Pmap_zoom = ZOOM_MAX;
    if (Pmap_zoom < 1.0f) Pmap_zoom = 1.0f, Pmap_osx_mtr = Pmap_osz_mtr = 0.0f;
    const float hx = 0.5f * std::fabs(env.reg_x2_mtr - env.reg_x1_mtr);
    const float hz = 0.5f * std::fabs(env.reg_z2_mtr - env.reg_z1_mtr);
    Pmap_osx_mtr   = zm_clamp(Pmap_osx_mtr, -hx, hx);
    Pmap_osz_mtr   = zm_clamp(Pmap_osz_mtr, -hz, hz);
    return;
  }
  if (map_screen || tw == 17) {
    // 3-D map: turning slows as it zooms in.
    const float h = w / Pmap3_zoom * mnw.prd_UI;
    if (cmd == CMD_UP) Pmap3_the_rad -= h;
    if (cmd == CMD_DOWN) Pmap3_the_rad += h;
    Pmap3_the_rad = zm_clamp(Pmap3_the_rad, -0.49f * con.pi, 0.49f * con.pi);
    if (cmd == CMD_LEFT) Pmap3_psi_rad += h;
    if (cmd == CMD_RIGHT) Pmap3_psi_rad -= h;
    Pmap3_psi_rad = fltwrap(Pmap3_psi_rad, 0.0f, con.pim2);
    if (map_screen && Pmap3_the_rad < 0.0f) Pmap3_the_rad = 0.0f;
    if (code == 31745) Pmap3_zoom *= 1.05f;
    if (code == 31746) Pmap3_zoom /= 1.05f;
    Pmap3_zoom = zm_clamp(Pmap3_zoom, 1.0f, 20.0f);
    return;
  }
  if (tw != 0) return;

  if (view == 1542) {
    free_camera(code);
    return;
  }
  const float sp = ren.sin_final_psi, cp = ren.cos_final_psi;
  if (view == 1517) {
    const float s = 4.0f * w * dt;
    if (cmd == CMD_LEFT) Pspot_x -= s * cp, Pspot_z -= s * sp;
    if (cmd == CMD_RIGHT) Pspot_x += s * cp, Pspot_z += s * sp;
    if (cmd == CMD_UP) Pspot_x += s * sp, Pspot_z -= s * cp;
    if (cmd == CMD_DOWN) Pspot_x -= s * sp, Pspot_z += s * cp;
  } else if (view == 1522) {
    const float s = 20.0f * w * dt, ct = ren.cos_final_the;
    if (cmd == CMD_UP) Pspot_y += s * ct;
    if (cmd == CMD_DOWN) Pspot_y -= s * ct;
    if (cmd == CMD_LEFT) Pspot_x -= s * cp * ct, Pspot_z -= s * sp * ct;
    if (cmd == CMD_RIGHT) Pspot_x += s * cp * ct, Pspot_z += s * sp * ct;
  } else if (view == 1519 || view == 1520 || view == 1521 || view == 1541) {
    const float r = w * zm_clamp(4.0f - 3.6f * std::sqrt(500.0f * Pcirc_dist), 0.4f, 4.0f) * dt;
    if (cmd == CMD_UP) Pcirc_the_rad += r;
    if (cmd == CMD_DOWN) Pcirc_the_rad -= r;
    Pcirc_the_rad = zm_clamp(Pcirc_the_rad, -0.45f * con.pi, 0.45f * con.pi);
    if (cmd == CMD_LEFT) Pcirc_psi_rad += r;
    if (cmd == CMD_RIGHT) Pcirc_psi_rad -= r;
    Pcirc_psi_rad = fltwrap(Pcirc_psi_rad, 0.0f, con.pim2);
    if (code == 31745) Pcirc_dist *= 1.0f - 4.0f * dt;
    if (code == 31746) Pcirc_dist *= 1.0f + 4.0f * dt;
    return;
  }
  // The plain views, the runway spot and the fly-by zoom by half steps.
  if (cmd == CMD_IN) Preq_zoom *= 1.5f;
  if (cmd == CMD_OUT) Preq_zoom *= 0.75f;
  if (view == 1522) return;
  if (view == 1500 || (view >= 1505 && view <= 1511)) {
    if (code == 32256 && Pscroll_mode > 0) Pscroll_mode--;
    if (code == 32000 && Pscroll_mode < 2) Pscroll_mode++;
  }
}
