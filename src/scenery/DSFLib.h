// DSFLib.h -- the DSF tile reader: checks a tile that lies in memory, decodes
// its point pools and reports its properties, definitions and command stream
// through a table of callbacks, in the passes the caller asks for.
// Runs: the caller's thread (tiles: the main thread); no mutable static
// state, no global record.
#pragma once

#include <cstddef>
#include <cstdint>

// The first 12 bytes of a tile. The 16-byte trailer at the end of a tile is
// neither read nor checked (other tools fill it their own way).
struct DSFHeader_t {
  char    cookie[8];  // "TOLVKDSF", no terminator
  int32_t version;    // 1
};
static_assert(sizeof(DSFHeader_t) == 12, "DSF header");
static_assert(offsetof(DSFHeader_t, version) == 8, "DSF header version");

constexpr char     kDSFCookie[]    = "TOLVKDSF";
constexpr int      kDSFVersion     = 1;
constexpr int      kDSFTrailerSize = 16;
constexpr int      kDSFMinTileSize = 28;  // header + trailer
constexpr int      kDSFMaxPlanes   = 255;

// Pass flags: which callbacks fire in a pass.
enum {
  dsf_Flag_Properties  = 1,   // AcceptProperty_f
  dsf_Flag_Definitions = 2,   // Accept*Def_f
  dsf_Flag_RasterPatch = 4,   // patches and primitives
  dsf_Flag_Networks    = 8,   // segments
  dsf_Flag_Polygons    = 16,  // polygons and windings
  dsf_Flag_Objects     = 32,  // AddObject_f
  dsf_Flag_All         = 63,
  // Beside dsf_Flag_RasterPatch: a pass that only counts the patches'
  // vertices. Each comes as AddPatchVertex_f(nullptr, ref): its coordinates
  // are not decoded.
  dsf_Flag_PatchCounts = 64
};

// The pass list of the tile loader: properties, definitions, patches,
// polygons and objects in pass 0; patches, polygons and objects again in
// pass 1; networks in passes 2 and 3. Ended by 0.
extern const int kLoadPasses[5];
// The same with dsf_Flag_PatchCounts in pass 0: read_DSF_file's list (its
// first pass only sizes the patches' stores).
extern const int kLoadPassesCounting[5];

// Result codes of DSFReadMem, the indexes of dsfErrorMessages.
enum {
  dsf_ErrOK                      = 0,
  dsf_ErrCouldNotOpenFile        = 1,   // never by this reader (it reads memory)
  dsf_ErrOutOfMemory             = 2,   // a pool larger than its atom can encode, or a failed allocation
  dsf_ErrCouldNotReadFile        = 3,   // never by this reader
  dsf_ErrNoAtoms                 = 4,   // shorter than 28 bytes, or no atom bytes
  dsf_ErrBadCookie               = 5,
  dsf_ErrBadVersion              = 6,
  dsf_ErrMissingAtom             = 7,
  dsf_ErrBadProperties           = 8,   // an odd number of property strings
  dsf_ErrMisformattedCommandAtom = 9,   // the command stream overran its atom
  dsf_ErrMisformattedScalingAtom = 10,  // not whole pairs, not finite, or a plane read without its pair
  dsf_ErrBadCommand              = 11,  // the reserved or an undefined command code
  dsf_ErrUserCancel              = 12,  // NextPass_f returned false
  dsf_ErrPoolOutOfRange          = 13,  // a pool, point or plane outside the decoded pools
  dsf_ErrCount                   = 14
};
extern const char* const dsfErrorMessages[dsf_ErrCount];

// The 20 callbacks, in this order; every one gets DSFReadMem's 'ref' last.
// Coordinate arrays are the reader's scratch storage, valid only during the
// call; strings point into the tile. All 20 must be set.
struct DSFCallbacks_t {
  // After every pass (number from 0); false cancels the parse (code 12).
  bool (*NextPass_f)(int inPass, void* inRef);

  // Flag 2: each string of TERT, then OBJT, POLY, NETW, in table order; the
  // k-th string of a kind is its definition k.
  void (*AcceptTerrainDef_f)(const char* inPartialPath, void* inRef);
  void (*AcceptObjectDef_f)(const char* inPartialPath, void* inRef);
  void (*AcceptPolygonDef_f)(const char* inPartialPath, void* inRef);
  void (*AcceptNetworkDef_f)(const char* inPartialPath, void* inRef);

  // Flag 1: each name and value pair of PROP.
  void (*AcceptProperty_f)(const char* inProp, const char* inValue, void* inRef);

  // Flag 4. inCoordDepth is the plane count of the current 16-bit pool;
  // inType 0 triangles, 1 strip, 2 fan; each vertex has inCoordDepth values.
  void (*BeginPatch_f)(uint32_t inTerrainType, double inNearLOD, double inFarLOD, uint8_t inFlags, int inCoordDepth,
                       void* inRef);
  void (*BeginPrimitive_f)(int inType, void* inRef);
  void (*AddPatchVertex_f)(const double* inCoordinates, void* inRef);
  void (*EndPrimitive_f)(void* inRef);
  void (*EndPatch_f)(void* inRef);

  // Flag 32: planes 0 and 1 of the point, and plane 2 as the rotation.
  void (*AddObject_f)(uint32_t inObjectType, const double* inCoordinates, double inRotation, void* inRef);

  // Flag 8. Six coordinates: planes 0..2, then planes 4..6 when curved (the
  // 32-bit pool has 7 or more planes), else zeros. Node ids come from plane 3.
  void (*BeginSegment_f)(uint32_t inNetworkType, uint32_t inNetworkSubtype, uint32_t inStartNodeID,
                         const double* inCoordinates, bool inCurved, void* inRef);
  void (*AddSegmentShapePoint_f)(const double* inCoordinates, bool inCurved, void* inRef);
  void (*EndSegment_f)(uint32_t inEndNodeID, const double* inCoordinates, bool inCurved, void* inRef);

  // Flag 16. Each point has inCoordDepth values (the plane count of the
  // current 16-bit pool).
  void (*BeginPolygon_f)(uint32_t inPolygonType, uint16_t inParam, int inCoordDepth, void* inRef);
  void (*BeginPolygonWinding_f)(void* inRef);
  void (*AddPolygonPoint_f)(const double* inCoordinates, void* inRef);
  void (*EndPolygonWinding_f)(void* inRef);
  void (*EndPolygon_f)(void* inRef);
};
static_assert(sizeof(DSFCallbacks_t) == 20 * sizeof(void (*)()), "DSFCallbacks_t holds 20 callbacks");

// Parses the tile [inStart, inStop). inPasses is a 0-terminated list of
// pass flag sets, or null for one pass with every flag. Every pass walks the
// whole command stream; the first checks every point the commands name (the
// later ones walk the same stream and skip those checks); failures print one "DSF ERROR: " line to the
// standard output and return their code at once, with nothing closed and no
// NextPass_f for the failed pass. Keeps no pointer into the tile.
int DSFReadMem(const unsigned char* inStart, const unsigned char* inStop, const DSFCallbacks_t* inCallbacks,
               const int* inPasses, void* ref);
inline int DSFReadMem(const char* inStart, const char* inStop, const DSFCallbacks_t* inCallbacks, const int* inPasses,
                      void* ref) {
  return DSFReadMem((const unsigned char*)inStart, (const unsigned char*)inStop, inCallbacks, inPasses, ref);
}

// The tile's terrain definitions alone: inEach gets each string of TERT in
// table order, as AcceptTerrainDef_f would. Prints nothing and returns 0 for
// a tile that DSFReadMem refuses before its definitions (too short, no
// atoms, a bad cookie or version, a missing atom), else 1; a tile that
// passes here may still fail in DSFReadMem. Keeps no pointer into the tile.
int DSFReadTerrainDefs(const unsigned char* inStart, const unsigned char* inStop,
                       void (*inEach)(const char* inPartialPath, void* inRef), void* ref);
