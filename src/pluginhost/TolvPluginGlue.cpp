// TolvPluginGlue.cpp -- binds the plug-in manager library: loads
// "Resources/plugins/VREK.so" (and the widget library beside it) from the
// program's folder, takes its fourteen entry points, fills the table of host
// callbacks the manager calls through, registers the built-in data
// references and starts it; at shut-down stops it and frees both libraries.
// In between, the ten host hooks pass the program's frames, drawing codes,
// events, keys, clicks, camera, menus and aircraft counts on to it.
// Runs: main thread; start-up from MACIBM_init, shut-down from
// MACIBM_finishup, the hooks from their call sites. One exception:
// TolvPGetNumberPlanesToHandle also runs on the region shift's worker while
// the main thread waits for it.
// Reads: mnw (top_win, menu_up, extra_ty), menu. Writes: xer (the
// revision line), plg (the two overrides, cleared at start), ren
// (cockpit_the, cockpit_psi, by the camera hook).

#include "pluginhost/TolvPluginGlue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/hl_alert.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "pluginhost/TolvCallbacks.h"
#include "pluginhost/TolvDLLUtils.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginhost/TolvPluginSeams.h"
#include "pluginmgr/VREKHooks.h"
#include "shell/MENUS.h"

char gBuildInfoStringSim[256]  = {};
char gBuildInfoStringVREK[256] = {};

namespace {

// The binding's statics: null until start-up, and null for the run when the
// library or the name is missing.
void*                         vrekDLL                     = nullptr;
void*                         widgetDLL                   = nullptr;
VREKInitializePlugins_t       vrekInitializePlugins       = nullptr;
VREKShutdownPlugins_t         vrekShutdownPlugins         = nullptr;
VREKDoDrawingHook_t           vrekDoDrawingHook           = nullptr;
VREKMouseClickHook_t          vrekMouseClickHook          = nullptr;
VREKKeyPressHook_t            vrekKeyPressHook            = nullptr;
VREKEventHook_t               vrekEventHook               = nullptr;
VREKCameraHook_t              vrekCameraHook              = nullptr;
VREKRegisterDataAccessor_t    vrekRegisterDataAccessor    = nullptr;
VREKUnregisterDataAccessor_t  vrekUnregisterDataAccessor  = nullptr;
VREKMenuHook_t                vrekMenuHook                = nullptr;
VREKCheckMenuHook_t           vrekCheckMenuHook           = nullptr;
VREKMenuItemEnabled_t         vrekMenuItemEnabledHook     = nullptr;
VREKGetNumberPlanesToHandle_t vrekGetNumberPlanesToHandle = nullptr;
VREKUpdatePlaneNameAndPath_t  vrekUpdatePlaneNameAndPath  = nullptr;

// Handed to the manager once; valid until the process ends.
VREKHooks vrekHooks = {};

// 1 while the manager holds the mouse: the last press that reached it was
// consumed. The mouse hook alone reads and writes it.
int32_t hasMouse = 0;

// The names, as the manager's files are named below the program's folder.
constexpr char kManagerFile[] = "Resources/plugins/VREK.so";
constexpr char kWidgetFile[]  = "Resources/plugins/TolvWidgets.so";

template <class F>
void Bind(F* out, const char* name) {
  *out = reinterpret_cast<F>(TolvFindSymbol(vrekDLL, name));
}

// folder + file in a 500-character field, through the guarded copy: a text
// of 500 characters or more is the fatal "String too long!" alert.
std::string GuardedPath(const char* folder, const char* file) {
  char field[C_TO_C_FIELD];
  C_to_C(folder, field);
  C_to_C(std::string(field) + file, field);
  return field;
}

// The menu bar's strip: the top 18 units of the window, above this line.
float MenuBarLine() { return mnw.extra_ty + 750.0f; }

// Whether (x, y) lies in the box of the open pull-down menu's named items.
bool InOpenMenuBox(int x, int y) {
  if (mnw.menu_up == -1) return false;
  if (mnw.menu_up < 0 || static_cast<size_t>(mnw.menu_up) >= menu.size()) return false;
  int left = 9999, right = 0, bottom = 9999, top = 0;
  for (const item_struct& it : menu[static_cast<size_t>(mnw.menu_up)].item) {
    if (it.item_name.empty()) continue;
    left   = std::min<int>(left, it.itemx1);
    right  = std::max<int>(right, it.itemx2);
    bottom = std::min<int>(bottom, it.itemy1);
    top    = std::max<int>(top, it.itemy2);
  }
  return left <= x && x <= right && bottom <= y && y <= top;
}

}  // namespace

void TolvFillHooks(VREKHooks* h) {
  *h                                = {};
  h->version                        = VREK_HOOKS_VERSION;
  h->structSize                     = static_cast<int32_t>(sizeof(VREKHooks));
  h->VREKGetScreenSize_f            = TolvGetScreenSize;
  h->VREKGetMouseLocation_f         = TolvGetMouseLocation;
  h->VREKSetGraphicsState_f         = TolvSetGraphicsState;
  h->VREKBindTexture2d_f            = TolvBindTexture2d;
  h->VREKGenerateTextureIDs_f       = TolvGenerateTextureIDs;
  h->VREKGetTexture_f               = TolvGetTexture;
  h->VREKWorldToLocal_f             = TolvWorldToLocal;
  h->VREKLocalToWorld_f             = TolvLocalToWorld;
  h->VREKDrawTranslucentDarkBox_f   = TolvDrawTranslucentDarkBox;
  h->VREKDrawString_f               = TolvDrawString;
  h->VREKDrawNumber_f               = TolvDrawNumber;
  h->VREKGetFontDimensions_f        = TolvGetFontDimensions;
  h->VREKGetElapsedTime_f           = TolvGetElapsedTime;
  h->VREKReadCameraPosition_f       = TolvReadCameraPosition;
  h->VREKDrawPlane_f                = TolvDrawPlane;
  h->VREKLoadPlane_f                = TolvLoadPlane;
  h->VREKGetPlaneName_f             = TolvGetPlaneName;
  h->VREKCountPlanes_f              = TolvCountPlanes;
  h->VREKLoadAirport_f              = TolvLoadAirport;
  h->VREKSimulateKeyPress_f         = TolvSimulateKeyPress;
  h->VREKSpeakString_f              = TolvSpeakString;
  h->VREKCommandKeyStroke_f         = TolvCommandKeyStroke;
  h->VREKCommandButtonPress_f       = TolvCommandButtonPress;
  h->VREKGetSystemPath_f            = TolvGetSystemPath;
  h->VREKGetPrefsPath_f             = TolvGetPrefsPath;
  h->VREKGetVersions_f              = TolvGetVersions;
  h->VREKGetLanguage_f              = TolvGetLanguage;
  h->VREKDebugString_f              = TolvDebugString;
  h->VREKCreateMenu_f               = TolvCreateMenu;
  h->VREKAppendMenu_f               = TolvAppendMenu;
  h->VREKSetMenuTitle_f             = TolvSetMenuTitle;
  h->VREKDestroyMenu_f              = TolvDestroyMenu;
  h->VREKReinitFlight_f             = TolvReinitFlight;
  h->VREKShiftScenery_f             = TolvShiftScenery;
  h->VREKGetFirstNavAid_f           = TolvGetFirstNavAid;
  h->VREKGetNextNavAid_f            = TolvGetNextNavAid;
  h->VREKFindFirstNavAidOfType_f    = TolvFindFirstNavAidOfType;
  h->VREKFindLastNavAidOfType_f     = TolvFindLastNavAidOfType;
  h->VREKFindNavAid_f               = TolvFindNavAid;
  h->VREKGetNavAidInfo_f            = TolvGetNavAidInfo;
  h->VREKCountFMSEntries_f          = TolvCountFMSEntries;
  h->VREKGetDisplayedFMSEntry_f     = TolvGetDisplayedFMSEntry;
  h->VREKGetDestinationFMSEntry_f   = TolvGetDestinationFMSEntry;
  h->VREKSetDisplayedFMSEntry_f     = TolvSetDisplayedFMSEntry;
  h->VREKSetDestinationFMSEntry_f   = TolvSetDestinationFMSEntry;
  h->VREKGetFMSEntryInfo_f          = TolvGetFMSEntryInfo;
  h->VREKSetFMSEntryInfo_f          = TolvSetFMSEntryInfo;
  h->VREKSetFMSEntryLatLon_f        = TolvSetFMSEntryLatLon;
  h->VREKClearFMSEntry_f            = TolvClearFMSEntry;
  h->VREKGetGPSDestinationType_f    = TolvGetGPSDestinationType;
  h->VREKGetGPSDestination_f        = TolvGetGPSDestination;
}

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void TolvPInitializePlugins(const char* folder) {
  // Once a run: a second start without a shut-down keeps the first binding.
  if (vrekDLL) return;
  // Each run starts with both drawing overrides off.
  plg.disable_draw_cockpit_object = 0;
  plg.disable_twosided_fuselage   = 0;
  std::snprintf(gBuildInfoStringSim, sizeof gBuildInfoStringSim, "%s %s", __DATE__, __TIME__);

  if (!folder) folder = "";
  vrekDLL = TolvLoadDLL(GuardedPath(folder, kManagerFile).c_str());
  if (vrekDLL) {
    Bind(&vrekInitializePlugins, "VREKInitializePlugins");
    Bind(&vrekShutdownPlugins, "VREKShutdownPlugins");
    Bind(&vrekDoDrawingHook, "VREKDoDrawingHook");
    Bind(&vrekMouseClickHook, "VREKMouseClickHook");
    Bind(&vrekKeyPressHook, "VREKKeyPressHook");
    Bind(&vrekEventHook, "VREKEventHook");
    Bind(&vrekCameraHook, "VREKCameraHook");
    Bind(&vrekRegisterDataAccessor, "VREKRegisterDataAccessor");
    Bind(&vrekUnregisterDataAccessor, "VREKUnregisterDataAccessor");
    Bind(&vrekMenuHook, "VREKMenuHook");
    Bind(&vrekCheckMenuHook, "VREKCheckMenuHook");
    Bind(&vrekMenuItemEnabledHook, "VREKMenuItemEnabled");
    Bind(&vrekGetNumberPlanesToHandle, "VREKGetNumberPlanesToHandle");
    Bind(&vrekUpdatePlaneNameAndPath, "VREKUpdatePlaneNameAndPath");
    // Loaded after the manager and freed after it; nothing in it is called.
    widgetDLL = TolvLoadDLL(GuardedPath(folder, kWidgetFile).c_str());
  }
  if (!vrekInitializePlugins) return;

  TolvFillHooks(&vrekHooks);

  // The built-in data references, before the manager loads any plug-in:
  // they belong to plug-in 0 and outlive every unload.
  if (vrekRegisterDataAccessor) RegisterDataAccessors(vrekRegisterDataAccessor);

  const int32_t dll_version = vrekInitializePlugins(folder, &vrekHooks);
  if (dll_version != VREK_REVISION) {
    xer << "Expected DLL revision " << VREK_REVISION << " but got " << dll_version << '\n';
    xer.flush();
    __MACIBM_alert(0,
                   dll_version < VREK_REVISION
                       ? "Warning: the installed plugin DLLs are too old for this version of Tolvik."
                       : "Warning: the installed plugin DLLs are too new for this version of Tolvik.",
                   "", "", "Make sure you use the VREK.DLL and TolvWidget.DLL files that shipped with Tolvik.",
                   ALERT_INFORM2, "TolvPluginGlue", __LINE__);
  }
}

void TolvPShutdownPlugins() {
  if (vrekShutdownPlugins) vrekShutdownPlugins();
  TolvUnloadDLL(vrekDLL);
  TolvUnloadDLL(widgetDLL);
  // No hook reaches the freed library: every entry point goes back to null
  // and every hook to its neutral answer.
  vrekDLL = widgetDLL         = nullptr;
  vrekInitializePlugins       = nullptr;
  vrekShutdownPlugins         = nullptr;
  vrekDoDrawingHook           = nullptr;
  vrekMouseClickHook          = nullptr;
  vrekKeyPressHook            = nullptr;
  vrekEventHook               = nullptr;
  vrekCameraHook              = nullptr;
  vrekRegisterDataAccessor    = nullptr;
  vrekUnregisterDataAccessor  = nullptr;
  vrekMenuHook                = nullptr;
  vrekCheckMenuHook           = nullptr;
  vrekMenuItemEnabledHook     = nullptr;
  vrekGetNumberPlanesToHandle = nullptr;
  vrekUpdatePlaneNameAndPath  = nullptr;
  hasMouse                    = 0;
}

// ---------------------------------------------------------------------------
// The ten hooks
// ---------------------------------------------------------------------------

int TolvPDrawingHookBound() { return (vrekDoDrawingHook || TolvP_seam_drawing_hook()) ? 1 : 0; }

int TolvPDoDrawingHook(int phase) {
  if (mnw.top_win != 0) return 1;
  if (auto seam = TolvP_seam_drawing_hook()) return seam(phase);
  if (!vrekDoDrawingHook) return 1;
  return vrekDoDrawingHook(phase);
}

int TolvPMouseClickHook(int x, int y, int down) {
  if (!vrekMouseClickHook || mnw.top_win != 0) return 1;
  if (static_cast<float>(y) > MenuBarLine()) {
    if (!hasMouse) return 1;
    y = static_cast<int>(MenuBarLine());
  }
  if (InOpenMenuBox(x, y)) return 1;
  const int answer = vrekMouseClickHook(x, y, down);
  hasMouse         = (down != 0 && answer == 0) ? 1 : 0;
  return answer;
}

int TolvPKeyPressHook(int message, int key, int flags) {
  if (!vrekKeyPressHook || mnw.top_win != 0) return 1;
  return vrekKeyPressHook(message, key, flags);
}

void TolvPEventHook(int event, float real_time, float value, int a, int b) {
  TolvP_seam_note_event(event, real_time, value, a, b);
  if (vrekEventHook) vrekEventHook(event, real_time, value, a, b);
}

int TolvPCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom) {
  int answer = 1;
  if (auto seam = TolvP_seam_camera_hook())
    answer = seam(x, y, z, pitch, heading, roll, zoom);
  else if (vrekCameraHook)
    answer = vrekCameraHook(x, y, z, pitch, heading, roll, zoom);
  if (answer == 0) ren.cockpit_the = ren.cockpit_psi = 0.0f;
  return answer;
}

int TolvPHandleMenu(int id) { return vrekMenuHook ? vrekMenuHook(id) : 1; }

int TolvPCheckMenu(int menu_index, int item, int* state) {
  return vrekCheckMenuHook ? vrekCheckMenuHook(menu_index, item, state) : 1;
}

int TolvPMenuItemEnabled(int menu_index, int item) {
  return vrekMenuItemEnabledHook ? vrekMenuItemEnabledHook(menu_index, item) : 1;
}

void TolvPUpdatePlaneNameAndPath(int plane, char* name, char* path) {
  if (vrekUpdatePlaneNameAndPath) vrekUpdatePlaneNameAndPath(plane, name, path);
}

int TolvPGetNumberPlanesToHandle(int count, int loading) {
  int answer = count;
  if (auto seam = TolvP_seam_planes_to_handle())
    answer = seam(count);
  else if (vrekGetNumberPlanesToHandle)
    answer = vrekGetNumberPlanesToHandle(count, loading);
  // The callers index the aircraft records with it: never past the count
  // they gave, never below 0.
  return std::clamp(answer, 0, std::max(count, 0));
}

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------

const VREKHooks* TolvP_test_hooks() { return &vrekHooks; }
int32_t          TolvP_test_has_mouse() { return hasMouse; }
void             TolvP_test_set_has_mouse(int32_t on) { hasMouse = on; }
bool             TolvP_test_manager_bound() { return vrekDLL != nullptr; }
bool             TolvP_test_widgets_bound() { return widgetDLL != nullptr; }
