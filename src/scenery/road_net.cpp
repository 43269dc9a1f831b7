// road_net.cpp -- a tile's road graph: chains between junctions keyed by
// node id, built one segment at a time (legacy tiles: merged through
// pass-through junctions, then bucketed) or straight into preallocated
// slots (DSF tiles), then each junction's chains sorted by heading.
// Runs: main thread only, while a tile is loaded and when it is cleared.
// Writes: the RoadData it is called on.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/hl_alert.h"
#include "scenery/road_extrude.h"

// ---------------------------------------------------------------------------
// [SECTION] Chains and junctions
// ---------------------------------------------------------------------------

void RoadChain_t::reverse() {
  std::swap(start_node, end_node);
  const size_t k = shape_points.size() / 3;
  for (size_t i = 0; i < k / 2; ++i)
    for (int c = 0; c < 3; ++c) std::swap(shape_points[3 * i + c], shape_points[3 * (k - 1 - i) + c]);
}

const float* RoadChain_t::get_nth_pt(int n) const {
  const int k = (int)(shape_points.size() / 3);
  if (n == 0) return start_node->location;
  if (n >= 1 && n <= k) return &shape_points[3 * (size_t)(n - 1)];
  return end_node->location;
}

void RoadChain_t::get_nth_dir(int n, float out[3]) const {
  const float* a = get_nth_pt(n);
  const float* b = get_nth_pt(n + 1);
  for (int c = 0; c < 3; ++c) out[c] = b[c] - a[c];
}

void RoadChain_t::get_dir_for_vert(const RoadJunction_t* j, float out[3]) const {
  const int k = (int)(shape_points.size() / 3);
  // Without shape points the neighbour of either end is the other end.
  const float* at   = j == start_node ? start_node->location : end_node->location;
  const float* from = j == start_node ? get_nth_pt(1) : get_nth_pt(k);
  for (int c = 0; c < 3; ++c) out[c] = at[c] - from[c];
}

float RoadChain_t::get_heading(const RoadJunction_t* j, bool from_end) const {
  const int    k = (int)(shape_points.size() / 3);
  const float* at;
  const float* to;
  if (j == start_node && !from_end) {
    at = start_node->location;
    to = get_nth_pt(1);
  } else if (j == end_node) {
    at = end_node->location;
    to = get_nth_pt(k);
  } else {
    return 0.0f;
  }
  // atan2(0, 0) is 0: a leg of no length heads south.
  return (float)std::atan2((double)to[0] - at[0], (double)to[2] - at[2]);
}

void RoadJunction_t::sort_clockwise() {
  const size_t n = chains.size();
  // (heading, chain) in insertion order; a stable sort keeps equal headings
  // in that order.
  std::vector<std::pair<float, RoadChain_t*>> legs;
  legs.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    RoadChain_t* c = chains[i];
    if (c->start_node == this && c->end_node == this) {
      // Handled once, with both of its leaving legs.
      bool seen = false;
      for (size_t p = 0; p < i && !seen; ++p) seen = chains[p] == c;
      if (seen) continue;
      legs.emplace_back(c->get_heading(this, false), c);
      legs.emplace_back(c->get_heading(this, true), c);
    } else if (c->start_node == this || c->end_node == this) {
      legs.emplace_back(c->get_heading(this, false), c);
    }
  }
  std::stable_sort(legs.begin(), legs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  chains.clear();
  for (const auto& l : legs) chains.push_back(l.second);
  if (chains.size() != n) __MACIBM_alert(0, "WARNING: lost chain!", "", "", "", ALERT_FATAL, "road_extrude", __LINE__);
}

// ---------------------------------------------------------------------------
// [SECTION] Junctions by id
// ---------------------------------------------------------------------------

RoadJunction_t* RoadJunctionMap::at(uint32_t id) const {
  RoadJunction_t* j = find(id);
  if (!j) throw std::out_of_range("RoadJunctionMap::at: no junction " + std::to_string(id));
  return j;
}

void RoadJunctionMap::grow(size_t want) {
  size_t n = 16;
  while (n < want) n *= 2;
  if (n <= slots_.size()) return;
  std::vector<value_type> old;
  old.swap(slots_);
  slots_.assign(n, value_type{0, nullptr});
  bits_ = 0;
  while (((size_t)1 << bits_) < n) ++bits_;
  for (const value_type& v : old)
    if (v.second) slots_[index_of(v.first)] = v;
}

// At most half full: probes stay short.
void RoadJunctionMap::reserve(size_t n) { grow(2 * n); }

RoadJunction_t*& RoadJunctionMap::slot(uint32_t id) {
  if (2 * (count_ + 1) > slots_.size()) grow(2 * (count_ + 1));
  value_type& v = slots_[index_of(id)];
  if (!v.second) {
    v.first = id;
    ++count_;  // the caller fills it at once
  }
  return v.second;
}

// Backward-shift deletion: the entries after the hole that probed past it
// move up, so no marker is left and lookups stay exact.
void RoadJunctionMap::erase(uint32_t id) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t       i    = index_of(id);
  if (!slots_[i].second) return;
  slots_[i] = value_type{0, nullptr};
  --count_;
  for (size_t j = (i + 1) & mask; slots_[j].second; j = (j + 1) & mask) {
    const size_t h = home(slots_[j].first, mask);
    // Move j into the hole unless its home lies cyclically in (i, j].
    const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    slots_[j] = value_type{0, nullptr};
    i         = j;
  }
}

void RoadJunctionMap::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
  bits_  = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Graph
// ---------------------------------------------------------------------------

RoadData::RoadData() : final_chains(1) {}

RoadData::~RoadData() { Clear(); }

void RoadData::Clear() {
  for (auto& cell : final_chains) cell.clear();
  final_chains.resize(1);
  if (!working_junctions.empty()) {
    for (RoadJunction_t* j : working_junctions) delete j;
  } else {
    for (auto& [id, j] : building_junctions) delete j;
  }
  for (RoadChain_t* c : working_chains) delete c;
  working_chains.clear();
  working_chain_slot.clear();
  working_junctions.clear();
  building_junctions.clear();
}

// A junction found by id or made at 'loc'. A working one (legacy path)
// also joins working_junctions, which owns it.
RoadJunction_t* RoadData::find_or_make_junction(uint32_t id, const float loc[3], bool working) {
  RoadJunction_t*& at = building_junctions.slot(id);
  if (!at) {
    RoadJunction_t* j = new RoadJunction_t;
    j->id             = (int32_t)id;
    for (int c = 0; c < 3; ++c) j->location[c] = loc[c];
    at = j;
    if (working) working_junctions.push_back(j);
  }
  return at;
}

RoadChain_t* RoadData::AddSimpleSegment(int type, uint32_t start_id, uint32_t end_id, const float start_loc[3],
                                        const float end_loc[3], bool reuse) {
  // A known id keeps its first location; for equal ids the start's stays.
  RoadJunction_t* s = find_or_make_junction(start_id, start_loc, true);
  RoadJunction_t* e = find_or_make_junction(end_id, end_loc, true);
  if (reuse)
    for (RoadChain_t* c : e->chains)
      if ((c->start_node == s && c->end_node == e) || (c->start_node == e && c->end_node == s)) return c;
  RoadChain_t* c = new RoadChain_t;
  c->type        = type;
  c->start_node  = s;
  c->end_node    = e;
  s->chains.push_back(c);
  e->chains.push_back(c);
  working_chain_slot[c] = working_chains.size();
  working_chains.push_back(c);
  return c;
}

void RoadData::AddShapePoint(RoadChain_t* chain, int count, const float* pts) {
  if (count > 0) chain->shape_points.insert(chain->shape_points.end(), pts, pts + 3 * (size_t)count);
}

void RoadData::MakeShapePoints() {
  for (RoadJunction_t* j : working_junctions) {
    if (j->chains.size() != 2) continue;
    RoadChain_t* c1 = j->chains[0];
    RoadChain_t* c2 = j->chains[1];
    if (c1 == c2 || c1->type != c2->type) continue;
    if ((c1->start_node == j && c1->end_node == j) || (c2->start_node == j && c2->end_node == j)) continue;
    if (c1->end_node != j) c1->reverse();
    if (c2->start_node != j) c2->reverse();
    RoadJunction_t* k = c2->end_node;
    c1->shape_points.insert(c1->shape_points.end(), j->location, j->location + 3);
    c1->shape_points.insert(c1->shape_points.end(), c2->shape_points.begin(), c2->shape_points.end());
    j->chains.clear();
    auto at = std::find(k->chains.begin(), k->chains.end(), c2);
    if (at != k->chains.end()) k->chains.erase(at);
    k->chains.push_back(c1);
    c1->end_node = k;
    // The merged-away chain leaves a hole in creation order, closed below.
    auto slot = working_chain_slot.find(c2);
    if (slot != working_chain_slot.end()) {
      working_chains[slot->second] = nullptr;
      working_chain_slot.erase(slot);
    }
    delete c2;
  }
  // Close the holes; the merged-away junctions go.
  working_chains.erase(std::remove(working_chains.begin(), working_chains.end(), nullptr), working_chains.end());
  for (size_t i = 0; i < working_chains.size(); ++i) working_chain_slot[working_chains[i]] = i;
  auto gone = std::stable_partition(working_junctions.begin(), working_junctions.end(),
                                    [](const RoadJunction_t* j) { return !j->chains.empty(); });
  for (auto it = gone; it != working_junctions.end(); ++it) {
    building_junctions.erase((uint32_t)(*it)->id);
    delete *it;
  }
  working_junctions.erase(gone, working_junctions.end());
}

void RoadData::BucketAll(float, float, float, float) {
  // One cell: every chain's start falls into (0, 0) whatever the bounds.
  final_chains.assign(1, {});
  std::vector<RoadChain_t>& cell = final_chains[0];
  cell.reserve(working_chains.size());
  std::unordered_map<const RoadChain_t*, RoadChain_t*> moved;
  moved.reserve(working_chains.size());
  for (RoadChain_t* c : working_chains) {
    RoadChain_t& f = cell.emplace_back();
    f.type         = c->type;
    f.start_node   = c->start_node;
    f.end_node     = c->end_node;
    f.shape_points = c->shape_points;
    moved[c]       = &f;
  }
  for (RoadJunction_t* j : working_junctions)
    for (RoadChain_t*& ref : j->chains) {
      auto m = moved.find(ref);
      if (m != moved.end())
        ref = m->second;
      else
        __MACIBM_alert(0, "Topology error in chains", "", "", "", ALERT_INFORM2, "road_extrude", __LINE__);
    }
}

void RoadData::ProcessChains(bool make_shape_points, float x_min, float x_max, float z_min, float z_max) {
  if (make_shape_points) MakeShapePoints();
  BucketAll(x_min, x_max, z_min, z_max);
  building_junctions.clear();
  for (RoadChain_t* c : working_chains) delete c;
  working_chains.clear();
  working_chain_slot.clear();
  for (RoadJunction_t* j : working_junctions) j->sort_clockwise();
}

void RoadData::Preallocate(int max_node_id, int (*chain_counts)[1]) {
  const int count = std::max(chain_counts[0][0], 0);
  // Each segment brings at most two junctions, and ids run up to
  // max_node_id: the smaller bounds the table, whatever the ids' spread.
  building_junctions.reserve(std::min<size_t>((size_t)std::max(max_node_id, 0), 2 * (size_t)count));
  final_chains.resize(1);
  final_chains[0].assign((size_t)count, RoadChain_t{});
}

RoadChain_t* RoadData::AddSimpleSegmentDirect(int x_bucket, int y_bucket, int slot, int type, uint32_t start_id,
                                              uint32_t end_id, const float start_loc[3], const float end_loc[3]) {
  if (x_bucket != 0 || y_bucket != 0 || slot < 0 || (size_t)slot >= final_chains[0].size()) return nullptr;
  RoadChain_t& c = final_chains[0][(size_t)slot];
  if (c.start_node) return nullptr;  // filled once: a second fill would unlink the first
  // A junction takes the location of the first segment reaching it; for
  // equal ids on a new junction the end's stays.
  RoadJunction_t* s = find_or_make_junction(start_id, start_loc, false);
  if (s->chains.empty())
    for (int i = 0; i < 3; ++i) s->location[i] = start_loc[i];
  RoadJunction_t* e = find_or_make_junction(end_id, end_loc, false);
  if (e->chains.empty())
    for (int i = 0; i < 3; ++i) e->location[i] = end_loc[i];
  c.start_node = s;
  c.end_node   = e;
  c.type       = type;
  s->chains.push_back(&c);
  e->chains.push_back(&c);
  return &c;
}

void RoadData::AddShapePointVectorAndClear(RoadChain_t* chain, std::vector<float>& pts) {
  if (&chain->shape_points != &pts) chain->shape_points.swap(pts);
}

void RoadData::ProcessChainsPreallocated() {
  // Counted segments that never closed leave unfilled slots at the end of
  // the cell; shrinking moves none of the filled chains junctions point to.
  for (auto& cell : final_chains) {
    size_t filled = cell.size();
    while (filled > 0 && !cell[filled - 1].start_node) --filled;
    cell.resize(filled);
  }
  for (auto& [id, j] : building_junctions) j->sort_clockwise();
}
