// VREK.cpp -- the plug-in manager library. Its registries and the exported
// plug-in API are built in this folder.
