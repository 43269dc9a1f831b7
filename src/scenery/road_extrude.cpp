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

void RoadData::Preallocate(int max_node_id, int (*chain_counts)[1]) {
  for (RoadJunction_t* j : building_junctions)
    if (j && !working_junctions.count(j)) delete j;
  building_junctions.assign((size_t)max_node_id + 1, nullptr);
  for (int id = 1; id <= max_node_id; ++id) {
    RoadJunction_t* j      = new RoadJunction_t;
    j->id                  = id;
    building_junctions[id] = j;
  }
  final_chains.resize(1);
  final_chains[0].assign((size_t)chain_counts[0][0], RoadChain_t{});
}
