// HL_NET.h -- the network layer. For now only the two helpers of the decimal
// text rule, which the network, the serial devices and the mapped header
// checks share.
// Runs: any thread; both helpers touch no global.
#pragma once

#include <string>

// True when every character is a digit '0'-'9', '+' or '-' (signs in any
// place); true for the empty text.
bool str_is_int(const std::string& text);
// '0'-'9' give their value, '+' gives 1, '-' gives -1, anything else 0.
int chr_to_int(const char& c);
