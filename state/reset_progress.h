#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/scene/assets.h"

// "Reset progress" on the main menu: asks first, then erases every stored
// setting through the wallet's ClearData (balances, levels, stars, consent,
// machines). The consent question comes back on the next start. The sound
// choice and the gallery of finished tattoos are the player's and stay.
class ResetProgress : public engine::Component {
public:
    engine::Handle<engine::GameObject> ConfirmDialog;
    engine::Handle<engine::GameObject> DoneNote;  // shown for a moment after the reset (optional)
    float DoneSeconds = 2.5f;
    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipRef BtnClick;

    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void HideDoneNote();

    static void describe(engine::Describe<ResetProgress>& d);

private:
    void click();
    void showDialog(bool shown);
};
