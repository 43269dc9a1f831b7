// hl_string.h -- token scanners over the current input stream, character
// tests and the guarded copy into 500-character fields.
// Runs: the scanners on the main thread only (they read the shared stream
// inf[inf_use]); the character tests and C_to_C on any thread.
// Reads: inf, inf_use, inf_is_bin, rev_inf_bin.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Character tests
// ---------------------------------------------------------------------------

// 1 for LF or CR, or whenever the current input stream has failed.
int eoln(char c);
// 1 for TAB, LF, CR, blank or comma, or whenever the current input stream
// has failed.
int eowd(char c);
// 1 for '0' to '9'; the stream is not consulted. Safe on a worker.
char chr_is_int(char c);

// ---------------------------------------------------------------------------
// Value scanners: the next value of the current input stream. Binary files
// give the value's bytes as stored, reversed whole when rev_inf_bin is set
// (a char never); text files give a formatted "C"-locale read after white
// space. A failed read raises the fatal "File-scanning error!" alert naming
// 'label' (as a rule the file's path).
// ---------------------------------------------------------------------------
int          int_scan(std::string_view label);
unsigned int uin_scan(std::string_view label);
float        flt_scan(std::string_view label);
double       dob_scan(std::string_view label);
char         chr_scan(std::string_view label);

// The fatal "File-scanning error!" alert when the current input stream has
// failed (fail or bad; end-of-file alone is no failure).
void check_scan(std::string_view label);

// Skips the rest of the current line, its line end included; a file that
// ends first raises the scanning alert.
void lin_scan(std::string_view label);

// ---------------------------------------------------------------------------
// Text scanners. Each writes only within 'buf_size' bytes of 'buf', whatever
// 'length' says; pass arrays to have the size taken for you.
// ---------------------------------------------------------------------------

// One line field. Text: leading blanks and TABs skipped, at most length - 2
// characters kept, ends at a line end (or a comma when 'comma_flag' is set),
// which is consumed. Binary: exactly 'length' bytes as stored, then the last
// byte of the field is forced to zero so the text always ends inside it.
// Never alerts; a failed stream gives the empty text.
void str_scan(char* buf, size_t buf_size, int length, int comma_flag);
template <size_t N> void str_scan(char (&buf)[N], int length, int comma_flag) {
  str_scan(buf, N, length, comma_flag);
}

// One word (fixed_flag 0: word ends skipped before it, at most length - 1
// characters) or a fixed key (fixed_flag non-zero: word ends skipped inside
// it too, 'length' characters, the character after it left in the stream).
// Returns 1 while the stream is good after the read, 0 once it has failed
// (a word that runs to the end of the file is still delivered).
int wrd_scan(char* buf, size_t buf_size, int length, int fixed_flag);
template <size_t N> int wrd_scan(char (&buf)[N], int length, int fixed_flag) {
  return wrd_scan(buf, N, length, fixed_flag);
}

// ---------------------------------------------------------------------------
// Guarded copy
// ---------------------------------------------------------------------------

// Copies a text and its zero into a 500-character field. A null or empty
// source gives an empty field; 500 characters or more raise the fatal
// "String too long!" alert and copy nothing. Safe on a worker (the alert
// then throws).
constexpr int C_TO_C_FIELD = 500;
void C_to_C(const char* src, char* dst);
void C_to_C(const std::string& src, char* dst);
// The guard alone: a text of 500 characters or more raises the same fatal
// alert, with the whole text; a shorter one (or a null) passes untouched.
void checklen(const char* text);
