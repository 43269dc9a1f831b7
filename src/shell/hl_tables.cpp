// hl_tables.cpp -- the start-up tables of the shell.
// Runs: once, in the shell start-up, main thread. Reads con, scratch_array.
// Writes lookup_sin, lookup_cos, col_rgb, win_gamma.

#include "shell/hl_tables.h"

#include <cmath>
#include <iterator>

#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "shell/HL_GRAPH.h"

// Fills the shared tables that angle lookups, drawing and bitmap loading index into, and moves the
// shared random sequence forward. The two palette functions both store through OGL_assigncolor but
// cover separate entries, so either can run first. The image-based one needs the decoded picture
// in scratch_array when it is called, and the trigonometry tables need con.degtorad to be set.
void init_lookup_tables() {
  // The bound includes 360, so both tables need 361 entries and a full turn can be looked up
  // without wrapping to 0.
  for (int i = 0; i <= 360; i++) {
    lookup_sin[i] = (float)sin(i * con.degtorad);
    lookup_cos[i] = (float)cos(i * con.degtorad);
  }
}

// The fixed interface colours: index, red, green, blue.
struct FixedColour {
  int   index;
  float r, g, b;
};
static const FixedColour FIXED_COLOURS[] = {
    {0, 1, 1, 1},          {1, 0.8f, 0, 0},       {2, 1, 1, 0.2f},        {3, 0.7f, 0.7f, 0.7f},
    {4, 0.4f, 0, 0},       {5, 1, 1, 0},          {6, 0.3f, 0.3f, 0.3f},  {7, 0.2f, 0, 0},
    {8, 1, 0.8f, 0.2f},    {9, 0.1f, 0.1f, 0.1f}, {10, 0, 0.8f, 0},       {11, 0, 0, 0},
    {12, 0, 0.4f, 0},      {13, 0.4f, 0.4f, 1},   {14, 0, 0, 0.6f},       {15, 0.9f, 0.9f, 0.9f},
    {16, 0.9f, 0.9f, 1},   {17, 0.9f, 0.9f, 0.9f}, {18, 0.1f, 0.1f, 0.1f}, {19, 0, 0, 0},
    {20, 0, 0, 0},         {21, 1, 1, 1},         {22, 1, 1, 1},          {23, 1, 1, 1},
    {24, 0, 0, 0},         {25, 0, 0, 0},         {26, 1, 1, 1},          {27, 1, 1, 1},
    {28, 1, 1, 1},         {44, 1, 1, 1},         {45, 0.1f, 1, 0.1f},    {46, 1, 0.4f, 0.4f},
    {47, 1, 1, 0.6f},      {48, 0.6f, 0.6f, 1},   {49, 1, 0.5f, 0},       {50, 0.8f, 0.8f, 0.8f},
    {51, 0, 0.8f, 0},      {52, 1, 0.2f, 0.2f},   {53, 1, 1, 0.2f},       {54, 0.4f, 0.4f, 1},
    {55, 0.5f, 0.3f, 0},   {56, 0.5f, 0.5f, 0.5f}, {57, 0, 0.6f, 0},       {58, 0.6f, 0.2f, 0},
    {59, 1, 1, 0},         {60, 0.2f, 0.2f, 0.8f}, {61, 0.5f, 0, 0.5f},    {62, 0.2f, 0.2f, 0.2f},
    {63, 0, 0.2f, 0},      {64, 0.6f, 0.6f, 0},   {65, 0.15f, 0.15f, 0.6f}, {66, 1, 0.2f, 1},
    {67, 0, 0, 0},         {68, 0, 0.1f, 0},      {69, 0.49f, 0.43f, 0.24f}, {84, 0.5f, 0.5f, 0.4f},
    {85, 1, 0.3f, 0},      {86, 0.5f, 0.5f, 0.4f}, {87, 0.8f, 0.8f, 0.7f}, {88, 0, 0.6f, 0.2f},
    {89, 1, 1, 0.9f},
};
// This checks the number of rows, not their indices, so update the sum and the ranges together
// when adding an entry.
static_assert(std::size(FIXED_COLOURS) == 29 + 26 + 6, "entries 0-28, 44-69 and 84-89");

void init_palette() {
  for (const FixedColour& c : FIXED_COLOURS) OGL_assigncolor(c.index, c.r, c.g, c.b);
}

void init_win_gamma() {
  const float power = 9.0f / 11.0f;
  // Black and white map to themselves while the middle rises: 128 gives 0.502, then about 0.569
  // after the power, stored as 145. Adding 0.5 makes the cast round to nearest.
  for (int i = 0; i < 256; i++) {
    float v      = (float)i / 255.0f;
    v            = v > 0.0f ? powf(v, power) : 0.0f;
    win_gamma[i] = (uint8_t)(int)(v * 255.0f + 0.5f);
  }
}

// The swatch column of the interface image: palette entry and pixel
// (column, row from the bottom). Entry 34 is the mean of 30 and 33.
struct Swatch {
  int index, col, row;
};
static const Swatch SWATCHES[] = {
    {29, 319, 155}, {30, 319, 147}, {31, 319, 139}, {32, 319, 131}, {33, 319, 123}, {35, 319, 115}, {36, 319, 107},
    {37, 319, 99},  {38, 319, 91},  {39, 319, 83},  {40, 319, 75},  {41, 319, 67},  {42, 395, 115},
};
static constexpr int INTERFACE_ROW_PIXELS = 512;

void palette_from_interface() {
  for (const Swatch& s : SWATCHES) {
    // Entry 29 at column 319, row 155 starts at byte (155 * 512 + 319) * 4 = 318716. The fourth
    // byte of the pixel is not used.
    const uint8_t* px = scratch_array + ((size_t)s.row * INTERFACE_ROW_PIXELS + s.col) * 4;
    OGL_assigncolor(s.index, px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f);
  }
  // Must follow the loop, because it reads back entries 30 and 33 that the loop has just assigned.
  OGL_assigncolor(34, (col_rgb[30][0] + col_rgb[33][0]) * 0.5f, (col_rgb[30][1] + col_rgb[33][1]) * 0.5f,
                  (col_rgb[30][2] + col_rgb[33][2]) * 0.5f);
}

int advance_rand_by_clock(float t) {
  int drawn = 0;
  // Each halving also costs one draw. For 70050 there are two, leaving 17512.5, and 17512 % 100
  // adds 12, so 14 values are discarded.
  while (t > 32000.0f) {
    t *= 0.5f;
    SYS_rand();
    drawn++;
  }
  const int more = (int)t % 100;
  for (int i = 0; i < more; i++) SYS_rand();
  return drawn + more;
}
