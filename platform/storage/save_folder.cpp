/*
 * Works out where the player's files belong from the environment, without touching the disk, and
 * separately creates that folder; an empty result from the first step is refused by the second
 * with a reason.
 */
#include "platform/storage/save_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string defaultSaveFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tattoo-studio";
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] ? home : "";
    // An empty HOME counts as unset. The entry belongs to the C library and may be overwritten
    // later, so its path is copied.
    if (h.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    if (h.empty()) return {};
    return h + "/.local/share/tattoo-studio";
}

bool makeFolders(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no save folder is known: set HOME or XDG_DATA_HOME, or pass --save-dir";
        return false;
    }
    std::error_code ec;
    // Returns false for a folder that already exists, so only ec tells a failure.
    fs::create_directories(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        why = "it exists and is not a folder";
        return false;
    }
    return true;
}

}  // namespace engine
