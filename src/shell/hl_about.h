// hl_about.h -- the about screen: the version line, the newest version the
// maker publishes (fetched once per opening), credits and contacts, and a
// button to the maker's web page.
// Runs: main thread, from the menu dispatcher (command 0).
#pragma once

// Opens screen 991 and runs its frames until another screen is current.
void MACIBM_about();

// Where the fetched version file goes, relative to the program's folder.
constexpr const char* ABOUT_VERSION_FILE = "Resources:Preferences:version.txt";
