// ai_traffic.h -- traffic aircraft guidance: the circuit of approaches and
// low passes the other aircraft fly around the traffic airport, and the tow
// plane of a glider start.
// Runs: main thread, once per frame per traffic slot from the aircraft step.
#pragma once

// Moves traffic aircraft p (1 to 9, flt[p].update_type 1) for one frame of
// mnw.prd_FM: places it again (init_flt_p_other_ai) when it is out of the
// region box around the user or stopped, flies its phase (flt[p].ai_app_mode:
// 0 climb out, 1 to the approach gate, 2 final, 3 tow plane), integrates its
// position and rebuilds its quaternion and lights. Slot 0 is the user's and
// raises a fatal alert; a slot outside 1..9 does nothing.
void update_with_AI(int p);
