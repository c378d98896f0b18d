#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;
class FrameStage;
class LinkOpener;
class Log;
class NetworkCheck;
class Prefs;
struct RunOptions;
namespace image {
class PictureRaster;
class PngCodec;
}  // namespace image

// Everything a run asks of the machine it runs on, in one interface with one
// implementation per folder: platform/desktop/ (Linux: the SQLite store,
// libpng, the network, xdg-open; its window comes from platform/sdl/, loaded
// as a module), platform/sdl/ (the window, drawing, sound and art decoders),
// platform/web/ (the browser). main picks one and hands it to the runner in
// the GameSetup; nothing else in the engine knows which is in use.
//
// Platform itself is the null platform a headless test runs on: settings in
// memory, always online, links only recorded, no art decoder, uncompressed
// PNGs, no stage. An implementation overrides what its machine does better.
class Platform {
public:
    virtual ~Platform();

    // The player's settings, kept in the save folder (empty: there is none).
    // A store that cannot be opened as asked falls back to one in memory and
    // says so in the log.
    virtual std::unique_ptr<Prefs> openStore(const std::string& saveFolder, Log& log);
    // Whether the network is reachable (`--network on|off` overrides it).
    virtual std::unique_ptr<NetworkCheck> networkCheck();
    // Opens links for a player; runs nobody watches record them instead.
    virtual std::unique_ptr<LinkOpener> linkOpener(Log& log);
    // Screenshots, saved pages and kept tattoos.
    virtual std::shared_ptr<const image::PngCodec> pngCodec();
    // Art as pixels for pictures composed on the CPU; asked after makeStage,
    // so a platform can share its stage's decoders.
    virtual std::unique_ptr<image::PictureRaster> pictureRaster();
    // The window (or an offscreen target with --headless --render) that
    // dispatches device input and draws; null: the run goes on headless. It
    // may replace services (screen, audio) on the engine and lives until the
    // engine has shut down.
    virtual std::unique_ptr<FrameStage> makeStage(Engine& engine, const RunOptions& options);
    // Writes what the stage shows to a PNG; false and why when it cannot.
    virtual bool screenshot(Engine& engine, const std::string& file, std::string& why);
    // Shows a player in a window why the game cannot start (the message has
    // gone to standard error already); nothing where there is no window.
    virtual void showProblem(const std::string& text);
    // The most bytes the game log (log.txt in the save folder) takes before
    // it moves aside to log.txt.1 and starts again (FileLogSink).
    virtual std::size_t logFileBytes();
    // The calendar (seconds since 1970 UTC), for dates kept with the
    // player's work; game time never comes from here.
    virtual std::int64_t utcSeconds();
};

}  // namespace engine
