/*
 * The defaults a run gets when no machine-specific platform overrides them: each method returns a
 * simple stand-alone service or reports that there is none. The runner uses this class directly
 * when the game setup names no platform.
 */
#include "platform/runner/platform.h"

#include <ctime>

#include "platform/core/engine.h"
#include "platform/image/png_stored.h"
#include "platform/storage/prefs.h"

namespace engine {

Platform::~Platform() = default;

std::unique_ptr<Prefs> Platform::openStore(const std::string&, Log&) { return std::make_unique<MemoryPrefs>(); }

std::unique_ptr<NetworkCheck> Platform::networkCheck() { return std::make_unique<FixedNetworkCheck>(true); }

std::unique_ptr<LinkOpener> Platform::linkOpener(Log& log) { return std::make_unique<RecordingLinkOpener>(&log); }

std::shared_ptr<const image::PngCodec> Platform::pngCodec() { return std::make_shared<image::StoredPngCodec>(); }

std::unique_ptr<image::PictureRaster> Platform::pictureRaster() { return std::make_unique<image::PictureRaster>(); }

// Null is an accepted answer: the runner then has no stage, goes on headless and refuses
// --screenshot.
std::unique_ptr<FrameStage> Platform::makeStage(Engine&, const RunOptions&) { return nullptr; }

bool Platform::screenshot(Engine&, const std::string&, std::string& why) {
    why = "nothing is drawn in this run";
    return false;
}

// Nothing is lost here, as the runner prints the text to standard error before calling this.
void Platform::showProblem(const std::string&) {}

// A desktop's disk holds a long history of sessions.
std::size_t Platform::logFileBytes() { return std::size_t(8) << 20; }

std::int64_t Platform::utcSeconds() { return std::int64_t(std::time(nullptr)); }

}  // namespace engine
