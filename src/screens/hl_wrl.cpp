// hl_wrl.cpp -- screen 17, the world map: the planet as a globe turning
// toward the view the screen switcher drew, every airport a point, the
// recorded flight path, the user's aircraft and a cross under the mouse. A
// click on the globe starts a flight at the airport nearest it, or at the
// point itself with the placement fields' heading, altitude, speed and power.
// Runs: manage_wrl every frame while screen 17 is up (the application
// frame); WRL_open from the screen switcher as the screen opens.
// Reads: zoom.Pmap3_*, vec_apt, pat.snap, flt[0], con.planet_rad, env.planet,
// lookup_sin/cos, skyc.raw_sky_256, mnw (mouse, period, window).
// Writes: the globe's two angles, msc.loc_apt_wrl, stg.cus_lat, cus_lon.

#include <algorithm>
#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"
#include "sim/init_flt.h"

namespace wrl_screen {

// The view: the globe's centre lies clipDIM ahead, so only its near half is
// before the far plane, and the fog fades its rim into the sky.
constexpr float nearDIM = 1.0f;
constexpr float clipDIM = 10.0f;
constexpr float fog1DIM = 9.0f;
constexpr float fog2DIM = 10.0f;

constexpr int SLOT_GLOBE_WEST = 305;  // the planet's image, longitudes -180 to 0
constexpr int SLOT_GLOBE_EAST = 306;  // 0 to 180
constexpr int SLOT_PAINT      = 278;  // the user's aircraft's paint

constexpr int COL_WHITE  = 44;
constexpr int COL_PATH_E = 75;  // red: even path entries
constexpr int COL_PATH_O = 74;  // grey: odd ones
constexpr int COL_PLANE  = 72;
constexpr int COL_CROSS  = 53;  // yellow
constexpr int COL_TEXT   = 41;

constexpr float SYMBOL_HALF = 0.02f;  // half the aircraft square and the cross, globe radii

float lon_angle      = 0.0f;  // the globe's turn about its polar axis, degrees
float lat_angle      = 0.0f;  // its tilt toward the viewer, degrees
bool  angles_started = false;  // the two angles have their first random values

int planet_col() { return env.planet == 1 ? 1 : 0; }

// A point at latitude and longitude (degrees) r globe radii from the centre.
void globe_point(double lat, double lon, double r, float out[3]) {
  const double d2r = con.degtorad;
  const double lo = (lon + 180.0) * d2r, la = (lat + 90.0) * d2r;
  out[0]          = (float)(-r * std::cos(lo) * std::sin(la));
  out[1]          = (float)(-r * std::cos(la));
  out[2]          = (float)(r * std::sin(lo) * std::sin(la));
}

// The first airport position: its first runway; none without runways.
bool airport_at(const vec_apt_struct& a, double* lat, double* lon) {
  if (a.rwy.empty()) return false;
  *lat = a.rwy[0].lat;
  *lon = a.rwy[0].lon;
  return true;
}

// The planet's surface images, one half a texture: quad strips over whole
// degrees from the degree tables.
void draw_globe() {
  OGL_setstate(0, 1, 2, 4, 9, 11);
  OGL_setcolorINDEX(COL_WHITE, 1.0f);
  for (int half = 0; half < 2; half++) {
    tman.bind_ref(half ? SLOT_GLOBE_EAST : SLOT_GLOBE_WEST, 0, 0);
    const int l0 = half ? 180 : 0;
    for (int i = 0; i < 180; i++) {
      glBegin(GL_QUAD_STRIP);
      for (int L = l0; L <= l0 + 180; L++) {
        const float s  = (float)L / 180.0f - (half ? 1.0f : 0.0f);
        const float p0[3] = {-lookup_cos[L] * lookup_sin[i], -lookup_cos[i], lookup_sin[L] * lookup_sin[i]};
        const float p1[3] = {-lookup_cos[L] * lookup_sin[i + 1], -lookup_cos[i + 1],
                             lookup_sin[L] * lookup_sin[i + 1]};
        glNormal3fv(p0);
        glTexCoord2f(s, (float)i / 180.0f);
        glVertex3fv(p0);
        glTexCoord2f(s, (float)(i + 1) / 180.0f);
        glVertex3fv(p1);
      }
      glEnd();
    }
  }
}

void draw_airports() {
  OGL_setstate(0, 0, 3, 5, 9, 11);
  OGL_setcolorINDEX(COL_WHITE, 0.25f);
  glBegin(GL_POINTS);
  for (const vec_apt_struct& a : vec_apt) {
    double lat, lon;
    if (!airport_at(a, &lat, &lon)) continue;
    float p[3];
    globe_point(lat, lon, 1.0, p);
    glVertex3fv(p);
  }
  glEnd();
}

void draw_path() {
  const double rad = con.planet_rad;
  for (int parity = 0; parity < 2; parity++) {
    OGL_setcolorINDEX(parity ? COL_PATH_O : COL_PATH_E, 0.5f);
    glBegin(GL_POINTS);
    for (int i = parity; i < PAT_SNAPS; i += 2) {
      const snap_struct& s = pat.snap[i];
      if (s.byt_dat[SNAP_BYT_VALID] == 0) continue;
      float p[3];
      globe_point(s.lat_lon_ele[0], s.lat_lon_ele[1], (rad + s.lat_lon_ele[2]) / rad, p);
      glVertex3fv(p);
    }
    glEnd();
  }
}

// Turns the model-view at a globe point back to face the viewer.
void face_viewer_at(const float p[3]) {
  glTranslatef(p[0], p[1], p[2]);
  glRotatef(-lon_angle, 0.0f, 1.0f, 0.0f);
  glRotatef(-lat_angle, 1.0f, 0.0f, 0.0f);
}

void draw_aircraft() {
  const flt_struct& f = flt[0];
  float             p[3];
  globe_point(f.dob_lat, f.dob_lon, (con.planet_rad + f.dob_ele) / con.planet_rad, p);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(SLOT_PAINT, 0, 0);
  OGL_setcolorINDEX(COL_PLANE, 1.0f);
  glPushMatrix();
  face_viewer_at(p);
  glRotatef(-f.psi, 0.0f, 0.0f, 1.0f);
  // Clockwise as the viewer sees it: the front face of the program's faces.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(-SYMBOL_HALF, -SYMBOL_HALF);
  glTexCoord2f(0, 1), glVertex2f(-SYMBOL_HALF, SYMBOL_HALF);
  glTexCoord2f(1, 1), glVertex2f(SYMBOL_HALF, SYMBOL_HALF);
  glTexCoord2f(1, 0), glVertex2f(SYMBOL_HALF, -SYMBOL_HALF);
  glEnd();
  glPopMatrix();
}

void draw_cross(float lat, float lon) {
  float p[3];
  globe_point(lat, lon, 1.0, p);
  OGL_setstate(1, 0, 3, 4, 9, 11);
  OGL_setcolorINDEX(COL_CROSS, 0.25f);
  glPushMatrix();
  face_viewer_at(p);
  glBegin(GL_LINES);
  glVertex2f(-SYMBOL_HALF, 0.0f), glVertex2f(SYMBOL_HALF, 0.0f);
  glVertex2f(0.0f, -SYMBOL_HALF), glVertex2f(0.0f, SYMBOL_HALF);
  glEnd();
  glPopMatrix();
}

// The click: the nearest airport by plain degrees (no wrap at the date line)
// when it is within the catch distance, else the clicked point.
void start_from_click(float lat, float lon) {
  double best = 9.9e9;
  for (size_t k = 0; k < vec_apt.size(); k++) {
    double alat, alon;
    if (!airport_at(vec_apt[k], &alat, &alon)) continue;
    const double d = std::sqrt((alon - lon) * (alon - lon) + (alat - lat) * (alat - lat));
    if (d < best) {
      best            = d;
      msc.loc_apt_wrl = (int32_t)k;
    }
  }
  const int    c     = planet_col();
  const double catch_deg = 0.5 * std::sqrt((double)(lon_secs[c] * lon_secs[c] + lat_secs[c] * lat_secs[c]));
  if (best < catch_deg) {
    MACIBM_startwind(0, "select airport");
    return;
  }
  stg.cus_lat = lat;
  stg.cus_lon = lon;
  check_for_shift(stg.cus_lat, stg.cus_lon);
  init_flt_0(1200, 0);
  MACIBM_startwind(0, "planet region");
}

}  // namespace wrl_screen

void WRL_open() {
  using namespace wrl_screen;
  if (angles_started) return;
  lon_angle      = SYS_rand() * 360.0f / SYS_RAND_MAX - 180.0f;
  lat_angle      = SYS_rand() * 90.0f / SYS_RAND_MAX - 45.0f;
  angles_started = true;
}

void manage_wrl() {
  using namespace wrl_screen;
  const float W = mnw.win_dx - 125.0f, H = mnw.win_dy - 30.0f;

  // 1. The frame round the globe.
  BTN_fillwin(1, 19);
  BTN_frame2(15, 10.0f, 10.0f, W - 10.0f, H - 10.0f, "");

  // 4. The turn toward the view (a first visit without the switcher starts
  // at random too). Above 0.1 s a frame the step would overshoot: it is
  // capped at the whole way.
  WRL_open();
  const float gain = std::min(mnw.prd_UI * 10.0f, 1.0f);
  const float dlon = wrap180(zoom.Pmap3_psi_rad * con.radtodeg - lon_angle);
  const float dlat = std::clamp(-zoom.Pmap3_the_rad * con.radtodeg - lat_angle, -90.0f, 90.0f);
  lon_angle        = wrap180(lon_angle + dlon * gain);
  lat_angle        = std::clamp(lat_angle + dlat * gain, -90.0f, 90.0f);

  // 5. The point under the mouse: the map spans 180 degrees each way.
  const float ax   = interp(10.0f, -90.0f, W, 90.0f, mnw.mx);
  const float ay   = interp(10.0f, -90.0f, H, 90.0f, mnw.my);
  const float clon = wrap180(ax - lon_angle - 90.0f);
  const float clat = std::clamp(lat_angle + ay, -90.0f, 90.0f);

  // 2. The view; 3. fog and light.
  OGL_viewport(3, -1.0f, -1.0f, 1.0f, 1.0f, mnw.win_x + 10.0f, mnw.win_y + 10.0f, mnw.win_x + W, mnw.win_y + H,
               nearDIM, clipDIM, 7.0f * zoom.Pmap3_zoom);
  const uint8_t* sky = skyc.raw_sky_256[0][8][32][8];
  const GLfloat  fog[4] = {sky[0] / 255.0f, sky[1] / 255.0f, sky[2] / 255.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, fog1DIM);
  glFogf(GL_FOG_END, fog2DIM);
  const GLfloat amb[4] = {0.25f, 0.25f, 0.25f, 1.0f}, dif[4] = {0.75f, 0.75f, 0.75f, 1.0f};
  const GLfloat pos[4] = {0.707f, 0.0f, 0.707f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  xcam.Translate(0.0, 0.0, -clipDIM);
  xcam.Rotate(lat_angle, 1.0, 0.0, 0.0);
  xcam.Rotate(lon_angle, 0.0, 1.0, 0.0);
  glLoadMatrixd(xcam.mModelView);

  // 6 to 10. Globe, airports, path, aircraft, cross.
  draw_globe();
  draw_airports();
  draw_path();
  draw_aircraft();
  draw_cross(clat, clon);
  OGL_scissors_end();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);

  // 11. Texts and the placement fields.
  for (int k = 0; k < 5; k++) OGL_string(COL_TEXT, 20.0f, 60.0f - 10.0f * k, stl.text[250 + k], 9999.0f, FONT_PROP);
  OGL_number(COL_TEXT, 200.0f, 30.0f, clat, 2, 0, FONT_MONO6);
  OGL_number(COL_TEXT, 200.0f, 20.0f, clon, 3, 0, FONT_MONO6);
  enter_placement_specs();

  // 12. The click.
  if (mnw.mouse_clicked && mnw.mx >= 10.0f && mnw.mx <= W && mnw.my >= 10.0f && mnw.my <= H)
    start_from_click(clat, clon);
}

void WRL_test_set_angles(float lon_deg, float lat_deg) {
  using namespace wrl_screen;
  lon_angle      = lon_deg;
  lat_angle      = lat_deg;
  angles_started = true;
}
void WRL_test_angles(float* lon_deg, float* lat_deg) {
  using namespace wrl_screen;
  *lon_deg = lon_angle;
  *lat_deg = lat_angle;
}
void WRL_test_forget_angles() {
  wrl_screen::angles_started = false;
}
