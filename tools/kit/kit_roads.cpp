// kit_roads.cpp -- our road network for the scenery kit's package: the
// network definition "lib/roads/tolvik.net" (motorway, main road, airport
// access road, power line, town street), its road atlas and night atlas,
// and the pylon and street-lamp objects the definition sets along chains.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit.h"
#include "obj_writer.h"

namespace {

// The atlas: 512 px wide, one column of road surface per type, s counted in
// pixels (the definition's SCALE 512). Lane widths follow the usual 3.5 to
// 3.75 m of a motorway lane and 3 m of a town street.
constexpr int   ATLAS_W = 512, ATLAS_H = 256;
constexpr float MOTORWAY_S0 = 0, MOTORWAY_S1 = 256;  // two carriageways and the median
constexpr float MAIN_S0 = 256, MAIN_S1 = 384;        // two lanes, centre line
constexpr float ACCESS_S0 = 384, ACCESS_S1 = 448;    // one lane each way, edge lines
constexpr float STREET_S0 = 448, STREET_S1 = 512;    // plain asphalt, kerbs

// Broken lines: 10 ft (3.05 m) of paint in every 40 ft (12.19 m), the
// cycle of the US Manual on Uniform Traffic Control Devices (section 3A.06,
// 10 ft segments and 30 ft gaps). Each road type's texture length (the
// ROAD_TYPE lines below) holds a whole number of cycles, so the dashes keep
// their length from one repeat of the atlas to the next.
constexpr float DASH_CYCLE_M = 12.19f, DASH_PAINT_M = 3.05f;
constexpr int   MOTORWAY_CYCLES = 4, MAIN_CYCLES = 3, ACCESS_CYCLES = 2;  // along the atlas's 256 px of t

// Surface colours as stored (sRGB). Asphalt seen from the air is a middle
// grey, not black: aged asphalt reflects 0.10 to 0.18 of sunlight (US EPA,
// "Reducing Urban Heat Islands: Compendium of Strategies", Cool Pavements
// chapter, 2008); 0.15 for the main roads and 0.18 for the older streets,
// each stored through the sRGB curve (0.15 -> 0.42, 0.18 -> 0.46).
const KitRGBA ROAD_ASPHALT{0.42f, 0.42f, 0.43f, 1}, ASPHALT_OLD{0.46f, 0.46f, 0.45f, 1};
const KitRGBA PAINT_WHITE{0.9f, 0.9f, 0.88f, 1}, PAINT_YELLOW{0.88f, 0.72f, 0.15f, 1};
const KitRGBA KERB{0.62f, 0.61f, 0.58f, 1}, MEDIAN{0.32f, 0.4f, 0.25f, 1};

// A broken line along t: 'cycles' dashes over the atlas's height, each
// DASH_PAINT_M of every DASH_CYCLE_M.
void dashes(KitImage& im, float x0, float x1, int cycles, KitRGBA c) {
  const float period = (float)im.h / (float)cycles, on = period * DASH_PAINT_M / DASH_CYCLE_M;
  for (int k = 0; k < cycles; ++k) kit_rect(im, x0, period * (float)k, x1, period * (float)k + on, c);
}

KitImage draw_roads(bool night) {
  KitImage im(ATLAS_W, ATLAS_H, false);
  if (night) {
    // By night the paint shows in the headlights and the lamps: the lines
    // faintly lit, the asphalt dark.
    kit_fill(im, {0, 0, 0, 1});
  } else {
    kit_fill(im, ROAD_ASPHALT);
    // Wear: noise over the asphalt, lighter on the streets.
    for (int y = 0; y < im.h; ++y)
      for (int x = 0; x < im.w; ++x) {
        const float n = kit_fbm((float)x, (float)y, 256, 16, 3, 0x70AD5u) - 0.5f;
        float*      p = im.at(x, y);
        const float k = x >= STREET_S0 ? 0.10f : 0.05f;
        for (int c = 0; c < 3; ++c) p[c] += n * k;
      }
    kit_rect(im, STREET_S0, 0, STREET_S1, (float)im.h, {ASPHALT_OLD.r, ASPHALT_OLD.g, ASPHALT_OLD.b, 0.5f});
  }
  const float glow = night ? 0.35f : 1.0f;
  auto        lit  = [&](KitRGBA c) { return KitRGBA{c.r * glow, c.g * glow, c.b * glow, 1}; };
  // Motorway: shoulder lines, dashed lane lines, a grass median.
  kit_rect(im, MOTORWAY_S0 + 8, 0, MOTORWAY_S0 + 12, (float)im.h, lit(PAINT_WHITE));
  dashes(im, MOTORWAY_S0 + 60, MOTORWAY_S0 + 64, MOTORWAY_CYCLES, lit(PAINT_WHITE));
  kit_rect(im, MOTORWAY_S0 + 112, 0, MOTORWAY_S0 + 116, (float)im.h, lit(PAINT_YELLOW));
  if (!night) kit_rect(im, MOTORWAY_S0 + 118, 0, MOTORWAY_S0 + 138, (float)im.h, MEDIAN);
  kit_rect(im, MOTORWAY_S0 + 140, 0, MOTORWAY_S0 + 144, (float)im.h, lit(PAINT_YELLOW));
  dashes(im, MOTORWAY_S0 + 192, MOTORWAY_S0 + 196, MOTORWAY_CYCLES, lit(PAINT_WHITE));
  kit_rect(im, MOTORWAY_S1 - 12, 0, MOTORWAY_S1 - 8, (float)im.h, lit(PAINT_WHITE));
  // Main road: edge lines and a dashed centre line.
  kit_rect(im, MAIN_S0 + 6, 0, MAIN_S0 + 9, (float)im.h, lit(PAINT_WHITE));
  dashes(im, MAIN_S0 + 62, MAIN_S0 + 66, MAIN_CYCLES, lit(PAINT_YELLOW));
  kit_rect(im, MAIN_S1 - 9, 0, MAIN_S1 - 6, (float)im.h, lit(PAINT_WHITE));
  // Airport access road: solid edge lines, dashed centre.
  kit_rect(im, ACCESS_S0 + 3, 0, ACCESS_S0 + 5, (float)im.h, lit(PAINT_WHITE));
  dashes(im, ACCESS_S0 + 31, ACCESS_S0 + 33, ACCESS_CYCLES, lit(PAINT_WHITE));
  kit_rect(im, ACCESS_S1 - 5, 0, ACCESS_S1 - 3, (float)im.h, lit(PAINT_WHITE));
  // Streets: kerbs only.
  if (!night) {
    kit_rect(im, STREET_S0, 0, STREET_S0 + 3, (float)im.h, KERB);
    kit_rect(im, STREET_S1 - 3, 0, STREET_S1, (float)im.h, KERB);
  }
  return im;
}

// A plain grey for the lamp post and the legacy boxes.
KitImage draw_road_objects() {
  KitImage im(16, 16, false);
  kit_fill(im, {0.58f, 0.6f, 0.62f, 1});
  return im;
}

// One panel of a lattice tower's face: two legs up the sides, a strut
// across the bottom and an X of bracing, galvanised steel (a light grey).
// The gaps are drawn opaque in the dark of the tower's shaded inside: the
// faces are solid, so the far side's members are not drawn through them.
// The faces repeat it up the tower, one panel for about every 4 m of height.
KitImage draw_pylon_lattice() {
  constexpr int N = 64;
  KitImage      im(N, N, false);
  kit_fill(im, {0.24f, 0.25f, 0.26f, 1});
  const KitRGBA steel{0.66f, 0.68f, 0.7f, 1};
  kit_rect(im, 0, 0, 5, N, steel);      // the legs
  kit_rect(im, N - 5, 0, N, N, steel);
  kit_rect(im, 0, 0, N, 4, steel);      // the strut
  for (int y = 0; y < N; ++y)          // the X: 3 px members
    for (int x = 0; x < N; ++x)
      if (std::abs(x - y) <= 1 || std::abs(x - (N - 1 - y)) <= 1) {
        float* p = im.at(x, y);
        p[0] = steel.r, p[1] = steel.g, p[2] = steel.b, p[3] = 1;
      }
  return im;
}

void lift(std::vector<OBJW_Statement>& st, float dy) {
  for (OBJW_Statement& s : st)
    for (auto& p : s.points) p[1] += dy;
}

// A square frustum from half-width w0 at y0 to w1 at y1, its four faces
// wound clockwise seen from outside (as OBJW_Box's), the texture repeated
// 'panels' times up each face.
void frustum(std::vector<OBJW_Statement>& out, float w0, float y0, float w1, float y1, float panels) {
  const float c[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // south-west round to north-west
  for (int k = 0; k < 4; ++k) {
    const float* a = c[k];
    const float* b = c[(k + 1) % 4];
    const float  q[4][5] = {{a[0] * w0, y0, a[1] * w0, 0, 0},
                            {b[0] * w0, y0, b[1] * w0, 1, 0},
                            {b[0] * w1, y1, b[1] * w1, 1, panels},
                            {a[0] * w1, y1, a[1] * w1, 0, panels}};
    // q runs counter-clockwise seen from outside: written in reverse.
    const float r[4][5] = {{q[3][0], q[3][1], q[3][2], q[3][3], q[3][4]},
                           {q[2][0], q[2][1], q[2][2], q[2][3], q[2][4]},
                           {q[1][0], q[1][1], q[1][2], q[1][3], q[1][4]},
                           {q[0][0], q[0][1], q[0][2], q[0][3], q[0][4]}};
    out.push_back(OBJW_Quad("quad", r));
  }
}

// A lattice transmission tower of a 110 kV line: 22 m to the cross-arm (a
// common height for such lines), its body tapering from a 5 m square base
// (about a quarter of the height, the usual spread of a suspension tower's
// legs) to 1.6 m at the arm, and a peak of 4 m above it for the earth wire.
// The 12 m cross-arm carries the three wires at its ends and centre.
OBJW_Object700 pylon() {
  OBJW_Object700 o;
  o.texture = "pylon_lattice";
  frustum(o.statements, 2.5f, 0.0f, 0.8f, 22.0f, 5.0f);
  frustum(o.statements, 0.8f, 22.0f, 0.1f, 26.0f, 1.0f);
  std::vector<OBJW_Statement> arm = OBJW_Box(0, 0, 12.0f, 0.8f, 0.8f);
  lift(arm, 21.6f);
  for (OBJW_Statement& s : arm) o.statements.push_back(s);
  return o;
}

// A street lighting column: a 9 m post (8 to 10 m is usual for main roads)
// 0.2 m across, a 1.8 m outreach arm along +x at the top and a luminaire of
// 0.7 x 0.3 m at its end, the light just under it: a warm white (1, 0.85,
// 0.6, the colour of a high-pressure sodium-white lamp), written in the
// file's tenths.
OBJW_Object700 street_lamp() {
  OBJW_Object700 o;
  o.texture = "road_objects";
  for (OBJW_Statement& s : OBJW_Box(0, 0, 0.2f, 9.0f, 0.2f)) o.statements.push_back(s);
  std::vector<OBJW_Statement> arm = OBJW_Box(0.9f, 0, 1.8f, 0.1f, 0.1f);
  lift(arm, 8.9f);
  for (OBJW_Statement& s : arm) o.statements.push_back(s);
  std::vector<OBJW_Statement> head = OBJW_Box(1.6f, 0, 0.7f, 0.15f, 0.3f);
  lift(head, 8.85f);
  for (OBJW_Statement& s : head) o.statements.push_back(s);
  o.statements.push_back(OBJW_Light(1.6f, 8.8f, 0, 10.0f, 8.5f, 6.0f));
  return o;
}

// The legacy tiles' buildings: boxes by the size their heading band names
// (ENV objects of type 2). A house of two storeys (about 7 m with its roof
// space, 10 x 8 m on the ground), then office blocks of 4, 8, 15 and 30
// storeys at the 3.5 m storey height of office buildings, on wider plots.
struct LegacyBox {
  const char* name;
  float       w, h, d;  // m: east-west, height, north-south
};
constexpr LegacyBox kLegacyBuildings[] = {
    {"small_building", 10.0f, 7.0f, 8.0f},    {"big_building1", 20.0f, 14.0f, 16.0f},
    {"big_building2", 24.0f, 28.0f, 20.0f},   {"big_building3", 30.0f, 52.5f, 26.0f},
    {"big_building4", 36.0f, 105.0f, 30.0f},
};

OBJW_Object700 legacy_box(float w, float h, float d) {
  OBJW_Object700 o;
  o.texture = "road_objects";
  for (OBJW_Statement& s : OBJW_Box(0, 0, w, h, d)) o.statements.push_back(s);
  return o;
}

// A radio mast of 120 m (a common height of broadcast masts on hills) with a
// red obstruction light at its top (full red, the file's colours in
// tenths); a smoke stack of 80 m, 6 m across.
OBJW_Object700 radio_tower() {
  OBJW_Object700 o = legacy_box(1.2f, 120.0f, 1.2f);
  o.statements.push_back(OBJW_Light(0, 120.5f, 0, 10.0f, 1.0f, 1.0f));
  return o;
}

}  // namespace

std::string kit_legacy_net_text() {
  // The legacy tiles' four road types, drawn from the same atlas: 0 the
  // highway (the motorway's surface), 1 the local roads (the town street),
  // 2 the secondary roads (the main road), 3 the power line (wires at the
  // pylons' 22 m cross-arm, a pylon at every point but the first).
  // A legacy tile's chain runs from junction to junction, kilometres long
  // (the sample's town streets 5 to 6 km), and is drawn as one piece whose
  // distance is measured to the bucket that holds it whole: the local
  // roads take the secondary roads' 20 km so that a street under the
  // aircraft is not dropped with its far end (at 6 km none showed from
  // 3,000 ft over the town).
  return "A\n800\nROADS\n"
         "TEXTURE 2 roads.png\n"
         "TEXTURE_LIT roads_LIT.png\n"
         "SCALE 512\n"
         "# highway\n"
         "ROAD_TYPE 0 24 48.76 0 0.85 0.35 0.2\n"
         "SEGMENT 0 30000 0 0 0 1 0 256\n"
         "# local road\n"
         "ROAD_TYPE 1 6 24 0 0.75 0.75 0.75\n"
         "SEGMENT 0 20000 0 0 448 1 0 512\n"
         "# secondary road\n"
         "ROAD_TYPE 2 10 36.57 0 0.95 0.8 0.3\n"
         "SEGMENT 0 20000 0 0 256 1 0 384\n"
         "# power line\n"
         "ROAD_TYPE 3 12 100 0 0.5 0.5 0.9\n"
         "WIRE 0 8000 0 22 0.08\n"
         "WIRE 0 8000 0.5 22 0.08\n"
         "WIRE 0 8000 1 22 0.08\n"
         "OBJECT pylon.obj 0.5 0 1 0 1\n";
}

bool kit_write_legacy(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports) {
  bool ok = OBJW_WriteText(pkg + "roads/legacy.net", kit_legacy_net_text());
  exports.emplace_back("lib/legacy/roads.net", "roads/legacy.net");
  for (const LegacyBox& b : kLegacyBuildings) {
    ok = OBJW_WriteText(pkg + "roads/" + b.name + ".obj", OBJW_Text(legacy_box(b.w, b.h, b.d))) && ok;
    exports.emplace_back(std::string("lib/legacy/") + b.name + ".obj", std::string("roads/") + b.name + ".obj");
  }
  ok = OBJW_WriteText(pkg + "roads/radio_tower.obj", OBJW_Text(radio_tower())) && ok;
  exports.emplace_back("lib/legacy/radio_tower.obj", "roads/radio_tower.obj");
  ok = OBJW_WriteText(pkg + "roads/smoke_stack.obj", OBJW_Text(legacy_box(6.0f, 80.0f, 6.0f))) && ok;
  exports.emplace_back("lib/legacy/smoke_stack.obj", "roads/smoke_stack.obj");
  return ok;
}

std::string kit_road_net_text() {
  // Widths: a motorway of two 2-lane carriageways with shoulders and median
  // (about 24 m), a two-lane main road of 3.5 m lanes and shoulders (10 m),
  // an access road of 3.5 m lanes (7 m), a town street (6 m); a power line's
  // corridor 12 m (the cross-arm). Each painted type's texture length holds
  // whole dash cycles (DASH_CYCLE_M); the street's repeats every 4 lane widths.
  return "A\n800\nROADS\n"
         "TEXTURE 2 roads.png\n"
         "TEXTURE_LIT roads_LIT.png\n"
         "SCALE 512\n"
         "# motorway\n"
         "ROAD_TYPE 1 24 48.76 0 0.85 0.35 0.2\n"
         "SEGMENT 0 30000 0 0 0 1 0 256\n"
         "OBJECT lamp.obj 0.5 0 1 80 40\n"
         "# main road\n"
         "ROAD_TYPE 2 10 36.57 0 0.95 0.8 0.3\n"
         "SEGMENT 0 20000 0 0 256 1 0 384\n"
         "# airport access road, lamps on its left side\n"
         "ROAD_TYPE 3 7 24.38 0 1 1 1\n"
         "SEGMENT 0 12000 0 0 384 1 0 448\n"
         "OBJECT lamp.obj 1.2 -90 1 45 10\n"
         "# power line: pylons at every point but the first, three wires\n"
         "ROAD_TYPE 20 12 100 0 0.5 0.5 0.9\n"
         "WIRE 0 8000 0 22 0.08\n"
         "WIRE 0 8000 0.5 22 0.08\n"
         "WIRE 0 8000 1 22 0.08\n"
         "OBJECT pylon.obj 0.5 0 1 0 1\n"
         "# town street\n"
         "ROAD_TYPE 30 6 24 0 0.75 0.75 0.75\n"
         "SEGMENT 0 6000 0 0 448 1 0 512\n";
}

bool kit_write_roads(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(pkg + "roads", ec);
  bool ok = kit_write_png(pkg + "roads/roads.png", draw_roads(false)) &&
            kit_write_png(pkg + "roads/roads_LIT.png", draw_roads(true)) &&
            kit_write_png(pkg + "roads/road_objects.png", draw_road_objects()) &&
            kit_write_png(pkg + "roads/pylon_lattice.png", draw_pylon_lattice());
  ok = OBJW_WriteText(pkg + "roads/pylon.obj", OBJW_Text(pylon())) && ok;
  ok = OBJW_WriteText(pkg + "roads/lamp.obj", OBJW_Text(street_lamp())) && ok;
  ok = OBJW_WriteText(pkg + "roads/tolvik.net", kit_road_net_text()) && ok;
  exports.emplace_back("lib/roads/tolvik.net", "roads/tolvik.net");
  return ok;
}
