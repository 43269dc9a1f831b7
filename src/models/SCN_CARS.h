// SCN_CARS.h -- the cars on the roads.
// Runs: main thread. Placeholder: the global vector vec_any_car needs its
// element type; the car code fills it.
#pragma once

struct vec_any_car_struct {};
