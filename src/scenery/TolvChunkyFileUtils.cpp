// TolvChunkyFileUtils.cpp -- atoms, string tables, planar numeric tables and
// packed fields over memory the caller owns.
// Runs: any thread; touches no global record.

#include "scenery/TolvChunkyFileUtils.h"

#include <bit>
#include <cstring>

// Reads chunked binary data in place: finds atoms by id, then walks their strings, planar tables
// or packed fields. A container search yields an atom's span, and the other views work between
// that span's begin and end, so their bounds are only as good as the span they get. The Decompress
// methods check the table header and pass the bytes after it to DecodeNumericPlane;
// RLEDecoder::Fetch reads the same run-length records one value at a time. Packed reads share one
// cursor and an overrun flag, so they must follow the field order.
static_assert(std::endian::native == std::endian::little, "atoms are read in place as little-endian");

namespace {

template <typename T>
inline T load(const unsigned char* p) {
  T v;
  // Atoms are packed without padding, so p may be unaligned for T; copying the bytes avoids a
  // misaligned access.
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// Gives 0 when p is at or past end, so the unsigned result cannot wrap to a huge count.
inline size_t left(const unsigned char* p, const unsigned char* end) { return p < end ? (size_t)(end - p) : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Atoms and containers
// ---------------------------------------------------------------------------

void TolvAtom::GetContents(TolvSpan& outContents) const {
  // Needs an atom of at least 8 bytes, which GetNthAtomOfID ensures; one of exactly 8 gives an
  // empty span.
  outContents.begin = begin + 8;
  outContents.end   = end;
}

// Reads four bytes unchecked, so the atom must already be known to hold its header.
uint32_t TolvAtom::GetID() const { return load<uint32_t>(begin); }

bool TolvAtomContainer::GetNthAtomOfID(uint32_t inID, int inIndex, TolvAtom& outAtom) const {
  const unsigned char* p = begin;
  while (p < end) {
    // Compare what remains, never p + length: a length near 4 GB would wrap.
    const size_t remain = (size_t)(end - p);
    if (remain < 8) return false;
    const uint32_t id  = load<uint32_t>(p);
    const uint32_t len = load<uint32_t>(p + 4);
    // Besides keeping the atom inside the container, this keeps the walk moving: a length of 0
    // would leave p in place forever.
    if (len < 8 || len > remain) return false;
    if (id == inID) {
      if (inIndex == 0) {
        outAtom.begin = p;
        outAtom.end   = p + len;
        return true;
      }
      // Only atoms with the wanted id use up the index; the others are stepped over.
      --inIndex;
    }
    p += len;
  }
  return false;
}

// ---------------------------------------------------------------------------
// String tables
// ---------------------------------------------------------------------------

const char* TolvAtomStringTable::GetFirstString() const {
  if (!begin || left(begin, end) <= 8) return nullptr;
  const unsigned char* s = begin + 8;
  // With the zero byte known to lie inside the atom, callers can treat the result as an ordinary C
  // string.
  if (!std::memchr(s, 0, (size_t)(end - s))) return nullptr;
  return (const char*)s;
}

const char* TolvAtomStringTable::GetNextString(const char* inString) const {
  if (!inString) return nullptr;
  const unsigned char* s = (const unsigned char*)inString;
  if (s < begin + 8 || s >= end) return nullptr;
  const void* z = std::memchr(s, 0, (size_t)(end - s));
  if (!z) return nullptr;
  const unsigned char* next = (const unsigned char*)z + 1;
  // The string just passed was the last when its zero byte is the atom's final byte.
  if (next >= end) return nullptr;
  if (!std::memchr(next, 0, (size_t)(end - next))) return nullptr;
  return (const char*)next;
}

// ---------------------------------------------------------------------------
// Planar numeric tables
// ---------------------------------------------------------------------------

int TolvAtomPlanerNumericTable::GetArraySize() const {
  // 13 bytes are the 8-byte atom header, the 4-byte array size and the 1-byte plane count.
  if (left(begin, end) < 13) return 0;
  return load<int32_t>(begin + 8);
}

int TolvAtomPlanerNumericTable::GetPlaneCount() const {
  if (left(begin, end) < 13) return 0;
  return (int)begin[12];
}

// The caller's plane count and size drive the decoding, not the table's header, so the buffer must
// match these arguments.
int TolvAtomPlanerNumericTable::DecompressShort(int numberOfPlanes, int planeSize, int interleaved,
                                                 uint16_t* ioPlaneBuffer) const {
  if (left(begin, end) < 13) return 0;
  return DecodeNumericPlane<uint16_t>(numberOfPlanes, planeSize, interleaved, begin + 13, end, ioPlaneBuffer);
}

int TolvAtomPlanerNumericTable::DecompressInt(int numberOfPlanes, int planeSize, int interleaved,
                                               uint32_t* ioPlaneBuffer) const {
  if (left(begin, end) < 13) return 0;
  return DecodeNumericPlane<uint32_t>(numberOfPlanes, planeSize, interleaved, begin + 13, end, ioPlaneBuffer);
}

template <typename T>
T RLEDecoder<T>::Fetch() {
  for (;;) {
    if (is_run) {
      const T v = load<T>(p);
      // p stays on the run's value until its last use. A 16-bit run of 3 returns it three times,
      // and only the third call moves p on by 2.
      if (run_length == 1) {
        p += sizeof(T);
        is_run = false;
      } else {
        --run_length;
      }
      return v;
    }
    if (is_individual) {
      // Literal values are checked one by one, so those that fit are still returned before the
      // data runs out.
      if (left(p, end) < sizeof(T)) {
        overrun       = true;
        is_individual = false;
        return 0;
      }
      const T v = load<T>(p);
      p += sizeof(T);
      if (run_length == 1)
        is_individual = false;
      else
        --run_length;
      return v;
    }
    if (p >= end) {
      // The flag is what tells this 0 from a 0 stored in the data.
      overrun = true;
      return 0;
    }
    const uint8_t h = *p++;
    // The low seven bits count and the top bit picks the kind: 0x83 is one value repeated 3 times,
    // 0x03 is 3 separate values.
    run_length      = h & 0x7F;
    if (run_length == 0) continue;  // a record of nothing: read the next header
    if (h & 0x80) {
      // The run's one value is checked here, once for the whole run.
      if (left(p, end) < sizeof(T)) {
        overrun = true;
        return 0;
      }
      is_run = true;
    } else {
      is_individual = true;
    }
  }
}

template <typename T>
int DecodeNumericPlane(int inPlaneCount, int inPlaneSize, int inInterleaved, const unsigned char* inAtomData,
                       const unsigned char* inAtomDataEnd, T* ioPlane) {
  // Clamped before the cast, since a negative size would become an enormous size_t.
  if (inPlaneSize < 0) inPlaneSize = 0;
  const size_t         n_pts = (size_t)inPlaneSize;
  const size_t         n_pl  = inPlaneCount > 0 ? (size_t)inPlaneCount : 0;
  const unsigned char* p     = inAtomData;
  const unsigned char* end   = inAtomDataEnd;

  for (size_t k = 0; k < n_pl; ++k) {
    if (p >= end) return (int)k;
    const uint8_t encoding = *p++;
    // Where value n of this plane goes: base[n * stride]. An empty table
    // may come with a null buffer, which is then never touched.
    T* const     base   = n_pts ? (inInterleaved ? ioPlane + k : ioPlane + k * n_pts) : ioPlane;
    // With 3 planes of 4 points, value 2 of plane 1 goes to index 1 + 2 * 3 = 7 interleaved, or 1
    // * 4 + 2 = 6 planar.
    const size_t stride = inInterleaved ? n_pl : 1;

    if (encoding == 0 || encoding == 1) {
      // The division rounds down, so a value cut off by the end is not read.
      const size_t avail = left(p, end) / sizeof(T);
      const size_t count = avail < n_pts ? avail : n_pts;
      if (encoding == 0) {
        for (size_t n = 0; n < count; ++n, p += sizeof(T)) base[n * stride] = load<T>(p);
      } else {
        T sum = 0;
        // Each stored value is a step from the one before, starting at 0 for each plane. The cast
        // wraps 16-bit sums: 65535 + 2 gives 1.
        for (size_t n = 0; n < count; ++n, p += sizeof(T)) base[n * stride] = sum = (T)(sum + load<T>(p));
      }
      if (count < n_pts) return (int)k;
    } else if (encoding == 2 || encoding == 3) {
      // Whole records at a time, with the stopping rules of
      // RLEDecoder::Fetch: a plane that ends inside a run leaves the read
      // position on the run's value, and inside a literal on the value after
      // the last one used.
      const bool diff = encoding == 3;
      T          sum  = 0;
      size_t     n    = 0;
      while (n < n_pts) {
        if (p >= end) return (int)k;
        const uint8_t h   = *p++;
        const size_t  cnt = h & 0x7F;
        if (cnt == 0) continue;
        // A record may hold more than the plane still needs: with 8 of 10 points done, a count of
        // 5 is cut to 2.
        const size_t want = cnt < n_pts - n ? cnt : n_pts - n;
        if (h & 0x80) {
          if (left(p, end) < sizeof(T)) return (int)k;
          const T v = load<T>(p);
          if (want == cnt) p += sizeof(T);
          if (diff) {
            // The same step is added each time: from a sum of 10, a run of 3 with value 5 writes
            // 15, 20, 25.
            for (size_t i = 0; i < want; ++i) base[(n + i) * stride] = sum = (T)(sum + v);
          } else {
            for (size_t i = 0; i < want; ++i) base[(n + i) * stride] = v;
          }
          n += want;
        } else {
          const size_t avail = left(p, end) / sizeof(T);
          const size_t take  = want < avail ? want : avail;
          if (diff) {
            for (size_t i = 0; i < take; ++i, p += sizeof(T)) base[(n + i) * stride] = sum = (T)(sum + load<T>(p));
          } else {
            for (size_t i = 0; i < take; ++i, p += sizeof(T)) base[(n + i) * stride] = load<T>(p);
          }
          n += take;
          // The values that fitted are already written, but the plane is not counted as whole.
          if (take < want) return (int)k;
        }
      }
    }
    // Any other encoding byte: the plane stays as it was.
  }
  // Planes with an unknown encoding are included in this count.
  return inPlaneCount > 0 ? inPlaneCount : 0;
}

// The template bodies live in this source file, so other files can link only against the value
// types instantiated here.
template struct RLEDecoder<uint16_t>;
template struct RLEDecoder<uint32_t>;
template int DecodeNumericPlane<uint16_t>(int, int, int, const unsigned char*, const unsigned char*, uint16_t*);
template int DecodeNumericPlane<uint32_t>(int, int, int, const unsigned char*, const unsigned char*, uint32_t*);

// ---------------------------------------------------------------------------
// Packed data
// ---------------------------------------------------------------------------

namespace {
// A failed read moves the cursor to the end, so later reads fail too. The flag is never cleared
// here, so one check after a series of reads covers them all.
template <typename T>
T read_field(const unsigned char*& pos, const unsigned char* end, bool& overrun) {
  if (left(pos, end) < sizeof(T)) {
    pos     = end;
    overrun = true;
    return 0;
  }
  const T v = load<T>(pos);
  pos += sizeof(T);
  return v;
}
}  // namespace

uint8_t  TolvAtomPackedData::ReadUInt8() { return read_field<uint8_t>(position, end, overrun); }
uint16_t TolvAtomPackedData::ReadUInt16() { return read_field<uint16_t>(position, end, overrun); }
uint32_t TolvAtomPackedData::ReadUInt32() { return read_field<uint32_t>(position, end, overrun); }
float    TolvAtomPackedData::ReadFloat32() { return read_field<float>(position, end, overrun); }

bool TolvAtomPackedData::Advance(uint64_t n) {
  // Checked before moving: with 12 bytes left, 12 succeeds and lands on the end, while 13 fails
  // and also lands there.
  if (n > (uint64_t)Remaining()) {
    position = end;
    overrun  = true;
    return false;
  }
  position += n;
  return true;
}
