// SCN_CARS.h -- the vehicles on the roads and the water: their models, the
// per-pass reset of the vehicle list and its drawing.
// Runs: main thread; the models at start-up into open display lists, the
// reset and the drawing in every scene pass.
#pragma once

// Vehicle types: 0..3 cars in the four paint bands, 4..7 the same cars again,
// then the police car, the fire engine, the tractor and the boat.
constexpr int CAR_SALOON0     = 0;
constexpr int CAR_POLICE      = 8;
constexpr int CAR_FIRE_ENGINE = 9;
constexpr int CAR_TRACTOR     = 10;
constexpr int CAR_BOAT        = 11;
constexpr int CAR_TYPES       = 12;

// One vehicle of the list vec_any_car. Nothing fills the list yet: the scene
// pass empties its count (ren.car_size) before drawing it.
struct vec_any_car_struct {
  int   type;             // CAR_SALOON0 .. CAR_BOAT; another type draws nothing
  float xyzpsidissqr[5];  // x, y, z (local m), heading (degrees), squared distance to the viewer (m^2)
  char  lites;            // lights on
  char  brakes;           // braking
  char  blinker;          // turn signal on
};

// Vehicle model 'type' (CAR_SALOON0 .. CAR_BOAT) into the display list being
// compiled; its base on y = 0, its front toward -z. Another type emits nothing.
void init_a_car_geo(int type);
// Once per scene pass, before the cars are drawn: empties the list's count
// and sets the distance limits (one nautical mile, 25 when car lights are on).
void car_reset();
// The first min(ren.car_size, vec_any_car.size()) vehicles closer than one
// nautical mile, in the world frame, with their types' display lists.
void plot_cars();
