/*
 * Sells chests for gems and hands the bought one to the chest scene. The four buy methods pass
 * their chest number and current price to one shared method, which checks the balance, takes and
 * stores the payment and then grants the chest. Prices live in guarded fields that are set from
 * the constants and shown by the refresh. The remaining methods hide notices or pass calls on to
 * the privacy page.
 */
#include "chests/Shop.h"

#include <string>

#include "core/ChestGrant.h"
#include "core/SaveKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {
void play(engine::AudioSource* sound) {
    if (sound) sound->play();
}
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
void show(engine::Text* text, std::int32_t value) {
    // Texts are optional: a price whose text is not wired up still applies, it is just not shown.
    if (text) text->text = std::to_string(value);
}
}  // namespace

void Shop::start() { RefreshPrice(); }

// Puts the constants back into the fields before showing them, so a price changed in a field since
// then is lost.
void Shop::RefreshPrice() {
    luckyChest = kLuckyChestPrice;
    silverChest = kSilverChestPrice;
    epicChest = kEpicChestPrice;
    magicChest = kMagicChestPrice;
    show(luckyChestText, luckyChest);
    show(silverChestText, silverChest);
    show(epicChestText, epicChest);
    show(magicChestText, magicChest);
}

// Reads the fields and not the constants, so it agrees with what the buy methods charge.
std::int32_t Shop::priceOf(int chestNumber) const {
    switch (chestNumber) {
        case 1: return luckyChest;
        case 2: return silverChest;
        case 3: return epicChest;
        case 4: return magicChest;
        default: return 0;
    }
}

bool Shop::Affords(int chestNumber) const {
    // The range check is needed because priceOf gives 0 for an unknown number, a price that a
    // balance of 0 gems would already meet.
    return chestNumber >= 1 && chestNumber <= 4 && gameState(engine()).ResourcesController.gem >= priceOf(chestNumber);
}

// These are also reachable by name as operations and do not ask Affords, so Buy has to check the
// balance itself.
void Shop::BuyLuckyChest() { Buy(1, luckyChest); }
void Shop::BuySilverChest() { Buy(2, silverChest); }
void Shop::BuyEpicChest() { Buy(3, epicChest); }
void Shop::BuyMagicChest() { Buy(4, magicChest); }

// The chest scene replaces this one at the end of the frame; a second press before then
// (a double tap) would pay a second time for the one chest that opens.
void Shop::Buy(std::int32_t chestNumber, std::int32_t price) {
    if (bought_) return;
    // An exact balance is enough: 70 gems buy the lucky chest at 70 and leave 0, while 69 lead to
    // the notice.
    if (gameState(engine()).ResourcesController.gem >= price) {
        // Nothing in this class sets the flag back, so one Shop sells at most one chest. It is set
        // only on a payment, so a press with too few gems can be repeated.
        bought_ = true;
        play(buyOk);
        gameState(engine()).ResourcesController.gem -= price;
        // The reduced balance is written before the chest is granted, so the store already has the
        // payment when grantChest runs.
        keys::Gem.write(engine().guardedPrefs(), gameState(engine()).ResourcesController.gem);
        grantChest(engine(), chestNumber);  // kept in the save in the frame of the payment
    } else {
        setShown(errorPopUp, true);
        play(errorSound);
    }
}

void Shop::ClosePopUp() { setShown(errorPopUp, false); }
void Shop::GoldClosePopUp() { setShown(goldPopUp, false); }
void Shop::BrowserClosePopUp() { privacyPage.closeNotice(); }

void Shop::TermsButton() { privacyPage.open(engine()); }

// An opener that started but found no browser says so a moment later.
void Shop::update() { privacyPage.tellLateFailure(engine()); }

void Shop::reflect(engine::Reflection& r) {
    r.field("luckyChest", &luckyChest);
    r.field("silverChest", &silverChest);
    r.field("epicChest", &epicChest);
    r.field("magicChest", &magicChest);
    r.field("luckyChestText", &luckyChestText);
    r.field("silverChestText", &silverChestText);
    r.field("epicChestText", &epicChestText);
    r.field("magicChestText", &magicChestText);
    r.field("luckyChestCardsText", &luckyChestCardsText);
    r.field("silverChestCardsText", &silverChestCardsText);
    r.field("epicChestCardsText", &epicChestCardsText);
    r.field("magicChestCardsText", &magicChestCardsText);
    r.field("luckyChestWorthText", &luckyChestWorthText);
    r.field("silverChestWorthText", &silverChestWorthText);
    r.field("epicChestWorthText", &epicChestWorthText);
    r.field("magicChestWorthText", &magicChestWorthText);
    r.field("errorPopUp", &errorPopUp);
    r.field("goldPopUp", &goldPopUp);
    // The browser notice's three widgets live in the privacy page, and are exposed here under the
    // shop's own field names.
    r.field("browserPopUp", &privacyPage.notice);
    r.field("browserText", &privacyPage.reasonText);
    r.field("browserAddressText", &privacyPage.addressText);
    r.field("buyOk", &buyOk);
    r.field("errorSound", &errorSound);
    r.operation("RefreshPrice", [this] { RefreshPrice(); });
    r.operation("BuyLuckyChest", [this] { BuyLuckyChest(); });
    r.operation("BuySilverChest", [this] { BuySilverChest(); });
    r.operation("BuyEpicChest", [this] { BuyEpicChest(); });
    r.operation("BuyMagicChest", [this] { BuyMagicChest(); });
    r.operation("ClosePopUp", [this] { ClosePopUp(); });
    r.operation("GoldClosePopUp", [this] { GoldClosePopUp(); });
    r.operation("TermsButton", [this] { TermsButton(); });
    r.operation("BrowserClosePopUp", [this] { BrowserClosePopUp(); });
}

}  // namespace dw
