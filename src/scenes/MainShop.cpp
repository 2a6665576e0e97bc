// The chest shop of the main scene: four chests for gems, each a button with its picture,
// name, the upgrade cards it gives, the gems a card of it costs and its price; a chest the
// gems held do not pay for shows greyed. It opens from the chest button at the top left of the
// HUD through a PopUpOpen (the game stands still while it is open) and closes with its own
// close button; a chest bought leaves for the chest scene.
#include <string>

#include "chests/ChestContent.h"
#include "chests/ChestValue.h"
#include "chests/Shop.h"
#include "core/PopUpOpen.h"
#include "core/ResourcesController.h"
#include "platform/content/Assets.h"
#include "platform/content/KeptRead.h"
#include "platform/content/Localisation.h"
#include "scenes/ChestsScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {

constexpr Color kScreenColor{20, 24, 40, 255};
constexpr Color kChestColor{46, 40, 78, 255};
constexpr Color kQuietColor{52, 58, 84, 255};

struct ShopChest {
    const char* name;
    const char* buy;
    engine::Text* Shop::*priceText;
    engine::Text* Shop::*cardsText;
    engine::Text* Shop::*worthText;
};
const ShopChest kShopChests[4] = {
    {"LuckyChest", "Shop.BuyLuckyChest", &Shop::luckyChestText, &Shop::luckyChestCardsText, &Shop::luckyChestWorthText},
    {"SilverChest", "Shop.BuySilverChest", &Shop::silverChestText, &Shop::silverChestCardsText,
     &Shop::silverChestWorthText},
    {"EpicChest", "Shop.BuyEpicChest", &Shop::epicChestText, &Shop::epicChestCardsText, &Shop::epicChestWorthText},
    {"MagicChest", "Shop.BuyMagicChest", &Shop::magicChestText, &Shop::magicChestCardsText, &Shop::magicChestWorthText},
};

/// "10–13 cards", or "13 cards" when every draw gives as many.
std::string cardsLine(Scene& scene, CardRange cards) {
    std::string fewest = cards.fewest == cards.most ? "" : std::to_string(cards.fewest) + "–";
    return fewest + withCount(scene, "Cards", cards.most);
}

/// Chest `number` on sale: a button with the chest, its name, its cards, a card's gems and
/// its price, greyed while the gems held do not pay for it.
void buildChestOnSale(Scene& scene, Object& screen, Shop& shop, const ChestContent& content, int number, float x,
                      float y) {
    const ShopChest& chest = kShopChests[number - 1];
    const std::string name = "ShopChest" + std::to_string(number);
    auto& button = makeButton(scene, &screen, name, {x, y, 240, 300}, "", chest.buy, &screen);
    button.color = kChestColor;
    button.availableWhen = [&shop, number] { return shop.Affords(number); };
    button.answersWhenUnavailable = false;
    Object& face = button.object();
    const CardRange cards = upgradeCardsOf(content, number);
    makeImage(scene, &face, name + "Picture", {x + 60, y + 8, 120, 120}, chestPicture(number));
    makeText(scene, &face, name + "Name", {x + 8, y + 130, 224, 36}, label(scene, chest.name), 24);
    shop.*chest.cardsText = &makeText(scene, &face, name + "Cards", {x + 8, y + 168, 224, 28}, cardsLine(scene, cards), 22);
    shop.*chest.worthText =
        &makeText(scene, &face, name + "Worth", {x + 8, y + 198, 224, 26},
                  content::withValue(label(scene, "GemsACard"),
                                     withCount(scene, "Gems", gemsPerCard(shop.priceOf(number), cards))),
                  18);
    makeImage(scene, &face, name + "GemIcon", {x + 70, y + 238, 34, 34}, "gem");
    shop.*chest.priceText =
        &makeText(scene, &face, name + "Price", {x + 110, y + 234, 110, 40}, "0", 30, engine::Text::Align::Left);
}

/// A hidden notice on the pop-up stack: a title, a line, maybe a second one, and an OK button bound to `close`.
Object& buildNotice(Scene& scene, const std::string& name, const char* title, std::string line, std::string close, Object& screen,
                    engine::Text** lineText = nullptr, engine::Text** secondLine = nullptr) {
    Object& notice = makePopUp(scene, name, {50, 340, 440, 290}, label(scene, title));
    auto& text = makeText(scene, &notice, name + "Line", {70, 404, 400, 76}, std::move(line), 22);
    if (lineText) *lineText = &text;
    if (secondLine) *secondLine = &makeText(scene, &notice, name + "Line2", {60, 484, 420, 40}, "", 20);
    auto& ok = makeButton(scene, &notice, name + "Close", {190, 546, 160, 60}, label(scene, "OK"), std::move(close),
                          &screen);
    joinPopUps(notice, &ok);
    return notice;
}

/// The chest button at the top left, under the wave bar; its PopUpOpen opens the shop.
Object& buildShopButton(Scene& scene, MainSceneParts& parts, Object& screen, engine::AudioSource* click) {
    const Rect rect{6, 104, 78, 76};
    auto& button = makeButton(scene, parts.hud, "ShopButton", rect, "", "PopUpOpen.OpenMenu");
    Object& opener = button.object();
    button.target = &opener;
    makeImage(scene, &opener, "ShopButtonPicture", {rect.x + rect.w / 2 - 20, rect.y + 4, 40, 40}, chestPicture(1));
    makeText(scene, &opener, "ShopButtonCaption", {rect.x, rect.y + 42, rect.w, 24}, label(scene, "Shop"), 18);
    auto& open = opener.addComponent<PopUpOpen>();
    open.menu = &screen;
    open.closeSound = click;
    return opener;
}

}  // namespace

void buildChestShop(Scene& scene, MainSceneParts& parts) {
    Object& screen = *parts.chestShop;
    if (auto* panel = screen.getComponent<engine::Panel>()) panel->color = kScreenColor;  // the board does not show through
    auto& shop = screen.addComponent<Shop>();
    shop.buyOk = &makeSound(scene, "buyOk");
    shop.errorSound = &makeSound(scene, "error");
    engine::AudioSource* click = &makeSound(scene, "click");

    makeImage(scene, &screen, "ShopGoldIcon", {40, 80, 32, 32}, "gold");
    makeImage(scene, &screen, "ShopGemIcon", {340, 80, 32, 32}, "gem");
    makeText(scene, &screen, "ShopTitle", {0, 126, 540, 50}, label(scene, "ChestShop"), 36);
    const LoadedChests& chests = content::keptRead(content::assetsDir() / "chests.json", [](const std::filesystem::path& file) { return loadChestsOrBuiltIn(file); });
    for (int number = 1; number <= 4; ++number)
        buildChestOnSale(scene, screen, shop, chests.content, number, number % 2 == 1 ? 20.0f : 280.0f, number <= 2 ? 190.0f : 506.0f);

    auto& terms = makeButton(scene, &screen, "TermsButton", {20, 824, 500, 40}, label(scene, "PrivacyPolicy"),
                             "Shop.TermsButton", &screen);
    terms.color = kQuietColor;
    Object& opener = buildShopButton(scene, parts, screen, click);
    joinPopUps(screen, &makeButton(scene, &screen, "ChestShopClose", {190, 880, 160, 60}, label(scene, "Close"),
                                   "PopUpOpen.CloseMenu", &opener));

    shop.errorPopUp = &buildNotice(scene, "ShopNotEnoughGems", "NotEnoughGems", label(scene, "GemsFromPlay"),
                                   "Shop.ClosePopUp", screen);
    joinPopUps(*shop.errorPopUp).fadesAfter(kNoticeSeconds + 0.6f);  // a line to read
    shop.goldPopUp = &buildNotice(scene, "ShopNotEnoughGold", "NotEnoughGold", label(scene, "GoldBuysDice"),
                                  "Shop.GoldClosePopUp", screen);
    shop.privacyPage.notice = &buildNotice(scene, "ShopNoBrowser", "PrivacyPolicy", "", "Shop.BrowserClosePopUp", screen,
                                           &shop.privacyPage.reasonText, &shop.privacyPage.addressText);
    shop.privacyPage.errorSound = shop.errorSound;
}

}  // namespace dw::scenes
