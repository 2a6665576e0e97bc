#include "chests/Shop.h"

#include <string>

#include "core/SaveKeys.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/services/SystemBrowser.h"

namespace dw {

namespace {
using content::WordIDs;
using services::BrowserOutcome;

void play(engine::AudioSource* sound) {
    if (sound) sound->play();
}
void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}
void show(engine::Text* text, std::int32_t value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

void Shop::start() { RefreshPrice(); }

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

void Shop::BuyLuckyChest() { Buy(1, luckyChest); }
void Shop::BuySilverChest() { Buy(2, silverChest); }
void Shop::BuyEpicChest() { Buy(3, epicChest); }
void Shop::BuyMagicChest() { Buy(4, magicChest); }

// The chest scene replaces this one at the end of the frame; a second press before then
// (a double tap) would pay a second time for the one chest that opens.
void Shop::Buy(std::int32_t chestNumber, std::int32_t price) {
    if (bought_) return;
    if (ResourcesControllerState::gem >= price) {
        bought_ = true;
        play(buyOk);
        engine().setTimeScale(1);
        ResourcesControllerState::gem -= price;
        keys::Gem.write(engine().guardedPrefs(), ResourcesControllerState::gem);
        LevelManagerState::chest = chestNumber;
        engine().loadScene("Chests");
    } else {
        setShown(errorPopUp, true);
        play(errorSound);
    }
}

void Shop::ClosePopUp() { setShown(errorPopUp, false); }
void Shop::GoldClosePopUp() { setShown(goldPopUp, false); }
void Shop::BrowserClosePopUp() { setShown(browserPopUp, false); }

void Shop::TermsButton() {
    const std::string& address = engine().services().privacyPolicy;
    services::SystemBrowser* browser = engine().services().browser;
    BrowserOutcome outcome = browser ? browser->open(address) : BrowserOutcome::NoOpener;
    if (outcome != BrowserOutcome::Opening) tellBrowserProblem(outcome, address);
}

// An opener that started but found no browser says so a moment later.
void Shop::update() {
    if (services::SystemBrowser* browser = engine().services().browser)
        if (auto failure = browser->takeLateFailure()) tellBrowserProblem(*failure, browser->lastAddress());
}

void Shop::tellBrowserProblem(BrowserOutcome outcome, const std::string& address) {
    auto word = [this](WordIDs id) {
        const content::Localisation* words = engine().services().localisation;
        return words ? words->text(id) : std::string(content::wordName(id));
    };
    std::string why = outcome == BrowserOutcome::NotWebAddress ? word(WordIDs::NotWebAddress)
                      : outcome == BrowserOutcome::NoOpener    ? word(WordIDs::NoBrowser) + " " + word(WordIDs::PageIsAt)
                                                               : word(WordIDs::BrowserFailed) + " " + word(WordIDs::PageIsAt);
    if (browserText) browserText->text = why;
    if (browserAddressText) browserAddressText->text = address.empty() ? "-" : address;
    setShown(browserPopUp, true);
    play(errorSound);
}

void Shop::reflect(engine::Reflection& r) {
    r.field("luckyChest", &luckyChest);
    r.field("silverChest", &silverChest);
    r.field("epicChest", &epicChest);
    r.field("magicChest", &magicChest);
    r.field("luckyChestText", &luckyChestText);
    r.field("silverChestText", &silverChestText);
    r.field("epicChestText", &epicChestText);
    r.field("magicChestText", &magicChestText);
    r.field("errorPopUp", &errorPopUp);
    r.field("goldPopUp", &goldPopUp);
    r.field("browserPopUp", &browserPopUp);
    r.field("browserText", &browserText);
    r.field("browserAddressText", &browserAddressText);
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
