// TolvPluginGlue.h -- the plug-in host: binding the plug-in manager library
// at start-up and freeing it at shut-down, and the ten hooks through which
// the program reaches it. Every hook answers its neutral value (below) when
// the manager or its entry point is missing, so no caller tests whether
// plug-ins exist; the drawing, key and mouse hooks also answer it while a
// screen is up (mnw.top_win not 0).
// Runs: main thread (TolvPGetNumberPlanesToHandle also on the region
// shift's worker while the main thread waits for it).
#pragma once

// The program's build date and time ("Mmm dd yyyy hh:mm:ss"), written at
// start-up; the manager's, written by the manager through its data
// reference.
extern char gBuildInfoStringSim[256];
extern char gBuildInfoStringVREK[256];

// Loads the plug-in manager (and the widget library) from the program's
// folder, fills the hooks table, registers the built-in data references and
// starts the manager, which starts the plug-ins. A manager missing, or
// without its start, is silent. A folder whose library paths reach 500
// characters is the fatal "String too long!" alert. Once a run.
void TolvPInitializePlugins(const char* folder);
// Stops every plug-in and frees the libraries.
void TolvPShutdownPlugins();
// How many aircraft slots, from slot 0, the simulator handles itself out of
// 'count' (0..count); 'count' when no manager is loaded. 'flag' 1 where
// aircraft are loaded into the slots, else 0.
int TolvPGetNumberPlanesToHandle(int count, int flag);
// Offers a key message; non-zero: the simulator handles it (1 without a manager).
int TolvPKeyPressHook(int message, int key, int flags);
// Offers a button press (1) or release (0) at canvas (x, y); non-zero: the
// simulator handles it (1 without a manager).
int TolvPMouseClickHook(int x, int y, int down);
// Offers the camera to the plug-ins once per projection: 1 when the
// simulator places the camera itself (always without a manager); 0 when a
// plug-in has written the eye point (local metres), pitch, heading, roll
// (degrees) and zoom through the pointers, and then ren.cockpit_the and
// cockpit_psi are set to 0.
int TolvPCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom);
// Tells the plug-ins of an event (1: the view changed).
void TolvPEventHook(int event, float real_time, float value, int a, int b);
// Lets the manager put another model name and path (each a 500-character
// field) into aircraft slot 'plane'; without a manager both stay.
void TolvPUpdatePlaneNameAndPath(int plane, char* name, char* path);
// Passes a chosen item's id to the manager: 0 = a plug-in consumed it; 1
// without a manager.
int TolvPHandleMenu(int id);
// 0 when the manager set the item's check state itself; non-zero (state
// untouched) when the simulator decides, as without a manager.
int TolvPCheckMenu(int menu, int item, int* state);
// 0 when a plug-in menu item is disabled; 1 without a manager.
int TolvPMenuItemEnabled(int menu, int item);

// The drawing hook of phase 'phase' (1 to 20): the plug-ins' combined answer
// while the plug-in manager's hook is bound and no screen is up, else 1. A
// false answer to some phases skips the built-in layer that follows.
int TolvPDoDrawingHook(int phase);
// 1 while some plug-in draws in any phase (its answers may skip built-in
// layers, so the frame can take none of them for granted), else 0.
int TolvPDrawingHookBound();
