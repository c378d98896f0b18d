/*
 * Shows one colouring page at a time on a RawImage, turns pointer events into paint, saves the
 * result as a PNG and fits a camera around the picture. Screen positions pass through
 * screenToPage() to the current page, and refreshPicture() then copies the page's dirty rectangle
 * into pixels_, the buffer the image shows. The selected page is shared across the engine:
 * ShowPage() sets it, and onEnable() and onStart() pick it up. A brush or eraser stroke runs from
 * pointer down to pointer up, and finishStroke() has to end it before the page or the tool
 * changes.
 */
#include "platform/paint/paint_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/storage/save_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace engine {

namespace {

// One per engine: every canvas of a run opens on the same page.
struct SelectedPage {
    PageAssetRef page;
};

// Page files named by scene data stay inside the data folder's pages.
bool plainPageFile(const std::string& file) {
    // The prefix and the ending take 11 characters, so the size test asks for a name of at least
    // one: pages/a.json has 12 and passes.
    if (file.rfind("pages/", 0) != 0 || file.size() <= 11 || file.compare(file.size() - 5, 5, ".json") != 0) return false;
    // Dots and slashes are both allowed below, so this is the test that refuses pages/../x.json.
    if (file.find("..") != std::string::npos || file.find('\\') != std::string::npos) return false;
    for (unsigned char ch : file)
        if (!(std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.' || ch == '/')) return false;
    return true;
}

// The page's name as a file name of our own: letters, digits, '_' and '-'.
std::string fileStem(const std::string& name) {
    std::string out;
    for (unsigned char ch : name) {
        if (out.size() >= 48) break;
        // "Red Fox!" becomes "Red_Fox_". Names that differ only in replaced characters, or after
        // the 48th, share a stem and so share one run of numbers in savePainting().
        out.push_back(std::isalnum(ch) || ch == '-' ? char(ch) : '_');
    }
    return out.empty() ? std::string("page") : out;
}

}  // namespace

const PageAssetRef& PaintCanvas::selectedPage(Engine& e) { return e.shared<SelectedPage>().page; }
void PaintCanvas::setSelectedPage(Engine& e, PageAssetRef p) { e.shared<SelectedPage>().page = std::move(p); }
void PaintCanvas::clearSelectedPage(Engine& e) { e.shared<SelectedPage>().page.reset(); }

std::string PaintCanvas::saveFolder() {
    const std::string& base = engine().saveFolder();
    return base.empty() ? std::string() : base + "/paintings";
}

// Finds or adds the RawImage and remembers it, and makes pixels_, which ShowPage() relies on. The
// image gets the buffer only once a page is current, so until then it keeps whatever picture it
// was given.
RawImage& PaintCanvas::ensurePicture() {
    if (RawImage* p = picture_.get()) return *p;
    RawImage* p = gameObject().getComponent<RawImage>();
    if (!p) p = &gameObject().addComponent<RawImage>();
    picture_ = p;
    if (!pixels_) pixels_ = std::make_shared<PixelBuffer>();
    if (current_ && p->buffer != pixels_) p->buffer = pixels_;
    return *p;
}

void PaintCanvas::onCreate() { ensurePicture(); }

void PaintCanvas::onEnable() {
    // The page button may have chosen a page while the view was hidden.
    if (const PageAssetRef& sel = selectedPage(engine()); sel && sel != shown_ && started()) ShowPage(sel);
}

void PaintCanvas::onStart() {
    checkChoices();
    // A page shown before the start stays. Otherwise the engine's selected page wins over the
    // canvas's own.
    if (shown_) return;
    if (const PageAssetRef& sel = selectedPage(engine()))
        ShowPage(sel);
    else if (page)
        ShowPage(page);
}

void PaintCanvas::checkChoices() {
    auto& log = engine().log();
    const std::string where = "\"" + gameObject().path() + "\": PaintCanvas: ";
    if (tool < 0 || tool > int32_t(PaintTool::Eraser)) {
        log.error(where + "tool " + std::to_string(tool) + " is not a tool; using fill");
        tool = int32_t(PaintTool::Fill);
    }
    if (colour < 0 || size_t(colour) >= paint::defaultPalette().size()) {
        log.error(where + "colour " + std::to_string(colour) + " is not on the palette; using the first");
        colour = 0;
    }
    if (brushSize < 0 || size_t(brushSize) >= paint::kBrushDiameters.size()) {
        log.error(where + "brush size " + std::to_string(brushSize) + " is not on the tray; using the second");
        brushSize = 1;
    }
}

void PaintCanvas::ShowPage(PageAssetRef asset) {
    const std::string where = "\"" + gameObject().path() + "\": PaintCanvas.ShowPage: ";
    if (!asset) {
        engine().log().error(where + "no page given; the canvas keeps its page");
        return;
    }
    // Recorded before the page is built, so the engine's selection changes even when the page is
    // already shown or fails to build below.
    setSelectedPage(engine(), asset);
    if (asset == shown_) return;
    // Ends the stroke while current_ still points at the old page; later, finishStroke() would
    // look at the new one.
    finishStroke();

    // kept_ runs from least to most recently shown. A page found is taken out and put back at the
    // end with its paint; a new one pushes out the front when the list is full. With a limit of
    // three, showing A again in A, B, C gives B, C, A, and then D drops B.
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.asset == asset; });
    Kept entry;
    if (it != kept_.end()) {
        entry = std::move(*it);
        kept_.erase(it);
    } else {
        entry.asset = asset;
        try {
            // config() parses the file on first use and may throw. kept_, current_ and shown_ are
            // still untouched here, so the canvas goes on with its old page.
            entry.page = std::make_unique<paint::Page>(paint::Page::fromConfig(asset->config()));
        } catch (const std::exception& ex) {
            engine().log().error(where + asset->file + " cannot be shown: " + ex.what());
            return;
        }
    }
    if (kept_.size() >= kKeptPages) kept_.erase(kept_.begin());
    kept_.push_back(std::move(entry));
    // Points at the page the unique_ptr owns, so it stays valid when kept_ moves its entries
    // about.
    current_ = kept_.back().page.get();
    shown_ = asset;

    RawImage& pic = ensurePicture();
    pixels_->resize(current_->width(), current_->height());
    pic.buffer = pixels_;
    // The pages share pixels_, which held the last one shown, so the whole page is drawn again and
    // not just its latest changes.
    current_->markAllDirty();
    refreshPicture();
}

void PaintCanvas::ShowPageFile(const std::string& file) {
    if (!plainPageFile(file)) {
        engine().log().error("\"" + gameObject().path() + "\": PaintCanvas.ShowPage: \"" + file +
                             "\" is not a page file (pages/<name>.json); the canvas keeps its page");
        return;
    }
    PageAssetRef asset;
    try {
        asset = engine().assets().get<PageAsset>(file);
    } catch (const std::exception& ex) {
        engine().log().error("\"" + gameObject().path() + "\": PaintCanvas.ShowPage: " + ex.what());
        return;
    }
    ShowPage(asset);
}

void PaintCanvas::SelectColour(int index) {
    if (index < 0 || size_t(index) >= paint::defaultPalette().size()) {
        engine().log().error("\"" + gameObject().path() + "\": PaintCanvas.SelectColour: " + std::to_string(index) +
                             " is not on the palette (0 to " + std::to_string(paint::defaultPalette().size() - 1) + ")");
        return;
    }
    // The page is given a colour only by beginStroke() and fill(), so a stroke under way keeps the
    // one it began with.
    colour = index;
}

void PaintCanvas::SelectTool(int index) {
    if (index < 0 || index > int(PaintTool::Eraser)) {
        engine().log().error("\"" + gameObject().path() + "\": PaintCanvas.SelectTool: " + std::to_string(index) +
                             " is not a tool (0 fill, 1 brush, 2 eraser)");
        return;
    }
    // onDrag() asks whether a stroke is running, not which tool is set, so an open stroke would go
    // on after the change.
    finishStroke();
    tool = index;
}

void PaintCanvas::SelectBrushSize(int index) {
    if (index < 0 || size_t(index) >= paint::kBrushDiameters.size()) {
        engine().log().error("\"" + gameObject().path() + "\": PaintCanvas.SelectBrushSize: " + std::to_string(index) +
                             " is not a brush size (0 to " + std::to_string(paint::kBrushDiameters.size() - 1) + ")");
        return;
    }
    brushSize = index;
}

paint::Rgba PaintCanvas::currentColour() const {
    auto palette = paint::defaultPalette();
    return palette[size_t(std::clamp<int32_t>(colour, 0, int32_t(palette.size()) - 1))].colour;
}

float PaintCanvas::brushRadius() const {
    int i = std::clamp<int32_t>(brushSize, 0, int32_t(paint::kBrushDiameters.size()) - 1);
    return float(paint::kBrushDiameters[size_t(i)]) / 2.0f;
}

void PaintCanvas::Undo() {
    if (current_ && current_->undo()) refreshPicture();
}

void PaintCanvas::Redo() {
    if (current_ && current_->redo()) refreshPicture();
}

void PaintCanvas::finishStroke() {
    if (current_ && current_->stroking()) {
        current_->endStroke();
        refreshPicture();
    }
}

void PaintCanvas::refreshPicture() {
    if (!current_ || !pixels_) return;
    paint::Rect r = current_->dirtyRect();
    if (r.empty()) return;
    if (pixels_->width != current_->width() || pixels_->height != current_->height())
        pixels_->resize(current_->width(), current_->height());
    current_->takeDirtyRect();
    current_->compositeRect(r, pixels_->pixel(r.x, r.y), pixels_->stride());
    if (paperAlpha < 1) {
        const uint8_t alpha = uint8_t(clampf(paperAlpha, 0, 1) * 255.0f + 0.5f);
        const uint32_t paper = current_->paperWord();
        // Only bare paper fades: pixels whose paint layer equals the paper colour and that the
        // outline does not cover. Paint of exactly that colour counts as paper. A paperAlpha of
        // 0.5 gives an alpha of 128.
        auto layer = current_->paintLayer();
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                if (layer[size_t(y) * size_t(current_->width()) + size_t(x)] == paper && !current_->isOutline(x, y))
                    pixels_->pixel(x, y)[3] = alpha;
    }
    pixels_->markDirty({r.x, r.y, r.w, r.h});
}

// Maps the screen point into the object's local space, then scales it to page pixels with y turned
// over. With a picture at (-50, -100), 100 wide and 200 high, on a 1000 by 2000 page, local (0,
// 50) gives (500, 500). The result may lie outside the page: strokes pass it on as it is, while
// onPointerClick() checks it.
std::optional<Vec2> PaintCanvas::screenToPage(Vec2 screen) const {
    const RawImage* pic = picture_.get();
    if (!current_ || !pic) return std::nullopt;
    auto place = placementOf(gameObject());
    if (!place) return std::nullopt;
    auto local = place->toLocal(screen);
    if (!local) return std::nullopt;
    Rect r = pic->pictureRect(place->rect);
    if (!(r.width != 0 && r.height != 0)) return std::nullopt;
    // The picture's top row is row 0 of the page.
    Vec2 p{(local->x - r.x) / r.width * float(current_->width()), (r.y + r.height - local->y) / r.height * float(current_->height())};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

void PaintCanvas::onPointerDown(PointerEvent& e) {
    // Fill acts on the finished click, not on the press.
    if (!current_ || currentTool() == PaintTool::Fill) return;
    auto p = screenToPage(e.position);
    if (!p) return;
    bool started = currentTool() == PaintTool::Eraser ? current_->beginErase(p->x, p->y, brushRadius())
                                                      : current_->beginStroke(p->x, p->y, currentColour(), brushRadius());
    if (started) refreshPicture();
}

void PaintCanvas::onDrag(PointerEvent& e) {
    if (!current_ || !current_->stroking()) return;
    if (auto p = screenToPage(e.position); p && current_->strokeTo(p->x, p->y)) refreshPicture();
}

void PaintCanvas::onPointerUp(PointerEvent& e) {
    if (current_ && current_->stroking()) {
        // The finger may have moved a little since the last drag step.
        if (auto p = screenToPage(e.position)) current_->strokeTo(p->x, p->y);
    }
    // Runs even when the last point cannot be mapped, so the stroke still ends with the press. It
    // also draws what the strokeTo() above changed.
    finishStroke();
}

void PaintCanvas::onPointerClick(PointerEvent& e) {
    if (!current_ || currentTool() != PaintTool::Fill) return;
    auto p = screenToPage(e.position);
    if (!p) return;
    // Off the page (and far off, where a cast to int would not hold) taps nothing.
    if (!(p->x >= 0 && p->y >= 0 && p->x < float(current_->width()) && p->y < float(current_->height()))) return;
    if (current_->fill(int(p->x), int(p->y), currentColour())) refreshPicture();
}

std::string PaintCanvas::savePainting() {
    auto& log = engine().log();
    const std::string where = "\"" + gameObject().path() + "\": PaintCanvas.SavePng: ";
    if (!current_) {
        log.error(where + "no page is shown; nothing saved");
        return {};
    }
    std::string folder = saveFolder();
    std::string why;
    if (folder.empty() || !makeFolders(folder, why)) {
        log.error(where + "the save folder " + (folder.empty() ? std::string("(none)") : folder) + " cannot be used" +
                  (why.empty() ? std::string() : " (" + why + ")") + "; nothing saved");
        return {};
    }
    const std::string stem = fileStem(shown_ && !shown_->config().name.empty() ? shown_->config().name : std::string("page"));
    // The next number after every painting of this page already there, so nothing is overwritten.
    int next = 1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // A match has at least six characters beyond the stem: an underscore, a digit and .png.
        // For the stem fox, fox_12.png leaves 12 and makes next 13, while fox_red_1.png leaves
        // red_1 and is skipped.
        if (name.size() <= stem.size() + 5 || name.compare(0, stem.size() + 1, stem + "_") != 0 ||
            name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        std::string digits = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
        // At most six digits, so that std::stoi stays within an int.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        // The highest number counts and gaps are not filled: with 1 and 3 there, the next is 4.
        next = std::max(next, std::stoi(digits) + 1);
    }
    const std::string path = folder + "/" + stem + "_" + std::to_string(next) + ".png";
    std::string error;
    if (!current_->savePng(*engine().services().png, path, &error)) {
        log.error(where + error + "; nothing saved");
        return {};
    }
    log.write("Saved the painting to " + path);
    return path;
}

// ---- screen camera ---------------------------------------------------------

bool PaintCameraSizeHandler::Init(Camera& camera, const PaintCanvas& canvas) {
    // The result is true only when the camera was refitted; false covers both an unchanged view
    // and one that cannot be measured.
    const paint::Page* page = canvas.currentPage();
    const RawImage* pic = canvas.picture();
    if (!page || !pic) return false;
    const Canvas* root = rootCanvasOf(canvas.gameObject());
    if (!root || root->renderMode != RenderMode::WorldSpace) return false;
    Rect px = camera.pixelRect();
    if (!(px.width > 0 && px.height > 0)) return false;
    // Skips the fit when view, page and zoom match the last one. The zoom is compared so that a
    // size set from elsewhere is replaced by the next fit, and the page's sides because a new page
    // can sit at a freed one's address.
    if (fitted_ && px.x == pixels_.x && px.y == pixels_.y && px.width == pixels_.width && px.height == pixels_.height && page_ == page &&
        pageWidth_ == page->width() && pageHeight_ == page->height() && camera.orthographicSize == ortho_)
        return false;

    // The picture's corners in the world: its rectangle through the canvas's world map.
    auto place = placementOf(canvas.gameObject());
    auto view = worldToScreenMap(camera);
    if (!place || !view) return false;
    auto toWorld = view->inverse();
    if (!toWorld) return false;
    Rect r = pic->pictureRect(place->rect);
    Vec2 a = toWorld->apply(place->toScreen.apply({r.x, r.y}));
    Vec2 b = toWorld->apply(place->toScreen.apply({r.x + r.width, r.y + r.height}));
    float w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;

    float m = 1 + 2 * std::max(0.0f, margin);
    float aspect = px.width / px.height;
    // orthographicSize is half the visible height, so the larger of the height and the width over
    // the aspect decides. A picture 10 by 6 with margin 0.1 gives m = 1.2, and at aspect 2 the
    // size is max(7.2, 6) / 2 = 3.6.
    camera.orthographicSize = std::max(h * m, w * m / aspect) / 2;
    Vec3 at = camera.gameObject().worldPosition();
    camera.gameObject().setWorldPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, at.z});

    fitted_ = true;
    pixels_ = px;
    ortho_ = camera.orthographicSize;
    page_ = page;
    pageWidth_ = page->width();
    pageHeight_ = page->height();
    return true;
}

Camera* PaintScreenCamera::cameraInUse() const {
    if (Camera* c = camera.get()) return c;
    return gameObject().getComponent<Camera>();
}

void PaintScreenCamera::setViewportOffsets(Offsets o) {
    offsets_ = o;
    // Until offsets are given, refit() leaves the camera's viewport as it is.
    offsetsGiven_ = true;
    refit();
}

void PaintScreenCamera::refit() {
    Camera* cam = cameraInUse();
    if (!cam) return;
    if (offsetsGiven_) {
        ScreenInfo s = engine().services().screen->info();
        if (s.width > 0 && s.height > 0) {
            float w = float(s.width), h = float(s.height);
            float x0 = float(offsets_.left), y0 = float(offsets_.bottom);
            float x1 = w - float(offsets_.right), y1 = h - float(offsets_.top);
            // Offsets are pixels in from each edge, while the viewport is in fractions of the
            // screen. On 1000 by 2000, with left and right 100, bottom 400 and top 200, this is
            // {0.1, 0.2, 0.8, 0.7}. Offsets that cross give a size of 0, not a negative one.
            cam->viewport = {x0 / w, y0 / h, std::max(0.0f, x1 - x0) / w, std::max(0.0f, y1 - y0) / h};
        }
    }
    // Init() leaves the margin out of its test for an unchanged view, so a new margin needs the
    // reset to force a fit.
    if (sizeHandler.margin != margin) {
        sizeHandler.margin = margin;
        sizeHandler.reset();
    }
    // Comes after the viewport is set, because Init() measures the camera's pixelRect().
    if (PaintCanvas* c = canvas.get()) sizeHandler.Init(*cam, *c);
}

}  // namespace engine
