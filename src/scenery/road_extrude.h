// road_extrude.h -- the road network of a scenery tile: its definition
// (road types, drawing layers) and its graph of chains and junctions, as far
// as the tile record holds and clears them.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The road types of one tile's network definition and its drawing layers.
class RoadDef_t {
public:
  struct RoadType {
    int32_t tex_index = 0;      // drawing layer of the surface strips and objects
    bool    has_wires = false;  // the type strings power lines
    float   width     = 0;      // m, full width
    float   length    = 0;      // m of road per texture repeat
    float   color[3]  = {};     // map colour
  };

  std::map<int32_t, RoadType> road_types;     // by the number on their "ROAD_TYPE" line
  std::vector<std::string>    texes_str;      // image name of each drawing layer
  std::vector<int32_t>        texes;          // texture slot of each drawing layer
  std::vector<int32_t>        texes_lit;      // night texture slots, 0 none
  std::vector<std::string>    texes_lit_str;  // night image names
  std::vector<int32_t>        offsets;        // polygon offset of each drawing layer

  // Empties the definition.
  void Clear();
  // Empties the definition and reads the road network definition file at
  // 'path' ("ROADS" 800). False when it cannot be opened or its header fails.
  bool ReadFromDef(const char* path);
};

struct RoadJunction_t;

// The receiver of the objects road extrusion places: local position (m),
// heading (degrees), calc_y (height from the terrain), the model index in
// vec_mod and the two references handed over with the receiver.
using ObjFunc_f = void (*)(double x, double y, double z, double r, bool calc_y, int obj, void* inRef,
                           void* inRef2);

// A polyline of one road type between two junctions.
struct RoadChain_t {
  int32_t            type       = 0;
  RoadJunction_t*    start_node = nullptr;
  RoadJunction_t*    end_node   = nullptr;
  std::vector<float> shape_points;  // interior points, x y z each
};

struct RoadJunction_t {
  int32_t                   id          = 0;
  float                     location[3] = {};
  std::vector<RoadChain_t*> chains;  // every chain that ends here
};

// The road graph of one tile. Owns every junction record, every working
// chain record and the final chains.
class RoadData {
public:
  std::vector<std::vector<RoadChain_t>> final_chains;        // one cell, after processing
  std::set<RoadChain_t*>                working_chains;      // legacy-tile chains before bucketing
  std::set<RoadJunction_t*>             working_junctions;   // legacy-tile junctions
  std::vector<RoadJunction_t*>          building_junctions;  // by junction id while building; slots may be null

  RoadData();
  ~RoadData();
  RoadData(const RoadData&)            = delete;
  RoadData& operator=(const RoadData&) = delete;

  // Frees every junction and working chain and empties the graph.
  void Clear();
  // The junction table at max_node_id + 1 entries (entry 0 empty, entry n a
  // new junction with id n and no chains; junctions held before are freed)
  // and the one cell's chain list at (*chain_counts)[0] new chains.
  void Preallocate(int max_node_id, int (*chain_counts)[1]);
  // Sorts every junction's chains clockwise.
  void ProcessChainsPreallocated();
  // Emits the geometry of every chain of cell (x_bucket, y_bucket) drawn
  // with texture entry tex_index of defs through func (with ref), and places
  // its road-side objects through objFunc (with objRef, objRef2).
  void ExtrudeArea(int tex_index, RoadDef_t& defs, int x_bucket, int y_bucket,
                   void (*func)(int, int, float*, float*, float, float, void*), ObjFunc_f objFunc, void* ref,
                   void* objRef, void* objRef2);
};
