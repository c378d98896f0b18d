#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_manager_wrapper.h"
#include "platform/ads/ad_network.h"
#include "tests/gameplay/level_fixture.h"

namespace ads_test {

// An ad manager on a fresh engine, its house network answering after
// `loadSeconds`, and readers for what was requested.
struct AdsFixture : level_test::LevelFixture {
    AdsManagerWrapper* ads = nullptr;
    engine::GameObject* loading = nullptr;
    engine::AdNetwork& net = *e.services().find<engine::AdNetwork>();
    static constexpr double kLoad = 0.25;

    AdsFixture() {
        for (const char* id : {"inter-a", "inter-b", "inter-c", "smart-a", "smart-b", "rect-a", "rect-b", "rect-c", "video-a", "video-b",
                               "rinter-a", "open-a", "open-b"})
            net.setUnit(id, engine::AdUnitBehaviour{true, kLoad, 5});
    }

    AdsManagerWrapper& build() {
        engine::GameObject& o = make("AdsManager");
        loading = &make("Loading", &o, false);
        ads = &add<AdsManagerWrapper>(o);
        ads->ADLoadingScrren = loading;
        ads->interStitialadUnitId = {"inter-a", "inter-b", "inter-c"};
        ads->BanneradUnitId = {"smart-a", "smart-b"};
        ads->BanneradUnitIdRect = {"rect-a", "rect-b", "rect-c"};
        ads->RewardedadUnitId = {"video-a", "video-b"};
        ads->RewardedInterstitialID = {"rinter-a"};
        ads->OpenAdDovrenID = {"open-a", "open-b"};
        return *ads;
    }

    void seconds(double s) { frames(int(s * 60 + 0.5)); }

    // initialize, the two seconds before the handler, and every first load answered.
    void initialized() {
        ads->initialize(true);
        seconds(2.1 + kLoad + 0.1);
        ASSERT_TRUE(ads->InitSucceded);
    }

    std::vector<nlohmann::json> requests(const std::string& format = "") const {
        std::vector<nlohmann::json> out;
        for (auto& line : net.requestLines()) {
            auto j = nlohmann::json::parse(line);
            if (format.empty() || j["format"] == format) out.push_back(j);
        }
        return out;
    }
    std::vector<std::string> units(const std::string& format) const {
        std::vector<std::string> out;
        for (auto& j : requests(format)) out.push_back(j["unit"]);
        return out;
    }
};

// A second, self-contained run inside one test (a table of cases).
struct Standalone : AdsFixture {
    void TestBody() override {}
};

}  // namespace ads_test
