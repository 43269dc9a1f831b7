// MENUS.h -- the menu bar: one menu_struct per menu of the vector menu.
// Runs: main thread. Placeholder: the global menu vector needs the element
// type; the menu files and the bar fill it in.
#pragma once

struct menu_struct {};
