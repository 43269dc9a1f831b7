// dataref_plugin.cpp -- the data-reference test plug-in ("dataref.tvk"): it
// reads, writes, shares and logs data references and takes the camera as
// the text file beside it says ("<name>.cfg" next to "<name>.tvk", so one
// build serves as several plug-ins under other names). One command a line:
//   log <name> <i|f|d>              every frame: "<plug-in>: <name> = <value>"
//   at <frame> seti <name> <value>  at that frame (from 1) of its flight loop
//   at <frame> setf <name> <value>
//   at <frame> setd <name> <value>
//   at <frame> setvi <name> <offset> <values...>
//   at <frame> setb <name> <text>   the text and its zero byte
//   log <name> vi                   every frame: "<plug-in>: <name> length <n>"
//   at <frame> reload               reloads all plug-ins (once a process)
//   share <name> [type]             shares an item (int unless the type bits), each change logged as
//                                   "<plug-in>: <name> changed to <value>"
//   camera <how long> <heading step> takes the camera when enabled (or with
//                                   'at <frame>' then); each call
//                                   logged, the heading moved by the step
// Every line goes through VREKDebugString into the program's "Error.out".

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VREK.h"

#define DATAREF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string sName = "dataref";

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  char text[1024];
  int  n = std::snprintf(text, sizeof text, "%s: ", sName.c_str());
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), format, args);
  va_end(args);
  std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
  VREKDebugString(text);
}

struct Command {
  std::string              verb;  // log, seti, setf, setd, setvi, setb, share, camera
  int                      frame = 0;
  std::string              name;
  std::string              kind;  // log: i, f or d
  std::vector<std::string> args;
  VREKDataRef              ref = nullptr;
};
std::vector<Command> sCommands;
int                  sFrame = 0;
int32_t              sCameraHowLong = 0;
float                sCameraStep    = 0.0f;
bool                 sCamera        = false;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  size_t                   p = 0;
  while (p < line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == '\r')) p++;
    size_t e = p;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '\r') e++;
    if (e > p) w.push_back(line.substr(p, e - p));
    p = e;
  }
  return w;
}

// Reads "<this library's path without .tvk>.cfg".
void ReadConfig() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&ReadConfig), &info) || !info.dli_fname) return;
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  const size_t dot   = path.rfind('.');
  sName              = path.substr(slash + 1, dot - slash - 1);
  FILE* f            = std::fopen((path.substr(0, dot) + ".cfg").c_str(), "r");
  if (!f) return;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    std::string l = line;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    std::vector<std::string> w = Words(l);
    if (w.empty()) continue;
    Command c;
    size_t  i = 0;
    if (w[0] == "at" && w.size() >= 3) {
      c.frame = std::atoi(w[1].c_str());
      i       = 2;
    }
    c.verb = w[i++];
    if (c.verb == "camera" && w.size() >= i + 2) {
      if (c.frame == 0) {  // taken when enabled
        sCamera        = true;
        sCameraHowLong = std::atoi(w[i].c_str());
        sCameraStep    = (float)std::atof(w[i + 1].c_str());
        continue;
      }
      c.args = {w[i], w[i + 1]};
      sCommands.push_back(c);
      continue;
    }
    if (i < w.size()) c.name = w[i++];
    if ((c.verb == "log" || c.verb == "share") && i < w.size()) c.kind = w[i++];
    if (c.verb == "setb") {
      const size_t at = l.find(c.name);
      c.args.push_back(l.substr(at + c.name.size() + 1));
    } else {
      for (; i < w.size(); i++) c.args.push_back(w[i]);
    }
    sCommands.push_back(c);
  }
  std::fclose(f);
}

void SharedChanged(void* refcon) {
  const char* name = static_cast<const char*>(refcon);
  Say("%s changed to %d", name, VREKGetDatai(VREKFindDataRef(name)));
}

int32_t Camera(VREKCameraPosition_t* pos, int32_t losing, void*) {
  if (!pos) {
    Say("camera call null losing %d", losing);
    return 0;
  }
  pos->heading += sCameraStep;
  Say("camera call heading %.3f losing %d", pos->heading, losing);
  return 1;
}

float EveryFrame(float, float, int32_t, void*) {
  ++sFrame;
  for (Command& c : sCommands) {
    if (!c.ref && c.verb != "share" && c.verb != "camera" && c.verb != "reload") c.ref = VREKFindDataRef(c.name.c_str());
    if (c.verb == "log") {
      if (c.kind == "i") Say("%s = %d", c.name.c_str(), VREKGetDatai(c.ref));
      else if (c.kind == "d") Say("%s = %.9f", c.name.c_str(), VREKGetDatad(c.ref));
      else if (c.kind == "vi") Say("%s length %d", c.name.c_str(), VREKGetDatavi(c.ref, nullptr, 0, 0));
      else Say("%s = %.4f", c.name.c_str(), VREKGetDataf(c.ref));
      continue;
    }
    if (c.frame != sFrame) continue;
    if (c.verb == "reload") {
      // once per process: the plug-ins loaded again read the same file
      if (std::getenv("KAVREL_DATAREF_RELOADED")) continue;
      setenv("KAVREL_DATAREF_RELOADED", "1", 1);
      Say("frame %d: reload", sFrame);
      VREKReloadPlugins();
      continue;
    }
    if (c.verb == "seti") VREKSetDatai(c.ref, std::atoi(c.args.at(0).c_str()));
    else if (c.verb == "setf") VREKSetDataf(c.ref, (float)std::atof(c.args.at(0).c_str()));
    else if (c.verb == "setd") VREKSetDatad(c.ref, std::atof(c.args.at(0).c_str()));
    else if (c.verb == "setb") VREKSetDatab(c.ref, (void*)c.args.at(0).c_str(), 0, (int)c.args.at(0).size() + 1);
    else if (c.verb == "camera") {
      sCameraHowLong = std::atoi(c.args.at(0).c_str());
      sCameraStep    = (float)std::atof(c.args.at(1).c_str());
      VREKControlCamera(sCameraHowLong, Camera, nullptr);
      Say("camera taken, how long %d", sCameraHowLong);
      continue;
    } else if (c.verb == "setvi") {
      std::vector<int32_t> v;
      for (size_t k = 1; k < c.args.size(); k++) v.push_back(std::atoi(c.args[k].c_str()));
      VREKSetDatavi(c.ref, v.data(), std::atoi(c.args.at(0).c_str()), (int)v.size());
    } else {
      continue;
    }
    Say("frame %d: %s %s written", sFrame, c.verb.c_str(), c.name.c_str());
  }
  return -1.0f;
}

}  // namespace

DATAREF_EXPORT int32_t TolvikPluginStart(char* name, char* signature, char* description) {
  ReadConfig();
  std::snprintf(name, 256, "%s", sName.c_str());
  std::snprintf(signature, 256, "kavrel.test.%s", sName.c_str());
  std::snprintf(description, 256, "Test plug-in: data references");
  for (Command& c : sCommands)
    if (c.verb == "share")
      Say("share %s: %d", c.name.c_str(),
          VREKShareData(c.name.c_str(), c.kind.empty() ? 1 : std::atoi(c.kind.c_str()), SharedChanged,
                        (void*)c.name.c_str()));
  VREKRegisterFlightLoopCallback(EveryFrame, -1.0f, nullptr);
  Say("started");
  return 1;
}

DATAREF_EXPORT int32_t TolvikPluginEnable() {
  if (sCamera) {
    VREKControlCamera(sCameraHowLong, Camera, nullptr);
    Say("camera taken, how long %d", sCameraHowLong);
  }
  return 1;
}

DATAREF_EXPORT void TolvikPluginDisable() {}
DATAREF_EXPORT void TolvikPluginStop() {}
DATAREF_EXPORT void TolvikPluginReceiveMessage(VREKPluginID, int32_t, void*) {}
