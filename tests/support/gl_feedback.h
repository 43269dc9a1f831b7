// gl_feedback.h -- OpenGL's feedback mode read into vertices and primitives:
// what a drawing call emits, in window coordinates, without a picture.
// Main thread, with a context current.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "platform/sys_gl.h"

// OpenGL's feedback mode: the vertices a drawing call emits, in window
// coordinates, with the current colour of each. Mesa's no-op driver emits
// none, so feedback is refused there as a read of pixels is
// (SYS_gl_require_drawn_pixels). After feedback has been
// used, the software renderer no longer frees its immediate-mode vertex
// store when the context goes: fixtures that use it (GraphFeedbackGL) keep
// the leak checker from counting what the main thread allocates while their
// context lives.
// With 'textured' set, each vertex also carries unit 0's texture coordinate
// (s, t; 0 otherwise).
struct FeedbackVertex {
  float x, y, z, r, g, b, a;
  float s = 0, t = 0;
};
// One primitive of the feedback: its token (GL_POLYGON_TOKEN, GL_LINE_TOKEN,
// GL_POINT_TOKEN ...) and its vertices, vertices[first .. first + count).
struct FeedbackPrimitive {
  int token, first, count;
};
struct Feedback {
  explicit Feedback(size_t floats = 1 << 16) : buf(floats) {}
  std::vector<GLfloat>        buf;
  std::vector<FeedbackVertex> vertices;       // every vertex of every primitive, in order
  std::vector<int>            polygon_first;  // index in vertices of each polygon's first vertex
  std::vector<int>            polygon_size;   // its vertex count
  std::vector<int>            line_first;     // index in vertices of each line's first vertex (two each)
  std::vector<FeedbackPrimitive> primitives;  // every line, polygon, point and pixel position, in order
  int                         lines = 0, polygons = 0, points = 0;
  bool                        textured = false;

  void begin() {
    SYS_gl_require_drawn_pixels("OpenGL's feedback mode");
    glFeedbackBuffer((GLsizei)buf.size(), textured ? GL_3D_COLOR_TEXTURE : GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
  }
  void end() {
    const int n = glRenderMode(GL_RENDER);
    vertices.clear();
    polygon_first.clear();
    polygon_size.clear();
    line_first.clear();
    primitives.clear();
    lines = polygons = points = 0;
    if (n < 0) {
      ADD_FAILURE() << "feedback buffer overflow (" << buf.size() << " values)";
      return;
    }
    auto vertex = [&](int& i) {
      FeedbackVertex v{buf[i], buf[i + 1], buf[i + 2], buf[i + 3], buf[i + 4], buf[i + 5], buf[i + 6]};
      i += 7;
      if (textured) v.s = buf[i], v.t = buf[i + 1], i += 4;
      vertices.push_back(v);
    };
    for (int i = 0; i < n;) {
      const int token = (int)buf[i++];
      const int first = (int)vertices.size();
      if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        lines++;
        line_first.push_back((int)vertices.size());
        vertex(i);
        vertex(i);
      } else if (token == GL_POLYGON_TOKEN) {
        polygons++;
        polygon_first.push_back((int)vertices.size());
        const int k = (int)buf[i++];
        polygon_size.push_back(k);
        for (int j = 0; j < k; j++) vertex(i);
      } else if (token == GL_POINT_TOKEN) {
        points++;
        vertex(i);
      } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN) {
        vertex(i);
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        i++;
      } else {
        ADD_FAILURE() << "feedback token " << token;
        return;
      }
      if (token != GL_PASS_THROUGH_TOKEN) primitives.push_back({token, first, (int)vertices.size() - first});
    }
  }
};
