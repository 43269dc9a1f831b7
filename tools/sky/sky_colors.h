// sky_colors.h -- the colour model of the sky and light colour images: one
// small analytic model by sun elevation and sky condition, for Earth and
// Mars. gen_sky_colors writes the images from it; the tests compare what the
// program reads back with it.
// Runs: at build time in the generator, and in the tests; no global state.
#pragma once

#include <cstdint>

namespace skycolors {

constexpr int CONDITIONS = 5;  // 0 clean, 1 misty, 2 foggy, 3 high altitude, 4 overcast
constexpr int LIGHT_DX = 64, LIGHT_DY = 512;  // light image: 8 stripes of 5 columns, a row per 1/16 degree
constexpr int SKY_DX = 64, SKY_DY = 256;      // sky image: 16 frames of 16 rows
constexpr int STRIPES = 8;                    // sun ambient, sun direct, sun disc, moon disc, water,
                                              // shaded cloud, lit cloud, moonlight

// The file names of condition k on a planet (0 Earth, 1 Mars), relative to
// "Resources:bitmaps:skycolors:<Planet>:"; Mars has images only for clean
// (0) and high altitude (3), nullptr for the others.
const char* sky_name(int planet, int k);
const char* light_name(int planet, int k);
const char* planet_folder(int planet);  // "Earth", "Mars"

// Sun elevation (degrees) that light row r (0..511) and sky frame f (0..15)
// stand for: morning rising from -10 degrees at the bottom, evening setting
// back to -10 at the top.
double light_row_elevation(int r);
double sky_frame_elevation(int f);

// The pixel bytes of one table entry. stripe 0..7; row 0..511 (from the
// bottom). Sky: frame 0..15, column 0..63 (32 faces the sun), height 0..15
// (0 the horizon).
void light_rgb(int planet, int k, int stripe, int row, uint8_t rgb[3]);
void sky_rgb(int planet, int k, int frame, int column, int height, uint8_t rgb[3]);

// The whole images, rows stored top first as a PNG holds them (w * h * 3 bytes).
void light_image(int planet, int k, uint8_t* px);
void sky_image(int planet, int k, uint8_t* px);

}  // namespace skycolors
