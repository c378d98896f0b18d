#pragma once

#include <string>

namespace engine {

// The folder for the player's own files (settings.sqlite, log.txt):
// $XDG_DATA_HOME/tattoo-studio, else ~/.local/share/tattoo-studio. Empty when
// neither variable nor the password database names a home.
std::string defaultSaveFolder();

// Creates the folder and its parents; false and a reason when it cannot.
bool makeFolders(const std::string& path, std::string& why);

}  // namespace engine
