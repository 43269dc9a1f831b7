// p_layers.cpp -- the overlay layers each instrument type's drawer reads by
// day, one row per run of types with the same layers.
// Runs: any thread; constant data.

#include "panel/p_layers.h"

#include "core/hl_catalogue.h"

namespace {

struct layer_row {
  int         first, last;
  const char* layers;  // the layer numbers read, "0" to "3"
};

// Sorted by type. Types absent here draw no layer: the stand-in drawers of
// the instruments not built yet draw nothing, and the decorative types have
// only their base image.
constexpr layer_row LAYER_ROWS[] = {
    {0, 0, "3"}, {1, 56, "0"}, {58, 80, "0"}, {82, 96, "0"}, {133, 134, "0"}, {137, 143, "0"}, {145, 165, "0"},
    {173, 174, "0"}, {175, 176, "1"}, {177, 177, "3"}, {178, 178, "03"}, {179, 179, "3"}, {180, 180, "03"},
    {181, 181, "3"}, {182, 182, "03"}, {183, 183, "3"}, {184, 184, "03"}, {185, 185, "3"}, {186, 186, "03"},
    {187, 187, "3"}, {188, 188, "03"}, {189, 189, "3"}, {190, 190, "03"}, {191, 191, "3"}, {192, 192, "03"},
    {193, 198, "013"}, {199, 199, "13"}, {200, 203, "013"}, {204, 205, "03"}, {206, 208, "3"}, {218, 218, "0"},
    {219, 224, "0123"}, {225, 225, "012"}, {226, 226, "1"}, {234, 234, "0123"}, {236, 237, "0123"},
    {238, 238, "123"}, {239, 239, "012"}, {395, 396, "0"}, {402, 407, "0"}, {415, 418, "3"}, {419, 429, "0"},
    {434, 437, "02"}, {438, 441, "3"}, {443, 443, "0"}, {446, 478, "0"}, {499, 499, "13"}, {500, 500, "0123"},
    {501, 501, "13"}, {502, 502, "0123"}, {503, 503, "13"}, {504, 504, "0123"}, {505, 507, "1"},
    {508, 508, "012"}, {509, 509, "1"}, {510, 510, "012"}, {511, 511, "1"}, {512, 512, "02"}, {513, 513, "13"},
    {514, 516, "02"}, {520, 532, "0123"}, {533, 534, "012"}, {535, 535, "1"}, {536, 538, "012"},
    {539, 539, "1"}, {540, 541, "012"}, {542, 542, "02"}, {546, 546, "12"}, {547, 547, "1"}, {548, 550, "12"},
    {551, 553, "02"}, {554, 556, "012"}, {570, 570, "13"}, {571, 579, "1"}, {580, 580, "02"}, {618, 618, "02"},
    {622, 622, "02"}, {630, 630, "0"}, {635, 639, "0"}, {641, 641, "0"}, {643, 644, "0"}, {647, 647, "0"},
    {651, 651, "03"}, {652, 654, "0"}, {656, 656, "013"}, {657, 659, "0"}, {661, 662, "02"}, {665, 666, "02"},
    {674, 680, "0"}, {687, 687, "0"},
};

}  // namespace

unsigned panel_day_layers(int type) {
  for (const layer_row& r : LAYER_ROWS) {
    if (type < r.first) break;
    if (type > r.last) continue;
    unsigned mask = 0;
    for (const char* c = r.layers; *c; ++c) mask |= 1u << (*c - '0');
    return mask;
  }
  return 0;
}

std::string panel_day_layer_path(int type, int layer) {
  if (type < 0 || type >= INS_TYPE_COUNT || layer < 0 || layer > 3) return std::string();
  const std::string& p = ins_path[type];
  return p.substr(0, p.size() - 4) + "-" + std::to_string(layer + 1) + ".png";
}
