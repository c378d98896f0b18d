#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's shared state by member name, for scenario scripts
// (`state set LevelNumber 3`, `expect state LevelMode "Story"`) and --state.
// The engine cannot know game code, so main makes one, the game fills it in
// and main hands it to the runner (GameSetup::state):
//
//     state.addInt("LevelNumber", Constants::LevelNumber);
//
// Registering a name again replaces it.
class StateRegistry {
public:
    struct Member {
        std::function<std::string()> get;
        // Throws std::invalid_argument with a reason when the text does not fit.
        std::function<void(std::string_view)> set;
    };

    void add(std::string name, Member member) { members_[std::move(name)] = std::move(member); }
    // Members kept in static storage that outlives every engine.
    void addInt(std::string name, int32_t& value);
    void addFloat(std::string name, float& value);
    void addBool(std::string name, bool& value);
    void addString(std::string name, std::string& value);

    const Member* find(std::string_view name) const {
        auto it = members_.find(std::string(name));
        return it == members_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const;
    void clear() { members_.clear(); }

private:
    std::map<std::string, Member> members_;
};

}  // namespace engine
