// sys_thread.h -- the thread primitives the worker pool is built on.
// Runs: any thread. Built on the standard library alone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A counting semaphore with a ceiling. Release fails (returns false) when
// the count would pass the ceiling, as the system's semaphore does.
class SysSemaphore {
public:
  explicit SysSemaphore(long max_count) : mMax(max_count) {}
  bool Release() {
    {
      std::lock_guard<std::mutex> l(mMutex);
      if (mCount >= mMax) return false;
      ++mCount;
    }
    mCond.notify_one();
    return true;
  }
  void Acquire() {
    std::unique_lock<std::mutex> l(mMutex);
    mCond.wait(l, [this] { return mCount > 0; });
    --mCount;
  }

private:
  std::mutex              mMutex;
  std::condition_variable mCond;
  long                    mCount = 0;
  long                    mMax;
};

// A manual-reset event: once set it stays set until reset.
class SysEvent {
public:
  void Set() {
    {
      std::lock_guard<std::mutex> l(mMutex);
      mSet = true;
    }
    mCond.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> l(mMutex);
    mSet = false;
  }
  // True when set before the time ran out.
  bool WaitMs(long ms) {
    std::unique_lock<std::mutex> l(mMutex);
    return mCond.wait_for(l, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return mSet; });
  }

private:
  std::mutex              mMutex;
  std::condition_variable mCond;
  bool                    mSet = false;
};
