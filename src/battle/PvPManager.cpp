/*
 * Keeps the hub's labels in step with the shared game state and controls entry to the fights. The
 * figures are loaded once at the start, then compared every frame, with text rebuilt only on a
 * change. An entry button passes through Enter, which checks the balance, to CheckInternet, which
 * waits for the server, takes the payment, saves it and opens the loading panel. The panel's own
 * active state then takes over from testPending_ in blocking further presses.
 */
#include "battle/PvPManager.h"

#include <string>

#include "battle/ServerCheck.h"
#include "core/Allowances.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
// Kept apart from show: the write is rare, and inlined it would make every frame's
// comparison save and restore the registers the copy needs.
[[gnu::cold, gnu::noinline]] void rewrite(engine::Text& text, const std::string& value) { text.text = value; }
// A label is a few characters: comparing them here costs less than a call to memcmp.
bool sameWords(const std::string& a, const std::string& b) {
    // Equal lengths must be established first, as the loop indexes both strings by the size of the
    // first.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// Compared every frame, as another hand (the console) may have written the label.
void show(engine::Text* text, const std::string& value) {
    if (text && !sameWords(text->text, value)) [[unlikely]]
        rewrite(*text, value);
}
void setShown(engine::Object* panel, bool shown) {
    if (panel) panel->setActive(shown);
}
}  // namespace

void PvPManager::start() {
    store::GuardedPrefs& store = engine().guardedPrefs();
    gameState(engine()).PvPManager.energy = keys::Energy.read(store);
    gameState(engine()).PvPManager.winning = keys::Winning.read(store);
    gameState(engine()).PvPManager.losing = keys::Losing.read(store);
    RefreshText();
}

void PvPManager::update() { RefreshText(); }

void PvPManager::RefreshText() {
    auto& pvp = gameState(engine()).PvPManager;
    const std::int32_t winning = pvp.winning, losing = pvp.losing;
    // With no fight recorded the stored percentage is left as it is.
    if (winning != 0 || losing != 0) {
        // Single precision, as the record has always been shown; a sum of 0 (an edited
        // save) keeps the last share rather than dividing by nothing.
        float fights = static_cast<float>(winning) + static_cast<float>(losing);
        if (fights != 0) {
            // The share is cut, not rounded: 2 won and 1 lost give 66.67, stored as 66.
            float share = static_cast<float>(winning) / fights * 100.0f;
            // Converting a float outside the 32-bit range to an integer is undefined, and counts
            // of opposite sign can produce a very large share, so such a result leaves the
            // percentage unchanged.
            if (share > -2147483520.0f && share < 2147483520.0f) pvp.winPercent = static_cast<std::int32_t>(share);
        }
    }
    const Shown now{pvp.energy.get(), winning, losing, pvp.winPercent.get()};
    // An empty shown_ differs from every set of figures, so the first call always builds the
    // words.
    if (shown_ != now) {
        shown_ = now;
        energyWords_ = std::to_string(now.energy);
        winningWords_ = std::to_string(now.winning);
        losingWords_ = std::to_string(now.losing);
        winPercentWords_ = std::to_string(now.winPercent) + "%";
    }
    show(energyText, energyWords_);
    show(energyTopText, energyWords_);
    show(winningText, winningWords_);
    show(losingText, losingWords_);
    show(winPercentText, winPercentWords_);
}

void PvPManager::BattleLoading() { Enter(loadingBattle); }
void PvPManager::RaidLoading() { Enter(loadingRaid); }

// The flag covers the wait for the server and the active panel covers the countdown. CheckInternet
// clears the one and activates the other without suspending in between, so a successful entry
// leaves no gap; after a failed request both are false and the buttons work again.
bool PvPManager::entering() const {
    return testPending_ || (loadingBattle && loadingBattle->activeSelf()) || (loadingRaid && loadingRaid->activeSelf());
}

void PvPManager::Enter(engine::Object* loadingPanel) {
    if (entering()) return;
    // A balance of exactly 10 is enough. Nothing is deducted here, since the request may still
    // fail.
    if (gameState(engine()).PvPManager.energy >= kEntryCost) startSequence(CheckInternet(loadingPanel));
    else OpenNotEnergy();
}

engine::Sequence PvPManager::CheckInternet(engine::Object* loadingPanel) {
    testPending_ = true;
    // The sequence holds its own shared pointer, which keeps the request alive until its outcome
    // has been read after the wait.
    std::shared_ptr<web::WebRequest> check = battle::checkServer(engine());
    co_await engine::waitFor(check);
    testPending_ = false;
    if (check->failed()) {
        setShown(errorNetwork, true);
        co_return;
    }
    // Payment comes only after the server has answered, so a failed connection costs nothing. A
    // balance of 25 becomes 15 and is written to the store before the panel opens.
    gameState(engine()).PvPManager.energy -= kEntryCost;
    keys::Energy.write(engine().guardedPrefs(), gameState(engine()).PvPManager.energy);
    setShown(loadingPanel, true);
}

void PvPManager::Energy100() {
    // A refused allowance leaves both the balance and the store untouched.
    if (!takeAllowance(engine(), Allowance::EnergyTopUp)) return;
    gameState(engine()).PvPManager.energy += kEnergyGift;
    keys::Energy.write(engine().guardedPrefs(), gameState(engine()).PvPManager.energy);
}

void PvPManager::EnergyTopUp() {
    // At 9 energy the gift raises the balance to 109; at 10 the call does nothing and uses up no
    // allowance.
    if (gameState(engine()).PvPManager.energy < kEntryCost) Energy100();
}

void PvPManager::OpenNotEnergy() { setShown(notEnergy, true); }
void PvPManager::CloseNotEnergy() { setShown(notEnergy, false); }
void PvPManager::CloseErrorNetwork() { setShown(errorNetwork, false); }

void PvPManager::reflect(engine::Reflection& r) {
    r.field("energyText", &energyText);
    r.field("energyTopText", &energyTopText);
    r.field("winningText", &winningText);
    r.field("losingText", &losingText);
    r.field("winPercentText", &winPercentText);
    r.field("loadingBattle", &loadingBattle);
    r.field("loadingRaid", &loadingRaid);
    r.field("errorNetwork", &errorNetwork);
    r.field("notEnergy", &notEnergy);
    r.field("testPending", &testPending_);
    r.operation("RefreshText", [this] { RefreshText(); });
    r.operation("BattleLoading", [this] { BattleLoading(); });
    r.operation("RaidLoading", [this] { RaidLoading(); });
    // This operation and the next skip the balance check in Enter but still respect a pending test
    // or an open loading panel.
    r.operation("CheckInternetBattle", [this] { if (!entering()) startSequence(CheckInternet(loadingBattle)); });
    r.operation("CheckInternetRaid", [this] { if (!entering()) startSequence(CheckInternet(loadingRaid)); });
    r.operation("Energy100", [this] { Energy100(); });
    r.operation("EnergyTopUp", [this] { EnergyTopUp(); });
    r.operation("OpenNotEnergy", [this] { OpenNotEnergy(); });
    r.operation("CloseNotEnergy", [this] { CloseNotEnergy(); });
    r.operation("CloseErrorNetwork", [this] { CloseErrorNetwork(); });
}

}  // namespace dw
