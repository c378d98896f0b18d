#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;
struct Command;

// The scenario commands of the ad network and the analytics client: "ads
// fill|fail|close|watch|open", "analytics", "expect ad", "expect banners", "expect ad-request(s)",
// "expect event(s)". The request and event files of a kept save folder hold
// earlier runs too; expectations look only at the lines of this run.
class AdCommands {
public:
    explicit AdCommands(Engine& engine);

    // Runs one command; empty when it held, else what was seen instead.
    std::string run(const Command& c);

private:
    std::vector<std::string> adLines() const;
    std::vector<std::string> eventLines() const;
    std::string expectRecord(const Command& c, bool requests);
    std::string expectCount(const Command& c, bool requests) const;

    Engine& e_;
    size_t adCursor_ = 0, adBase_ = 0;
    size_t eventCursor_ = 0, eventBase_ = 0;
};

}  // namespace engine
