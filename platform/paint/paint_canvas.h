#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/input/pointer_event.h"
#include "platform/paint/page.h"
#include "platform/paint/page_asset.h"
#include "platform/render/camera.h"
#include "platform/ui/raw_image.h"

namespace engine {

enum class PaintTool : int32_t { Fill = 0, Brush = 1, Eraser = 2 };

// The colouring canvas of the painting view: shows a page (outline always on
// top) in the RawImage of its object, and paints on it with the pointer.
// Tap-to-fill is the main tool; the brush paints across regions (never the
// outline); the eraser brushes the paper back. Colour,
// tool and brush size are chosen through operations that the tray's buttons
// bind to. Every fill and stroke is one undo step.
//
// Pages painted on stay with the canvas (the most recent few), so switching
// to another page and back keeps the player's colours.
class PaintCanvas : public Component {
public:
    static constexpr size_t kKeptPages = 8;

    PageAssetRef page;      // shown when nothing is selected
    int32_t tool = 0;       // PaintTool
    int32_t colour = 0;     // index into paint::defaultPalette()
    int32_t brushSize = 1;  // index into paint::kBrushDiameters
    // How much of the unpainted paper is seen: 0 lets the skin under the page
    // show through, so the colours sit on the body part like the tattoo will.
    // Only the picture changes; saved paintings keep their paper.
    float paperAlpha = 1;

    // The page configuration the painting view opens on, shared by every
    // canvas of the engine (the page button sets it; a scene change clears
    // it). A canvas that is enabled shows it.
    static const PageAssetRef& selectedPage(Engine& engine);
    static void setSelectedPage(Engine& engine, PageAssetRef page);
    static void clearSelectedPage(Engine& engine);

    // Shows the page, painted as it was left if it was shown before; it
    // becomes the selected page. Null or unusable pages are refused with an
    // error in the log and the canvas keeps what it shows.
    void ShowPage(PageAssetRef page);
    // The same for a page file of the data folder ("pages/flowers_0.json").
    void ShowPageFile(const std::string& file);

    void SelectColour(int index);
    void SelectTool(int index);
    void SelectBrushSize(int index);
    void Undo();
    void Redo();
    bool canUndo() const { return current_ && current_->canUndo(); }
    bool canRedo() const { return current_ && current_->canRedo(); }

    // Writes the painted page as a PNG in the save folder under a name of
    // our own ("flowers_0_3.png": page name and the next free number) and
    // logs the path. savePainting returns the path, empty on failure.
    void SavePng() { savePainting(); }
    std::string savePainting();
    // Where paintings go: "paintings" in the engine's save folder (--save-dir);
    // empty when the run has none.
    std::string saveFolder();

    const PageAssetRef& shownPage() const { return shown_; }
    const paint::Page* currentPage() const { return current_; }
    paint::Rgba currentColour() const;
    float brushRadius() const;
    PaintTool currentTool() const { return PaintTool(tool); }
    RawImage* picture() const { return picture_.get(); }
    const std::shared_ptr<PixelBuffer>& pixels() const { return pixels_; }

    // A screen point as continuous page pixels (x right, y down, pixel (i, j)
    // covers [i, i+1) x [j, j+1)); empty when there is no page or the canvas
    // is not laid out on the screen.
    std::optional<Vec2> screenToPage(Vec2 screen) const;

    bool wantsPointerEvents() const override { return true; }
    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;
    void onEndDrag(PointerEvent& e) override { finishStroke(); }
    void onPointerClick(PointerEvent& e) override;

    static void describe(Describe<PaintCanvas>& d) {
        d.field("page", &PaintCanvas::page)
            .field("tool", &PaintCanvas::tool)
            .field("colour", &PaintCanvas::colour)
            .field("brushSize", &PaintCanvas::brushSize)
            .field("paperAlpha", &PaintCanvas::paperAlpha)
            .operation("ShowPage", &PaintCanvas::ShowPageFile)
            .operation("SelectColour", &PaintCanvas::SelectColour)
            .operation("SelectTool", &PaintCanvas::SelectTool)
            .operation("SelectBrushSize", &PaintCanvas::SelectBrushSize)
            .operation("Undo", &PaintCanvas::Undo)
            .operation("Redo", &PaintCanvas::Redo)
            .operation("SavePng", &PaintCanvas::SavePng);
    }

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onLateUpdate() override { refreshPicture(); }
    void onDisable() override { finishStroke(); }

private:
    struct Kept {
        PageAssetRef asset;
        std::unique_ptr<paint::Page> page;
    };
    RawImage& ensurePicture();
    void finishStroke();
    // Copies what changed on the page into the picture's pixels.
    void refreshPicture();
    void checkChoices();

    std::vector<Kept> kept_;  // least recently shown first
    PageAssetRef shown_;
    paint::Page* current_ = nullptr;
    Handle<RawImage> picture_;
    std::shared_ptr<PixelBuffer> pixels_;
};

// Fits a camera to the painting canvas's picture: the camera moves over the
// picture's centre and its orthographic size makes the picture fill the
// camera's pixel rectangle, less a margin. Refits when the camera's pixel
// rectangle, the page or the orthographic size changed since the last fit:
// the page stays glued to its rectangle, so when that rectangle lies in the
// studio's world the page zooms with the studio camera, and a size set from
// outside (the tattoo-size slider) is put right before the frame is drawn.
// Only a canvas in world space is framed; other canvases follow the screen.
class PaintCameraSizeHandler {
public:
    float margin = 0.05f;  // of the picture's size, on every side

    // Refits when needed; true when it changed the camera.
    bool Init(Camera& camera, const PaintCanvas& canvas);
    // Forgets the last fit, so the next Init refits.
    void reset() { fitted_ = false; }

private:
    bool fitted_ = false;
    Rect pixels_;
    float ortho_ = 0;
    int pageWidth_ = 0, pageHeight_ = 0;
    const void* page_ = nullptr;
};

// The screen camera of the painting view. Its viewport is given as whole
// pixels cut from the screen's edges (RectToCanvasPosition keeps it on a
// rectangle on the screen or in the studio); the size handler refits the
// camera whenever the screen or that area changes, last in every frame.
class PaintScreenCamera : public Component {
public:
    struct Offsets {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Offsets&) const = default;
    };

    Handle<Camera> camera;  // this object's camera when empty
    Handle<PaintCanvas> canvas;
    float margin = 0.05f;  // the size handler's
    PaintCameraSizeHandler sizeHandler;

    void setViewportOffsets(Offsets offsets);
    const Offsets& viewportOffsets() const { return offsets_; }
    Camera* cameraInUse() const;
    // Applies the offsets to the camera's viewport for the current screen
    // and refits it.
    void refit();

    static void describe(Describe<PaintScreenCamera>& d) {
        d.field("camera", &PaintScreenCamera::camera)
            .field("canvas", &PaintScreenCamera::canvas)
            .field("margin", &PaintScreenCamera::margin)
            .operation("Refit", &PaintScreenCamera::refit);
    }

protected:
    void onStart() override { refit(); }
    void onLateUpdate() override { refit(); }

private:
    Offsets offsets_;
    bool offsetsGiven_ = false;  // until then the scene's own viewport stays
};

}  // namespace engine
