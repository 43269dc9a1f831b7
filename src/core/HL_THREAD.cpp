// HL_THREAD.cpp -- the worker pool.
// Runs: main thread for the public calls; TolvTaskProc on each worker.
//
// Two locks, never held together: gLock over the result maps and the id
// counter, gCallQueue.lock over the queued entries. A job runs with no pool
// lock held. The waiting thread sleeps on a condition that every finished
// job signals, so it never spins.

#include "core/HL_THREAD.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/load_close.h"
#include "core/mem_map.h"
#include "platform/sys_thread.h"
#include "core/hl_alert.h"

namespace {

// One queue entry: task id, function, argument. All three zero: stop.
struct triple {
  intptr_t one;
  intptr_t two;
  intptr_t three;
};

struct xqueue {
  SysSemaphore      semaphore{100000};  // count = entries waiting
  std::list<triple> items;              // oldest first
  std::mutex        lock;               // guards items
};

struct Worker {
  std::thread thread;
  bool        exited = false;  // under PoolState::exitLock
};

// Everything the pool shares with its workers. Never freed once a worker has
// seen it: a worker still stuck in a job at shut-down keeps using it.
struct PoolState {
  std::vector<std::unique_ptr<Worker>> gWorkerThreads;
  xqueue                               gCallQueue;

  std::mutex                             gLock;
  std::condition_variable                gDone;  // signalled after every job
  std::map<int, int>                     gFinished;
  std::map<int, int>                     gResults;
  std::map<int, int>                     gHasException;
  std::map<int, TolvException>           gExceptions;
  std::map<int, std::exception_ptr>      gOtherExceptions;
  std::set<int>                          gDetached;  // forgotten at their end
  int                                    gCallCounter = 0;

  std::mutex              exitLock;
  std::condition_variable exitCond;
  bool                    stopped = false;
};

PoolState*                      s_pool = nullptr;
// Earlier pools (tests start the pool again), kept alive and reachable for
// workers that may still be stuck in them.
std::vector<PoolState*>*        s_retired = nullptr;
std::atomic<int>                gInited{0};
std::atomic<int>                gCPUCount{0};
std::atomic<std::thread::id>    gMainThread{};

PoolState& pool() {
  if (!s_pool) s_pool = new PoolState;
  return *s_pool;
}

// Drops every record of the job (the pool's lock held).
void forget(PoolState& p, int id) {
  p.gFinished.erase(id);
  p.gResults.erase(id);
  p.gHasException.erase(id);
  p.gExceptions.erase(id);
  p.gOtherExceptions.erase(id);
}

// Runs one job and records how it ended. Shared by the inline path and the
// workers.
void run_and_record(PoolState& p, int id, THREAD_Func fn, int arg) {
  int result = 0;
  try {
    result = fn(arg);
  } catch (const TolvException& e) {
    std::lock_guard<std::mutex> l(p.gLock);
    p.gHasException[id] = 1;
    p.gExceptions[id]   = e;
  } catch (...) {
    std::lock_guard<std::mutex> l(p.gLock);
    p.gOtherExceptions[id] = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> l(p.gLock);
    if (p.gDetached.erase(id)) {
      forget(p, id);
      return;
    }
    p.gFinished[id] = 1;
    p.gResults[id]  = result;
  }
  p.gDone.notify_all();
}

void TolvTaskProc(PoolState* p, Worker* self) {
  for (;;) {
    p->gCallQueue.semaphore.Acquire();
    triple e;
    {
      std::lock_guard<std::mutex> l(p->gCallQueue.lock);
      e = p->gCallQueue.items.front();
      p->gCallQueue.items.pop_front();
    }
    if (e.one == 0 && e.two == 0 && e.three == 0) break;
    run_and_record(*p, (int)e.one, reinterpret_cast<THREAD_Func>(e.two), (int)e.three);
  }
  {
    std::lock_guard<std::mutex> l(p->exitLock);
    self->exited = true;
  }
  p->exitCond.notify_all();
}

template <class M>
int entry_or_zero(const M& m, int id) {
  auto it = m.find(id);
  return it == m.end() ? 0 : it->second;
}

}  // namespace

void THREAD_Init(int cpu_count) {
  if (s_pool && s_pool->stopped) {  // started again after a shut-down (tests)
    if (!s_retired) s_retired = new std::vector<PoolState*>;
    s_retired->push_back(s_pool);
    s_pool = nullptr;
  }
  PoolState& p = pool();
  gMainThread  = std::this_thread::get_id();
  gCPUCount    = cpu_count > 0 ? cpu_count : SYS_cpu_count();
  for (int i = 0; i < gCPUCount; ++i) {
    auto w = std::make_unique<Worker>();
    try {
      w->thread = std::thread(TolvTaskProc, &p, w.get());
    } catch (const std::exception&) {
      __MACIBM_alert(0, "CreateThread failed.", "", "", "", ALERT_FATAL, "HL_THREAD", 549);
    }
    p.gWorkerThreads.push_back(std::move(w));
  }
  gInited = 1;
}

int THREAD_RunAsync(THREAD_Func fn, int arg, int flag) {
  PoolState& p = pool();
  int id;
  {
    std::lock_guard<std::mutex> l(p.gLock);
    id = p.gCallCounter++;
    p.gFinished[id]     = 0;
    p.gResults[id]      = 0;
    p.gHasException[id] = 0;
  }
  const int cpus = gCPUCount;
  if (cpus == 0 || p.stopped || (cpus == 1 && flag == 0)) {
    run_and_record(p, id, fn, arg);
    return id;
  }
  {
    std::lock_guard<std::mutex> l(p.gCallQueue.lock);
    p.gCallQueue.items.push_back({id, reinterpret_cast<intptr_t>(fn), arg});
  }
  if (!p.gCallQueue.semaphore.Release())
    __MACIBM_alert(0, "enqueue failed for async dispatch.", "", "", "", ALERT_FATAL, "HL_THREAD", 221);
  return id;
}

static constexpr std::chrono::milliseconds CLOSE_LOOK_EVERY{50};

int THREAD_IsDone(int id, float seconds) {
  if (!(seconds > 0.0f)) return 0;
  // An infinite or huge time would overflow the clock's deadline (and never
  // return): a year is as long as anyone waits.
  constexpr float MAX_WAIT_SEC = 365.0f * 86400.0f;
  if (seconds > MAX_WAIT_SEC) seconds = MAX_WAIT_SEC;
  PoolState& p       = pool();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);

  bool               seen = false, finished = false;
  TolvException      copy;
  std::exception_ptr other;
  {
    std::unique_lock<std::mutex> l(p.gLock);
    for (bool last = false;; ) {
      if (entry_or_zero(p.gHasException, id)) {
        seen = true;
        copy = p.gExceptions[id];
      }
      auto o = p.gOtherExceptions.find(id);
      if (o != p.gOtherExceptions.end()) other = o->second;
      if (entry_or_zero(p.gFinished, id)) {
        finished = true;
        break;
      }
      if (last) break;
      // Waits in slices, looking for a close between them (a start-up or a
      // region load ends within a second wherever it waits); the check
      // throws to WinMain, with no lock held.
      const auto slice_end = std::chrono::steady_clock::now() + CLOSE_LOOK_EVERY;
      const bool sliced    = slice_end < deadline;
      if (sliced ? p.gDone.wait_until(l, slice_end) == std::cv_status::timeout
                 : p.gDone.wait_until(l, deadline) == std::cv_status::timeout) {
        // One more look at the maps after the time runs out, so an exception
        // recorded during the wait is not lost.
        if (std::chrono::steady_clock::now() >= deadline) last = true;
        l.unlock();
        LOAD_check_close();
        l.lock();
      }
    }
  }
  if (seen) throw copy;
  if (other) std::rethrow_exception(other);
  return finished ? 1 : 0;
}

int THREAD_DoneValue(int id) {
  PoolState& p = pool();
  std::lock_guard<std::mutex> l(p.gLock);
  return entry_or_zero(p.gResults, id);
}

void THREAD_Cleanup(int id) {
  PoolState& p = pool();
  std::lock_guard<std::mutex> l(p.gLock);
  forget(p, id);
}

void THREAD_Detach(int id) {
  PoolState& p = pool();
  std::lock_guard<std::mutex> l(p.gLock);
  if (entry_or_zero(p.gFinished, id))
    forget(p, id);
  else if (p.gFinished.count(id))
    p.gDetached.insert(id);
}

int THREAD_IsMainThread() { return std::this_thread::get_id() == gMainThread.load() ? 1 : 0; }

int THREAD_IsInited() { return gInited; }

void THREAD_Cleanup() {
  gInited = 0;
  if (!s_pool || s_pool->stopped) return;
  PoolState& p = *s_pool;
  for (size_t i = 0; i < p.gWorkerThreads.size(); ++i) {
    {
      std::lock_guard<std::mutex> l(p.gCallQueue.lock);
      p.gCallQueue.items.push_back({0, 0, 0});
    }
    p.gCallQueue.semaphore.Release();
  }
  for (auto& w : p.gWorkerThreads) {
    bool ended;
    {
      std::unique_lock<std::mutex> l(p.exitLock);
      Worker* wp = w.get();
      ended = p.exitCond.wait_for(l, std::chrono::milliseconds(1000), [wp] { return wp->exited; });
    }
    if (ended)
      w->thread.join();
    else
      w->thread.detach();  // stuck in its job: leave it running
  }
  p.stopped = true;
}
