#include "screens/sound_toggle.h"

#include "platform/core/engine.h"
#include "state/constants.h"

bool SoundToggle::soundOn(engine::Engine& e) { return e.prefs().getInt(Constants::SoundPref, 1) != 0; }

void SoundToggle::applyStored(engine::Engine& e, bool announce) {
    const bool on = soundOn(e);
    e.audio().setMuted(!on);
    if (announce && !on) e.log().write("Sound is off");
}

void SoundToggle::onStart() {
    applyStored(engine());
    showIcons();
}

void SoundToggle::showIcons() {
    const bool on = soundOn(engine());
    if (OnIcon) OnIcon->setActive(on);
    if (OffIcon) OffIcon->setActive(!on);
}

void SoundToggle::Toggle() {
    const bool on = !soundOn(engine());
    engine().prefs().setInt(Constants::SoundPref, on ? 1 : 0);
    applyStored(engine());
    // The click is heard when the sound comes on, not when it goes off.
    if (on && audioSource && BtnClick) audioSource->playOneShot(BtnClick);
    engine().log().write(on ? "Sound On" : "Sound Off");
    showIcons();
    // A choice the player makes by hand survives a crash.
    engine().prefs().flushSoon();
}
