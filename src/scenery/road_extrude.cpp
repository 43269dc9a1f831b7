// road_extrude.cpp -- emptying a tile's road definition and road graph.
// Runs: main thread only, when a tile is cleared or destroyed.

#include "scenery/road_extrude.h"

void RoadDef_t::Clear() {
  road_types.clear();
  texes_str.clear();
  texes.clear();
  texes_lit.clear();
  texes_lit_str.clear();
  offsets.clear();
}

RoadData::RoadData() : final_chains(1) {}

RoadData::~RoadData() { Clear(); }

void RoadData::Clear() {
  for (RoadChain_t* c : working_chains) delete c;
  working_chains.clear();
  // While a legacy tile is being built, building_junctions refers to the
  // records of working_junctions; only a record of its own is freed here.
  for (RoadJunction_t* j : building_junctions)
    if (j && !working_junctions.count(j)) delete j;
  building_junctions.clear();
  for (RoadJunction_t* j : working_junctions) delete j;
  working_junctions.clear();
  final_chains.assign(1, {});
}
