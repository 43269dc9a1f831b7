// SCN_CARS.h -- the cars on the roads: their models, reset and drawing.
// Runs: main thread. The least forms (hl_least_models.cpp) place and draw no
// car and compile empty models; the global vector vec_any_car needs its
// element type.
#pragma once

struct vec_any_car_struct {};

// Vehicle model 'type' (0 to 7 the cars, 8 police, 9 fire engine, 10
// tractor, 11 boat) into the display list being compiled.
void init_a_car_geo(int type);
// Once per scene pass, before the cars are drawn.
void car_reset();
// The cars of the loaded roads, in the world frame.
void plot_cars();
