// sys_test_guard.h -- test seam: memory that ends right in front of a page
// that cannot be read, to prove a reader stops at the end of its data.
// Runs: tests only; the shipped program never calls these.
#pragma once

#include <cstddef>

// A buffer of 'size' bytes (at least 1) whose last byte is the last byte of
// a page, followed by a page that cannot be read, so that a read one byte
// past the end faults at once. Null when it cannot be had.
unsigned char* SYS_test_guarded_alloc(size_t size);
void           SYS_test_guarded_free(unsigned char* p, size_t size);
