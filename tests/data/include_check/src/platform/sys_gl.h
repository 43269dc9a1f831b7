// sys_gl.h -- fixture: the platform layer alone includes the system's OpenGL headers.
#pragma once
#include <GL/gl.h>
