// gl.cpp -- fixture: the system's OpenGL header outside platform/ (forbidden),
// and the same through the platform layer's header (allowed).
#include "platform/sys_gl.h"
#include <GL/gl.h>
