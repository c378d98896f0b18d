/*
 * Keeps the currency balances in the engine's stored settings and changes them there. On start the
 * component publishes itself through Instance and gives each currency its scene uses a stored
 * balance. The public methods are thin: the ones named after a currency go through ensureBalance,
 * the Add and Sub ones through change, and both helpers log the result read back from the store.
 * As no balance is cached, several components in turn work on the same numbers.
 */
#include "state/game_player_prefs.h"

#include "platform/core/engine.h"
#include "state/constants.h"

engine::Handle<GamePlayerPrefs> GamePlayerPrefs::Instance;

void GamePlayerPrefs::describe(engine::Describe<GamePlayerPrefs>& d) {
    d.field("isUsingGem", &GamePlayerPrefs::isUsingGem)
        .field("isUsingCash", &GamePlayerPrefs::isUsingCash)
        .field("isUsingGold", &GamePlayerPrefs::isUsingGold)
        .field("isUsingDiamond", &GamePlayerPrefs::isUsingDiamond)
        .field("isUsingPoints", &GamePlayerPrefs::isUsingPoints)
        .field("m_Diamond", &GamePlayerPrefs::m_Diamond)
        .field("m_Cash", &GamePlayerPrefs::m_Cash)
        .field("m_Points", &GamePlayerPrefs::m_Points)
        .field("m_Gem", &GamePlayerPrefs::m_Gem)
        .field("m_Gold", &GamePlayerPrefs::m_Gold)
        .operation("Gem", &GamePlayerPrefs::Gem)
        .operation("Cash", &GamePlayerPrefs::Cash)
        .operation("Gold", &GamePlayerPrefs::Gold)
        .operation("Diamond", &GamePlayerPrefs::Diamond)
        .operation("Points", &GamePlayerPrefs::Points)
        .operation("ShowCash", &GamePlayerPrefs::ShowCash)
        .operation("AddGem", &GamePlayerPrefs::AddGem)
        .operation("SubGem", &GamePlayerPrefs::SubGem)
        .operation("AddCash", &GamePlayerPrefs::AddCash)
        .operation("SubCash", &GamePlayerPrefs::SubCash)
        .operation("AddGold", &GamePlayerPrefs::AddGold)
        .operation("SubGold", &GamePlayerPrefs::SubGold)
        .operation("AddDiamond", &GamePlayerPrefs::AddDiamond)
        .operation("SubDiamond", &GamePlayerPrefs::SubDiamond)
        .operation("AddPoints", &GamePlayerPrefs::AddPoints)
        .operation("SubPoints", &GamePlayerPrefs::SubPoints)
        .operation("ClearData", &GamePlayerPrefs::ClearData);
}

void GamePlayerPrefs::onStart() {
    // The latest component to start takes over Instance, which is where ResetProgress looks for
    // its wallet.
    Instance = this;
    if (isUsingGem) Gem();
    if (isUsingCash) {
        // The balance has to be stored before it is shown; the other way round a first-time
        // player's label would rest on ShowCash's own fallback of 0.
        Cash();
        ShowCash();
    }
    if (isUsingGold) Gold();
    if (isUsingDiamond) Diamond();
    if (isUsingPoints) Points();
}

void GamePlayerPrefs::onDestroy() {
    // A newer component may have started before this one is destroyed. The check keeps the old one
    // from clearing the newer one's entry.
    if (Instance.get() == this) Instance = nullptr;
}

// The key's name doubles as the currency's name in the log.
void GamePlayerPrefs::ensureBalance(const std::string& key, int32_t start) {
    engine::Prefs& prefs = engine().prefs();
    // The test is for the key, not the amount: a player who spent everything keeps 0 and is not
    // given the start amount again.
    prefs.setInt(key, prefs.hasKey(key) ? prefs.getInt(key) : start);
    engine().log().write(key + std::to_string(prefs.getInt(key)));
}

// There is no floor at zero: taking 50 from 30 stores -20, so a caller that must not overdraw
// checks the balance first.
void GamePlayerPrefs::change(const std::string& key, int32_t delta, bool subtract) {
    engine::Prefs& prefs = engine().prefs();
    // A missing key counts as 0, not as the start amount. Adding 10 gems before Gem() has run
    // stores 10, and ensureBalance then leaves that 10 alone instead of giving 300.
    const int32_t old = prefs.getInt(key, 0);
    prefs.setInt(key, subtract ? wrappingSub(old, delta) : wrappingAdd(old, delta));
    engine().log().write(key + std::to_string(prefs.getInt(key)));
}

void GamePlayerPrefs::Gem() { ensureBalance(Constants::Gem, kStartGem); }
void GamePlayerPrefs::Cash() { ensureBalance(Constants::Cash, kStartCash); }
void GamePlayerPrefs::Gold() { ensureBalance(Constants::Gold, kStartGold); }
void GamePlayerPrefs::Diamond() { ensureBalance(Constants::Diamond, kStartDiamond); }
void GamePlayerPrefs::Points() { ensureBalance(Constants::Points, kStartPoints); }

// Copies the stored cash into the label. AddCash and SubCash do not call it, so the label changes
// when this is called again.
void GamePlayerPrefs::ShowCash() {
    const std::string shown = std::to_string(engine().prefs().getInt(Constants::Cash, 0));
    if (m_Cash)
        m_Cash->setText(shown);
    else
        engine().log().write("No Cash Text Found");
}

void GamePlayerPrefs::AddGem(int count) { change(Constants::Gem, count, false); }
void GamePlayerPrefs::SubGem(int count) { change(Constants::Gem, count, true); }
void GamePlayerPrefs::AddCash(int count) { change(Constants::Cash, count, false); }
void GamePlayerPrefs::SubCash(int count) { change(Constants::Cash, count, true); }
void GamePlayerPrefs::AddGold(int count) { change(Constants::Gold, count, false); }
void GamePlayerPrefs::SubGold(int count) { change(Constants::Gold, count, true); }
void GamePlayerPrefs::AddDiamond(int count) { change(Constants::Diamond, count, false); }
void GamePlayerPrefs::SubDiamond(int count) { change(Constants::Diamond, count, true); }
void GamePlayerPrefs::AddPoints(int count) { change(Constants::Points, count, false); }
void GamePlayerPrefs::SubPoints(int count) { change(Constants::Points, count, true); }

void GamePlayerPrefs::ClearData() {
    engine::Prefs& prefs = engine().prefs();
    // This drops keys that belong to other code too, so a caller that wants to keep one reads it
    // beforehand, as ConfirmReset does. Start amounts come back when ensureBalance next runs;
    // until then change counts from 0.
    prefs.deleteAll();
    // A reset the player asked for must hold even if the game is killed
    // before it quits normally: the next start asks for consent again.
    prefs.flushSoon();
}
