// gl_state.h -- the state of the current OpenGL context as the drawing tests
// see it, and its reset to a new context's (gl_state.cpp). The test main
// hands test_gl_state_ops to the platform layer, which then keeps one
// context for the windows of a process (SYS_test_park_video).
#pragma once

#include <string>
#include <vector>

#include "platform/sys_test_seams.h"

// The fixed-function state of the current context as one list of numbers:
// every enable, the matrices and stack depths, the viewport and scissor
// box, blend, depth, stencil, alpha, fog, light, material, clip plane,
// point and line state, current and raster values, pixel store and
// transfer, hints, clear values, draw and read buffers, list base, render
// mode, client arrays (enables, sizes, types, strides, pointers, buffers),
// buffer and program bindings and the program environment parameters, and
// per texture unit its enables, matrix, generation, environment and
// bindings, and the parameters and level sizes of the default textures. With
// 'names', the name of each value. Empty without a context.
void test_gl_state(std::vector<double>* values, std::vector<std::string>* names = nullptr);
// Puts the current context back to the state a new one has on a window of
// width x height: deletes every texture, display list, buffer and program
// object, resets all of the state test_gl_state lists and clears the
// colour, depth and stencil buffers to zero. False (the context is then to
// be dropped) when an error is pending, inside glBegin/glEnd, while a list
// is compiled, or when object names have run past what it searches.
bool test_gl_reset(int width, int height);

// The reader and the reset above as the platform layer takes them
// (SYS_test_set_gl_state_ops).
const SysGLStateOps* test_gl_state_ops();
