/*
 * Loads a small interface from scene text and works it with one tap, from the registry to a bound
 * call. The tap is queued at the object's place on the screen, the next frame hands it to the
 * button, and the button's onClick binding sets the slider.
 */
#include <nlohmann/json.hpp>

#include "platform/register_engine.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

// The interface as a scene file builds it: registered names, fields,
// references and bindings, then a tap through the input stage.
TEST_F(UiTest, SceneBuiltInterfaceAnswersATap) {
    // Comes before the load, which builds components from the type names in the text.
    registerEngineComponents(e.registry());
    InputQueue q;
    InputSystem input(e, q);
    screen(1280, 720);
    auto report = e.scenes().loadFromJson(parseSceneText(R"({
      "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.4, "viewport": [0, 0, 1, 1]},
                        {"type": "AudioSource", "volume": 0.5}]},
        {"name": "Canvas", "rect": {}, "components": [
            {"type": "Canvas", "renderMode": 1, "worldCamera": "Main Camera", "sortingOrder": 2}],
         "children": [
          {"name": "Volume", "rect": {"anchor": [0.5, 0.5], "size": [400, 40]}, "position": [0, -200],
           "components": [{"type": "Image"}, {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 12}]},
          {"name": "Loud", "rect": {"anchor": [1, 1], "pivot": [1, 1], "size": [200, 100]}, "position": [-20, -20],
           "components": [{"type": "Image", "raycastTarget": true}, {"type": "Button"}],
           "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                         "components": [{"type": "Text", "text": "Loud"}]}]},
          {"name": "List", "rect": {"size": [300, 300]}, "components": [
              {"type": "ScrollRect", "content": "Canvas/List/Items", "horizontal": false, "vertical": true},
              {"type": "EventTrigger"}, {"type": "Toggle"}],
           "children": [{"name": "Items", "rect": {"size": [300, 900]}}]}
        ]}
      ],
      "bindings": [{"from": "Canvas/Loud", "event": "Button.onClick", "to": "Canvas/Volume", "call": "Slider.SetValue", "arg": 8}]
    })",
                                                         "scenes/Ui.json"),
                                          "Ui", "scenes/Ui.json");
    // Stops at the first reported problem, as the lookups below would otherwise read through
    // objects that may not exist.
    ASSERT_TRUE(report.problems.empty()) << report.problems.front();
    Slider& slider = *e.find("Canvas/Volume")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider.value(), 10);  // the file's 12 kept in range once enabled

    auto loud = q.screenPointOf(e, "Canvas/Loud");
    ASSERT_TRUE(loud.has_value());
    // The button hangs by its upper right corner, 20 units in, and is 200 x 100, so its centre is
    // 120 and 70 units from the corner. At a scale of 2/3 that is (1200, 673.3).
    expectNear(*loud, {1280 - (20 + 100) * 2.0f / 3, 720 - (20 + 50) * 2.0f / 3});
    // The label stretches over the whole button, so the tap lands on both and still has to reach
    // the Button.
    EXPECT_TRUE(q.tapObject(e, "Canvas/Loud"));
    e.frame(1.0 / 60);
    // 8 is the binding's argument, so the change from 10 shows that the tap went all the way
    // through.
    EXPECT_FLOAT_EQ(slider.value(), 8);
}
