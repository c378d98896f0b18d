#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/ui/graphic.h"

// The player's five currencies, kept in the stored settings under "Gem",
// "Cash", "Gold", "Diamond" and "Points". A scene that shows or changes a
// currency carries one of these and says which currencies it uses; the
// component keeps no copy of a balance.
class GamePlayerPrefs : public engine::Component {
public:
    static engine::Handle<GamePlayerPrefs> Instance;

    // What a first-time player starts with.
    static constexpr int32_t kStartGem = 300;
    static constexpr int32_t kStartCash = 0;
    static constexpr int32_t kStartGold = 100;
    static constexpr int32_t kStartDiamond = 200;
    static constexpr int32_t kStartPoints = 500;

    bool isUsingGem = false;
    bool isUsingCash = false;
    bool isUsingGold = false;
    bool isUsingDiamond = false;
    bool isUsingPoints = false;
    engine::Handle<engine::Text> m_Diamond;
    engine::Handle<engine::Text> m_Cash;
    engine::Handle<engine::Text> m_Points;
    engine::Handle<engine::Text> m_Gem;
    engine::Handle<engine::Text> m_Gold;

    // Each makes sure its currency has a stored balance, then logs it ("Gem300").
    void Gem();
    void Cash();
    void Gold();
    void Diamond();
    void Points();
    void ShowCash();

    void AddGem(int count);
    void SubGem(int count);
    void AddCash(int count);
    void SubCash(int count);
    void AddGold(int count);
    void SubGold(int count);
    void AddDiamond(int count);
    void SubDiamond(int count);
    void AddPoints(int count);
    void SubPoints(int count);

    // Erases every stored key: balances, progress, the rating answer, consent,
    // weapon properties and owned weapons.
    void ClearData();

    // Balances wrap around at 32 bits, computed unsigned so nothing overflows.
    static int32_t wrappingAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static int32_t wrappingSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

    static void describe(engine::Describe<GamePlayerPrefs>& d);

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void ensureBalance(const std::string& key, int32_t start);
    void change(const std::string& key, int32_t delta, bool subtract);
};
