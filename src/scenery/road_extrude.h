// road_extrude.h -- the road network of a scenery tile: its definition
// (road types, drawing layers, read from a ".net" file), its graph of chains
// and junctions (filled by the DSF segment callbacks or the legacy tile
// reader) and the extrusion of that graph into strips, wires and objects.
// Runs: main thread only, while a tile is loaded, finished and cleared.
// Reads: tman, vec_mod (through build_obs), app_path. Writes: the tile's
// road_def and road_data only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CompGeomUtils.h"

// The texture slot of the power-line image ("world:powerlines.png"): the
// drawing layer holding it is the wire layer.
constexpr int32_t ROAD_WIRE_SLOT = 354;

// ---------------------------------------------------------------------------
// [SECTION] Definition
// ---------------------------------------------------------------------------

// The road types of one tile's network definition and its drawing layers.
// Emptied by Clear (tile release) and by every ReadFromDef; read by the tile
// finishing, the extrusion and the 2-D map.
class RoadDef_t {
public:
  // One strip of road surface along the chain's whole length.
  struct SegPart {
    float lod_near = 0;  // m
    float lod_far  = 0;  // m
    float dx[2]    = {};  // side 0, side 1: fraction of the width from edge 0 (right of travel)
    float dy[2]    = {};  // m above the chain
    float s[2]     = {};  // texture s, already divided by the file's SCALE
  };
  // One wire strung between poles standing at the chain's points.
  struct WireSpec {
    float lod_near  = 0;  // m
    float lod_far   = 0;  // m
    float dx        = 0;  // fraction of the width, as SegPart's
    float dy        = 0;  // m above the chain at the poles
    float droop_rat = 0;  // sag at mid-span as a fraction of dy
  };
  // One kind of object set out along the chain.
  struct ObjSpec {
    std::string model_name;        // as written in the file
    int32_t     model_index = -1;  // in vec_mod; -1 places nothing
    float       dx          = 0;   // fraction of the width, as SegPart's
    bool        on_ground   = false;
    float       rotation    = 0;  // degrees added to the road's heading
    float       dist        = 0;  // m between objects; <= 0: one per segment
    float       offset      = 0;  // m to the first object; per segment, the fraction
  };
  struct RoadType {
    std::vector<SegPart>  segments;
    std::vector<WireSpec> wires;
    std::vector<ObjSpec>  objects;
    int32_t               tex_index = -1;  // drawing layer of strips and objects; -1 none (no "ROAD_TYPE" line)
    bool                  has_wires = false;
    float                 width     = 0;  // m, full width
    float                 length    = 0;  // m of road per texture repeat along it
    float                 color[3]  = {};  // 2-D map colour, 0 to 1
  };

  std::map<int32_t, RoadType> road_types;     // by the number on their "ROAD_TYPE" line
  std::vector<std::string>    texes_str;      // image name of each "TEXTURE" line
  std::vector<int32_t>        texes;          // slot of each drawing layer, then ROAD_WIRE_SLOT with wires
  std::vector<int32_t>        texes_lit;      // night slots by layer rank, 0 none
  std::vector<std::string>    texes_lit_str;  // image name of each "TEXTURE_LIT" line
  std::vector<int32_t>        offsets;        // polygon offset of each drawing layer

  // Empties the definition; textures and models stay loaded.
  void Clear();
  // Replaces the content with the road network definition file at 'inFile'
  // (':' or '/' separated; "A"/"I", 800, "ROADS"). False, with the
  // definition empty, when the file cannot be mapped or the header fails;
  // true whatever the body holds. A "TEXTURE" image not found or not
  // loaded, a width not above 0 and an "OBJECT" not found are fatal alerts.
  bool ReadFromDef(const char* inFile);
};

// Headings in degrees of a horizontal direction (dx east, dy south): 0
// north, 90 east, -180 to 180; (0, 0) gives 180. The second takes the sum
// of its two directions (their bisector for unit ones).
float heading_from_one_dir(const Vector2& dir);
float heading_from_two_dirs(const Vector2& dir1, const Vector2& dir2);

// ---------------------------------------------------------------------------
// [SECTION] Graph
// ---------------------------------------------------------------------------

struct RoadJunction_t;

// The receiver of the objects road extrusion places: local position (m),
// heading (degrees), calc_y (height from the terrain), the model index in
// vec_mod and the two references handed over with the receiver.
using ObjFunc_f = void (*)(double x, double y, double z, double r, bool calc_y, int obj, void* inRef,
                           void* inRef2);
// The receiver of road geometry: kind (4 quad strip, 5 line strip, 6 and 7
// group markers), vertex count, positions (x y z), texture coordinates (s t,
// or null), near and far distance, reference.
using RoadGeoFunc_f = void (*)(int kind, int count, float* xyz, float* st, float near_d, float far_d, void* ref);

// Geometry kinds ExtrudeArea hands its receiver.
enum : int {
  ROAD_GEO_QUAD_STRIP  = 4,
  ROAD_GEO_LINE_STRIP  = 5,
  ROAD_GEO_BEGIN_GROUP = 6,
  ROAD_GEO_END_GROUP   = 7,
};

// A polyline of one road type between two junctions. Points: 0 the start
// junction, 1..k the shape points, k + 1 the end junction.
struct RoadChain_t {
  int32_t            type       = 0;
  RoadJunction_t*    start_node = nullptr;
  RoadJunction_t*    end_node   = nullptr;
  std::vector<float> shape_points;  // interior points, x y z each

  // Swaps the ends and reverses the shape points; junction lists untouched.
  void reverse();
  // Point n: 0 the start, 1..k a shape point, any other the end.
  const float* get_nth_pt(int n) const;
  // Point n + 1 minus point n.
  void get_nth_dir(int n, float out[3]) const;
  // The direction arriving at j along this chain (j minus its neighbour);
  // j is taken as the end unless it is the start.
  void get_dir_for_vert(const RoadJunction_t* j, float out[3]) const;
  // Radians, atan2(dx, dz) of the first leg leaving j; from_end asks for the
  // end of a chain both of whose ends are j. 0 when j is neither end.
  float get_heading(const RoadJunction_t* j, bool from_end) const;
};

struct RoadJunction_t {
  int32_t                   id          = 0;
  float                     location[3] = {};
  std::vector<RoadChain_t*> chains;  // every chain ending here; twice for one ending here at both ends

  // Orders chains by ascending leaving heading (atan2(dx, dz)), ties in list
  // order. A chain ending here at neither end would be lost: fatal alert.
  void sort_clockwise();
};

// Junctions by the 32 bits of their id: open addressing with linear
// probing over one array (a lookup touches one or two neighbouring slots,
// where a node-based map follows a pointer per entry). Any id is a key, 0
// and 2^31 and up included; sparse ids cost nothing. Holds pointers it does
// not own; a null value marks an empty slot, so null is never stored.
class RoadJunctionMap {
public:
  using value_type = std::pair<uint32_t, RoadJunction_t*>;

  class iterator {
  public:
    iterator(value_type* p, value_type* end) : p_(p), end_(end) { skip(); }
    value_type& operator*() const { return *p_; }
    value_type* operator->() const { return p_; }
    iterator&   operator++() {
      ++p_;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return p_ != o.p_; }
    bool operator==(const iterator& o) const { return p_ == o.p_; }

  private:
    void        skip() { while (p_ != end_ && !p_->second) ++p_; }
    value_type* p_;
    value_type* end_;
  };

  iterator begin() { return iterator(slots_.data(), slots_.data() + slots_.size()); }
  iterator end() { return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  size_t   size() const { return count_; }
  bool     empty() const { return count_ == 0; }
  size_t   count(uint32_t id) const { return find(id) ? 1 : 0; }
  // The junction of 'id', or null.
  RoadJunction_t* find(uint32_t id) const {
    if (slots_.empty()) return nullptr;
    return slots_[index_of(id)].second;
  }
  // The junction of 'id'; std::out_of_range when there is none.
  RoadJunction_t* at(uint32_t id) const;
  // The slot of 'id', empty (null) when the id is new: the caller stores
  // the junction there before the next call.
  RoadJunction_t*& slot(uint32_t id);
  void             erase(uint32_t id);
  // Room for n junctions without growing; one allocation.
  void reserve(size_t n);
  void clear();  // no slots left

private:
  // The home slot of an id: its low bits as they are (dense ids fill the
  // table in order, as a table indexed by id would), mixed with a
  // Fibonacci hash of the bits above the table's size, so that ids that
  // differ only in high bits land apart.
  size_t home(uint32_t id, size_t mask) const {
    const uint32_t high = bits_ < 32 ? id >> bits_ : 0u;
    return (size_t)(id ^ (uint32_t)(((uint64_t)high * 0x9E3779B97F4A7C15ull) >> 32)) & mask;
  }
  // Where 'id' sits or would go.
  size_t index_of(uint32_t id) const {
    const size_t mask = slots_.size() - 1;
    size_t       i    = home(id, mask);
    while (slots_[i].second && slots_[i].first != id) i = (i + 1) & mask;
    return i;
  }
  void   grow(size_t slots);
  std::vector<value_type> slots_;  // a power of two in size, or none
  size_t                  count_ = 0;
  int                     bits_  = 0;  // slots_.size() is 2^bits_
};

// The road graph of one tile. Owns every junction record, every working
// chain record and the final chains. Empty after construction and Clear.
class RoadData {
public:
  std::vector<std::vector<RoadChain_t>> final_chains;  // the one cell's chains after processing
  // Legacy-tile records before processing, in creation order (so two loads
  // of one tile give the same chains); a merged-away chain leaves a null
  // until the merge pass ends.
  std::vector<RoadChain_t*>    working_chains;
  std::vector<RoadJunction_t*> working_junctions;
  // Junction by the 32 bits of its id while building: sparse ids cost
  // nothing, ids of 2^31 and up are ordinary keys. The DSF path owns these
  // records; on the legacy path they are working_junctions' records.
  RoadJunctionMap building_junctions;

  RoadData();
  ~RoadData();
  RoadData(const RoadData&)            = delete;
  RoadData& operator=(const RoadData&) = delete;

  // Frees every junction and chain and empties the graph.
  void Clear();

  // Legacy-tile path. AddSimpleSegment finds or creates both junctions (a
  // known id keeps its first location) and, with reuse, answers a chain
  // already joining them in either direction.
  RoadChain_t* AddSimpleSegment(int type, uint32_t start_id, uint32_t end_id, const float start_loc[3],
                                const float end_loc[3], bool reuse);
  // Appends 'count' points (x y z each) to the chain's shape points.
  void AddShapePoint(RoadChain_t* chain, int count, const float* pts);
  // Merges pass-through junctions (make_shape_points), moves the chains into
  // final_chains and sorts every junction. Bounds: the tile's local extent.
  void ProcessChains(bool make_shape_points, float x_min, float x_max, float z_min, float z_max);

  // DSF path. Preallocate makes the cell hold (*chain_counts)[0] unfilled
  // chains and reserves junction room for the segments' ends; it creates no
  // junction (one is made when a segment first names its id).
  void Preallocate(int max_node_id, int (*chain_counts)[1]);
  // Fills chain 'slot' of cell (x_bucket, y_bucket) and links it to its
  // junctions (found or created). Null, changing nothing, for a cell or
  // slot outside the preallocated ones.
  RoadChain_t* AddSimpleSegmentDirect(int x_bucket, int y_bucket, int slot, int type, uint32_t start_id,
                                      uint32_t end_id, const float start_loc[3], const float end_loc[3]);
  // Exchanges the chain's shape points with 'pts' (no copy).
  void AddShapePointVectorAndClear(RoadChain_t* chain, std::vector<float>& pts);
  // Cuts each cell after its last filled chain (nothing moves) and sorts
  // every junction.
  void ProcessChainsPreallocated();

  // Emits the geometry of every chain of cell (x_bucket, y_bucket) drawn on
  // layer tex_index of defs through func (with ref), and places its
  // road-side objects through objFunc (with objRef, objRef2).
  void ExtrudeArea(int tex_index, const RoadDef_t& defs, int x_bucket, int y_bucket, RoadGeoFunc_f func,
                   ObjFunc_f objFunc, void* ref, void* objRef, void* objRef2);

private:
  void MakeShapePoints();
  void BucketAll(float x_min, float x_max, float z_min, float z_max);
  RoadJunction_t* find_or_make_junction(uint32_t id, const float loc[3], bool working);
  // Index of each working chain in working_chains (for merges).
  std::unordered_map<const RoadChain_t*, size_t> working_chain_slot;
};
