/*
 * Binds component classes to the text names under which the registry knows them. The one function
 * here is a flat list of calls on the registry it is given, and it keeps no state of its own. Each
 * class has to be a complete type where it is registered, which is why the header of every listed
 * component is included above the function.
 */
#include "components/animation_end_event.h"
#include "components/camera_zoom.h"
#include "components/custom_sprite.h"
#include "components/deactivate_object.h"
#include "components/disable_simulate_mouse_as_touch.h"
#include "components/disable_toggle_graphic_then_on.h"
#include "components/dummy_bar_loaded.h"
#include "components/full_screen_button_controller.h"
#include "components/full_screen_win_fixer.h"
#include "components/glitter_camera_effect.h"
#include "components/href_manager.h"
#include "components/image_set_active_false.h"
#include "components/lock_badge.h"
#include "components/on_drag_fade.h"
#include "components/open_scene_on_click_controller.h"
#include "components/random_text.h"
#include "components/rect_to_canvas_position.h"
#include "components/redo_active_button_controller.h"
#include "components/selection_mark.h"
#include "components/set_active_pageconfig.h"
#include "components/split_screen_camera_aspect_controller.h"
#include "components/sprite_animation.h"
#include "components/sprite_button.h"
#include "components/tab_pages.h"
#include "components/tool_controller.h"
#include "components/ui_drag_object.h"
#include "components/undo_active_button_controller.h"
#include "game/game_registry.h"
#include "platform/core/registry.h"

// Adding a component takes two edits here: its header and its line below. Fields and operations
// are not listed, since classes such as HrefManager name them in their own describe().
void registerInteractionComponents(engine::ComponentRegistry& registry) {
    // The name is a separate string, so renaming a class in code leaves its registered name as it
    // was until the string is changed too.
    registry.add<UIDragObject>("UIDragObject");
    registry.add<LockBadge>("LockBadge");
    registry.add<SelectionMark>("SelectionMark");
    registry.add<ToolController>("ToolController");
    registry.add<OnDragFade>("OnDragFade");
    registry.add<CameraZoom>("CameraZoom");
    registry.add<SpriteAnimation>("SpriteAnimation");
    registry.add<SetActivePageconfig>("SetActivePageconfig");
    registry.add<TabPages>("TabPages");
    registry.add<UndoActiveButtonController>("UndoActiveButtonController");
    registry.add<RedoActiveButtonController>("RedoActiveButtonController");
    registry.add<DisableToggleGraphicThenOn>("DisableToggleGraphicThenOn");
    registry.add<FullScreenButtonController>("FullScreenButtonController");
    registry.add<OpenSceneOnClickController>("OpenSceneOnClickController");
    registry.add<SplitScreenCameraAspectController>("SplitScreenCameraAspectController");
    registry.add<CustomSprite>("CustomSprite");
    registry.add<SpriteButton>("SpriteButton");
    registry.add<RectToCanvasPosition>("RectToCanvasPosition");
    registry.add<RandomText>("RandomText");
    registry.add<AnimationEndEvent>("AnimationEndEvent");
    registry.add<ImageSetActiveFalse>("ImageSetActiveFalse");
    registry.add<DeactivateObject>("DeactivateObject");
    registry.add<DummyBarLoaded>("DummyBarLoaded");
    registry.add<DisableSimulateMouseAsTouch>("DisableSimulateMouseAsTouch");
    registry.add<HrefManager>("HrefManager");
    // LinkText comes from the same header as HrefManager, which adds one itself when its object
    // has a Text but no LinkText.
    registry.add<LinkText>("LinkText");
    registry.add<FullScreenWinFixer>("FullScreenWinFixer");
    registry.add<GlitterCameraEffect>("GlitterCameraEffect");
}
