// angle.cpp -- fixture: another folder's header by angle brackets (forbidden).
#include <vector>
#include <shell/EVENT.h>
