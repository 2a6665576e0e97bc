#pragma once
// The chest shop, a panel of the main scene opened and closed through its PopUpOpen (the
// game stands still while it is open). A chest bought takes its price from the gems at once
// and stores the new balance, records the chest's number and goes to the chest scene; too
// few gems show the error notice and change nothing. Prices are set when the panel starts.
// Each chest shows the upgrade cards it gives and the gems a card of it costs, so chests can
// be compared; a chest the gems held do not pay for shows greyed and the window lets no
// press through.
// The terms button shows the maker's privacy policy in the player's browser; when no browser
// can show it, a notice gives the address instead.
#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "services/PrivacyPage.h"

namespace dw {

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class Shop : public engine::Component {
    DW_COMPONENT(Shop)
public:
    static constexpr std::int32_t kLuckyChestPrice = 70;
    static constexpr std::int32_t kSilverChestPrice = 140;
    static constexpr std::int32_t kEpicChestPrice = 210;
    static constexpr std::int32_t kMagicChestPrice = 420;

    // The prices from the start: a press in the frame the panel opens, before its start
    // has run, pays the full price all the same.
    GuardedInt luckyChest{kLuckyChestPrice};
    GuardedInt silverChest{kSilverChestPrice};
    GuardedInt epicChest{kEpicChestPrice};
    GuardedInt magicChest{kMagicChestPrice};
    engine::Text* luckyChestText = nullptr;
    engine::Text* silverChestText = nullptr;
    engine::Text* epicChestText = nullptr;
    engine::Text* magicChestText = nullptr;
    // What each chest gives ("10–13 cards") and what a card of it costs ("6 gems a card").
    engine::Text *luckyChestCardsText = nullptr, *silverChestCardsText = nullptr, *epicChestCardsText = nullptr,
                 *magicChestCardsText = nullptr;
    engine::Text *luckyChestWorthText = nullptr, *silverChestWorthText = nullptr, *epicChestWorthText = nullptr,
                 *magicChestWorthText = nullptr;
    engine::Object* errorPopUp = nullptr;  ///< the gems are short
    engine::Object* goldPopUp = nullptr;   ///< a second notice, hidden by GoldClosePopUp; the shop never shows it
    PrivacyPage privacyPage;               ///< its notice: no browser could show the privacy policy
    engine::AudioSource* buyOk = nullptr;
    engine::AudioSource* errorSound = nullptr;

    void RefreshPrice();
    void BuyLuckyChest();
    void BuySilverChest();
    void BuyEpicChest();
    void BuyMagicChest();
    void ClosePopUp();
    void GoldClosePopUp();
    void TermsButton();
    void BrowserClosePopUp();

    /// The price of chest `number` (1 to 4) in gems; 0 for another number.
    std::int32_t priceOf(int chestNumber) const;
    /// True when the gems held pay for chest `number`.
    bool Affords(int chestNumber) const;

    void start() override;
    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    void Buy(std::int32_t chestNumber, std::int32_t price);
    bool bought_ = false;  ///< a chest was bought and the scene is being left: nothing more is sold
};

}  // namespace dw
