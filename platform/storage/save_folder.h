#pragma once

#include <memory>
#include <string>

#include "platform/storage/prefs.h"

namespace engine {

class Log;

// The folder for the player's own files (settings.sqlite, log.txt):
// $XDG_DATA_HOME/tattoo-studio, else ~/.local/share/tattoo-studio. Empty when
// neither variable nor the password database names a home.
std::string defaultSaveFolder();

// Creates the folder and its parents; false and a reason when it cannot.
bool makeFolders(const std::string& path, std::string& why);

// The store of a run: settings.sqlite in the save folder, or (with a logged
// error) a store in memory when the folder cannot be made
// (open_settings.cpp). The browser build keeps it in the page's local
// storage instead (platform/web/web_store.cpp).
std::unique_ptr<Prefs> openSettings(const std::string& saveFolder, Log& log);

}  // namespace engine
