// TolvFreqIndex.h -- a multimap from a frequency to record indices that
// gives back the entries of one frequency in the order they were added:
// the navaid table's index (nav_hash).
// Runs: any thread; one writer at a time and no reader meanwhile.
//
// Adding an entry allocates nothing but the amortised growth of two flat
// arrays, so a load of thousands of rows costs a few allocations; a lookup
// allocates nothing:
//   for (int32_t i : nav_hash.find(frq)) ... vec_nav[i] ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TolvFreqIndex {
public:
  // The entries of one key, first added first.
  class Range {
  public:
    class iterator {
    public:
      iterator(const TolvFreqIndex* index, int32_t entry) : mIndex(index), mEntry(entry) {}
      int32_t   operator*() const { return mIndex->mEntries[(size_t)mEntry].value; }
      iterator& operator++() {
        mEntry = mIndex->mEntries[(size_t)mEntry].next;
        return *this;
      }
      bool operator!=(const iterator& o) const { return mEntry != o.mEntry; }
      bool operator==(const iterator& o) const { return mEntry == o.mEntry; }

    private:
      const TolvFreqIndex* mIndex;
      int32_t              mEntry;  // -1 past the last
    };
    Range(const TolvFreqIndex* index, int32_t first) : mIndex(index), mFirst(first) {}
    iterator begin() const { return iterator(mIndex, mFirst); }
    iterator end() const { return iterator(mIndex, -1); }
    bool     empty() const { return mFirst < 0; }

  private:
    const TolvFreqIndex* mIndex;
    int32_t              mFirst;
  };

  // Forgets every entry (the arrays keep their room).
  void clear();
  // Adds (key, value) after the key's earlier entries; never replaces one.
  void insert(int32_t key, int32_t value);
  // The key's entries; an empty range when it has none.
  Range find(int32_t key) const;
  // The same, copied (tests and tools).
  std::vector<int32_t> values(int32_t key) const;
  // Entries of every key together.
  size_t size() const { return mEntries.size(); }
  bool   empty() const { return mEntries.empty(); }
  // The keys that have entries, in no particular order.
  std::vector<int32_t> keys() const;

  bool operator==(const TolvFreqIndex& o) const;

private:
  struct Slot {
    int32_t key;
    int32_t first;  // entry ordinal; -1: the slot is free
    int32_t last;
  };
  struct Entry {
    int32_t value;
    int32_t next;  // the key's next entry; -1 for its last
  };
  size_t slot_of(int32_t key) const;  // the key's slot, or the free slot where it would go
  void   grow();

  std::vector<Slot>  mSlots;    // open addressing, a power of two long, at most half full
  std::vector<Entry> mEntries;  // in the order added
  size_t             mKeys = 0;
};
