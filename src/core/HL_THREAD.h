// HL_THREAD.h -- the worker pool: one worker per processor, one FIFO queue.
// Runs: the calls below on the main thread, except THREAD_IsMainThread and
// THREAD_IsInited, which any thread may call.
//
// Every user follows the same order:
//   id = THREAD_RunAsync(fn, arg, flag);   // queue the job
//   ... own work, touching nothing the job touches ...
//   if (!THREAD_IsDone(id, 60.0)) fatal alert "Timed out ... after 60 seconds."
//   v = THREAD_DoneValue(id); THREAD_Cleanup(id);
// An alert raised inside a job throws TolvException there; THREAD_IsDone
// raises it again on the waiting thread. Any other exception a job lets
// escape is carried back the same way.
#pragma once

using THREAD_Func = int (*)(int);

// Starts the pool: one worker per processor, or 'cpu_count' workers when it
// is above 0 (tests stand in for other machines with it).
void THREAD_Init(int cpu_count = 0);

// Queues fn(arg) and returns its id (0, 1, 2 ... in the order of calls).
// Runs it to its end on the calling thread instead before THREAD_Init, and
// on a one-processor machine when 'flag' is 0.
int THREAD_RunAsync(THREAD_Func fn, int arg, int flag);

// Waits at most 'seconds' for the job; 1 when it has finished, else 0.
// 0 at once, without looking at the job, for a time of 0 or less. Raises
// again the exception the job raised, even when the time ran out first.
int THREAD_IsDone(int id, float seconds);

// The job's result; 0 for an id never issued or already cleaned up.
int THREAD_DoneValue(int id);

// Forgets the job.
void THREAD_Cleanup(int id);

// Forgets the job now, or as soon as it ends: its result, and anything it
// raises, go nowhere. For a job whose end its caller learns by its own
// means, so that nothing waits for the pool (which a shut-down may stop).
void THREAD_Detach(int id);

int THREAD_IsMainThread();
int THREAD_IsInited();

// Stops the pool at shut-down: jobs already queued run first; a worker that
// has not ended within 1 s is left running (nothing it uses is freed).
void THREAD_Cleanup();
