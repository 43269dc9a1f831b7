// DSFWriter.cpp -- DSF tiles from the writer's model: quantization, plane
// encodings, atoms, the command stream and the geometry builder.
// Runs: build tools and tests.

#include "DSFWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "scenery/TolvChunkyFileUtils.h"

namespace {

// Turns a DSFW_Tile model into the bytes of a tile and back again. DSFW_Write fits a scale and
// offset to each plane of a pool, quantizes and encodes the values, and wraps the results in
// nested atoms; DSFW_Import walks the same atoms in reverse and keeps the commands as raw bytes.
// DSFW_Builder works above both: it appends points to pools and writes commands that name them by
// number. It remembers the pool, definition and subtype last written, so commands put into the
// same stream by other means must not change these between its calls. Numbers go out in the
// machine's own byte order.
void put(std::string& s, const void* p, size_t n) { s.append((const char*)p, n); }
void put_u8(std::string& s, uint32_t v) { s.push_back((char)(uint8_t)v); }
void put_u16(std::string& s, uint32_t v) {
  const uint16_t x = (uint16_t)v;
  put(s, &x, 2);
}
void put_u32(std::string& s, uint32_t v) { put(s, &v, 4); }
void put_f32(std::string& s, float v) { put(s, &v, 4); }

// Largest raw value, used as the divisor of a scaling: the top raw value, not one past it, stands
// for offset + scale.
double raw_max(int bits) { return bits == 32 ? 4294967295.0 : 65535.0; }

// Run-length records over values of 'bytes' width: runs of three or more
// equal values, literal records between them, each at most 127 values.
void rle(const std::vector<uint32_t>& v, int bytes, std::string& out) {
  const size_t n      = v.size();
  // Length of the run starting at i, at least 1. It stops at 127 because a record keeps its count
  // in seven bits; 300 equal values become runs of 127, 127 and 46.
  auto         run_at = [&](size_t i) {
    size_t r = 1;
    while (i + r < n && r < 127 && v[i + r] == v[i]) ++r;
    return r;
  };
  size_t i = 0;
  while (i < n) {
    const size_t r = run_at(i);
    if (r >= 3) {
      // The high bit marks a run: five equal values give 0x85 and then the value once. Literal
      // records leave the bit clear.
      put_u8(out, 0x80 | (uint32_t)r);
      put(out, &v[i], (size_t)bytes);
      i += r;
      continue;
    }
    // The literal record grows until a run of three begins, so pairs stay inside it. For 7 7 4 9 9
    // 9 it takes three values, and the next pass writes the run of 9s. The j == i case is already
    // known not to start a run, which also ensures that at least one value is consumed.
    size_t j = i;
    while (j < n && j - i < 127 && (j == i || run_at(j) < 3)) ++j;
    put_u8(out, (uint32_t)(j - i));
    for (size_t k = i; k < j; ++k) put(out, &v[k], (size_t)bytes);
    i = j;
  }
}

// One plane in one given encoding: the encoding byte, then the values or their differences, either
// plain or as run-length records.
std::string encode_as(const std::vector<uint32_t>& raw, int bits, int encoding) {
  const int             bytes = bits / 8;
  const uint32_t        mask  = bits == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  std::vector<uint32_t> v(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) v[i] = raw[i] & mask;
  // Differences are taken from the back so that v[i - 1] is still the original value when it is
  // subtracted. They wrap at the plane's width: 5 followed by 3 gives 0xFFFE in 16 bits, and
  // adding that to 5 modulo 65,536 gives 3 again.
  if (encoding == dsfw_EncDiff || encoding == dsfw_EncRLEDiff)
    for (size_t i = v.size(); i-- > 1;) v[i] = (v[i] - v[i - 1]) & mask;
  std::string out;
  put_u8(out, (uint32_t)encoding);
  if (encoding == dsfw_EncRaw || encoding == dsfw_EncDiff)
    for (uint32_t x : v) put(out, &x, (size_t)bytes);
  else
    rle(v, bytes, out);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Quantization and plane encodings
// ---------------------------------------------------------------------------

DSFW_Scaling DSFW_FitPlane(const DSFW_Pool& pool, int plane) {
  // A forced pair is taken unchanged, even if values lie outside it; DSFW_Quantize then clamps
  // them. opts may be empty, hence the size test.
  if ((size_t)plane < pool.opts.size() && pool.opts[(size_t)plane].force_scale)
    return {pool.opts[(size_t)plane].scale, pool.opts[(size_t)plane].offset};
  const size_t n = pool.points();
  // An empty plane gets scale 1, because scale 0 has a meaning of its own: raw integers.
  if (n == 0) return {1.0f, 0.0f};
  double lo = pool.values[(size_t)plane], hi = lo;
  for (size_t i = 1; i < n; ++i) {
    const double v = pool.values[i * (size_t)pool.planes + (size_t)plane];
    lo             = std::min(lo, v);
    hi             = std::max(hi, v);
  }
  // The float offset at or below the lowest value, the float scale reaching
  // at or past the highest.
  float offset = (float)lo;
  // The cast to float can round up past lo, which would put the lowest value below the offset and
  // clamp it. One float step down restores offset <= lo.
  if ((double)offset > lo) offset = std::nextafter(offset, -INFINITY);
  const double range = hi - (double)offset;
  float        scale = (float)range;
  // The same care at the other end: a scale rounded down would leave the highest value beyond the
  // top raw value.
  if ((double)scale < range) scale = std::nextafter(scale, INFINITY);
  // Left at 0, the scale would make the reader return the raw value itself and ignore the offset.
  if (scale == 0.0f) scale = 1.0f;  // every value is the offset: raw 0
  return {scale, offset};
}

uint32_t DSFW_Quantize(double v, DSFW_Scaling s, int bits) {
  const double top = raw_max(bits);
  // With offset 40, scale 1 and 16 bits, 40.5 becomes 0.5 * 65535 = 32767.5, which rounds to the
  // even 32768 in the default rounding mode. With scale 0 the offset is not applied.
  double       q   = s.scale == 0.0f ? v : (v - (double)s.offset) * top / (double)s.scale;
  q                = std::nearbyint(q);
  // Written as a negation so that NaN also ends here; converting NaN to an integer is undefined.
  if (!(q > 0)) return 0;
  // The clamp comes before the cast, since a double too large for uint32_t has no defined
  // conversion.
  if (q >= top) return (uint32_t)top;
  return (uint32_t)q;
}

double DSFW_Dequantize(uint32_t raw, DSFW_Scaling s, int bits) {
  if (s.scale == 0.0f) return (double)raw;
  // Multiplying before dividing keeps the top exact for 16 bits: 65535 times a float fits a double
  // without rounding, so raw 65535 contributes precisely scale.
  return (double)s.offset + (double)raw * (double)s.scale / raw_max(bits);
}

std::string DSFW_EncodePlane(const std::vector<uint32_t>& raw, int bits, int encoding, int* chosen) {
  std::string best;
  int         best_enc = encoding;
  if (encoding >= dsfw_EncRaw && encoding <= dsfw_EncRLEDiff) {
    best = encode_as(raw, bits, encoding);
  } else {
    // Any number outside the four encodings means a trial of them all. Each result has at least
    // its encoding byte, so an empty 'best' can only mean that nothing has been tried yet.
    for (int e = dsfw_EncRaw; e <= dsfw_EncRLEDiff; ++e) {
      std::string s = encode_as(raw, bits, e);
      if (best.empty() || s.size() < best.size()) best = std::move(s), best_enc = e;
    }
  }
  if (chosen) *chosen = best_enc;
  return best;
}

// ---------------------------------------------------------------------------
// Atoms
// ---------------------------------------------------------------------------

std::string DSFW_Atom(uint32_t id, const std::string& contents) {
  std::string s;
  put_u32(s, id);
  // The size counts the 8 header bytes too: an atom without contents says 8.
  put_u32(s, (uint32_t)(contents.size() + 8));
  return s + contents;
}

std::string DSFW_StringTable(uint32_t id, const std::vector<std::string>& strings) {
  std::string c;
  // Strings are told apart only by their terminating zero, so a string with a zero inside would
  // read back as two. An empty list still gives a valid atom with no contents.
  for (const std::string& str : strings) {
    c += str;
    c.push_back('\0');
  }
  return DSFW_Atom(id, c);
}

std::string DSFW_PlanarTable(uint32_t id, int bits, int points, int planes, const std::vector<uint32_t>& raw,
                             const std::vector<int>& encodings) {
  std::string c;
  put_u32(c, (uint32_t)points);
  // The plane count has a single byte, which limits a table to 255 planes.
  put_u8(c, (uint32_t)planes);
  std::vector<uint32_t> plane((size_t)points);
  for (int k = 0; k < planes; ++k) {
    // Input is interleaved by point, output goes plane by plane so that similar values lie
    // together. With 3 planes, plane 1 gathers raw[1], raw[4], raw[7] and so on.
    for (int i = 0; i < points; ++i) plane[(size_t)i] = raw[(size_t)i * (size_t)planes + (size_t)k];
    const int enc = (size_t)k < encodings.size() ? encodings[(size_t)k] : dsfw_EncAuto;
    c += DSFW_EncodePlane(plane, bits, enc);
  }
  return DSFW_Atom(id, c);
}

std::string DSFW_Scalings(uint32_t id, const std::vector<DSFW_Scaling>& pairs) {
  std::string c;
  // Scale first, then offset, 8 bytes per plane; import_pools reads them at these positions.
  for (const DSFW_Scaling& p : pairs) {
    put_f32(c, p.scale);
    put_f32(c, p.offset);
  }
  return DSFW_Atom(id, c);
}

std::string DSFW_TileFromAtoms(const std::string& atoms, const char* cookie, int32_t version) {
  // Exactly 8 characters are copied, without a terminator, so 'cookie' must have at least that
  // many. With the version the header takes 12 bytes.
  std::string s(cookie, 8);
  put_u32(s, (uint32_t)version);
  s += atoms;
  s.append(16, '\0');
  return s;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void DSFW_Commands::u8(uint32_t v) { put_u8(mBytes, v); }
void DSFW_Commands::u16(uint32_t v) { put_u16(mBytes, v); }
void DSFW_Commands::u32(uint32_t v) { put_u32(mBytes, v); }

// Guards the one-byte counts of the list forms: 256 would be written as 0, and a reader would take
// the point numbers that follow for commands.
static void check_count(size_t n, const char* what) {
  if (n > 255) throw std::invalid_argument(std::string("DSFW_Commands: more than 255 in ") + what);
}

void DSFW_Commands::PoolSelect(uint16_t pool) { u8(1), u16(pool); }
void DSFW_Commands::JunctionOffset(uint32_t offset) { u8(2), u32(offset); }
void DSFW_Commands::SetDefinition(uint32_t def, int form) {
  // Picks the narrowest form that holds the number: 200 goes out as form 3, 300 as form 4, 70000
  // as form 5. A form given by the caller is used as is, so the number must fit it.
  if (form == 0) form = def <= 0xFF ? 3 : def <= 0xFFFF ? 4 : 5;
  u8((uint32_t)form);
  if (form == 3)
    u8(def);
  else if (form == 4)
    u16(def);
  else
    u32(def);
}
void DSFW_Commands::RoadSubtype(uint8_t subtype) { u8(6), u8(subtype); }
void DSFW_Commands::Object(uint16_t point) { u8(7), u16(point); }
void DSFW_Commands::ObjectRange(uint16_t first, uint16_t end) { u8(8), u16(first), u16(end); }
void DSFW_Commands::NetworkChain(const std::vector<uint16_t>& points) {
  // Checked before the first byte is written, so a throw leaves the stream as it was.
  check_count(points.size(), "a chain");
  u8(9), u8((uint32_t)points.size());
  for (uint16_t p : points) u16(p);
}
void DSFW_Commands::NetworkChainRange(uint16_t first, uint16_t end) { u8(10), u16(first), u16(end); }
void DSFW_Commands::NetworkChain32(const std::vector<uint32_t>& points) {
  check_count(points.size(), "a chain");
  u8(11), u8((uint32_t)points.size());
  for (uint32_t p : points) u32(p);
}
void DSFW_Commands::Polygon(uint16_t param, const std::vector<uint16_t>& points) {
  check_count(points.size(), "a polygon");
  u8(12), u16(param), u8((uint32_t)points.size());
  for (uint16_t p : points) u16(p);
}
void DSFW_Commands::PolygonRange(uint16_t param, uint16_t first, uint16_t end) { u8(13), u16(param), u16(first), u16(end); }
void DSFW_Commands::NestedPolygon(uint16_t param, const std::vector<std::vector<uint16_t>>& windings) {
  check_count(windings.size(), "a polygon's windings");
  u8(14), u16(param), u8((uint32_t)windings.size());
  // Each winding carries its own count in front of its points, so windings may differ in length.
  for (const auto& w : windings) {
    check_count(w.size(), "a winding");
    u8((uint32_t)w.size());
    for (uint16_t p : w) u16(p);
  }
}
void DSFW_Commands::NestedPolygonRange(uint16_t param, uint16_t first, const std::vector<uint16_t>& ends) {
  check_count(ends.size(), "a polygon's windings");
  // Windings lie back to back in the pool, so only the first start is stored and each end is the
  // next start. With first 10 and ends 14 and 18, the windings are points 10 to 13 and 14 to 17.
  u8(15), u16(param), u8((uint32_t)ends.size()), u16(first);
  for (uint16_t e : ends) u16(e);
}
void DSFW_Commands::TerrainPatch() { u8(16); }
void DSFW_Commands::TerrainPatchFlags(uint8_t flags) { u8(17), u8(flags); }
void DSFW_Commands::TerrainPatchFlagsLOD(uint8_t flags, float near_m, float far_m) {
  u8(18), u8(flags);
  put_f32(mBytes, near_m);
  put_f32(mBytes, far_m);
}
void DSFW_Commands::Primitive(int type, const std::vector<uint16_t>& points) {
  check_count(points.size(), "a primitive");
  // Each primitive type has three consecutive opcodes: list, cross-pool and range. The lists are
  // 23, 26 and 29, the ranges end at 31. 'type' must be 0 to 2, since 3 would land on the comment
  // opcodes from 32 up.
  u8((uint32_t)(23 + 3 * type)), u8((uint32_t)points.size());
  for (uint16_t p : points) u16(p);
}
void DSFW_Commands::PrimitiveCrossPool(int type, const std::vector<std::pair<uint16_t, uint16_t>>& pool_points) {
  check_count(pool_points.size(), "a primitive");
  u8((uint32_t)(24 + 3 * type)), u8((uint32_t)pool_points.size());
  for (const auto& pp : pool_points) u16(pp.first), u16(pp.second);
}
void DSFW_Commands::PrimitiveRange(int type, uint16_t first, uint16_t end) {
  // 'end' is one past the last vertex, as DSFW_Builder::Patch passes it.
  u8((uint32_t)(25 + 3 * type)), u16(first), u16(end);
}
void DSFW_Commands::Comment(const std::string& text, int form) {
  // The length is stored ahead of the text, so the text needs no terminator and may contain zero
  // bytes.
  if (form == 0) form = text.size() <= 0xFF ? 32 : text.size() <= 0xFFFF ? 33 : 34;
  u8((uint32_t)form);
  if (form == 32)
    u8((uint32_t)text.size());
  else if (form == 33)
    u16((uint32_t)text.size());
  else
    u32((uint32_t)text.size());
  mBytes += text;
}

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

namespace {

// Appends one table and one scaling atom per pool, in the same order. Nothing else links the two:
// import_pools pairs the k-th table with the k-th scaling atom, so neither may be skipped, even
// for an empty pool.
void write_pools(const std::vector<DSFW_Pool>& pools, int bits, std::string& tables, std::string& scalings) {
  const uint32_t pool_id = bits == 32 ? DSFW_ID("PO32") : DSFW_ID("POOL");
  const uint32_t scal_id = bits == 32 ? DSFW_ID("SC32") : DSFW_ID("SCAL");
  for (const DSFW_Pool& pool : pools) {
    const size_t              n = pool.points();
    std::vector<uint32_t>     raw(n * (size_t)pool.planes);
    std::vector<DSFW_Scaling> pairs((size_t)pool.planes);
    std::vector<int>          enc((size_t)pool.planes, dsfw_EncAuto);
    for (int k = 0; k < pool.planes; ++k) {
      // The pair must be settled before the plane is quantized, and the same pair is what gets
      // written; otherwise the raw values would decode to other numbers.
      pairs[(size_t)k] = DSFW_FitPlane(pool, k);
      if ((size_t)k < pool.opts.size()) enc[(size_t)k] = pool.opts[(size_t)k].encoding;
      for (size_t i = 0; i < n; ++i)
        raw[i * (size_t)pool.planes + (size_t)k] =
            DSFW_Quantize(pool.values[i * (size_t)pool.planes + (size_t)k], pairs[(size_t)k], bits);
    }
    tables += DSFW_PlanarTable(pool_id, bits, (int)n, pool.planes, raw, enc);
    scalings += DSFW_Scalings(scal_id, pairs);
  }
}

}  // namespace

std::string DSFW_Write(const DSFW_Tile& tile) {
  std::vector<std::string> props;
  // Names and values alternate in one flat string table, so its length is always even; DSFW_Import
  // refuses an odd one.
  for (const auto& p : tile.properties) props.push_back(p.first), props.push_back(p.second);
  const std::string head = DSFW_Atom(DSFW_ID("HEAD"), DSFW_StringTable(DSFW_ID("PROP"), props));
  // All four tables are written even when empty, because DSFW_Import fails if one is absent.
  const std::string defn =
      DSFW_Atom(DSFW_ID("DEFN"), DSFW_StringTable(DSFW_ID("TERT"), tile.terrain) +
                                     DSFW_StringTable(DSFW_ID("OBJT"), tile.objects) +
                                     DSFW_StringTable(DSFW_ID("POLY"), tile.polygons) +
                                     DSFW_StringTable(DSFW_ID("NETW"), tile.networks));
  std::string t16, s16, t32, s32;
  write_pools(tile.pools, 16, t16, s16);
  write_pools(tile.pools32, 32, t32, s32);
  const std::string geod = DSFW_Atom(DSFW_ID("GEOD"), t16 + t32 + s16 + s32);
  const std::string cmds = DSFW_Atom(DSFW_ID("CMDS"), tile.cmds.bytes());
  return DSFW_TileFromAtoms(head + defn + geod + cmds);
}

bool DSFW_WriteFile(const DSFW_Tile& tile, const std::string& path) {
  const std::string bytes = DSFW_Write(tile);
  FILE*             f     = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts as
  // well, since buffered bytes may fail only when flushed. A failure can leave a partial file
  // behind.
  return std::fclose(f) == 0 && ok;
}

namespace {

std::vector<std::string> strings_of(const TolvAtom& atom) {
  std::vector<std::string>  out;
  const TolvAtomStringTable t(atom);
  for (const char* s = t.GetFirstString(); s; s = t.GetNextString(s)) out.emplace_back(s);
  return out;
}

template <typename T>
bool import_pools(const TolvAtomContainer& geod, uint32_t pool_id, uint32_t scal_id, int bits,
                  std::vector<DSFW_Pool>& out) {
  TolvAtom atom, scal;
  for (int k = 0; geod.GetNthAtomOfID(pool_id, k, atom); ++k) {
    const TolvAtomPlanerNumericTable table(atom);
    const int                        planes = table.GetPlaneCount(), points = table.GetArraySize();
    // One run-length record yields at most 127 values and takes more than one byte, so a larger
    // claim cannot be backed by the table's bytes. Testing this before the allocation keeps a
    // damaged count from asking for huge memory, and the 64-bit product cannot wrap as a 32-bit
    // one might.
    if (points < 0 || (uint64_t)points * (uint64_t)planes > 127ull * table.size()) return false;
    std::vector<T> raw((size_t)points * (size_t)planes);
    if constexpr (sizeof(T) == 2) {
      if (table.DecompressShort(planes, points, 1, raw.data()) != planes) return false;
    } else {
      if (table.DecompressInt(planes, points, 1, raw.data()) != planes) return false;
    }
    // The scaling atom has an 8-byte header and 8 bytes per plane: three planes need a size of at
    // least 32.
    if (!geod.GetNthAtomOfID(scal_id, k, scal) || scal.size() - 8 < (size_t)planes * 8) return false;
    DSFW_Pool pool;
    pool.planes = planes;
    pool.values.resize(raw.size());
    for (int j = 0; j < planes; ++j) {
      DSFW_PlaneOptions& o = pool.plane(j);
      // Copied with memcpy because the atom's bytes need not be aligned for a float. For plane 1
      // the scale is at byte 16 and the offset at byte 20.
      std::memcpy(&o.scale, scal.begin + 8 + 8 * j, 4);
      std::memcpy(&o.offset, scal.begin + 12 + 8 * j, 4);
      o.force_scale = true;
      for (int i = 0; i < points; ++i) {
        const size_t at = (size_t)i * (size_t)planes + (size_t)j;
        pool.values[at] = DSFW_Dequantize(raw[at], {o.scale, o.offset}, bits);
      }
    }
    out.push_back(std::move(pool));
  }
  return true;
}

}  // namespace

bool DSFW_Import(const std::string& bytes, DSFW_Tile& out) {
  // Each part is stored as soon as it is read, so after a false return 'out' may be partly filled.
  out = DSFW_Tile();
  // 28 bytes are the 12-byte header plus the 16-byte trailer. With fewer, the end of the span
  // below would lie before its start. The version number is not looked at.
  if (bytes.size() < 28 || bytes.compare(0, 8, "TOLVKDSF") != 0) return false;
  const unsigned char*    b = (const unsigned char*)bytes.data();
  const TolvAtomContainer top(b + 12, b + bytes.size() - 16);
  TolvAtom                head, defn, geod, cmds, a;
  if (!top.GetNthAtomOfID(DSFW_ID("HEAD"), 0, head) || !top.GetNthAtomOfID(DSFW_ID("DEFN"), 0, defn) ||
      !top.GetNthAtomOfID(DSFW_ID("GEOD"), 0, geod) || !top.GetNthAtomOfID(DSFW_ID("CMDS"), 0, cmds))
    return false;
  TolvSpan c;
  head.GetContents(c);
  if (!TolvAtomContainer(c).GetNthAtomOfID(DSFW_ID("PROP"), 0, a)) return false;
  const std::vector<std::string> props = strings_of(a);
  if (props.size() % 2) return false;
  for (size_t i = 0; i < props.size(); i += 2) out.properties.emplace_back(props[i], props[i + 1]);
  defn.GetContents(c);
  const TolvAtomContainer d(c);
  // Runs parallel to 'ids': entry k of one belongs to entry k of the other, so both must change
  // together.
  std::vector<std::string>* tables[4] = {&out.terrain, &out.objects, &out.polygons, &out.networks};
  const uint32_t            ids[4]    = {DSFW_ID("TERT"), DSFW_ID("OBJT"), DSFW_ID("POLY"), DSFW_ID("NETW")};
  for (int k = 0; k < 4; ++k) {
    if (!d.GetNthAtomOfID(ids[k], 0, a)) return false;
    *tables[k] = strings_of(a);
  }
  geod.GetContents(c);
  const TolvAtomContainer g(c);
  if (!import_pools<uint16_t>(g, DSFW_ID("POOL"), DSFW_ID("SCAL"), 16, out.pools)) return false;
  if (!import_pools<uint32_t>(g, DSFW_ID("PO32"), DSFW_ID("SC32"), 32, out.pools32)) return false;
  cmds.GetContents(c);
  // The commands are copied without being interpreted. Their pool and definition numbers stay
  // right because the pools and tables above keep their order.
  out.cmds.Raw(std::string((const char*)c.begin, c.size()));
  return true;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void DSFW_Builder::SetPlaneOptions(int bits, int planes, const std::vector<DSFW_PlaneOptions>& opts) {
  // One entry per pair of width and plane count; a second call replaces the first. pool_for copies
  // the options when it opens a pool, so open pools are unaffected.
  for (auto& o : mOpts)
    if (o.first == std::make_pair(bits, planes)) {
      o.second = opts;
      return;
    }
  mOpts.push_back({{bits, planes}, opts});
}

uint16_t DSFW_Builder::pool_for(int bits, int planes, size_t n) {
  const size_t limit = 65536;  // point numbers are 16-bit in every form but chain 32
  if (n > limit) throw std::invalid_argument("DSFW_Builder: more than 65536 points in one command");
  std::vector<DSFW_Pool>& list = bits == 32 ? mTile.pools32 : mTile.pools;
  for (Open& o : mOpen)
    if (o.bits == bits && o.planes == planes) {
      // A command's points must all lie in one pool, so a batch that does not fit moves as a
      // whole. With 65,000 points present, 600 more would make 65,600, and a new pool opens
      // although 536 places are free.
      if (list[(size_t)o.pool].points() + n <= limit) return (uint16_t)o.pool;
      o.pool = -1;
    }
  // Pool numbers travel as 16 bits in PoolSelect and in the return value.
  if (list.size() >= 65535) throw std::invalid_argument("DSFW_Builder: too many pools");
  DSFW_Pool pool;
  pool.planes = planes;
  for (const auto& o : mOpts)
    if (o.first == std::make_pair(bits, planes)) pool.opts = o.second;
  // Plane 3 of a 32-bit pool holds node ids, which must come back exactly; a fitted scale could
  // round them to a neighbouring number. Options that force a scale for this plane take
  // precedence, and the options of the other planes are kept.
  if (bits == 32 && planes >= 4 && (pool.opts.size() <= 3 || !pool.opts[3].force_scale)) {
    pool.plane(3).force_scale = true;  // node ids: raw values
    pool.plane(3).scale = pool.plane(3).offset = 0;
  }
  list.push_back(std::move(pool));
  const int number = (int)list.size() - 1;
  bool      found  = false;
  for (Open& o : mOpen)
    if (o.bits == bits && o.planes == planes) o.pool = number, found = true;
  // The first pool of a kind in this builder. Pools already in the tile are never reopened, so a
  // second builder on the same tile appends new ones.
  if (!found) mOpen.push_back({bits, planes, number});
  return (uint16_t)number;
}

void DSFW_Builder::select(int, uint16_t pool) {
  // Only the number is compared, without regard to width: going from 16-bit pool 0 to 32-bit pool
  // 0 writes no new select. The initial -1 equals no pool number, so the first call writes one.
  if (mSelected != pool) mTile.cmds.PoolSelect(pool), mSelected = pool;
}

void DSFW_Builder::definition(uint32_t def) {
  // The number is remembered without its kind: an object with definition 2 after terrain 2 needs
  // no new command. mHaveDef is needed because every 32-bit value could be a real definition.
  if (!mHaveDef || mDef != def) mTile.cmds.SetDefinition(def), mDef = def, mHaveDef = true;
}

void DSFW_Builder::Patch(uint32_t terrain, uint8_t flags, float near_m, float far_m, int planes,
                         const std::vector<double>& points, const std::vector<uint32_t>& triangles) {
  const size_t   n    = points.size() / (size_t)planes;
  const uint16_t pool = pool_for(16, planes, n);
  select(16, pool);
  definition(terrain);
  mTile.cmds.TerrainPatchFlagsLOD(flags, near_m, far_m);
  DSFW_Pool&     p    = mTile.pools[pool];
  // Taken before the points are added: 'triangles' counts from 0 within this patch, and base
  // shifts it to pool numbers. Each index must be below n.
  const uint32_t base = (uint32_t)p.points();
  for (size_t i = 0; i < n; ++i) p.add(&points[i * (size_t)planes]);
  // 85 triangles (255 vertices) per command; consecutive vertices as a range.
  for (size_t t = 0; t < triangles.size(); t += 255) {
    // 255 divides by 3, so no triangle is split between commands. 300 triangles are 900 indexes,
    // written as 255, 255, 255 and 135.
    const size_t          m = std::min<size_t>(255, triangles.size() - t);
    std::vector<uint16_t> v(m);
    bool                  consecutive = true;
    for (size_t i = 0; i < m; ++i) {
      v[i] = (uint16_t)(base + triangles[t + i]);
      if (i && v[i] != v[i - 1] + 1) consecutive = false;
    }
    // A range's end is one past its last vertex. If that vertex is 65,535 the end would be 65,536,
    // which 16 bits cannot hold, so the vertices are listed instead.
    if (consecutive && (uint32_t)v[0] + m <= 0xFFFF)
      mTile.cmds.PrimitiveRange(0, v[0], (uint16_t)(v[0] + m));
    else
      mTile.cmds.Primitive(0, v);
  }
}

void DSFW_Builder::Object(uint32_t def, double lon, double lat, double heading) {
  const uint16_t pool = pool_for(16, 3, 1);
  select(16, pool);
  definition(def);
  const double v[3] = {lon, lat, heading};
  mTile.cmds.Object((uint16_t)mTile.pools[pool].add(v));
}

void DSFW_Builder::Chain(uint32_t network, uint8_t subtype, int planes, const std::vector<double>& points) {
  const size_t n = points.size() / (size_t)planes;
  // Tested before pool_for, so an overlong chain leaves both pools and commands untouched.
  if (n > 255) throw std::invalid_argument("DSFW_Builder: more than 255 points in a chain");
  const uint16_t pool = pool_for(32, planes, n);
  select(32, pool);
  definition(network);
  // mSubtype starts at -1, which no uint8_t equals, so the first chain writes its subtype even
  // when it is 0.
  if (mSubtype != subtype) mTile.cmds.RoadSubtype(subtype), mSubtype = subtype;
  std::vector<uint32_t> pts(n);
  for (size_t i = 0; i < n; ++i) pts[i] = mTile.pools32[pool].add(&points[i * (size_t)planes]);
  mTile.cmds.NetworkChain32(pts);
}

void DSFW_Builder::Polygon(uint32_t def, uint16_t param, int planes, const std::vector<std::vector<double>>& windings) {
  size_t n = 0;
  // The points of all windings are counted first so that the whole polygon lands in one pool, as a
  // single pool select covers it.
  for (const auto& w : windings) n += w.size() / (size_t)planes;
  const uint16_t pool = pool_for(16, planes, n);
  select(16, pool);
  definition(def);
  DSFW_Pool&            p     = mTile.pools[pool];
  const uint32_t        first = (uint32_t)p.points();
  std::vector<uint16_t> ends;
  for (const auto& w : windings) {
    for (size_t i = 0; i < w.size() / (size_t)planes; ++i) p.add(&w[i * (size_t)planes]);
    // One past this winding's last point, which is also where the next begins. It would wrap to 0
    // at 65,536, but the branch below then ignores 'ends'.
    ends.push_back((uint16_t)p.points());
  }
  // With first 65,530 and 6 points the end is 65,536: all the points fit the pool, yet the range
  // form cannot express it.
  if (first + n <= 0xFFFF) {
    if (windings.size() == 1)
      mTile.cmds.PolygonRange(param, (uint16_t)first, ends[0]);
    else
      mTile.cmds.NestedPolygonRange(param, (uint16_t)first, ends);
  } else {
    // The range's end would not fit 16 bits: list every point.
    std::vector<std::vector<uint16_t>> lists;
    // Runs on across the windings, in the order in which their points were added above.
    uint32_t                           at = first;
    for (const auto& w : windings) {
      lists.emplace_back();
      for (size_t i = 0; i < w.size() / (size_t)planes; ++i) lists.back().push_back((uint16_t)at++);
    }
    mTile.cmds.NestedPolygon(param, lists);
  }
}
