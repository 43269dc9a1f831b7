// fine.cpp -- fixture: shell may include core, by any spelling.
#include "../core/up_dir.h"
#include <core/up_dir.h>
#include <GL/gl.h>
