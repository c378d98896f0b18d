#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "state/tattoo_gallery.h"

// The gallery screen: the player's finished tattoos, newest first, a page of
// `Cards` at a time, each with its level and date; a tattoo can be deleted
// after a confirmation. Only the pictures of the page shown are read, one a
// frame (a picture takes a few milliseconds to decode), so a gallery of
// hundreds opens as fast as one of six and no frame waits for a whole page.
// The pictures of the last few pages stay decoded, so paging back is instant.
//
// Each card has the children "Picture" (a RawImage), "Placeholder" (shown
// instead when the picture cannot be read), "Level" and "Date" (Texts) and
// "Delete" (bound to AskDelete with the card's place). The back key goes back.
class GalleryManager : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    std::vector<GO> Cards;
    engine::Handle<engine::Text> PageLabel;
    GO PreviousButton;
    GO NextButton;
    GO EmptyNote;
    GO ConfirmDialog;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;
    std::string OnBackLevelLoad = "MainMenu";

    void NextPage();
    void PreviousPage();
    void AskDelete(int32_t card);
    void ConfirmDelete();
    void CancelDelete();
    void Back();
    void BackDelay();

    const TattooGallery* gallery() const { return gallery_.get(); }
    int32_t page() const { return page_; }
    int32_t pageCount() const;

    static void describe(engine::Describe<GalleryManager>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void click();
    void showPage();
    void showCard(engine::GameObject& card, const KeptTattoo& tattoo);
    // Decodes the picture of the first card still waiting for it; false when none waits.
    bool showNextPicture();
    void showPicture(engine::GameObject& card, const std::shared_ptr<engine::PixelBuffer>& pixels);
    void showDialog(bool shown);

    std::unique_ptr<TattooGallery> gallery_;
    int32_t page_ = 0;
    std::string pendingDelete_;
    std::set<std::string> reported_;  // pictures whose damage was logged this visit
    struct Decoded {
        std::string file;
        std::shared_ptr<engine::PixelBuffer> pixels;  // null: it cannot be shown
    };
    std::vector<Decoded> decoded_;  // most recently used last
    std::vector<size_t> waiting_;   // cards of the page whose picture is not read yet
};
