// vrek_guard.cpp -- what happens when plug-in code misbehaves: an exception
// that leaves a plug-in is logged and the plug-in disabled; a fatal signal
// while a plug-in is current names the plug-in in stderr and "Error.out"
// before the process ends as it would have.
// Runs: main thread; the signal handler in whatever thread faulted.
// Reads: the registry and the current plug-in (the handler, read only).

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "vrek_internal.h"

namespace {

// The plug-in call in progress, for the crash line ("flight loop", ...).
const char* volatile sPluginCall = nullptr;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFatalSignalCount = static_cast<int>(std::size(kFatalSignals));
struct sigaction sPreviousActions[kFatalSignalCount];
bool             sHandlersInstalled = false;

// The crash line, composed without the heap: the handler may run with the
// allocator's lock held.
char   sCrashLine[1536];
size_t sCrashLength = 0;

void Append(const char* text, size_t length) {
  const size_t room = sizeof(sCrashLine) - 1 - sCrashLength;
  if (length > room) length = room;
  std::memcpy(sCrashLine + sCrashLength, text, length);
  sCrashLength += length;
}
void Append(const char* text) { Append(text, std::strlen(text)); }

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  const VREKPluginID id = PeekCurrentPluginID();
  const PluginRecord* r = id >= 1 ? FindPluginRecord(id) : nullptr;
  if (r) {
    sCrashLength = 0;
    Append("Plugin crashed: ");
    Append(r->name.data(), r->name.size());
    Append(" (");
    Append(r->filePath.data(), r->filePath.size());
    Append(") in ");
    const char* call = sPluginCall;
    Append(call ? call : "a call of its own");
    Append("\n");
    WriteAll(STDERR_FILENO, sCrashLine, sCrashLength);
    // The simulator's log is a text file of CR LF lines.
    const int fd = open("Error.out", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      WriteAll(fd, sCrashLine, sCrashLength - 1);
      WriteAll(fd, "\r\n", 2);
      close(fd);
    }
  }
  // Hand the signal on as if this handler had never been there: the old
  // action comes back, and a fault raised by the code itself happens again
  // on return; one sent from outside (kill, raise, abort) is raised again.
  for (int i = 0; i < kFatalSignalCount; ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &sPreviousActions[i], nullptr);
  if (!info || info->si_code <= 0) raise(sig);
}

}  // namespace

const char* EnterPluginCall(const char* call) {
  const char* outer = sPluginCall;
  sPluginCall       = call;
  return outer;
}

void LeavePluginCall(const char* previous) { sPluginCall = previous; }

void PluginThrew(const char* call) {
  const VREKPluginID  id = PeekCurrentPluginID();
  const PluginRecord* r  = FindPluginRecord(id);
  std::string line = "Plugin ";
  line += r ? r->name : std::string("?");
  line += " (";
  line += r ? r->filePath : std::string("?");
  line += ") threw from ";
  line += call;
  line += "\n";
  DebugLog(line.c_str());
  if (id >= 1) VREKDisablePlugin(id);
}

void InstallCrashHandlers() {
  if (sHandlersInstalled) return;
  sHandlersInstalled = true;
  for (int i = 0; i < kFatalSignalCount; ++i) {
    struct sigaction action = {};
    action.sa_sigaction     = OnFatalSignal;
    action.sa_flags         = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &sPreviousActions[i]);
  }
}

void RemoveCrashHandlers() {
  if (!sHandlersInstalled) return;
  sHandlersInstalled = false;
  // Put back only where ours is still the action: a handler installed
  // after ours stays, and the library may then be freed.
  for (int i = 0; i < kFatalSignalCount; ++i) {
    struct sigaction now = {};
    if (sigaction(kFatalSignals[i], nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
        now.sa_sigaction == OnFatalSignal)
      sigaction(kFatalSignals[i], &sPreviousActions[i], nullptr);
  }
}
