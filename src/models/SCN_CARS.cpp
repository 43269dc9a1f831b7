// SCN_CARS.cpp -- the twelve vehicle models (cars, police car, fire engine,
// tractor, boat), the per-pass reset of the vehicle list and its drawing.
// Runs: main thread; init_a_car_geo at start-up inside an open display list,
// car_reset and plot_cars in every scene pass.
// Reads: ren (car_size, DL_vett0 .. DL_boat), vec_any_car, skyc
// (car_lites_on_priv), stg.draw_texlites, mnw pulses.  Writes: ren.car_size,
// scn.sqr_max_dis_parked, scn.sqr_max_dis_moving.

#include "models/SCN_CARS.h"

#include <algorithm>
#include <cstddef>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int kCarSlot     = 314;  // "world:cars.png": seven bands of 34 texels, the boat the whole image
constexpr int kCarLiteSlot = 322;  // the light sprites the other light passes share
constexpr int kCarStations = 10;

// One nautical mile and the ground range of car lights at night, metres.
constexpr float kCarNearM  = 1852.0f;
constexpr float kCarLitesM = 46300.0f;

struct CarShape {
  float length, width, height;         // m
  float zrat_lo[kCarStations];          // length position 0 (front) .. 1 (rear)
  float yrat_lo[kCarStations];          // fraction of the height
  float xrat_lo[kCarStations];          // fraction of the width
  float zrat_hi[kCarStations];
  float yrat_hi[kCarStations];
  float xrat_hi[kCarStations];
};

// The saloon's side outline was measured in units of a 50.4-unit long,
// 13.5-unit high drawing (4.56 m by 1.21 m); the constants below keep those
// units so the numbers can be checked against the drawing.
constexpr float kSaloonLen = 50.4f, kSaloonHgt = 13.5f;
constexpr CarShape saloon() {
  CarShape c{4.56438f, 1.86944f, 1.21158f, {0, 6, 8, 11.5f, 13.1f, 37.4f, 39, 42.5f, 44.5f, 50.4f},
             {2.5f, 2, 0, 0, 1.6f, 1.6f, 0, 0, 2, 2.6f}, {0.9f, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f},
             {0.9f, 8, 18.9f, 23.4f, 29.2f, 36, 42, 47, 48.6f, 50.1f},
             {5.2f, 8.5f, 9, 11.6f, 13.5f, 13.3f, 11.7f, 9.8f, 9.7f, 9.6f}, {0.9f, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f}};
  for (int j = 0; j < kCarStations; j++) {
    c.zrat_lo[j] /= kSaloonLen, c.zrat_hi[j] /= kSaloonLen;
    c.yrat_lo[j] /= kSaloonHgt, c.yrat_hi[j] /= kSaloonHgt;
  }
  return c;
}

// A cab-over pumper, 11 x 2.4 x 2.5 m: the cab over the front axle takes the
// full 2.5 m (stations 0..3), the equipment body behind it 2.1 m, a ladder
// bed stepping down to 1.9 m at the tail; 0.35 m ground clearance between the
// wheels, the body down to 0.25 m at the bumpers. Sides are flat (factor 1).
constexpr CarShape fire_engine() {
  return {11.0f, 2.4f, 2.5f,
          {0, 0.02f, 0.12f, 0.2f, 0.3f, 0.7f, 0.8f, 0.9f, 0.97f, 1},
          {0.12f, 0.1f, 0.14f, 0.14f, 0.14f, 0.14f, 0.14f, 0.14f, 0.1f, 0.12f},
          {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
          {0, 0.02f, 0.1f, 0.24f, 0.26f, 0.5f, 0.75f, 0.85f, 0.95f, 1},
          {0.8f, 0.96f, 1, 1, 0.84f, 0.84f, 0.84f, 0.76f, 0.76f, 0.72f},
          {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
}

// A farm tractor, 5 x 2.4 x 2.5 m: a bonnet 1.3 m high over the front 45 %,
// the cab behind it to the full 2.5 m over the big rear wheels; the bonnet
// narrower (0.6 of the width) than the rear wheel track the cab spans.
constexpr CarShape tractor() {
  return {5.0f, 2.4f, 2.5f,
          {0, 0.05f, 0.15f, 0.3f, 0.45f, 0.55f, 0.7f, 0.85f, 0.95f, 1},
          {0.24f, 0.2f, 0.2f, 0.2f, 0.2f, 0.16f, 0.16f, 0.16f, 0.2f, 0.24f},
          {0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 1, 1, 1, 1, 0.9f},
          {0, 0.05f, 0.2f, 0.4f, 0.45f, 0.5f, 0.6f, 0.85f, 0.95f, 1},
          {0.44f, 0.52f, 0.52f, 0.52f, 0.56f, 1, 1, 1, 0.96f, 0.6f},
          {0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}};
}

// An 8 m open motor launch: the bow a point, the beam widest amidships and
// 0.8 at the transom; the keel rises to the stem ahead of station 3 and lies
// on the water line behind it; the sheer 1.5 m at the bow, 1.1 m aft.
constexpr CarShape boat() {
  return {8.0f, 2.0f, 1.5f,
          {0, 0.08f, 0.18f, 0.3f, 0.42f, 0.54f, 0.66f, 0.78f, 0.9f, 1},
          {0.6f, 0.3f, 0.1f, 0, 0, 0, 0, 0, 0, 0},
          {0, 0.4f, 0.7f, 0.9f, 1, 1, 1, 1, 0.9f, 0.8f},
          {0, 0.08f, 0.18f, 0.3f, 0.42f, 0.54f, 0.66f, 0.78f, 0.9f, 1},
          {1, 0.93f, 0.85f, 0.8f, 0.76f, 0.74f, 0.74f, 0.74f, 0.74f, 0.74f},
          {0, 0.4f, 0.7f, 0.9f, 1, 1, 1, 1, 0.9f, 0.8f}};
}

constexpr CarShape kSaloon = saloon(), kFireEngine = fire_engine(), kTractor = tractor(), kBoat = boat();

// The shape and texture band of a type; the boat (band -1) takes the whole
// image.
const CarShape& car_shape(int type, int* band) {
  if (type == CAR_BOAT) return *band = -1, kBoat;
  *band = type < 4 ? type : type - 4;
  if (type == CAR_FIRE_ENGINE) return kFireEngine;
  if (type == CAR_TRACTOR) return kTractor;
  return kSaloon;
}

// The display list of each type, in type order.
int32_t car_list(int type) {
  const int32_t lists[CAR_TYPES] = {ren.DL_vett0, ren.DL_vett1, ren.DL_vett2, ren.DL_vett3, ren.DL_vett4,
                                    ren.DL_vett5, ren.DL_vett6, ren.DL_vett7, ren.DL_cop,   ren.DL_fire,
                                    ren.DL_tractor, ren.DL_boat};
  return lists[type];
}

// Flash phases of the car lights, kept while the lights are on; nothing
// draws them yet.
struct CarFlash {
  int blink5, blink20, blink10, blink2;
};
CarFlash car_flash;

}  // namespace

void init_a_car_geo(int car_type) {
  if (car_type < 0 || car_type >= CAR_TYPES) return;
  int             band = 0;
  const CarShape& c    = car_shape(car_type, &band);
  const float     s1 = 0.0f, s2 = 1.0f;
  const float     t1 = band < 0 ? 0.0f : 34.0f * band / 256.0f;
  const float     t2 = band < 0 ? 1.0f : (34.0f * band + 33.0f) / 256.0f;

  // Forty points: the lower outline, right side front to rear then left side
  // rear to front, then the upper outline the same way.
  float pt[40][5];  // x, y, z, s, t
  for (int i = 0; i < 40; i++) {
    const int   k    = i % 20;
    const int   j    = k < 10 ? k : 19 - k;
    const float side = k < 10 ? 0.5f : -0.5f;
    const bool  hi   = i >= 20;
    const float xr = hi ? c.xrat_hi[j] : c.xrat_lo[j], yr = hi ? c.yrat_hi[j] : c.yrat_lo[j];
    const float zr = hi ? c.zrat_hi[j] : c.zrat_lo[j];
    float*      p  = pt[i];
    p[0]           = c.width * xr * side;
    p[1]           = c.height * yr;
    p[2]           = (zr - 0.5f) * c.length;
    p[3]           = s1 + (s2 - s1) * (p[2] + c.length * 0.5f) / c.length;
    p[4]           = t1 + (t2 - t1) * p[1] / c.height;
  }
  auto vertex = [&](int i) {
    glTexCoord2f(pt[i][3], pt[i][4]);
    glVertex3f(pt[i][0], pt[i][1], pt[i][2]);
  };

  // Sides: twenty columns and the first again, upper point first; the normal
  // turns at the rear (column 9), the left side (10) and the front (18).
  glBegin(GL_QUAD_STRIP);
  for (int k = 0; k <= 20; k++) {
    if (k == 0 || k == 20) glNormal3f(1, 0, 0);
    if (k == 9) glNormal3f(0, 0, 1);
    if (k == 10) glNormal3f(-1, 0, 0);
    if (k == 18) glNormal3f(0, 0, -1);
    vertex(20 + k % 20);
    vertex(k % 20);
  }
  glEnd();

  // Top: station by station from the front, left point then right, the
  // normal leaning forward over the windscreen and back over the rear window.
  glBegin(GL_QUAD_STRIP);
  for (int j = 0; j < kCarStations; j++) {
    if (j == 0 || j == 5 || j == 8) glNormal3f(0, 1, 0);
    if (j == 3) glNormal3f(0, 0.7f, -0.7f);
    if (j == 6) glNormal3f(0, 0.7f, 0.7f);
    vertex(39 - j);
    vertex(20 + j);
  }
  glEnd();
  // No bottom: nobody sees under a car.
}

void car_reset() {
  LEAST_trace("car_reset");  // the frame's order tests hear each pass start the list
  ren.car_size           = 0;
  scn.sqr_max_dis_parked = kCarNearM * kCarNearM;
  scn.sqr_max_dis_moving = skyc.car_lites_on_priv ? kCarLitesM * kCarLitesM : kCarNearM * kCarNearM;
}

void plot_cars() {
  LEAST_trace("plot_cars");  // the frame's order tests hear the vehicles drawn
  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(kCarSlot, 0, 0);

  // The count may run past the records (a plug-in or a stale pass): draw
  // only those there are.
  const size_t n = std::min((size_t)std::max(ren.car_size, 0), vec_any_car.size());
  for (size_t i = 0; i < n; i++) {
    const vec_any_car_struct& c = vec_any_car[i];
    if (!(c.xyzpsidissqr[4] < kCarNearM * kCarNearM)) continue;
    if (c.type < 0 || c.type >= CAR_TYPES) continue;
    glPushMatrix();
    glTranslatef(c.xyzpsidissqr[0], c.xyzpsidissqr[1], c.xyzpsidissqr[2]);
    glRotatef(c.xyzpsidissqr[3], 0, -1, 0);
    glCallList((GLuint)car_list(c.type));
    glPopMatrix();
  }

  // The lights' state, as the other light passes set it, and their flash
  // phases; no car light is drawn yet.
  if (!skyc.car_lites_on_priv) return;
  if (stg.draw_texlites) {
    OGL_setstate(0, 1, 3, 5, 8, 11);
    tman.bind_ref(kCarLiteSlot, 0, 0);
  } else {
    OGL_setstate(0, 0, 3, 5, 8, 11);
  }
  if (mnw.puff5) car_flash.blink5 = !car_flash.blink5;
  if (mnw.puff20) car_flash.blink20 = !car_flash.blink20;
  if (mnw.puff10) car_flash.blink10 = !car_flash.blink10;
  if (mnw.puff2) car_flash.blink2 = !car_flash.blink2;
}
