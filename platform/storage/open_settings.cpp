// The desktop's store: SQLite in the save folder. A build without SQLite (the
// browser's) links its own openSettings in place of this file.
#include "platform/log/log.h"
#include "platform/storage/save_folder.h"
#include "platform/storage/sqlite_prefs.h"

namespace engine {

std::unique_ptr<Prefs> openSettings(const std::string& saveFolder, Log& log) {
    std::string why;
    if (!makeFolders(saveFolder, why)) {
        log.error("the save folder " + (saveFolder.empty() ? std::string("(none)") : saveFolder) + " cannot be used (" + why +
                  "); settings last only for this run");
        return std::make_unique<MemoryPrefs>();
    }
    // A first start makes the file while the window opens.
    return std::make_unique<SqlitePrefs>(saveFolder + "/settings.sqlite", &log, 2000, SqlitePrefs::Creation::InBackground);
}

}  // namespace engine
