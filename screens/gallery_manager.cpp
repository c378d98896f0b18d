/*
 * Shows saved tattoos a page of cards at a time and lets the player page through them, delete one
 * or leave. onStart loads the gallery, and showPage then fills in the texts and queues in waiting_
 * the cards that still need a picture. onUpdate has showNextPicture serve one queued card a frame,
 * from decoded_ if the picture is there and from the saved file otherwise. Paging and a confirmed
 * deletion go back through showPage, which rebuilds the page and its queue. Deletion takes two
 * steps: AskDelete remembers a file in pendingDelete_, and ConfirmDelete acts on it while the
 * dialog is open.
 */
#include "screens/gallery_manager.h"

#include <algorithm>
#include <utility>

#include "ads/ads_manager_wrapper.h"
#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/ui/raw_image.h"

namespace {

// Our own pictures are 600 x 467; anything far larger is not one of ours.
constexpr uint64_t kMaxPicturePixels = TattooGallery::kMaxPicturePixels;
// Three pages of pictures (about 1.1 MB each) stay decoded.
constexpr size_t kDecodedKept = 18;

// Looks only at direct children and returns the first with the name, or null, which callers must
// check.
engine::GameObject* childNamed(engine::GameObject& parent, const char* name) {
    for (const auto& c : parent.children())
        if (c->name() == name) return c.get();
    return nullptr;
}

// A card without this child, or whose child has no Text, is left as it is and nothing is logged.
void setText(engine::GameObject& card, const char* child, const std::string& text) {
    if (engine::GameObject* o = childNamed(card, child))
        if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}

}  // namespace

void GalleryManager::describe(engine::Describe<GalleryManager>& d) {
    d.field("Cards", &GalleryManager::Cards)
        .field("PageLabel", &GalleryManager::PageLabel)
        .field("PreviousButton", &GalleryManager::PreviousButton)
        .field("NextButton", &GalleryManager::NextButton)
        .field("EmptyNote", &GalleryManager::EmptyNote)
        .field("ConfirmDialog", &GalleryManager::ConfirmDialog)
        .field("audioSource", &GalleryManager::audioSource)
        .field("BtnClick", &GalleryManager::BtnClick)
        .field("OnBackLevelLoad", &GalleryManager::OnBackLevelLoad)
        .operation("NextPage", &GalleryManager::NextPage)
        .operation("PreviousPage", &GalleryManager::PreviousPage)
        .operation("AskDelete", &GalleryManager::AskDelete)
        .operation("ConfirmDelete", &GalleryManager::ConfirmDelete)
        .operation("CancelDelete", &GalleryManager::CancelDelete)
        .operation("Back", &GalleryManager::Back)
        .operation("BackDelay", &GalleryManager::BackDelay);
}

// Rounds up, so a part-filled last page counts: 13 tattoos on 6 cards give (13 + 5) / 6 = 3 pages,
// and an empty gallery gives 0. The check on Cards also prevents a division by zero.
int32_t GalleryManager::pageCount() const {
    if (!gallery_ || Cards.empty()) return 0;
    const size_t n = gallery_->tattoos().size();
    return int32_t((n + Cards.size() - 1) / Cards.size());
}

void GalleryManager::onStart() {
    // The menu's smart banner would cover the top row of cards.
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->HideSmartBanner();
    gallery_ = std::make_unique<TattooGallery>(engine().saveFiles(), engine().log(), *engine().services().png);
    // Has to come before showPage, which lays out whatever tattoos() holds at that moment.
    gallery_->load();
    const size_t n = gallery_->tattoos().size();
    engine().log().write("Gallery: " + std::to_string(n) + (n == 1 ? " tattoo" : " tattoos"));
    showDialog(false);
    showPage();
}

// With the confirmation open, the back key only closes it; a further press leaves the screen.
void GalleryManager::onUpdate() {
    showNextPicture();
    if (!engine().services().backKeyDown) return;
    if (ConfirmDialog && ConfirmDialog->activeSelf())
        CancelDelete();
    else
        BackDelay();
}

void GalleryManager::click() {
    if (audioSource && BtnClick) audioSource->playOneShot(BtnClick);
}

void GalleryManager::showPage() {
    if (!gallery_) return;
    const auto& all = gallery_->tattoos();
    const int32_t pages = pageCount();
    // Deleting the last tattoo of the last page leaves page_ one too high: with 6 cards, going
    // from 13 tattoos to 12 turns 3 pages into 2, and page_ 2 becomes 1. The inner max keeps the
    // upper bound at 0 when there are no pages.
    page_ = std::clamp(page_, 0, std::max(0, pages - 1));
    const size_t first = size_t(page_) * Cards.size();
    // Drops what a page left early was still waiting for; those places now belong to other
    // tattoos.
    waiting_.clear();
    for (size_t k = 0; k < Cards.size(); ++k) {
        engine::GameObject* card = Cards[k].get();
        if (!card) continue;
        const bool used = first + k < all.size();
        card->setActive(used);
        if (used) {
            showCard(*card, all[first + k]);
            // Only cards that exist and have a tattoo are queued, so the loop below can
            // dereference Cards[k] without a check.
            waiting_.push_back(k);
        }
    }
    if (EmptyNote) EmptyNote->setActive(all.empty());
    if (PreviousButton) PreviousButton->setActive(page_ > 0);
    if (NextButton) NextButton->setActive(page_ + 1 < pages);
    if (PageLabel) PageLabel->setText(pages > 1 ? "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages) : std::string());
    // Pictures decoded before show at once; the others follow, one a frame.
    while (!waiting_.empty()) {
        const size_t k = waiting_.front();
        const std::string& file = all[first + k].file;
        auto it = std::find_if(decoded_.begin(), decoded_.end(), [&](const Decoded& d) { return d.file == file; });
        // Stops at the first picture not decoded yet, even if later ones are; those get their turn
        // in showNextPicture, which finds them in decoded_.
        if (it == decoded_.end()) break;
        showPicture(*Cards[k], it->pixels);
        waiting_.erase(waiting_.begin());
    }
}

void GalleryManager::showCard(engine::GameObject& card, const KeptTattoo& tattoo) {
    // A tattoo without a title is labelled by its number, such as "Level 7".
    setText(card, "Level", tattoo.title.empty() ? "Level " + std::to_string(tattoo.level) : tattoo.title);
    setText(card, "Date", TattooGallery::dateText(tattoo.savedAt));
    // Neither picture nor placeholder until the picture is read.
    if (engine::GameObject* o = childNamed(card, "Picture")) o->setActive(false);
    if (engine::GameObject* o = childNamed(card, "Placeholder")) o->setActive(false);
}

// True means a card was taken off the queue, not that its picture could be shown.
bool GalleryManager::showNextPicture() {
    if (!gallery_ || waiting_.empty()) return false;
    const size_t k = waiting_.front();
    waiting_.erase(waiting_.begin());
    const size_t at = size_t(page_) * Cards.size() + k;
    // The card was queued in an earlier call, so its place in the gallery and its handle are
    // checked again before use.
    if (at >= gallery_->tattoos().size() || !Cards[k]) return true;
    const KeptTattoo& tattoo = gallery_->tattoos()[at];

    auto it = std::find_if(decoded_.begin(), decoded_.end(), [&](const Decoded& d) { return d.file == tattoo.file; });
    Decoded entry;
    if (it != decoded_.end()) {
        // Taken out here and appended again below, which moves the entry to the recently used end
        // of decoded_.
        entry = std::move(*it);
        decoded_.erase(it);
    } else {
        entry.file = tattoo.file;
        std::vector<uint8_t> bytes;
        std::string why;
        engine::image::PngImage picture;
        // The file is read first and decoded only if that worked, so why comes from the step that
        // failed. The pixel limit is handed to the decoder along with the data.
        if (gallery_->readPicture(tattoo, bytes, why) &&
            engine().services().png->decode(bytes.data(), bytes.size(), picture, &why, kMaxPicturePixels)) {
            entry.pixels = std::make_shared<engine::PixelBuffer>();
            entry.pixels->resize(picture.width, picture.height);
            entry.pixels->rgba = std::move(picture.rgba);
            entry.pixels->markAllDirty();
        } else if (reported_.insert(tattoo.file).second) {
            engine().log().error("gallery: " + tattoo.file + " cannot be shown (" + why + "); a placeholder stands in");
        }
    }
    showPicture(*Cards[k], entry.pixels);
    // A failed picture is kept too, with null pixels, so paging back shows the placeholder without
    // reading the file again while the entry lasts.
    decoded_.push_back(std::move(entry));
    // The front entry is the one to go: adding a 19th picture drops the first of the 18 before it.
    if (decoded_.size() > kDecodedKept) decoded_.erase(decoded_.begin());
    return true;
}

void GalleryManager::showPicture(engine::GameObject& card, const std::shared_ptr<engine::PixelBuffer>& pixels) {
    engine::GameObject* pictureObject = childNamed(card, "Picture");
    engine::RawImage* raw = pictureObject ? pictureObject->getComponent<engine::RawImage>() : nullptr;
    const bool shown = pixels && raw;
    // Assigned even when null, so a card reused for another tattoo does not hold on to the
    // previous picture.
    if (raw) raw->buffer = pixels;
    if (pictureObject) pictureObject->setActive(shown);
    if (engine::GameObject* placeholder = childNamed(card, "Placeholder")) placeholder->setActive(!shown);
}

void GalleryManager::showDialog(bool shown) {
    if (ConfirmDialog) ConfirmDialog->setActive(shown);
}

void GalleryManager::NextPage() {
    click();
    // On the last page, or with no pages at all, page_ stays put and the same page is laid out
    // again.
    if (page_ + 1 < pageCount()) ++page_;
    showPage();
}

void GalleryManager::PreviousPage() {
    click();
    if (page_ > 0) --page_;
    showPage();
}

// card is the place on the page shown, counted from 0, not an index into the whole gallery.
void GalleryManager::AskDelete(int32_t card) {
    click();
    if (!gallery_ || card < 0 || size_t(card) >= Cards.size()) {
        engine().log().error("\"" + gameObject().path() + "\": GalleryManager.AskDelete: " + std::to_string(card) +
                             " is not a card of the page");
        return;
    }
    // On page_ 2 with 6 cards, card 1 is tattoo 2 * 6 + 1 = 13, counted from 0.
    const size_t at = size_t(page_) * Cards.size() + size_t(card);
    if (at >= gallery_->tattoos().size()) return;
    // The file name is kept rather than the index, so the confirmation still means the same tattoo
    // if positions shift.
    pendingDelete_ = gallery_->tattoos()[at].file;
    if (!ConfirmDialog) {
        // Nothing is deleted without the dialog's yes.
        engine().log().write("No Delete Dialog Found");
        pendingDelete_.clear();
        return;
    }
    showDialog(true);
}

void GalleryManager::ConfirmDelete() {
    click();
    // Needs both a remembered file and an open dialog, so a stray call deletes nothing.
    if (pendingDelete_.empty() || !ConfirmDialog || !ConfirmDialog->activeSelf()) {
        engine().log().write("Delete not confirmed");
        return;
    }
    std::string why;
    // Empties pendingDelete_ while taking its value, so a second press finds nothing left to
    // delete.
    const std::string file = std::exchange(pendingDelete_, {});
    decoded_.erase(std::remove_if(decoded_.begin(), decoded_.end(), [&](const Decoded& d) { return d.file == file; }), decoded_.end());
    if (gallery_->forget(file, why))
        engine().log().write("Deleted " + file + " from the gallery");
    else
        engine().log().error("gallery: " + file + " cannot be deleted: " + why);
    showDialog(false);
    // Runs after a failure as well. The picture has already left decoded_ by then, so a tattoo
    // that could not be deleted has its picture read again.
    showPage();
}

void GalleryManager::CancelDelete() {
    click();
    // Forgets the file, so a later ConfirmDelete has nothing to act on until AskDelete names one
    // again.
    pendingDelete_.clear();
    showDialog(false);
}

void GalleryManager::Back() { engine().scenes().requestLoad(OnBackLevelLoad); }

void GalleryManager::BackDelay() {
    click();
    invoke("Back", 0);
}
