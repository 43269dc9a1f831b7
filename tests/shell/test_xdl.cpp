// Vertex-buffer display lists: strips and fans unrolled into the index
// runs, one record per distinct vertex, the vertex record layout, the fatal
// misuse checks, the statistics, and drawing from memory and from a buffer
// object made at the distinct records' size (offscreen context).

#include "texman_test_support.h"
#include "support/gl_read_back.h"

namespace {

bool is_buffer(GLuint id) {
  auto f = (PFNGLISBUFFERARBPROC)SYS_gl_proc_address("glIsBufferARB");
  return f && f(id);
}

// The indices of one run of a finished list.
std::vector<uint32_t> run(const xdl* l, int32_t start, int32_t count) {
  std::vector<uint32_t> v((size_t)count);
  std::memcpy(v.data(), l->group->ind_buffer->data() + start, (size_t)count * 4);
  return v;
}

std::vector<d3_struct> points(int n) {
  std::vector<d3_struct> p((size_t)n);
  for (int i = 0; i < n; ++i) p[(size_t)i] = {{(float)i, (float)(i * i), 0}};
  return p;
}

// The statistics the lists keep, all back to 0 when everything is freed.
void clear_statistics() {
  ren.num_total_xdl_group = ren.num_total_xdl = ren.num_total_xdl_tri = ren.num_total_xdl_quad = 0;
  ren.num_total_xdl_line = ren.num_total_xdl_geo_mem = ren.num_total_xdl_ind_mem = 0;
  ren.num_xdl_draw = ren.num_tri_draw = ren.num_quad_draw = ren.num_line_draw = ren.num_xdl_group_bind = 0;
}

class Xdl : public ::testing::Test {
protected:
  void SetUp() override {
    clear_statistics();
    vbo_avail = 0;
    OGL_reset_client_cache();
  }
};

}  // namespace

TEST_F(Xdl, StripsAndFansUnrollIntoPlainPrimitives) {
  struct Case {
    int                   command, n, tris, quads, lines;
    std::vector<uint32_t> indices;
    const char*           note;
  } cases[] = {
      {GL_TRIANGLE_FAN, 4, 2, 0, 0, {0, 1, 2, 0, 2, 3}, "fan of 4"},
      {GL_TRIANGLE_STRIP, 5, 3, 0, 0, {0, 1, 2, 1, 3, 2, 2, 3, 4}, "strip of 5: odd triangles swap"},
      {GL_QUAD_STRIP, 6, 0, 2, 0, {0, 1, 3, 2, 2, 3, 5, 4}, "quad strip of 6"},
      {GL_QUAD_STRIP, 5, 0, 1, 0, {0, 1, 3, 2}, "odd quad strip: the last vertex makes nothing"},
      {GL_LINE_STRIP, 3, 0, 0, 2, {0, 1, 1, 2}, "line strip of 3"},
      {GL_TRIANGLES, 6, 2, 0, 0, {0, 1, 2, 3, 4, 5}, "triangles"},
      {GL_QUADS, 4, 0, 1, 0, {0, 1, 2, 3}, "quads"},
      {GL_LINES, 4, 0, 0, 2, {0, 1, 2, 3}, "lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    xdl_group* g = xdl_allocate_group(0, 0);
    xdl*       l = xdl_allocate(g, c.n, c.tris, c.quads, c.lines, 0, 0, 0, 0, 0, 0);
    const std::vector<d3_struct> p = points(c.n);
    xdl_add_command(l, c.command, c.n, p.data(), nullptr, nullptr, nullptr, nullptr);
    xdl_finish(l);
    EXPECT_EQ(run(l, l->tri_substart, (int32_t)c.indices.size()), c.indices);
    EXPECT_EQ(l->tri_count + l->quad_count + l->line_count, (int32_t)c.indices.size());
    xdl_destroy(l);
  }
  EXPECT_EQ(ren.num_total_xdl_group, 0) << "each group went with its list";
}

TEST_F(Xdl, LaterCommandsContinueTheNumberingAndFillTheRunsInOrder) {
  xdl_group* g = xdl_allocate_group(0, 0);
  // A strip of 5 and a fan of 4 (5 triangles), a quad, a line.
  // Fifteen distinct points, so that every vertex keeps a record of its own.
  xdl* l = xdl_allocate(g, 5 + 4 + 4 + 2, 5, 1, 1, 0, 0, 0, 0, 0, 0);
  const std::vector<d3_struct> p = points(15);
  xdl_add_command(l, GL_TRIANGLE_STRIP, 5, p.data(), nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_TRIANGLE_FAN, 4, p.data() + 5, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_QUADS, 4, p.data() + 9, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_LINES, 2, p.data() + 13, nullptr, nullptr, nullptr, nullptr);
  xdl_finish(l);
  EXPECT_EQ(l->quad_substart, l->tri_substart + 5 * 12);
  EXPECT_EQ(l->line_substart, l->quad_substart + 16);
  EXPECT_EQ(run(l, l->tri_substart + 9 * 4, 6), (std::vector<uint32_t>{5, 6, 7, 5, 7, 8})) << "the fan starts at 5";
  EXPECT_EQ(run(l, l->quad_substart, 4), (std::vector<uint32_t>{9, 10, 11, 12}));
  EXPECT_EQ(run(l, l->line_substart, 2), (std::vector<uint32_t>{13, 14}));

  // A second list of the group counts from its own first vertex, after the first list's records.
  xdl* l2 = xdl_allocate(g, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  xdl_add_command(l2, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
  xdl_finish(l2);
  EXPECT_EQ(l2->geo_substart, 15 * 12);
  EXPECT_EQ(l2->tri_substart, 5 * 12 + 16 + 8);
  EXPECT_EQ(run(l2, l2->tri_substart, 3), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(g->ref_count, 2);
  xdl_destroy(l);
  xdl_destroy(l2);
}

// A vertex equal byte for byte to one the list already holds (position,
// normal, colour, coordinate pairs) is named by its index and not written
// again; one part differing keeps it apart. Lists keep their own records:
// the next list of the group starts after the records this one kept.
TEST_F(Xdl, EqualVerticesShareOneRecordWithinAList) {
  const d3_struct pos[6] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{0, 1, 0}}, {{1, 0, 0}}, {{1, 1, 0}}};
  const d3_struct nrm[6] = {{{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}};
  const d3_struct tilt[6] = {{{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 1, 0}}, {{0, 0, 1}}, {{0, 0, 1}}};
  const uint8_t   same_a[6] = {9, 9, 9, 9, 9, 9};
  const uint8_t   diff_a[6] = {9, 9, 9, 9, 8, 9};
  const d2_struct st[6]   = {{{0, 0}}, {{1, 0}}, {{0, 1}}, {{0, 1}}, {{1, 0}}, {{1, 1}}};
  const d2_struct st2[6]  = {{{0, 0}}, {{1, 0}}, {{0, 1}}, {{0, 1}}, {{1, 0.5f}}, {{1, 1}}};
  struct Case {
    const d3_struct*      normals;
    const uint8_t*        alphas;
    const d2_struct*      tex1;
    int32_t               records;
    std::vector<uint32_t> indices;
    const char*           note;
  } cases[] = {
      {nullptr, nullptr, nullptr, 4, {0, 1, 2, 2, 1, 3}, "two triangles on a shared edge: four records"},
      {nrm, same_a, st, 4, {0, 1, 2, 2, 1, 3}, "every part equal"},
      {tilt, same_a, st, 5, {0, 1, 2, 3, 1, 4}, "a normal differs"},
      {nrm, diff_a, st, 5, {0, 1, 2, 2, 3, 4}, "an alpha differs"},
      {nrm, same_a, st2, 5, {0, 1, 2, 2, 3, 4}, "a coordinate differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    xdl_group* g = xdl_allocate_group(0, 0);
    xdl*       l = xdl_allocate(g, 6, 2, 0, 0, c.normals != nullptr, c.alphas != nullptr, c.tex1 != nullptr, 0, 1, 0);
    xdl_add_command(l, GL_TRIANGLES, 6, pos, c.normals, c.alphas, c.tex1, nullptr);
    xdl_finish(l);
    const int32_t size = vertex_size_table[l->flags];
    EXPECT_EQ(run(l, l->tri_substart, 6), c.indices);
    EXPECT_EQ(l->geo_substop - l->geo_substart, c.records * size);
    EXPECT_EQ((int32_t)g->geo_buffer->size(), c.records * size);
    // A second list names the same points afresh, from its own first record.
    xdl* l2 = xdl_allocate(g, 3, 1, 0, 0, c.normals != nullptr, c.alphas != nullptr, c.tex1 != nullptr, 0, 1, 0);
    xdl_add_command(l2, GL_TRIANGLES, 3, pos, c.normals, c.alphas, c.tex1, nullptr);
    xdl_finish(l2);
    EXPECT_EQ(l2->geo_substart, c.records * size);
    EXPECT_EQ(run(l2, l2->tri_substart, 3), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(std::memcmp(g->geo_buffer->data() + l2->geo_substart, g->geo_buffer->data(), (size_t)(3 * size)), 0);
    xdl_destroy(l);
    xdl_destroy(l2);
  }

  // A strip and a fan over points an earlier command gave: three records
  // hold the nine vertices named.
  xdl_group* g = xdl_allocate_group(0, 0);
  xdl*       l = xdl_allocate(g, 3 + 3 + 3, 3, 0, 0, 0, 0, 0, 0, 0, 0);
  xdl_add_command(l, GL_TRIANGLES, 3, pos, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_TRIANGLE_STRIP, 3, pos, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_TRIANGLE_FAN, 3, pos, nullptr, nullptr, nullptr, nullptr);
  xdl_finish(l);
  EXPECT_EQ(run(l, l->tri_substart, 9), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(l->geo_substop - l->geo_substart, 3 * 12);
  xdl_destroy(l);

  // The declared count is of vertices named, not records kept: a list of
  // three refuses a fourth vertex though it equals one it holds.
  g = xdl_allocate_group(0, 0);
  l = xdl_allocate(g, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  xdl_add_command(l, GL_TRIANGLES, 3, pos, nullptr, nullptr, nullptr, nullptr);
  const AlertRecord a =
      expect_fatal_alert([&] { xdl_add_command(l, GL_TRIANGLES, 3, pos, nullptr, nullptr, nullptr, nullptr); });
  EXPECT_EQ(a.l1, "xdl_add_command called with no geo buffer left.");
  EXPECT_EQ(g->vertex_count, 3);
  delete l;
  xdl_destroy_group(g);
}

// A terrain-like mesh: a 20 x 20 grid of points, two triangles a cell,
// each corner named afresh (2,166 vertices named, 400 distinct). The list
// keeps the 400 records in first-named order, and every index names a
// record equal to the vertex the command gave there.
TEST_F(Xdl, AGridKeepsEachPointOnceAndEveryCornerNamesItsOwn) {
  constexpr int          N = 20;
  std::vector<d3_struct> named, nrm;
  for (int i = 0; i + 1 < N; ++i)
    for (int j = 0; j + 1 < N; ++j)
      for (const int c : {0, 1, N, 1, N + 1, N}) {
        const int at = i * N + j + c;
        named.push_back(d3_struct{{(float)(at % N) * 90.0f, (float)(at * 7 % 13), (float)(at / N) * 90.0f}});
        nrm.push_back(d3_struct{{0.0f, 1.0f, (float)(at % 3) * 0.125f}});
      }
  const int32_t count = (int32_t)named.size();
  ASSERT_EQ(count, 2166);
  xdl_group* g = xdl_allocate_group(count * 24, 0);
  xdl*       l = xdl_allocate(g, count, count / 3, 0, 0, 1, 0, 0, 0, 0, 0);
  // In two commands: the second merges with the first one's records.
  xdl_add_command(l, GL_TRIANGLES, 1083, named.data(), nrm.data(), nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_TRIANGLES, count - 1083, named.data() + 1083, nrm.data() + 1083, nullptr, nullptr, nullptr);
  xdl_finish(l);
  EXPECT_EQ(l->geo_substop - l->geo_substart, N * N * 24);
  EXPECT_EQ(g->geo_buffer->size(), (size_t)(N * N * 24));
  const std::vector<uint32_t> idx = run(l, l->tri_substart, count);
  uint32_t                    next = 0;  // records come in the order their points are first named
  for (int32_t k = 0; k < count; ++k) {
    ASSERT_LE(idx[(size_t)k], next) << k;
    if (idx[(size_t)k] == next) ++next;
    float rec[6];
    std::memcpy(rec, g->geo_buffer->data() + (size_t)idx[(size_t)k] * 24, sizeof rec);
    EXPECT_EQ(std::memcmp(rec, nrm[(size_t)k].xyz, 12), 0) << k;
    EXPECT_EQ(std::memcmp(rec + 3, named[(size_t)k].xyz, 12), 0) << k;
  }
  EXPECT_EQ(next, (uint32_t)(N * N));
  xdl_destroy(l);
}

// Lists large enough that their merge table outgrows the first-level cache
// (3,000 vertices named: a table of 64 KiB), in every record format: 1,500
// distinct vertices, each named twice, the second time seven new vertices
// later.
// The list keeps 1,500 records and every index names a record equal, part
// by part, to the vertex the command gave there.
TEST_F(Xdl, LargeListsMergeInEveryRecordFormat) {
  constexpr int          distinct = 1500, named = 2 * distinct;
  std::vector<d3_struct> pos, nrm;
  std::vector<uint8_t>   alpha;
  std::vector<d2_struct> st1, st2;
  // Each new vertex from the eighth on is followed by the one seven back;
  // the last seven are named again at the end.
  std::vector<int> order;
  for (int k = 0; k < distinct; ++k) {
    order.push_back(k);
    if (k >= 7) order.push_back(k - 7);
  }
  for (int k = distinct - 7; k < distinct; ++k) order.push_back(k);
  ASSERT_EQ((int)order.size(), named);
  for (const int v : order) {
    pos.push_back(d3_struct{{(float)v, (float)(v % 17), (float)(v / 17)}});
    nrm.push_back(d3_struct{{0.0f, 1.0f, (float)(v % 5)}});
    alpha.push_back((uint8_t)(v % 251));
    st1.push_back(d2_struct{{(float)(v % 3), (float)v}});
    st2.push_back(d2_struct{{(float)v, 0.5f}});
  }
  for (int flags = 0; flags < 16; ++flags) {
    SCOPED_TRACE(flags);
    const bool has_n = flags & XDL_NORMAL, has_c = flags & XDL_COLOR, has_1 = flags & XDL_TEX1, has_2 = flags & XDL_TEX2;
    xdl_group*    g = xdl_allocate_group(0, 0);
    xdl*          l = xdl_allocate(g, named, named / 3, 0, 0, has_n, has_c, has_1, has_2, 1, 0);
    ASSERT_EQ(l->flags, flags);
    xdl_add_command(l, GL_TRIANGLES, named, pos.data(), has_n ? nrm.data() : nullptr, has_c ? alpha.data() : nullptr,
                    has_1 ? st1.data() : nullptr, has_2 ? st2.data() : nullptr);
    xdl_finish(l);
    const int32_t size = vertex_size_table[flags];
    EXPECT_EQ(l->geo_substop - l->geo_substart, distinct * size);
    const std::vector<uint32_t> idx = run(l, l->tri_substart, named);
    for (int k = 0; k < named; ++k) {
      ASSERT_LT(idx[(size_t)k], (uint32_t)distinct) << k;
      std::vector<uint8_t> want;
      auto put = [&](const void* p, size_t n) { want.insert(want.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
      const uint8_t colour[4] = {255, 255, 255, alpha[(size_t)k]};
      if (has_1) put(st1[(size_t)k].st, 8);
      if (has_2) put(st2[(size_t)k].st, 8);
      if (has_c) put(colour, 4);
      if (has_n) put(nrm[(size_t)k].xyz, 12);
      put(pos[(size_t)k].xyz, 12);
      ASSERT_EQ(want.size(), (size_t)size);
      ASSERT_EQ(std::memcmp(g->geo_buffer->data() + (size_t)idx[(size_t)k] * size, want.data(), want.size()), 0) << k;
    }
    xdl_destroy(l);
  }
}

// Quads given by their four corners make the list their two triangles
// each, (SW, NW, NE) and (SW, NE, SE), give as a GL_TRIANGLES command of
// six corners a quad: the same records in the same order and the same
// indices, in every record format, whether neighbouring quads share
// records, no two quads share one, or two quads lie at one place; and
// mixed with plain commands before and after them in one list.
TEST_F(Xdl, QuadPairsGiveTheListTheirTrianglesGive) {
  constexpr int kSide = 3, kQuads = kSide * kSide;  // a 3 x 3 grid of quads
  enum Coords { kShared, kOwn, kCoinciding };
  struct Case {
    Coords      coords;
    int         flags;
    const char* note;
  } cases[] = {
      {kShared, XDL_NORMAL | XDL_TEX1 | XDL_TEX2, "terrain format, coordinates continuous across quads"},
      {kOwn, XDL_NORMAL | XDL_TEX1 | XDL_TEX2, "terrain format, each quad its own coordinates"},
      {kCoinciding, XDL_NORMAL | XDL_TEX1 | XDL_TEX2, "terrain format, the last quad lies on the first"},
      {kShared, 0, "positions alone"},
      {kOwn, XDL_COLOR | XDL_NORMAL, "colour and normal, each quad its own alpha"},
      {kShared, XDL_COLOR | XDL_TEX1 | XDL_TEX2 | XDL_NORMAL, "every part"},
  };
  static constexpr int kDi[4] = {0, 0, 1, 1}, kDj[4] = {0, 1, 1, 0};  // SW, NW, NE, SE
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const bool has_n = c.flags & XDL_NORMAL, has_c = c.flags & XDL_COLOR, has_1 = c.flags & XDL_TEX1,
               has_2 = c.flags & XDL_TEX2;
    // Four corners a quad.
    std::vector<d3_struct> pos, nrm;
    std::vector<uint8_t>   alpha;
    std::vector<d2_struct> st1, st2;
    for (int q = 0; q < kQuads; ++q) {
      const bool on_first = c.coords == kCoinciding && q == kQuads - 1;
      const int  qi = on_first ? 0 : q / kSide, qj = on_first ? 0 : q % kSide;
      for (int k = 0; k < 4; ++k) {
        const int vi = qi + kDi[k], vj = qj + kDj[k];
        pos.push_back(d3_struct{{(float)vi, 0.25f * (float)(vi * vj), (float)vj}});
        nrm.push_back(d3_struct{{0.0f, 1.0f, 0.125f * (float)vi}});
        const int own = c.coords == kOwn ? q : 0;  // a quad's own part of its coordinates
        alpha.push_back((uint8_t)(10 * own + vj));
        st1.push_back(d2_struct{{(float)vi + 7.0f * (float)own, (float)vj}});
        st2.push_back(d2_struct{{0.5f * (float)vj, (float)own}});
      }
    }
    // The same six corners a quad.
    std::vector<d3_struct> pos6, nrm6;
    std::vector<uint8_t>   alpha6;
    std::vector<d2_struct> st16, st26;
    for (int q = 0; q < kQuads; ++q)
      for (const int k : kOrder) {
        const size_t at = (size_t)(4 * q + k);
        pos6.push_back(pos[at]), nrm6.push_back(nrm[at]), alpha6.push_back(alpha[at]);
        st16.push_back(st1[at]), st26.push_back(st2[at]);
      }
    // Plain triangles before and after: the first repeats a quad's corner.
    const d3_struct      before[3] = {pos[0], {{9, 9, 9}}, {{9, 8, 9}}}, after[3] = {{{8, 8, 8}}, pos[5], {{8, 7, 8}}};
    const d3_struct      up[3]     = {{{0, 1, 0}}, {{0, 1, 0}}, {{0, 1, 0}}};
    const uint8_t        opaque[3] = {alpha[0], 255, 255};
    const d2_struct      zero[3]   = {st1[0], {{0, 0}}, {{0, 0}}};
    const d2_struct      zero2[3]  = {st2[0], {{0, 0}}, {{0, 0}}};
    const d3_struct      nrm_b[3]  = {nrm[0], up[1], up[2]};
    auto plain = [&](xdl* l, const d3_struct* p, const d3_struct* n) {
      xdl_add_command(l, GL_TRIANGLES, 3, p, has_n ? n : nullptr, has_c ? opaque : nullptr, has_1 ? zero : nullptr,
                      has_2 ? zero2 : nullptr);
    };
    const int32_t vertices = 6 * kQuads + 6, triangles = 2 * kQuads + 2;
    xdl_group*    ga = xdl_allocate_group(0, 0);
    xdl*          a  = xdl_allocate(ga, vertices, triangles, 0, 0, has_n, has_c, has_1, has_2, 1, 2);
    plain(a, before, nrm_b);
    xdl_add_command(a, GL_TRIANGLES, 6 * kQuads, pos6.data(), has_n ? nrm6.data() : nullptr,
                    has_c ? alpha6.data() : nullptr, has_1 ? st16.data() : nullptr, has_2 ? st26.data() : nullptr);
    plain(a, after, up);
    xdl_finish(a);
    xdl_group* gb = xdl_allocate_group(0, 0);
    xdl*       b  = xdl_allocate(gb, vertices, triangles, 0, 0, has_n, has_c, has_1, has_2, 1, 2);
    plain(b, before, nrm_b);
    xdl_add_quad_pairs(b, kQuads, pos.data(), has_n ? nrm.data() : nullptr, has_c ? alpha.data() : nullptr,
                       has_1 ? st1.data() : nullptr, has_2 ? st2.data() : nullptr);
    plain(b, after, up);
    xdl_finish(b);
    ASSERT_EQ(b->flags, c.flags);
    EXPECT_EQ(*ga->geo_buffer, *gb->geo_buffer) << "the same records in the same order";
    EXPECT_EQ(*ga->ind_buffer, *gb->ind_buffer) << "the same indices";
    EXPECT_EQ(b->geo_substop, a->geo_substop);
    EXPECT_EQ(b->tri_count, 3 * triangles);
    EXPECT_EQ(gb->vertex_count, vertices);
    const int32_t records = (b->geo_substop - b->geo_substart) / vertex_size_table[c.flags];
    if (c.coords == kShared) EXPECT_LE(records, 16 + 5) << "a 4 x 4 grid of points, and the plain triangles' five others";
    if (c.coords == kOwn) EXPECT_GE(records, 4 * kQuads) << "no quad shares a record with another";
    xdl_destroy(a);
    xdl_destroy(b);
  }
  // Past the declared counts: refused before anything is written.
  const std::vector<d3_struct> p = points(8);
  xdl_group*                   g = xdl_allocate_group(0, 0);
  xdl*                         l = xdl_allocate(g, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  const AlertRecord a = expect_fatal_alert([&] { xdl_add_quad_pairs(l, 2, p.data(), nullptr, nullptr, nullptr, nullptr); });
  EXPECT_EQ(a.l1, std::string("xdl_add_command called with no command buffer left."));
  EXPECT_EQ(g->command_stop, g->command_start) << "no index written";
  EXPECT_EQ(g->geo_stop, g->geo_start) << "no vertex written";
  delete l;
  xdl_destroy_group(g);
}

// Two groups built side by side (a list of each open at once): each list
// merges only with its own records, whatever was built between its commands.
TEST_F(Xdl, ListsOfTwoGroupsBuiltSideBySideMergeEachWithItsOwn) {
  const d3_struct sq[4]  = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
  const d3_struct tri[6] = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
  xdl_group*      ga = xdl_allocate_group(0, 0);
  xdl_group*      gb = xdl_allocate_group(0, 0);
  xdl*            a  = xdl_allocate(ga, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  xdl*            b  = xdl_allocate(gb, 4 + 3, 1, 1, 0, 0, 0, 0, 0, 0, 0);
  xdl_add_command(a, GL_TRIANGLES, 3, tri, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(b, GL_TRIANGLES, 3, tri + 3, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(a, GL_TRIANGLES, 3, tri + 3, nullptr, nullptr, nullptr, nullptr);
  xdl_add_command(b, GL_QUADS, 4, sq, nullptr, nullptr, nullptr, nullptr);
  xdl_finish(a);
  xdl_finish(b);
  EXPECT_EQ(run(a, a->tri_substart, 6), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(a->geo_substop - a->geo_substart, 4 * 12);
  EXPECT_EQ(run(b, b->tri_substart, 3), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(run(b, b->quad_substart, 4), (std::vector<uint32_t>{0, 3, 1, 2}));
  EXPECT_EQ(b->geo_substop - b->geo_substart, 4 * 12);
  xdl_destroy(a);
  xdl_destroy(b);
}

TEST_F(Xdl, VertexRecordsPackTheirPartsInOrder) {
  const int32_t sizes[16] = {12, 24, 16, 28, 20, 32, 24, 36, 20, 32, 24, 36, 28, 40, 32, 44};
  for (int f = 0; f < 16; ++f) EXPECT_EQ(vertex_size_table[f], sizes[f]) << f;
  // All parts: first pair 0, second pair 8, colour 16, normal 20, position 32.
  EXPECT_EQ(color_offset_table[15], 16);
  EXPECT_EQ(normal_offset_table[15], 20);
  EXPECT_EQ(vertex_offset_table[15], 32);
  EXPECT_EQ(vertex_offset_table[XDL_COLOR], 4);
  EXPECT_EQ(vertex_offset_table[XDL_NORMAL | XDL_TEX1], 20);

  const d3_struct pos[2]  = {{{1, 2, 3}}, {{4, 5, 6}}};
  const d3_struct nrm[2]  = {{{0, 1, 0}}, {{0, 0, 1}}};
  const uint8_t   alph[2] = {77, 99};
  const d2_struct t1[2]   = {{{0.25f, 0.5f}}, {{0.75f, 1}}};
  const d2_struct t2[2]   = {{{2, 3}}, {{4, 5}}};
  xdl_group*      g       = xdl_allocate_group(128, 16);
  xdl*            l       = xdl_allocate(g, 2, 0, 0, 1, 1, 1, 1, 1, 1, 0);
  xdl_add_command(l, GL_LINES, 2, pos, nrm, alph, t1, t2);
  xdl_finish(l);
  ASSERT_EQ(g->geo_buffer->size(), 88u);
  const uint8_t* rec = g->geo_buffer->data() + 44;  // the second vertex
  float f[3];
  std::memcpy(f, rec, 8);
  EXPECT_EQ(f[0], 0.75f);
  EXPECT_EQ(f[1], 1.0f);
  std::memcpy(f, rec + 8, 8);
  EXPECT_EQ(f[0], 4.0f);
  EXPECT_EQ(f[1], 5.0f);
  EXPECT_EQ(rec[16], 255) << "colour is white whatever the caller has";
  EXPECT_EQ(rec[17], 255);
  EXPECT_EQ(rec[18], 255);
  EXPECT_EQ(rec[19], 99) << "only alpha is the caller's";
  std::memcpy(f, rec + 20, 12);
  EXPECT_EQ(f[2], 1.0f);
  std::memcpy(f, rec + 32, 12);
  EXPECT_EQ(f[0], 4.0f);
  EXPECT_EQ(f[2], 6.0f);
  xdl_destroy(l);
}

TEST_F(Xdl, MisuseIsFatal) {
  const std::vector<d3_struct> p = points(8);
  std::vector<xdl*>            made;  // every list a case started, freed after it
  auto start = [&](xdl_group* g, int32_t v, int32_t tris, int32_t lines) {
    made.push_back(xdl_allocate(g, v, tris, 0, lines, 0, 0, 0, 0, 0, 0));
    return made.back();
  };
  struct Case {
    std::function<void(xdl_group*)> run;
    const char*                     l1;
  } cases[] = {
      {[&](xdl_group* g) {  // two triangles declared, one given
         xdl* l = start(g, 3, 2, 0);
         xdl_add_command(l, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
         xdl_finish(l);
       },
       "xdl_add_command called with no command buffer left."},
      {[&](xdl_group* g) {  // four vertices declared, three given
         xdl* l = start(g, 4, 1, 0);
         xdl_add_command(l, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
         xdl_finish(l);
       },
       "xdl_add_command called with no geo buffer left."},
      {[&](xdl_group* g) {
         start(g, 3, 1, 0);
         start(g, 3, 1, 0);
       },
       "second xdl started per group."},
      {[&](xdl_group* g) {
         xdl* l = start(g, 4, 0, 0);
         xdl_add_command(l, GL_POLYGON, 4, p.data(), nullptr, nullptr, nullptr, nullptr);
       },
       "Polygon or unknown command in XDL."},
      {[&](xdl_group* g) {
         xdl* l = start(g, 4, 0, 4);
         xdl_add_command(l, GL_LINE_LOOP, 4, p.data(), nullptr, nullptr, nullptr, nullptr);
       },
       "Polygon or unknown command in XDL."},
      {[&](xdl_group* g) {  // a finished list takes no more commands
         xdl* l = start(g, 3, 1, 0);
         xdl_add_command(l, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
         xdl_finish(l);
         xdl_add_command(l, GL_TRIANGLES, 3, p.data(), nullptr, nullptr, nullptr, nullptr);
       },
       "xdl_add_command called on wrong dl."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    xdl_group* g = xdl_allocate_group(0, 0);
    const AlertRecord a = expect_fatal_alert([&] { c.run(g); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(a.l2, "");
    EXPECT_STREQ(a.file, "hl_xdl");
    EXPECT_EQ(a.kind, ALERT_FATAL);
    // The process would end here; free what the case made.
    for (xdl* l : made) delete l;
    made.clear();
    xdl_destroy_group(g);
  }
}

TEST_F(Xdl, CommandPastTheDeclaredCountsIsRefusedBeforeWriting) {
  const std::vector<d3_struct> p = points(8);
  struct Case {
    int         vertices, tris, command, n;
    const char* l1;
  } cases[] = {
      // One triangle's room, a fan of five (three triangles) offered.
      {5, 1, GL_TRIANGLE_FAN, 5, "xdl_add_command called with no command buffer left."},
      // Room for the indices of a triangle but for two vertices only.
      {2, 1, GL_TRIANGLES, 3, "xdl_add_command called with no geo buffer left."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    xdl_group* g = xdl_allocate_group(0, 0);
    xdl*       l = xdl_allocate(g, c.vertices, c.tris, 0, 0, 0, 0, 0, 0, 0, 0);
    const AlertRecord a = expect_fatal_alert([&] { xdl_add_command(l, c.command, c.n, p.data(), nullptr, nullptr, nullptr, nullptr); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(g->command_stop, g->command_start) << "no index written";
    EXPECT_EQ(g->geo_stop, g->geo_start) << "no vertex written";
    EXPECT_EQ(g->vertex_count, 0);
    delete l;
    xdl_destroy_group(g);
  }
}

TEST_F(Xdl, StatisticsFollowListsAndGroups) {
  xdl_group* g = xdl_allocate_group(0, 0);
  EXPECT_EQ(ren.num_total_xdl_group, 1);
  xdl* l = xdl_allocate(g, 4 + 4 + 2, 2, 1, 1, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(ren.num_total_xdl, 1);
  EXPECT_EQ(ren.num_total_xdl_tri, 2);
  EXPECT_EQ(ren.num_total_xdl_quad, 1);
  EXPECT_EQ(ren.num_total_xdl_line, 1);
  const std::vector<d3_struct> p = points(10);
  const std::vector<d3_struct> n = points(10);
  xdl_add_command(l, GL_TRIANGLE_FAN, 4, p.data(), n.data(), nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_QUADS, 4, p.data() + 4, n.data() + 4, nullptr, nullptr, nullptr);
  xdl_add_command(l, GL_LINES, 2, p.data() + 8, n.data() + 8, nullptr, nullptr, nullptr);
  xdl_finish(l);
  ASSERT_EQ(xdl_finalize_group(g, 0), g);
  EXPECT_EQ(ren.num_total_xdl_geo_mem, 10 * 24);
  EXPECT_EQ(ren.num_total_xdl_ind_mem, 24 + 16 + 8);
  EXPECT_NE(g->geo_buffer, nullptr) << "without buffer objects the records stay in memory";
  xdl_destroy(l);
  EXPECT_EQ(ren.num_total_xdl_group, 0);
  EXPECT_EQ(ren.num_total_xdl, 0);
  EXPECT_EQ(ren.num_total_xdl_tri, 0);
  EXPECT_EQ(ren.num_total_xdl_quad, 0);
  EXPECT_EQ(ren.num_total_xdl_line, 0);
  EXPECT_EQ(ren.num_total_xdl_geo_mem, 0);
  EXPECT_EQ(ren.num_total_xdl_ind_mem, 0);

  // A group whose only list was never finished is destroyed by finalising.
  g = xdl_allocate_group(0, 0);
  EXPECT_EQ(xdl_finalize_group(g, 1), nullptr);
  EXPECT_EQ(ren.num_total_xdl_group, 0);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
class XdlDraw : public TexmanGL {
protected:
  void SetUp() override {
    TexmanGL::SetUp();
    clear_statistics();
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
  }
  void clear() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Red of frame pixel (x, y from the bottom).
  int red(int x, int y) {
    uint8_t px[4];
    EXPECT_TRUE(SYS_read_back_buffer(x, y, 1, 1, px));
    return px[0];
  }
  // A group of two lists: a quad strip over the lower-left quarter (with
  // colours, so white) and a fan over the upper-right quarter.
  xdl_group* two_quarters(xdl** lower, xdl** upper) {
    xdl_group*      g     = xdl_allocate_group(0, 0);
    const d3_struct ll[4] = {{{0, 0, 0}}, {{32, 0, 0}}, {{0, 32, 0}}, {{32, 32, 0}}};
    const uint8_t   a[4]  = {255, 255, 255, 255};
    *lower                = xdl_allocate(g, 4, 0, 1, 0, 0, 1, 0, 0, 0, 0);
    xdl_add_command(*lower, GL_QUAD_STRIP, 4, ll, nullptr, a, nullptr, nullptr);
    xdl_finish(*lower);
    const d3_struct ur[4] = {{{32, 32, 0}}, {{64, 32, 0}}, {{64, 64, 0}}, {{32, 64, 0}}};
    *upper                = xdl_allocate(g, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    xdl_add_command(*upper, GL_TRIANGLE_FAN, 4, ur, nullptr, nullptr, nullptr, nullptr);
    xdl_finish(*upper);
    return xdl_finalize_group(g, 1);
  }
  // Both lists of two_quarters drawn on a cleared frame: the white quad
  // strip lower left, the grey fan upper right, nothing elsewhere.
  void expect_both_quarters_drawn(xdl* lower, xdl* upper) {
    clear();
    xdl_draw(upper);
    xdl_draw(lower);
    EXPECT_NEAR(red(48, 48), 128, 1);
    EXPECT_EQ(red(16, 16), 255);
    EXPECT_EQ(red(48, 16), 0);
    EXPECT_EQ(red(16, 48), 0);
  }
};

TEST_F(XdlDraw, ListsDrawFromMemoryWithoutBufferObjects) {
  vbo_avail = 0;
  xdl *lower, *upper;
  xdl_group* g = two_quarters(&lower, &upper);
  ASSERT_NE(g->geo_buffer, nullptr);
  EXPECT_EQ(g->geo_vbo_id, 0u);
  clear();
  xdl_draw(upper);
  EXPECT_NEAR(red(48, 48), 128, 1) << "the fan, in the current colour";
  EXPECT_EQ(red(16, 16), 0) << "the other list is not drawn";
  xdl_draw(lower);
  EXPECT_EQ(red(16, 16), 255) << "the quad strip, white from its colour array";
  EXPECT_EQ(red(48, 16), 0);
  EXPECT_EQ(ren.num_xdl_draw, 2);
  EXPECT_EQ(ren.num_tri_draw, 6);
  EXPECT_EQ(ren.num_quad_draw, 4);
  xdl_destroy(lower);
  xdl_destroy(upper);
  EXPECT_EQ(ren.num_total_xdl_group, 0);
}

TEST_F(XdlDraw, ListsDrawFromTheirGroupsBufferObject) {
  ASSERT_EQ(vbo_avail, 1);
  xdl *lower, *upper;
  xdl_group* g = two_quarters(&lower, &upper);
  EXPECT_EQ(g->geo_buffer, nullptr) << "the records live in the buffer object";
  const GLuint id = g->geo_vbo_id;
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(is_buffer(id));
  EXPECT_EQ(ren.num_total_xdl_geo_mem, 4 * 16 + 4 * 12);
  const int binds = ren.num_xdl_group_bind;

  expect_both_quarters_drawn(lower, upper);
  EXPECT_EQ(ren.num_xdl_group_bind, binds) << "the group's buffer was still bound: no bind";
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  xdl_destroy(upper);
  EXPECT_TRUE(is_buffer(id)) << "one list still uses it";
  xdl_destroy(lower);
  EXPECT_FALSE(is_buffer(id)) << "the last list took the buffer with it";
  EXPECT_EQ(ren.num_total_xdl_group, 0);
  EXPECT_EQ(ren.num_total_xdl_geo_mem, 0);
  EXPECT_EQ(ren.num_total_xdl_ind_mem, 0);
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
  EXPECT_EQ(bound, 0);
}

// A tile's group is reserved for every vertex its lists name, and its
// buffer object takes only the distinct records. The lower quarter's quad
// strip keeps its 4 records (16 bytes, with colour); the upper quarter's two
// triangles name 6 corners on a shared edge and keep 4 (12 bytes): 112
// bytes kept of the 136 named.
TEST_F(XdlDraw, TheBufferObjectTakesTheDistinctRecordsOnly) {
  struct Case {
    int32_t     vbo, geo_reserve;
    bool        buffer_at_the_end;  // drawn from a buffer object
    const char* note;
  } cases[] = {
      {1, 136, true, "reserved for every vertex named"},
      {1, 4096, true, "reserved high: the rest is left untouched"},
      {1, 64, true, "reserved low: the second list moves the store, then merges in it"},
      {1, 0, true, "nothing reserved"},
      {0, 136, false, "no buffer objects: built and drawn from memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    vbo_avail       = c.vbo;
    xdl_group* g    = xdl_allocate_group(c.geo_reserve, 0);
    xdl *lower, *upper;
    const d3_struct ll[4] = {{{0, 0, 0}}, {{32, 0, 0}}, {{0, 32, 0}}, {{32, 32, 0}}};
    const uint8_t   a[4]  = {255, 255, 255, 255};
    lower                 = xdl_allocate(g, 4, 0, 1, 0, 0, 1, 0, 0, 0, 0);
    xdl_add_command(lower, GL_QUAD_STRIP, 4, ll, nullptr, a, nullptr, nullptr);
    xdl_finish(lower);
    const d3_struct ur[6] = {{{32, 32, 0}}, {{64, 32, 0}}, {{64, 64, 0}},
                             {{32, 32, 0}}, {{64, 64, 0}}, {{32, 64, 0}}};
    upper = xdl_allocate(g, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    xdl_add_command(upper, GL_TRIANGLES, 6, ur, nullptr, nullptr, nullptr, nullptr);
    xdl_finish(upper);
    EXPECT_EQ(run(upper, upper->tri_substart, 6), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(upper->geo_substart, 4 * 16);
    EXPECT_EQ(upper->geo_substop, 4 * 16 + 4 * 12);
    ASSERT_EQ(xdl_finalize_group(g, 1), g);
    EXPECT_EQ(g->geo_buffer == nullptr, c.buffer_at_the_end);
    EXPECT_EQ(g->geo_vbo_id != 0, c.buffer_at_the_end);
    EXPECT_EQ(ren.num_total_xdl_geo_mem, 4 * 16 + 4 * 12);
    if (c.buffer_at_the_end) {
      OGL_bind_vbo(g->geo_vbo_id);
      GLint bytes = -1;
      glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &bytes);
      EXPECT_EQ(bytes, 4 * 16 + 4 * 12) << "the buffer object is made at the distinct records' size";
      float upper_right[3] = {};  // the upper list's third record: its third corner
      test_gl_get_buffer_sub_data(GL_ARRAY_BUFFER_ARB, 4 * 16 + 2 * 12, 12, upper_right);
      EXPECT_EQ(upper_right[0], 64.0f);
      EXPECT_EQ(upper_right[1], 64.0f);
    } else {
      EXPECT_EQ(g->geo_buffer->size(), (size_t)(4 * 16 + 4 * 12));
    }

    expect_both_quarters_drawn(lower, upper);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    xdl_destroy(upper);
    xdl_destroy(lower);
    EXPECT_EQ(ren.num_total_xdl_group, 0);
    EXPECT_EQ(ren.num_total_xdl_geo_mem, 0);
  }
}

TEST_F(XdlDraw, SecondCoordinatePairFeedsUnitZeroFromByteEight) {
  // A 2 x 1 texture, red left and green right, sampled nearest (slot 329).
  compose(2, 1, [](int x, int) { return x == 0 ? Px{255, 0, 0, 255} : Px{0, 255, 0, 255}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "scratch_array-two"), 329);
  xdl_group*      g     = xdl_allocate_group(0, 0);
  const d3_struct q[4]  = {{{0, 0, 0}}, {{64, 0, 0}}, {{64, 64, 0}}, {{0, 64, 0}}};
  const d2_struct t1[4] = {{{0.25f, 0.5f}}, {{0.25f, 0.5f}}, {{0.25f, 0.5f}}, {{0.25f, 0.5f}}};  // red
  const d2_struct t2[4] = {{{0.75f, 0.5f}}, {{0.75f, 0.5f}}, {{0.75f, 0.5f}}, {{0.75f, 0.5f}}};  // green
  xdl*            l     = xdl_allocate(g, 4, 0, 1, 0, 0, 0, 1, 1, 0, 1);  // unit 0 takes the second pair
  xdl_add_command(l, GL_QUADS, 4, q, nullptr, nullptr, t1, t2);
  xdl_finish(l);
  ASSERT_EQ(xdl_finalize_group(g, 1), g);
  clear();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  tman.bind_ref(329, 0, 0);
  xdl_draw(l);
  glDisable(GL_TEXTURE_2D);
  uint8_t px[4];
  ASSERT_TRUE(SYS_read_back_buffer(10, 10, 1, 1, px));
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  xdl_destroy(l);
}

TEST_F(XdlDraw, ClientArraysSwitchOnlyWhereTheyDiffer) {
  OGL_setclientstate(1, 0, 1, 0x6);  // units 1 and 2
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit 0";
  for (int u = 1; u <= 3; ++u) {
    glClientActiveTextureARB(GL_TEXTURE0_ARB + u);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), u != 3) << u;
  }
  glClientActiveTextureARB(GL_TEXTURE0_ARB);
  OGL_setclientstate(1, 0, 1, 0x6);
  GLint active = 0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &active);
  EXPECT_EQ(active, GL_TEXTURE0_ARB) << "unit 0 is the client-active unit again";

  // Behind its back: the recorded state wins, so an unchanged request does nothing.
  glDisableClientState(GL_VERTEX_ARRAY);
  OGL_setclientstate(1, 0, 1, 0x6);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  OGL_setclientstate(0, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  glClientActiveTextureARB(GL_TEXTURE0_ARB + 1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  glClientActiveTextureARB(GL_TEXTURE0_ARB);
}
