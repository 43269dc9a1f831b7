// TolvPluginGlue.h -- the plug-in hooks the shell calls. Until the plug-in
// host lands they take the form they have when no plug-in manager is loaded
// (hl_least_pluginhost.cpp).
// Runs: main thread.
#pragma once

// Loads the plug-in manager and the plug-ins from the program's folder (at
// most 499 characters).
void TolvPInitializePlugins(const char* folder);
// Stops every plug-in and frees the libraries.
void TolvPShutdownPlugins();
// How many aircraft slots, from slot 0, the simulator handles itself out of
// 'count'; 'count' when no manager is loaded.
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
