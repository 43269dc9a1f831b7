// 1_planet.h -- the planet seen from orbit.
// Runs: main thread, with the window's context current.
#pragma once

// Once per projection before the terrain pass: draws the planet's sphere
// when the viewer is high enough to see it. The least form draws nothing.
void OGL_manage_planet();
