// TolvChunkyFileUtils.h -- read-only views into chunked data in memory: atoms,
// containers of atoms, string tables, planar numeric tables, packed fields.
// Runs: any thread; nothing static, nothing allocated, nothing copied (only
// the numeric tables decode, into the caller's buffer).
//
// An atom is a 4-byte id (first character in the top byte, so the id HEAD is
// stored as the bytes "DAEH"), a 4-byte length counting the 8 header bytes,
// then its contents; atoms follow one another with no padding. All numbers
// are little-endian. No read ever leaves the span it belongs to: malformed
// data shows as a missing atom (false), a missing string (null) or planes
// left as the caller filled them.
#pragma once

#include <cstddef>
#include <cstdint>

// Four characters to an atom id, first character in the top byte.
constexpr uint32_t TolvAtomID(const char (&s)[5]) {
  return ((uint32_t)(uint8_t)s[0] << 24) | ((uint32_t)(uint8_t)s[1] << 16) | ((uint32_t)(uint8_t)s[2] << 8) |
         (uint32_t)(uint8_t)s[3];
}

// The half-open byte range [begin, end).
struct TolvSpan {
  TolvSpan() : begin(nullptr), end(nullptr) {}
  TolvSpan(const unsigned char* b, const unsigned char* e) : begin(b), end(e) {}

  const unsigned char* begin;
  const unsigned char* end;

  bool   empty() const { return begin >= end; }
  size_t size() const { return begin < end ? (size_t)(end - begin) : 0; }
};

// One whole atom, header included.
struct TolvAtom : TolvSpan {
  using TolvSpan::TolvSpan;

  // [begin + 8, end).
  void GetContents(TolvSpan& outContents) const;
  uint32_t GetID() const;
};

// A span holding a sequence of atoms.
struct TolvAtomContainer : TolvSpan {
  using TolvSpan::TolvSpan;
  TolvAtomContainer() = default;
  explicit TolvAtomContainer(const TolvSpan& s) : TolvSpan(s) {}

  // The inIndex-th atom (from 0, storage order) among the atoms of id inID.
  // False when there is none; the walk also ends (false) at the first atom
  // whose length is below 8 or runs past the container. Callers ignore
  // outAtom on false. Walks from the container's start on every call.
  bool GetNthAtomOfID(uint32_t inID, int inIndex, TolvAtom& outAtom) const;
};

// An atom of zero-terminated strings placed back to back.
struct TolvAtomStringTable : TolvAtom {
  using TolvAtom::TolvAtom;
  TolvAtomStringTable() = default;
  explicit TolvAtomStringTable(const TolvAtom& a) : TolvAtom(a) {}

  // The first string, or null when the atom has no contents or the string's
  // zero byte lies outside the atom.
  const char* GetFirstString() const;
  // The string after inString; null for a null inString, at the atom's end,
  // or when that string's zero byte lies outside the atom.
  const char* GetNextString(const char* inString) const;
};

// An atom holding points of equal plane count, compressed plane by plane:
// int32 array size at offset 8, uint8 plane count at 12, planes from 13.
// Each plane is an encoding byte (0 raw, 1 differenced, 2 run-length,
// 3 run-length differenced) and its data; sums wrap modulo the value width.
struct TolvAtomPlanerNumericTable : TolvAtom {
  using TolvAtom::TolvAtom;
  TolvAtomPlanerNumericTable() = default;
  explicit TolvAtomPlanerNumericTable(const TolvAtom& a) : TolvAtom(a) {}

  // Header fields; both 0 for an atom shorter than 13 bytes (an empty
  // table). The array size may be negative in a malformed table.
  int GetArraySize() const;
  int GetPlaneCount() const;

  // Decode into ioPlaneBuffer (numberOfPlanes x planeSize values): index
  // n * numberOfPlanes + k when interleaved, else k * planeSize + n.
  // Return the number of planes decoded whole; the rest keep what the
  // buffer held, as do the values a truncated plane never reached.
  int DecompressShort(int numberOfPlanes, int planeSize, int interleaved, uint16_t* ioPlaneBuffer) const;
  int DecompressInt(int numberOfPlanes, int planeSize, int interleaved, uint32_t* ioPlaneBuffer) const;
};

// An atom read field by field from 'position' (set it to begin + 8 first).
// Every read moves the cursor past its field; a read that does not fit gives
// 0, puts the cursor on the end and sets 'overrun'.
struct TolvAtomPackedData : TolvAtom {
  using TolvAtom::TolvAtom;
  TolvAtomPackedData() = default;
  explicit TolvAtomPackedData(const TolvAtom& a) : TolvAtom(a), position(a.begin ? a.begin + 8 : nullptr) {}

  const unsigned char* position = nullptr;
  bool                 overrun  = false;  // a read or skip did not fit

  void   Reset() { position = begin + 8, overrun = false; }
  bool   Done() const { return position >= end; }
  size_t Remaining() const { return position < end ? (size_t)(end - position) : 0; }

  uint8_t  ReadUInt8();
  uint16_t ReadUInt16();
  uint32_t ReadUInt32();
  float    ReadFloat32();
  // Moves past n bytes (counted in 64 bits, so a length near 4 GB cannot
  // wrap the cursor); false, as for an overrunning read, when fewer remain.
  bool Advance(uint64_t n);
};

// The run-length decoder's state over values of T (uint16_t or uint32_t).
// 'end' bounds every read: a header or value that would cross it sets
// 'overrun' and yields 0. A record of count 0 yields nothing; the next
// header is read.
template <typename T>
struct RLEDecoder {
  const unsigned char* p             = nullptr;  // next unread byte
  const unsigned char* end           = nullptr;  // end of the table
  bool                 is_run        = false;    // inside a run record
  bool                 is_individual = false;    // inside a literal record
  int                  run_length    = 0;        // values left in the record, this one included
  bool                 overrun       = false;    // the data ran out

  T Fetch();
};

// Decodes inPlaneCount planes of inPlaneSize values from inAtomData (the
// first encoding byte) up to inAtomDataEnd into ioPlane. Returns the number
// of planes decoded whole (inPlaneCount when the data lasts). An unknown
// encoding byte leaves its plane untouched and decoding goes on from the
// next byte.
template <typename T>
int DecodeNumericPlane(int inPlaneCount, int inPlaneSize, int inInterleaved, const unsigned char* inAtomData,
                       const unsigned char* inAtomDataEnd, T* ioPlane);
