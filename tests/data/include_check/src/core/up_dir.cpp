// up_dir.cpp -- fixture: another folder's header by a relative path (forbidden),
// and a header of its own folder.
#include "up_dir.h"
#include "../shell/EVENT.h"
