// io_apt_nav.h -- the navigation database: airports, navigation aids, fixes
// and airways.
// Runs: main thread. Placeholder: the global vectors need their element
// types; the navigation data readers fill them.
#pragma once

struct vec_apt_struct {};  // one airport with its runways, start locations and windsocks
struct vec_nav_struct {};  // one radio navigation aid
struct vec_fix_struct {};  // one fix
struct vec_awy_struct {};  // one airway segment
