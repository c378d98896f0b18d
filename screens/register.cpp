/*
 * Ties each screen component class to a name string in the registry it is given, in one function.
 */
#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "screens/gallery_manager.h"
#include "screens/keep_clear_of_banners.h"
#include "screens/level_selection_manager.h"
#include "screens/main_menu_manager.h"
#include "screens/sound_toggle.h"
#include "screens/success_moment.h"
#include "screens/success_wage.h"
#include "screens/tattoo_reveal.h"
#include "screens/ui_helper.h"
#include "screens/user_consent_manager.h"

void registerScreenComponents(engine::ComponentRegistry& registry) {
    // The compiler checks the class but not the string, so a renamed class keeps its old
    // registered name until the string is changed as well.
    registry.add<UIHelper>("UIHelper");
    registry.add<MainMenuManager>("MainMenuManager");
    registry.add<UserConsentManager>("UserConsentManager");
    registry.add<LevelSelectionManager>("LevelSelectionManager");
    registry.add<GalleryManager>("GalleryManager");
    registry.add<SoundToggle>("SoundToggle");
    registry.add<KeepClearOfBanners>("KeepClearOfBanners");
    registry.add<SuccessMoment>("SuccessMoment");
    registry.add<TattooReveal>("TattooReveal");
    registry.add<SuccessWage>("SuccessWage");
}
