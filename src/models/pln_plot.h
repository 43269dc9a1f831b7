// pln_plot.h -- drawing the aircraft and the moving scene objects: what the
// frame and the panel ask of it.
// Runs: main thread, with the drawing.
#pragma once

// 1 when the user's aircraft's cockpit object is drawn in the current view
// and replaces the flat 2-D panel (it carries the panel as a texture), else
// 0: never in views 1514, 1525, 1526 and 1542, without a cockpit model for
// the view, above cockpit scale 1, or where veh[0].plot_OBJ7_cock of the view
// kind is 0; in the forward view looking exactly ahead only with
// plot_OBJ7_cock_exact_fwd. No side effects.
int plot_OBJ7_cock();

// Once per projection after the terrain pass: explosions, fires, vehicles,
// balloons, clouds and smoke, the flight path, the lines and the rain; in
// inside views last the cockpit-scale pass (the 3-D cockpit and the quad
// with the panel texture). The least form draws nothing.
void APP_3D_scenery();

// Inside the terrain pass, after the ships: every other aircraft with its
// weapons, parachute and light halos. The least form draws nothing.
void plot_airplanes();
