#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/screen_overlay.h"
#include "platform/log/log.h"
#include "platform/physics/contacts.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/storage/prefs.h"
#include "platform/storage/save_files.h"
#include "platform/time/game_time.h"
#include "platform/time/scheduler.h"

namespace engine {

// Hooks for the parts of a frame that devices provide. Headless runs leave
// them empty; the window back end fills them in.
class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual void dispatchInput(Engine& engine) {}  // step 3 of a frame
    virtual void draw(Engine& engine) {}           // step 6
};

struct EngineConfig {
    std::string dataRoot;  // folder holding scenes/, sprites/, sounds/ ...
    uint64_t seed = 1;
    std::string saveFolder = {};  // the player's own files (paintings); empty: none, so nothing of the player's is written
};

// One running game: the open scene, its objects and every system a component
// reaches. Tests make as many as they like; nothing here is global.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Systems.
    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Contacts& contacts() { return contacts_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    ComponentRegistry& registry() { return registry_; }
    AssetCache& assets() { return assets_; }
    SceneManager& scenes() { return scenes_; }
    Services& services() { return services_; }
    Prefs& prefs() { return *prefs_; }
    AudioDevice& audio() { return *audio_; }
    void setAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = device ? std::move(device) : std::make_unique<AudioDevice>(); }
    void setPrefs(std::unique_ptr<Prefs> prefs);
    // The player's files in the save folder (the gallery); a run without a
    // save folder gets one that keeps nothing.
    SaveFiles& saveFiles() { return *saveFiles_; }
    void setSaveFiles(std::unique_ptr<SaveFiles> files);
    void addStage(FrameStage* stage) { stages_.push_back(stage); }
    void removeStage(FrameStage* stage);
    // What lies over the scene (screen_overlay.h), bottom to top: the input stage
    // asks the topmost first, the drawing stage draws them last.
    void addOverlay(ScreenOverlay* overlay) { overlays_.push_back(overlay); }
    void removeOverlay(ScreenOverlay* overlay);
    const std::vector<ScreenOverlay*>& overlays() const { return overlays_; }
    const std::string& dataRoot() const { return config_.dataRoot; }
    const std::string& saveFolder() const { return config_.saveFolder; }
    std::string dataPath(std::string_view relative) const;

    // What the components of one engine part share in this run (the painting
    // canvas's selected page, the published page button): made on first use,
    // gone with the engine, so two engines never share it.
    template <class T>
    T& shared() {
        std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Runs one frame of real step dt (see docs/engine.md for the order).
    void frame(double realDt);
    // Work that runs every frame after the physics steps and before input, in
    // the order added: the autoplay bot, the answers of the services the game's
    // setup adds (the ad network, the analytics client).
    using FrameHook = std::function<void(Engine&)>;
    void addBeforeUpdateHook(FrameHook hook) { beforeUpdate_.push_back(std::move(hook)); }

    // Objects. New roots belong to the open scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // "Canvas/Panels/Pause": a path from a root; a bare name finds the first
    // object of that name anywhere in the open scenes (depth first).
    GameObject* find(std::string_view pathOrName) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // Component bookkeeping, called by GameObject.
    void componentAdded(Component& c);
    void objectActivationChanged(GameObject& root);
    void componentEnabledChanged(Component& c);
    void requestDestroy(GameObject& o);
    void requestDestroy(Component& c);
    // Makes a detached subtree part of the open scene and runs its activation.
    void attachSubtree(GameObject& o);
    // Delivers a contact hook to every enabled component on self's object.
    enum class ContactPhase { Begin, Stay, End };
    void sendContact(BoxCollider2D& self, BoxCollider2D& other, ContactPhase phase);

    // Every call into game code from the engine goes through here: a failure
    // is logged with the object's path and what was called, and the frame goes on.
    template <class F>
    bool callSafely(Component& c, std::string_view what, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            reportFailure(c, what, e.what());
        } catch (...) {
            reportFailure(c, what, "unknown exception");
        }
        return false;
    }
    void reportFailure(Component& c, std::string_view what, std::string_view message);

    // Named operations: resolves the name on the component's type once; an
    // unknown name is a logged scene-data error.
    bool callOperation(Component& c, std::string_view operation, const Arg& arg = {});

    // Application focus (phone-like platforms pause when they lose it).
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }

    // Scene changes happen at the end of the frame; this is called by SceneManager.
    void replaceScene(std::vector<std::unique_ptr<GameObject>> newRoots);
    // Immediately tears everything down (end of the run).
    void shutdown();

    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

private:
    friend class GameObject;
    void refreshLive(Component& c);
    void runCreate(Component& c);
    void ensureStarted(Component& c);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    // Deferred destruction (a requested scene load runs after it, at the end of a frame).
    void destroyPending();
    void compactComponents();
    template <class Fn>
    void forEachLiveComponent(Fn&& fn);
    // The components that may use a per-frame hook, creation order: every one
    // until its type's hook has once been called and found to be the engine's
    // empty one. `live` indexes the live ones among them, as of `epoch`.
    struct HookUsers {
        explicit HookUsers(unsigned char h) : hook(h) {}
        unsigned char hook;
        std::vector<Component*> all;
        std::vector<uint32_t> live;
        uint64_t epoch = ~uint64_t(0);
    };
    template <class Fn>
    void forEachHookUser(HookUsers& users, Fn&& fn);
    void registerComponent(Component& c);

    EngineConfig config_;
    GameTime time_;
    Scheduler scheduler_;
    Contacts contacts_;
    Log log_;
    Random random_;
    ComponentRegistry registry_;
    AssetCache assets_;
    SceneManager scenes_;
    Services services_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<AudioDevice> audio_ = std::make_unique<AudioDevice>();
    std::unique_ptr<SaveFiles> saveFiles_;
    std::vector<FrameStage*> stages_;
    std::vector<ScreenOverlay*> overlays_;
    std::vector<FrameHook> beforeUpdate_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // every live component, creation order
    HookUsers physicsUsers_{Component::kPhysicsHook}, updateUsers_{Component::kUpdateHook}, lateUpdateUsers_{Component::kLateUpdateHook};
    // Counts every change of which components are registered and live.
    uint64_t liveEpoch_ = 0;
    bool componentsDirty_ = false;
    std::vector<Handle<GameObject>> pendingObjectDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace engine
