// snapshots.h -- the snapshot record filled from an aircraft and put back
// into one, and the two ways of moving an aircraft without the flight model:
// dead reckoning of a network aircraft and replay from the recorded ring.
// Runs: main thread (the recorder five times a second, the per-aircraft
// step, the replay switch, situation and replay loading).
// Reads and writes flt, veh, mnw, nav, stg, ren, con, env, pat; sound
// slots 121..221 of soun during replay.
#pragma once

struct snap_struct;

// Packing and restoring -------------------------------------------------------

// Fills every byte of *record but the padding from aircraft p (0..9, its
// records loaded) and from the user's cockpit and world state, whatever p
// is. Allocates nothing.
void snap_save(snap_struct* record, int p);
// Sets the aircraft record a names (its slot byte) to the blend of a
// (ratio 0) and b (ratio 1); a ratio outside 0..1 extrapolates. Does
// nothing when either record is not in use, when a names a slot above 9, or
// when either holds a non-finite full-precision value, a latitude outside
// +-90 or a longitude outside +-180.
void snap_recall(const snap_struct& a, const snap_struct& b, float ratio);
// Byte i of both records read back as 0..1 (or -1..1 with is_signed) and
// blended, not clamped; the caller multiplies by the byte's scale.
float reco_data(const snap_struct& a, const snap_struct& b, float ratio, int i, int is_signed);
// Byte i of both records as degrees 0..360, blended the short way round;
// 0..360 (360 itself stays).
float reco_data_360(const snap_struct& a, const snap_struct& b, float ratio, int i);

// An angle brought into 0..360 (720 gives 360). A non-finite angle comes
// back as it is. Its -180..180 twin is core's wrap180.
float snap_wrap360(float deg);

// Moving without the flight model ----------------------------------------------

// Carries network aircraft p on by its last velocity and body rates, for at
// most one second after its last packet; nothing while paused. It moves by
// the real time since its previous step (this frame's period, the
// interface's while a screen is up, for its first) at its peer's pace: the
// peer's total time in its snapshots against our real time, 1 at first.
// snap_recall steers it by twice its error a second, or the whole error
// over its last step when that was longer than half a second.
void update_with_net(int p);
// One replay frame of the user's aircraft: moves mnw.totl_time by
// mnw.replay_mode, restores the blend of the two ring records around it,
// plays the recorded warnings and texts passed at 1x and 0.2x, and stops
// (mode 5) at either end of the recording.
void update_with_replay();
// Tests: the replay clock of the previous frame back to 0.
void SNAP_test_reset();
