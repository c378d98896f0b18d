/*
 * Runs the scenario commands for ads and analytics and answers with an empty string when a command
 * held. run looks up the service a command needs and passes it on: direct actions and on-screen
 * checks go to runOnNetwork, while checks of recorded requests and events go to expectRecord and
 * expectCount. Those two reread the recorded lines on every call. The base positions taken at
 * construction mark where this run begins, and the cursors move forward with each match.
 */
#include "platform/script/ad_commands.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_network.h"
#include "platform/analytics/analytics_client.h"
#include "platform/core/engine.h"
#include "platform/log/json_lines.h"
#include "platform/script/script.h"

namespace engine {

namespace {

using K = Command::Kind;

// The lines of ad-requests.jsonl or events.jsonl: the file in the save folder
// when there is one (what a player's machine keeps), else the client's own copy.
std::vector<std::string> recordLines(const std::string& file, const std::vector<std::string>& kept) {
    return file.empty() ? kept : readJsonLines(file);
}

// A line that did not parse is no object and fails here. Extras are compared when the command asks
// for it.
bool requestMatches(const nlohmann::json& j, const Command& c) {
    if (!j.is_object() || j.value("format", "") != c.value || j.value("unit", "") != c.name) return false;
    if (!c.checkExtras) return true;
    // A request without extras counts as having an empty set, so it matches a command that expects
    // none.
    const nlohmann::json& extras = j.contains("extras") ? j["extras"] : nlohmann::json::object();
    // The size test refuses surplus keys: one expected extra against a request carrying two fails,
    // even if the expected one is among them.
    if (!extras.is_object() || extras.size() != c.extras.size()) return false;
    for (auto& [k, v] : c.extras)
        if (!extras.contains(k) || extras[k] != v) return false;
    return true;
}

}  // namespace

AdCommands::AdCommands(Engine& engine) : e_(engine) {
    // Lines already on record belong to earlier runs. With 12 of them, searching and counting
    // start at index 12, so this object has to exist before the run makes its first request or
    // event.
    adCursor_ = adBase_ = adLines().size();
    eventCursor_ = eventBase_ = eventLines().size();
}

std::vector<std::string> AdCommands::adLines() const {
    // Looked up on each call. Without the service the list is empty, which also lets the
    // constructor work on a run that has no ads.
    const AdNetwork* ads = e_.services().find<AdNetwork>();
    return ads ? recordLines(ads->recordFile(), ads->requestLines()) : std::vector<std::string>{};
}

std::vector<std::string> AdCommands::eventLines() const {
    const AnalyticsClient* analytics = e_.services().find<AnalyticsClient>();
    return analytics ? recordLines(analytics->recordFile(), analytics->eventLines()) : std::vector<std::string>{};
}

// Like expect log: a line after the one the previous expectation of its kind matched.
std::string AdCommands::expectRecord(const Command& c, bool requests) {
    const std::vector<std::string> lines = requests ? adLines() : eventLines();
    size_t& cursor = requests ? adCursor_ : eventCursor_;
    const size_t base = requests ? adBase_ : eventBase_;
    for (size_t i = cursor; i < lines.size(); ++i) {
        // Parsing without exceptions: a malformed line becomes a discarded value and is passed
        // over instead of ending the search.
        nlohmann::json j = nlohmann::json::parse(lines[i], nullptr, false);
        if (requests ? requestMatches(j, c) : (j.is_object() && j.value("name", "") == c.name)) {
            cursor = i + 1;
            return {};
        }
    }
    std::string seen;
    // At most eight lines are quoted, starting at the cursor, to keep the message short.
    for (size_t i = cursor; i < lines.size() && i < cursor + 8; ++i) seen += "\n    " + lines[i];
    return std::string(requests ? "no such request" : "no such event") + (cursor > base ? " after the last one matched" : " in this run") +
           (seen.empty() ? "; none since" : "; since then:" + seen);
}

std::string AdCommands::expectCount(const Command& c, bool requests) const {
    const size_t all = requests ? adLines().size() : eventLines().size(), base = requests ? adBase_ : eventBase_;
    // The sizes are unsigned, so a record shorter than at the start must give 0; 3 minus 5 would
    // wrap to a huge number.
    const size_t n = all > base ? all - base : 0;
    // The cursors play no part: the count covers the whole run, including lines that earlier
    // expectations matched.
    if (int64_t(n) == c.integer) return {};
    return std::to_string(n) + (requests ? " requests" : " events") + " were recorded in this run";
}

namespace {

// The commands that talk to the ad network, on a run that has one.
std::string runOnNetwork(AdNetwork& ads, const Command& c) {
    switch (c.kind) {
        case K::AdsFill: ads.setFills(c.name, true); return {};
        case K::AdsFail: ads.setFills(c.name, false); return {};
        case K::AdsClose: return ads.closeFullScreen() ? std::string() : "no full-screen ad is on screen";
        case K::AdsWatch:
            // The action is tried first; the ad on screen is examined afterwards, just to word the
            // failure.
            if (ads.watchToEnd()) return {};
            return ads.fullScreenAd()
                       ? std::string("the ad on screen is an ") + adFormatName(ads.fullScreenAd()->format()) + ", not a rewarded one"
                       : std::string("no rewarded video is on screen");
        case K::AdsOpen:
            if (ads.openFullScreen()) return {};
            return ads.fullScreenAd() ? std::string("the ") + adFormatName(ads.fullScreenAd()->format()) + " on screen has no card to open"
                                      : std::string("no full-screen ad is on screen");
        case K::ExpectAd: {
            const AdObject* up = ads.fullScreenAd();
            // "none" stands in for a format name, so a script can expect that no ad is up through
            // the same comparison.
            std::string seen = up ? adFormatName(up->format()) : "none";
            return seen == c.value ? std::string() : "the full-screen ad on screen: " + seen;
        }
        case K::ExpectBanners: {
            std::vector<std::string> sizes;
            for (const AdNetwork::OnScreen& o : ads.onScreen())
                if (!o.fullScreen) sizes.push_back(adSizeName(o.size));
            // Sorting makes the result independent of the order in which banners were shown. The
            // expected text must list the sizes in that same sorted order, with single spaces
            // between them.
            std::sort(sizes.begin(), sizes.end());
            std::string seen;
            for (const std::string& w : sizes) seen += (seen.empty() ? "" : " ") + w;
            // No banners compare as an empty string; "none" is used in the message alone.
            return seen == c.value ? std::string() : "the banners on screen: " + (seen.empty() ? std::string("none") : seen);
        }
        default: return "not an ad network command";
    }
}

}  // namespace

// A missing service is reported as a failure of the command, not skipped, so a script cannot pass
// by accident on a run without ads or analytics.
std::string AdCommands::run(const Command& c) {
    switch (c.kind) {
        case K::AdsFill:
        case K::AdsFail:
        case K::AdsClose:
        case K::AdsWatch:
        case K::AdsOpen:
        case K::ExpectAd:
        case K::ExpectBanners:
            if (AdNetwork* ads = e_.services().find<AdNetwork>()) return runOnNetwork(*ads, c);
            return "this run has no ad network";
        case K::AnalyticsAnswer:
            if (AnalyticsClient* analytics = e_.services().find<AnalyticsClient>()) {
                analytics->setAnswer(c.flag ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
                return {};
            }
            return "this run has no analytics client";
        case K::ExpectAdRequest: return expectRecord(c, true);
        case K::ExpectEvent: return expectRecord(c, false);
        case K::ExpectAdRequests: return expectCount(c, true);
        case K::ExpectEvents: return expectCount(c, false);
        default: return "not an ads or analytics command";
    }
}

}  // namespace engine
