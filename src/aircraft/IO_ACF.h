// IO_ACF.h -- the aircraft file: reading and writing one aircraft slot, its cockpit objects, the
// automatic design values and the design checks.
// Runs: main thread, at aircraft load (the load sequence is the only reader's caller).
// Reads and writes: veh[p]; the automatic values also write nav (user's aircraft only).
#pragma once

// [SECTION] The file
// Reads (IO_type 0) or writes (IO_type 1) aircraft slot p (0 to 9) at veh[p].path; the caller
// sets veh[p].path and veh[p].name first, and gets them back unchanged.
// Reading: a file of version 810, or the previous layout 8000 (shorter wing records), 'i' or
// 'a'; any other version goes to the older-file reader. The counts the file gives are held to
// their arrays, then come the cockpit objects (io_coc), the automatic values (ACF_autoset) and the
// design checks (ACF_check), whose refusal is fatal. Returns 1 when a design was read, 0 when
// none was: no file or no regular file at the path, a header of another letter or version, a
// file shorter than its layout, or a stored float not finite or not below ACFB_FLOAT_LIMIT in
// size. Each of these writes one line to the error log naming the file and the reason (or the
// field); the slot then holds the cleared design with the caller's name and path. An empty path
// names no file and logs nothing.
// Writing: the current layout, version 810, of the design kept by the last read into the slot
// (or by ACF_keep_design), in the file's units, whatever the load sequence has since converted;
// a slot with no kept design is written as it stands. Then the design checks run. Returns 1 when
// the file was written. is_batch is handed to ACF_check.
int IO_acf(int IO_type, int p, int is_batch);

// Reads a legacy aircraft file (version 700 or 740, 'i' or 'a') at 'path' and converts it into
// slot p, which the caller has cleared; 1 when one was read. 0, with nothing of the slot changed,
// for a file of another version or one shorter than the legacy record.
int OLD_IO_acf(const char* path, int p);

// Keeps the design now in slot p, which must be in the file's units, as what IO_acf(1, p, ...)
// writes. The reader calls it with each design it reads; a design built in memory calls it
// before being written.
void ACF_keep_design(int p);
// Drops the kept design of slot p: IO_acf(1, p, ...) then writes the slot as it stands.
void ACF_forget_design(int p);

// After a read of an 'a' file whose words were all reversed: reverses again the 4-byte groups of
// the text fields (tail number, author, description, attachment and airfoil names), but not the
// last group of each field, which therefore comes back cut to its first (size - 4) bytes.
void re_rev(int p);

// Loads the cockpit objects that lie beside the aircraft file, named after it:
// "<name>_cockpit.obj" serves inside and outside views; without it "<name>_cockpit_inn.obj" and
// "<name>_cockpit_out.obj" serve one set of views each. Sets veh[p].cockpit_M_inn and
// cockpit_M_out to the loaded objects' indices, -1 for none (also when the aircraft does not lie
// below the program's folder, as object paths are relative to it).
void io_coc(int p);

// [SECTION] Automatic design values
// Derives every value of veh[p] that follows from others of the same design: part flags, mirror
// halves, pylon and nacelle copies, gear fairings, element areas and chords, control-surface
// spans, equipment flags, defaults; for the user's aircraft also the panel-derived equipment and
// two fields of nav. Works in the file's units; counts must already be held to their arrays.
void ACF_autoset(int p);

// Makes wing slot e2 of aircraft p a copy of master slot e1: airfoil names, position (x negated
// when opp_side is non-zero) and texture of the part, planform, per-element surfaces and
// thickness ratios. Everything else of e2 stays.
void copy_foil(int p, int e1, int e2, int opp_side);

// [SECTION] Design checks
// Refuses a design that cannot be flown: the first failed check raises the fatal alert (source
// "IO_ACF") whose fourth line names the aircraft's path. Changes nothing.
void ACF_check(int p, int is_batch);
