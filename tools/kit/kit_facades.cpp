// kit_facades.cpp -- the library's facades: an office block, a house, a
// warehouse, a hangar and a fence, each a definition ("FACADE" 800) with a
// day atlas and its "_LIT" twin, below "facades/" in the package and
// exported as "lib/facades/<name>.fac".
//
// Atlas layout (256 x 256, t up): walls in the left half, the floors as
// bands from t = 0 upward and the panels as columns from s = 0; the roof in
// the upper right quarter. Sizes are the usual ones of such buildings:
// offices about 3.5 m floor to floor and 3 m window bays, houses 2.8 m
// storeys under a 30 degree roof, warehouses and hangars 6 m bays with a 9 m
// door, fences 2 m of chain link on posts 3 m apart.

#include <cstdio>
#include <filesystem>

#include "kit.h"

namespace {

constexpr int SIDE = 256;  // px, every atlas
constexpr float PX = SIDE;  // px per texture unit

struct FacadeKit {
  const char* name;  // file name stem
  const char* text;  // the definition, CR LF lines
  bool        alpha;
};

// The definitions. x_scale and y_scale are metres per texture unit: 24 m
// across the atlas makes a 0.125 panel 3 m wide.
const FacadeKit kFacades[] = {
    {"office",
     "A\r\n800\r\nFACADE\r\n\r\n"
     "TEXTURE office.png\r\nTEXTURE_LIT office_LIT.png\r\nRING 1\r\n\r\n"
     "# Near: narrow sides get the plain bays only.\r\n"
     "LOD 0 2500\r\n"
     "  WALL 0 7\r\n"
     "    SCALE 24 28\r\n"
     "    BOTTOM 0 0.125\r\n    MIDDLE 0.125 0.25\r\n    TOP 0.25 0.375\r\n"
     "    CENTER 0.125 0.25\r\n"
     "  WALL 7 10000\r\n"
     "    SCALE 24 28\r\n"
     "    BOTTOM 0 0.125\r\n    MIDDLE 0.125 0.25\r\n    TOP 0.25 0.375\r\n"
     "    LEFT 0 0.125\r\n    CENTER 0.125 0.25\r\n    CENTER 0.25 0.375\r\n    RIGHT 0.375 0.5\r\n"
     "  ROOF 0.5 0.5\r\n  ROOF 1 0.5\r\n  ROOF 1 1\r\n  ROOF 0.5 1\r\n\r\n"
     "# Far: one bay and one floor repeated.\r\n"
     "LOD 2500 8000\r\n"
     "  WALL 0 10000\r\n"
     "    SCALE 24 28\r\n"
     "    MIDDLE 0.125 0.25\r\n    CENTER 0.125 0.25\r\n"
     "  ROOF 0.5 0.5\r\n  ROOF 1 0.5\r\n  ROOF 1 1\r\n  ROOF 0.5 1\r\n"
     "99\r\n",
     false},
    {"house",
     "A\r\n800\r\nFACADE\r\n\r\n"
     "TEXTURE house.png\r\nTEXTURE_LIT house_LIT.png\r\n\r\n"
     "LOD 0 3000\r\n"
     "  WALL 0 10000\r\n"
     "    SCALE 24 22.4\r\n"
     "    ROOF_SLOPE 30\r\n"
     "    BOTTOM 0 0.125\r\n    TOP 0.375 0.5\r\n"
     "    LEFT 0 0.125\r\n    CENTER 0.125 0.25\r\n    RIGHT 0.25 0.375\r\n"
     "  ROOF 0.5 0.5\r\n  ROOF 1 0.5\r\n  ROOF 1 1\r\n  ROOF 0.5 1\r\n"
     "99\r\n",
     false},
    {"warehouse",
     "A\r\n800\r\nFACADE\r\n\r\n"
     "TEXTURE warehouse.png\r\nTEXTURE_LIT warehouse_LIT.png\r\n\r\n"
     "LOD 0 4000\r\n"
     "  WALL 0 10000\r\n"
     "    SCALE 24 24\r\n"
     "    BOTTOM 0 0.25\r\n    TOP 0.25 0.3125\r\n"
     "    LEFT 0 0.25\r\n    CENTER 0.25 0.5\r\n"
     "  ROOF 0.5 0.5\r\n  ROOF 1 0.5\r\n  ROOF 1 1\r\n  ROOF 0.5 1\r\n"
     "99\r\n",
     false},
    {"hangar",
     "A\r\n800\r\nFACADE\r\n\r\n"
     "TEXTURE hangar.png\r\nTEXTURE_LIT hangar_LIT.png\r\n\r\n"
     "LOD 0 5000\r\n"
     "  WALL 0 10000\r\n"
     "    SCALE 48 24\r\n"
     "    BOTTOM 0 0.375\r\n    TOP 0.375 0.5\r\n"
     "    LEFT 0 0.125\r\n    CENTER 0.125 0.375\r\n    RIGHT 0.375 0.5\r\n"
     "  ROOF 0.5 0.5\r\n  ROOF 1 0.5\r\n  ROOF 1 1\r\n  ROOF 0.5 1\r\n"
     "99\r\n",
     false},
    {"fence",
     "A\r\n800\r\nFACADE\r\n\r\n"
     "TEXTURE fence.png\r\nTEXTURE_LIT fence_LIT.png\r\nRING 0\r\nTWO_SIDED 1\r\n\r\n"
     "LOD 0 1500\r\n"
     "  WALL 0 10000\r\n"
     "    SCALE 24 32\r\n"
     "    MIDDLE 0 0.0625\r\n"
     "    CENTER 0 0.125\r\n"
     "99\r\n",
     true},
};

const KitRGBA kLitOff{0, 0, 0, 1};
const KitRGBA kLitOn{1.0f, 0.86f, 0.55f, 1};  // warm interior light
const KitRGBA kGlass{0.22f, 0.3f, 0.38f, 1};

// Windows of one cell (px box), lit in the night atlas every other one.
void windows(KitImage& day, KitImage& lit, float x0, float y0, float x1, float y1, int n, float margin, int seed) {
  const float w = (x1 - x0) / n;
  for (int i = 0; i < n; ++i) {
    const float a = x0 + i * w + margin, b = x0 + (i + 1) * w - margin;
    kit_rect(day, a, y0 + margin, b, y1 - margin, kGlass);
    if ((i + seed) % 3 != 0) kit_rect(lit, a, y0 + margin, b, y1 - margin, kLitOn);
  }
}

void roof_quarter(KitImage& day, KitRGBA gravel, bool box) {
  kit_rect(day, PX / 2, PX / 2, PX, PX, gravel);
  for (int y = SIDE / 2; y < SIDE; ++y)
    for (int x = SIDE / 2; x < SIDE; ++x) {
      const float k = 0.85f + 0.3f * kit_fbm((float)x, (float)y, SIDE, 16, 3, 0xFAC0u);
      float*      p = day.at(x, y);
      p[0] *= k, p[1] *= k, p[2] *= k;
    }
  if (box) kit_rect(day, PX * 0.7f, PX * 0.7f, PX * 0.82f, PX * 0.8f, {0.62f, 0.63f, 0.64f, 1});
}

void draw(const char* name, KitImage& day, KitImage& lit) {
  const std::string n = name;
  kit_fill(lit, kLitOff);
  if (n == "office") {
    kit_fill(day, {0.78f, 0.76f, 0.71f, 1});  // concrete
    for (int floor = 0; floor < 3; ++floor) {
      const float y0 = PX * 0.125f * floor, y1 = y0 + PX * 0.125f;
      // Lobby glass on the ground floor, ribbon windows above.
      windows(day, lit, 0, y0 + (floor == 0 ? 2 : 8), PX / 2, y1 - (floor == 2 ? 10 : 4), 4, 3, floor);
    }
    kit_rect(day, 0, 0, 4, PX * 0.375f, {0.6f, 0.58f, 0.55f, 1});                // corner pillars
    kit_rect(day, PX / 2 - 4, 0, PX / 2, PX * 0.375f, {0.6f, 0.58f, 0.55f, 1});
    roof_quarter(day, {0.5f, 0.5f, 0.48f, 1}, true);
  } else if (n == "house") {
    kit_fill(day, {0.86f, 0.8f, 0.66f, 1});  // rendered walls
    kit_rect(day, 8, 0, 24, 26, {0.42f, 0.27f, 0.16f, 1});  // the door, left panel
    kit_rect(lit, 10, 18, 22, 24, kLitOn);                  // its fanlight
    windows(day, lit, 32, 8, 96, 26, 2, 5, 1);
    kit_rect(day, 0, PX * 0.375f, PX / 2, PX / 2, {0.55f, 0.2f, 0.14f, 1});  // roof tiles band
    for (int r = 0; r < 8; ++r) kit_rect(day, 0, PX * 0.375f + r * 4, PX / 2, PX * 0.375f + r * 4 + 1, {0.4f, 0.14f, 0.1f, 1});
    roof_quarter(day, {0.55f, 0.2f, 0.14f, 1}, false);
  } else if (n == "warehouse") {
    kit_fill(day, {0.66f, 0.7f, 0.72f, 1});  // corrugated steel
    for (int x = 0; x < SIDE / 2; x += 4) kit_rect(day, (float)x, 0, (float)x + 1.5f, PX * 0.25f, {0.55f, 0.59f, 0.62f, 1});
    kit_rect(day, 12, 0, 52, 44, {0.4f, 0.42f, 0.45f, 1});  // roller door, left bay
    kit_rect(day, 0, PX * 0.25f, PX / 2, PX * 0.3125f, {0.2f, 0.3f, 0.5f, 1});  // fascia
    kit_rect(lit, 28, 46, 36, 50, kLitOn);                                       // door lamp
    roof_quarter(day, {0.6f, 0.62f, 0.63f, 1}, false);
  } else if (n == "hangar") {
    kit_fill(day, {0.85f, 0.86f, 0.84f, 1});
    kit_rect(day, PX * 0.125f, 0, PX * 0.375f, PX * 0.375f - 4, {0.5f, 0.52f, 0.55f, 1});  // door leaves
    for (int k = 1; k < 4; ++k)
      kit_rect(day, PX * (0.125f + 0.0625f * k) - 1, 0, PX * (0.125f + 0.0625f * k) + 1, PX * 0.375f - 4,
               {0.35f, 0.36f, 0.38f, 1});
    kit_rect(day, 0, PX * 0.375f, PX / 2, PX / 2, {0.25f, 0.35f, 0.55f, 1});  // top band
    windows(day, lit, 4, PX * 0.4f, PX / 2 - 4, PX * 0.48f, 8, 2, 2);
    roof_quarter(day, {0.58f, 0.6f, 0.6f, 1}, false);
  } else {  // fence: galvanised chain link, clear between the wires
    for (float& v : day.px) v = 0.0f;
    for (int y = 0; y < SIDE / 16; ++y)
      for (int x = 0; x < SIDE / 8; ++x)
        if ((x + y) % 3 == 0) {
          float* p = day.at(x, y);
          p[0] = 0.7f, p[1] = 0.72f, p[2] = 0.74f, p[3] = 1.0f;
        }
    kit_rect(day, 0, 0, 2, PX / 16, {0.5f, 0.52f, 0.54f, 1});  // the post at each panel's start
    kit_rect(day, 0, PX / 16 - 1, PX / 8, PX / 16, {0.6f, 0.62f, 0.64f, 1});  // top rail
  }
}

}  // namespace

std::vector<std::string> kit_facade_names() {
  std::vector<std::string> out;
  for (const FacadeKit& f : kFacades) out.push_back(f.name);
  return out;
}

std::string kit_facade_text(const std::string& name) {
  for (const FacadeKit& f : kFacades)
    if (name == f.name) return f.text;
  return {};
}

bool kit_write_facades(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports) {
  std::error_code ec;
  std::filesystem::create_directories(pkg + "facades", ec);
  bool ok = true;
  for (const FacadeKit& f : kFacades) {
    const std::string stem = pkg + "facades/" + f.name;
    FILE*             out  = std::fopen((stem + ".fac").c_str(), "wb");
    ok                     = out && std::fwrite(f.text, 1, std::char_traits<char>::length(f.text), out) ==
                                    std::char_traits<char>::length(f.text) &&
        ok;
    if (out) ok = std::fclose(out) == 0 && ok;
    KitImage day(SIDE, SIDE, f.alpha), lit(SIDE, SIDE, false);
    draw(f.name, day, lit);
    ok = kit_write_png(stem + ".png", day) && ok;
    ok = kit_write_png(stem + "_LIT.png", lit) && ok;
    exports.emplace_back(std::string("lib/facades/") + f.name + ".fac", std::string("facades/") + f.name + ".fac");
  }
  return ok;
}
