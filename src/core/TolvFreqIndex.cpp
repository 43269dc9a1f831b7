// TolvFreqIndex.cpp -- the frequency index: open addressing over the keys,
// a chain through the entries of each key.
// Runs: any thread, one at a time.

#include "core/TolvFreqIndex.h"

#include <algorithm>

namespace {
// Fibonacci hashing: frequencies are close together (10810, 10830 ...), so
// their bits are spread before the table's mask is applied.
inline size_t spread(int32_t key) { return (size_t)((uint32_t)key * 2654435769u); }
}  // namespace

void TolvFreqIndex::clear() {
  std::fill(mSlots.begin(), mSlots.end(), Slot{0, -1, -1});
  mEntries.clear();
  mKeys = 0;
}

size_t TolvFreqIndex::slot_of(int32_t key) const {
  const size_t mask = mSlots.size() - 1;
  for (size_t s = spread(key) & mask;; s = (s + 1) & mask)
    if (mSlots[s].first < 0 || mSlots[s].key == key) return s;
}

void TolvFreqIndex::grow() {
  std::vector<Slot> old;
  old.swap(mSlots);
  mSlots.assign(old.empty() ? 64 : old.size() * 2, Slot{0, -1, -1});
  for (const Slot& o : old)
    if (o.first >= 0) mSlots[slot_of(o.key)] = o;
}

void TolvFreqIndex::insert(int32_t key, int32_t value) {
  if ((mKeys + 1) * 2 > mSlots.size()) grow();
  const int32_t e = (int32_t)mEntries.size();
  mEntries.push_back(Entry{value, -1});
  Slot& s = mSlots[slot_of(key)];
  if (s.first < 0) {
    s = Slot{key, e, e};
    ++mKeys;
  } else {
    mEntries[(size_t)s.last].next = e;
    s.last                        = e;
  }
}

TolvFreqIndex::Range TolvFreqIndex::find(int32_t key) const {
  if (mKeys == 0) return Range(this, -1);
  const Slot& s = mSlots[slot_of(key)];
  return Range(this, s.first);
}

std::vector<int32_t> TolvFreqIndex::values(int32_t key) const {
  std::vector<int32_t> out;
  for (int32_t v : find(key)) out.push_back(v);
  return out;
}

std::vector<int32_t> TolvFreqIndex::keys() const {
  std::vector<int32_t> out;
  for (const Slot& s : mSlots)
    if (s.first >= 0) out.push_back(s.key);
  return out;
}

bool TolvFreqIndex::operator==(const TolvFreqIndex& o) const {
  if (size() != o.size() || mKeys != o.mKeys) return false;
  for (int32_t k : keys())
    if (values(k) != o.values(k)) return false;
  return true;
}
