// pln_plot.h -- the drawing of aircraft and the moving scene objects.
// Runs: main thread, with the window's context current.
#pragma once

// Once per projection after the terrain pass: explosions, fires, vehicles,
// balloons, clouds and smoke, the flight path, the lines and the rain; in
// inside views last the cockpit-scale pass (the 3-D cockpit and the quad
// with the panel texture). The least form draws nothing.
void APP_3D_scenery();
