// The chest scene. The chest stands at the top; its cards appear below it in rows of three
// (a shorter last row centred) as the chest opens, each with its picture and what it
// grants; the claim button comes last. Each card is an object made from a template of the
// chest content: its grant component with the card's amounts, and its face.
#include "scenes/ChestsScene.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "chests/CardArmy.h"
#include "chests/CardReward.h"
#include "chests/CardRewardEnergy.h"
#include "chests/CardRewardGem.h"
#include "chests/CardRewardGold.h"
#include "chests/ChestAnimation.h"
#include "chests/ChestContent.h"
#include "chests/ChestCreate.h"
#include "chests/ChestOpeners.h"
#include "platform/content/Assets.h"
#include "platform/engine/Camera.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {

using content::WordIDs;

// Three cards and two gaps take 3 * 160 + 2 * 15 = 510 of the canvas width of 540, leaving 15 at
// each side; a wider card or gap soon pushes a full row off the canvas.
constexpr float kCardWidth = 160;
constexpr float kCardHeight = 225;
constexpr float kCardGap = 15;
// The first row starts 30 below the chest's lower edge at 300. Rows step by 225 + 15 = 240, so a
// second row ends at 795, above the claim button at 850, while a third would start at 810 and run
// under it.
constexpr float kFirstRowY = 330;
constexpr int kCardsPerRow = 3;
constexpr Rect kChestRect{170, 100, 200, 200};
constexpr Color kBackground{26, 22, 46, 255};

// --- Cards ----------------------------------------------------------------------------

engine::Component& addGrant(Object& card, const std::string& grant) {
    // The grant is chosen by comparing type names; whatever matches none of the four becomes an
    // energy card. faceColour ends in the same fallback, so a new grant needs a branch in both.
    if (grant == CardReward::kTypeName) return card.addComponent<CardReward>();
    if (grant == CardArmy::kTypeName) return card.addComponent<CardArmy>();
    if (grant == CardRewardGold::kTypeName) return card.addComponent<CardRewardGold>();
    if (grant == CardRewardGem::kTypeName) return card.addComponent<CardRewardGem>();
    return card.addComponent<CardRewardEnergy>();
}

// Finds the member by its name through reflection and writes the amount into it. If the component
// has no such field, or the field is not a GuardedInt, nothing is written and nothing is reported,
// though the face still shows the amount from the template.
void setAmount(engine::Component& grant, const std::string& field, std::int32_t amount) {
    if (const engine::FieldRef* ref = grant.reflection().findField(field))
        if (auto* value = std::get_if<store::GuardedInt*>(ref)) **value = amount;
}

/// What a card's amount is called on its face.
std::string nameOf(Scene& scene, const std::string& field) {
    // clang-format off
    static const std::vector<std::pair<std::string_view, WordIDs>> names{
        {"builder", WordIDs::BuilderLevel}, {"damage", WordIDs::Damage},       {"attackSpeed", WordIDs::AttackSpeed},
        {"income", WordIDs::OfflineEarnings}, {"bullet", WordIDs::Bulletpershot}, {"army1", WordIDs::Tiger},
        {"army2", WordIDs::Serenity},       {"army3", WordIDs::Falcon},       {"army4", WordIDs::Prometheus},
        {"gold", WordIDs::Gold},            {"gem", WordIDs::Gems}};
    // clang-format on
    for (auto& [name, word] : names)
        if (name == field) return wordOf(scene, word);
    // Energy has no entry in the table, so it is named here, and so is any field name the table
    // lacks.
    return label(scene, "Energy");
}

/// What a card calls its amount: a tower track by its short name, the face being narrow.
std::string cardNameOf(Scene& scene, const std::string& field) {
    // Only the tower tracks have short names; the army types, gold, gems and energy go on to
    // nameOf for their usual word.
    static const std::vector<std::pair<std::string_view, std::string_view>> shortNames{
        {"builder", "ShortBuilder"}, {"damage", "ShortDamage"}, {"attackSpeed", "ShortAttackSpeed"}, {"income", "ShortIncome"}, {"bullet", "ShortBullets"}};
    for (auto& [name, shortName] : shortNames)
        if (name == field) return label(scene, shortName);
    return nameOf(scene, field);
}

Color faceColour(const std::string& grant) {
    if (grant == CardReward::kTypeName) return {48, 86, 170, 255};
    if (grant == CardArmy::kTypeName) return {146, 52, 70, 255};
    if (grant == CardRewardGold::kTypeName) return {168, 124, 28, 255};
    if (grant == CardRewardGem::kTypeName) return {28, 126, 156, 255};
    return {190, 104, 30, 255};
}

// Tower and army grants count cards, so their single-amount face gets the extra "Cards" caption;
// gold, gems and energy are plain sums.
bool givesCards(const std::string& grant) { return grant == CardReward::kTypeName || grant == CardArmy::kTypeName; }

/// The face of a card, laid out at the canvas origin; the chest moves it to its place.
void buildFace(Scene& scene, Object& card, const CardTemplate& spec) {
    // The rectangles start at 0, 0, and the later children lie over the earlier ones' area:
    // coloured face, pale inner panel, then the picture.
    makePanel(scene, &card, "Face", {0, 0, kCardWidth, kCardHeight}, faceColour(spec.grant));
    makePanel(scene, &card, "Inner", {6, 6, kCardWidth - 12, 96}, {255, 255, 255, 40});
    makeImage(scene, &card, "Picture", {36, 10, 88, 88}, spec.picture);
    // One amount gets the large layout. Any other number, none included, goes on to the titled
    // list below.
    if (spec.amounts.size() == 1) {
        const auto& [field, amount] = spec.amounts.front();
        makeText(scene, &card, "Amount", {0, 106, kCardWidth, 48}, "+" + std::to_string(amount), 40);
        makeText(scene, &card, "Name", {6, 156, kCardWidth - 12, 32}, cardNameOf(scene, field), 22);
        if (givesCards(spec.grant)) makeText(scene, &card, "Kind", {0, 190, kCardWidth, 26}, label(scene, "Cards"), 18);
        return;
    }
    // The list layout knows two titles, so every grant other than CardReward is headed as army
    // cards here.
    const char* title = spec.grant == CardReward::kTypeName ? "TowerCards" : "ArmyCards";
    makeText(scene, &card, "Title", {4, 104, kCardWidth - 8, 26}, label(scene, title), 20);
    float y = 132;
    // Lines start at 132 and step by 18, so five of them end at 222, just inside the card's height
    // of 225; a sixth would end at 240, below the card's edge.
    for (const auto& [field, amount] : spec.amounts) {
        makeText(scene, &card, "Line" + field, {8, y, kCardWidth - 16, 18},
                 "+" + std::to_string(amount) + " " + cardNameOf(scene, field), 15);
        y += 18;
    }
}

// The grant component and the face are both filled from `spec`, so what the card shows and what it
// holds agree as long as each field name exists on the grant.
Object& buildCard(Scene& scene, Object* parent, const CardTemplate& spec) {
    Object& card = scene.createObject("Card", parent);
    card.setTag("Card");
    engine::Component& grant = addGrant(card, spec.grant);
    for (const auto& [field, amount] : spec.amounts) setAmount(grant, field, amount);
    buildFace(scene, card, spec);
    return card;
}

// Both the registration of the templates and buildChest take their names from here, with slots and
// cards counted from 1: slot 2, card 1 ends in "Card2.1". The dot keeps slot 1, card 11 apart from
// slot 11, card 1.
std::string cardTemplateName(int chest, int slot, int card) {
    return std::string(ChestContent::openerOf(chest)) + "Card" + std::to_string(slot) + "." + std::to_string(card);
}

/// Top-left corners of the cards of a chest with `count` slots: rows of three, the last row centred.
std::vector<engine::Vec2> cardPlaces(int count) {
    // With five cards, the first row stands at x 15, 190 and 365, y 330. The second holds two, so
    // it is 2 * 160 + 15 = 335 wide and starts at (540 - 335) / 2 = 102.5, with the next card at
    // 277.5, both at y 570.
    std::vector<engine::Vec2> places;
    for (int i = 0; i < count; ++i) {
        int row = i / kCardsPerRow;
        // Full rows give 3; the last gives what remains, which is what centres it.
        int inRow = std::min(kCardsPerRow, count - row * kCardsPerRow);
        float rowWidth = static_cast<float>(inRow) * kCardWidth + static_cast<float>(inRow - 1) * kCardGap;
        float x = (540 - rowWidth) / 2 + static_cast<float>(i % kCardsPerRow) * (kCardWidth + kCardGap);
        places.push_back({x, kFirstRowY + static_cast<float>(row) * (kCardHeight + kCardGap)});
    }
    return places;
}

// --- The scene -----------------------------------------------------------------------

ChestOpener& addOpener(Object& chest, int number) {
    // The numbers match the order of kChestNames and of the pictures in chestPicture; 4 and any
    // unlisted number get the magic chest.
    switch (number) {
        case 1: return chest.addComponent<BossChest>();
        case 2: return chest.addComponent<SilverChest>();
        case 3: return chest.addComponent<EpicChest>();
        default: return chest.addComponent<MagicChest>();
    }
}

// The objects that all four chests share. The pointers are not owned: the scene holds the objects,
// and each opener receives copies of these pointers.
struct ChestParts {
    Object* cards = nullptr;
    Object* claim = nullptr;
    engine::AudioSource* opening = nullptr;
    engine::AudioSource* openCard1 = nullptr;
    engine::AudioSource* openCard2 = nullptr;
};

// Indexed by chest number less one without a clamp, so buildChest must be given 1 to 4.
const char* const kChestNames[4] = {"LuckyChest", "SilverChest", "EpicChest", "MagicChest"};

/// Chest `number` with its slots' card templates, hidden until the chest director shows it.
Object& buildChest(Scene& scene, const ChestParts& parts, int number, const ChestContent& content) {
    Object& chest = scene.createObject("Chest" + std::to_string(number));
    // Added before ChestAnimation, which is handed this animator further down.
    chest.addComponent<engine::Animator>();
    ChestOpener& opener = addOpener(chest, number);
    const auto& slots = content.chests[static_cast<size_t>(number - 1)];
    // The opener's slot count leads, not the content's. A slot the content lacks still gets an
    // empty list, so `cards` and `cardPlaces` keep the same length and one index serves both.
    for (int slot = 1; slot <= opener.slotCount(); ++slot) {
        std::vector<std::string> templates;
        if (static_cast<size_t>(slot) <= slots.size())
            for (size_t card = 1; card <= slots[static_cast<size_t>(slot - 1)].size(); ++card)
                templates.push_back(cardTemplateName(number, slot, static_cast<int>(card)));
        opener.cards.push_back(std::move(templates));
    }
    opener.buttonClaim = parts.claim;
    opener.opening = parts.opening;
    opener.openCard1 = parts.openCard1;
    opener.openCard2 = parts.openCard2;
    opener.cardParent = parts.cards;
    // There is one place per slot, however many card templates the slot can choose from.
    opener.cardPlaces = cardPlaces(opener.slotCount());

    makeText(scene, &chest, "Title", {0, 30, 540, 56}, label(scene, kChestNames[number - 1]), 40);
    auto& picture = makeImage(scene, &chest, "Picture", kChestRect, chestPicture(number));
    auto& animation = chest.addComponent<ChestAnimation>();
    animation.animator = chest.getComponent<engine::Animator>();
    animation.image = &picture;
    animation.openPicture = chestPicture(number, true);
    chest.setActive(false);
    return chest;
}

// The order matters: the director comes first because the buttons are bound to it, and the sounds,
// card parent and claim button come before the chests because each opener stores pointers to them.
void buildChestsScene(Scene& scene, const LoadedChests& loaded) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
    makePanel(scene, nullptr, "Background", {0, 0, 540, 960}, kBackground);
    Object& director = scene.createObject("ChestCreate");
    auto& create = director.addComponent<ChestCreate>();
    // A loading problem travels to the director as text; the scene is built in full either way.
    create.assetProblem = loaded.problem;

    ChestParts parts;
    parts.opening = &makeSound(scene, "opening");
    parts.openCard1 = &makeSound(scene, "openCard1");
    parts.openCard2 = &makeSound(scene, "openCard2");
    parts.cards = &scene.createObject("Cards");
    // The binding names the component and its operation as text, so it has to change along with
    // the name of MainScene on ChestCreate.
    auto& claim = makeButton(scene, nullptr, "ClaimButton", {150, 850, 240, 84}, label(scene, "Claim"),
                             "ChestCreate.MainScene", &director);
    claim.color = kClaimColor;
    parts.claim = &claim.object();
    parts.claim->setActive(false);

    // All four chests are built for each load of the scene and all start inactive; the director
    // gets them by number.
    create.chest1 = &buildChest(scene, parts, 1, loaded.content);
    create.chest2 = &buildChest(scene, parts, 2, loaded.content);
    create.chest3 = &buildChest(scene, parts, 3, loaded.content);
    create.chest4 = &buildChest(scene, parts, 4, loaded.content);

    // The text and its button share one parent, and it is this parent that goes into
    // `continueButton`, so switching that one object shows or hides both.
    Object& noChest = scene.createObject("NoChest");
    makeText(scene, &noChest, "NoChestText", {40, 380, 460, 80}, label(scene, "NoChestToOpen"), 30);
    makeButton(scene, &noChest, "ContinueButton", {150, 500, 240, 84}, label(scene, "Continue"),
               "ChestCreate.MainScene", &director);
    noChest.setActive(false);
    create.continueButton = &noChest;
}

}  // namespace

// The number is clamped, unlike in buildChest: 0 gives "chest", and 3 with `open` gives
// "chestEpicOpen".
std::string chestPicture(int number, bool open) {
    static const char* const kNames[4] = {"chest", "chestSilver", "chestEpic", "chestMagic"};
    std::string name = kNames[std::clamp(number, 1, 4) - 1];
    return open ? name + "Open" : name;
}

void registerChestsScene(engine::Engine& engine) {
    // The content is shared and constant. Each function registered below holds a share of it, so
    // it outlives this call and stays in place for as long as a template or the scene may be
    // built.
    auto loaded = std::make_shared<const LoadedChests>(loadChestsOrBuiltIn(content::assetsDir() / "chests.json"));
    if (!loaded->problem.empty()) std::cerr << "dicewall: " << loaded->problem << "\n";
    for (int number = 1; number <= ChestContent::kChests; ++number) {
        const auto& slots = loaded->content.chests[static_cast<size_t>(number - 1)];
        for (size_t slot = 0; slot < slots.size(); ++slot)
            for (size_t card = 0; card < slots[slot].size(); ++card) {
                // A plain pointer into the shared content. It stays valid because the lambda also
                // captures `loaded`; without that capture it would dangle once the content was
                // released.
                const CardTemplate* spec = &slots[slot][card];
                // The loops count from 0 and the names from 1, hence the + 1 on both; buildChest
                // asks for the names counted from 1.
                engine.registerTemplate(cardTemplateName(number, static_cast<int>(slot + 1), static_cast<int>(card + 1)),
                                        [loaded, spec](Scene& scene, Object* parent) -> Object& {
                                            return buildCard(scene, parent, *spec);
                                        });
            }
    }
    engine.registerScene("Chests", kChestsIndex, [loaded](Scene& scene) { buildChestsScene(scene, *loaded); });
}

}  // namespace dw::scenes
