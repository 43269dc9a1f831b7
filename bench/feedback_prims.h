// feedback_prims.h -- what a piece of drawing code sends down the GL, caught
// once in feedback mode, so that a benchmark's plain loop can draw the same
// primitives: each point, line or polygon with its window position and its
// first texture coordinates (the first four vertices of a polygon).
// Reads: the GL in feedback mode while 'draw' runs. Writes: nothing of the
// program's state.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

struct FeedbackVertex {
  float x, y, s, t;
};
struct FeedbackPrim {
  int            count;  // 1 a point, 2 a line, 3 or 4 a polygon (more are cut to 4)
  FeedbackVertex v[4];
};

// Runs 'draw' in feedback mode with a buffer of 'floats' floats and appends
// what it drew to 'out'. Pass-through tokens are skipped.
template <class Draw>
void bench_feedback_prims(size_t floats, Draw draw, std::vector<FeedbackPrim>* out) {
  std::vector<GLfloat> buf(floats);
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR_TEXTURE, buf.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const int n = glRenderMode(GL_RENDER);
  // GL_3D_COLOR_TEXTURE: x y z, r g b a, s t r q per vertex.
  constexpr int kFloatsPerVertex = 11;
  for (int i = 0; i < n;) {
    const int token = (int)buf[i++];
    if (token == GL_PASS_THROUGH_TOKEN) {
      i++;
      continue;
    }
    const int    k = token == GL_POLYGON_TOKEN ? (int)buf[i++] : (token == GL_POINT_TOKEN ? 1 : 2);
    FeedbackPrim p{k < 4 ? k : 4, {}};
    for (int j = 0; j < k; ++j, i += kFloatsPerVertex)
      if (j < 4) p.v[j] = {buf[i], buf[i + 1], buf[i + 7], buf[i + 8]};
    out->push_back(p);
  }
}

// The caught primitives drawn in three batches, as a drawer that batches
// them would: the triangles, the quads (both with their texture
// coordinates), then the lines. The caller sets the state, bind and colour.
inline void bench_draw_prims_batched(const std::vector<FeedbackPrim>& prims) {
  glBegin(GL_TRIANGLES);
  for (const FeedbackPrim& p : prims)
    if (p.count == 3)
      for (int j = 0; j < 3; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
  glEnd();
  glBegin(GL_QUADS);
  for (const FeedbackPrim& p : prims)
    if (p.count == 4)
      for (int j = 0; j < 4; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
  glEnd();
  glBegin(GL_LINES);
  for (const FeedbackPrim& p : prims)
    if (p.count == 2)
      for (int j = 0; j < 2; ++j) glVertex2f(p.v[j].x, p.v[j].y);
  glEnd();
}
