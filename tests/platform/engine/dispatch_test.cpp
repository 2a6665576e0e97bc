// By-name message dispatch, buttons bound to "Component.Operation", and which widget a
// pointer lands on.
#include "EngineHarness.h"
#include "platform/engine/Widgets.h"

namespace dw::engine::test {
namespace {

/// Answers "Save" and "Collect"; "AddGold" takes an argument, so a plain message misses it.
class Purse : public Component {
    DW_COMPONENT(Purse)
public:
    // The name is only a prefix for the log. Bindings go by the component type, so "Purse.Collect"
    // can log "SecondPurse.Collect".
    explicit Purse(Log& log, std::string name = "Purse") : log_(&log), name_(std::move(name)) {}
    void reflect(Reflection& r) override {
        // The operations capture this and may run only while the component exists.
        r.operation("Save", [this] { log_->add(name_ + ".Save"); });
        r.operation("Collect", [this] { log_->add(name_ + ".Collect"); });
        // Registered apart from the plain operations: neither sendMessage("AddGold") nor a button
        // bound to it finds this one.
        r.operationInt("AddGold", [this](std::int32_t n) { log_->add(name_ + ".AddGold " + std::to_string(n)); });
    }

private:
    // Borrowed from the fixture, not owned.
    Log* log_;
    std::string name_;
};

// Shares "Save" with Purse, so that one message can reach two component types on the same object,
// and has no other operation.
class Board : public Component {
    DW_COMPONENT(Board)
public:
    explicit Board(Log& log) : log_(&log) {}
    void reflect(Reflection& r) override {
        r.operation("Save", [this] { log_->add("Board.Save"); });
    }

private:
    Log* log_;
};

class DispatchTest : public EngineTest {};

// The result counts the components that ran the operation, and they run in the order they were
// added. The recorder in between knows no "Save" and is passed over without ending the search.
TEST_F(DispatchTest, AMessageRunsTheNamedOperationOnEveryComponentThatAnswersIt) {
    Object* holder = nullptr;
    open([&](Scene& s) {
        holder = &s.createObject("GameController");
        holder->addComponent<Purse>(log);
        holder->addComponent<Recorder>(log, "Quiet");
        holder->addComponent<Board>(log);
    });
    log.take();
    EXPECT_EQ(holder->sendMessage("Save"), 2);
    EXPECT_EQ(holder->sendMessage("AddGold"), 0) << "an operation that needs an argument is not a message";
    EXPECT_EQ(holder->sendMessage("Explode"), 0);
    EXPECT_EQ(log.take(), (Lines{"Purse.Save", "Board.Save"}));
}

struct PressCase {
    const char* binding;
    // When false the button gets no target and the press looks through the scene, where the first
    // Purse wins. When true only the second object is considered.
    bool targetSecond;
    bool interactable;
    bool expectedPressed;
    Lines expectedLog;
};

class ButtonPress : public DispatchTest, public ::testing::WithParamInterface<PressCase> {};

// Both objects hold a Purse, so the log prefix tells which one the press reached. The return value
// and the log are checked together: a press that finds nothing must also run nothing.
TEST_P(ButtonPress, InvokesTheBoundOperation) {
    const PressCase& c = GetParam();
    Button* button = nullptr;
    open([&](Scene& s) {
        s.createObject("First").addComponent<Purse>(log, "FirstPurse");
        Object& second = s.createObject("Second");
        second.addComponent<Purse>(log, "SecondPurse");
        button = &s.createObject("Button").addComponent<Button>();
        button->binding = c.binding;
        button->interactable = c.interactable;
        // The target can be set only now because its object is made inside this same builder.
        if (c.targetSecond) button->target = &second;
    });
    log.take();
    EXPECT_EQ(button->press(), c.expectedPressed) << c.binding;
    EXPECT_EQ(log.take(), c.expectedLog) << c.binding;
}

// A press fails for an unknown component, an unknown operation, an operation that needs an
// argument, or a binding without a dot. Board exists on neither object here, so "Board.Save" fails
// as well.
INSTANTIATE_TEST_SUITE_P(
    Bindings, ButtonPress,
    ::testing::Values(PressCase{"Purse.Collect", true, true, true, {"SecondPurse.Collect"}},
                      PressCase{"Purse.Collect", false, true, true, {"FirstPurse.Collect"}},  // first in the scene
                      PressCase{"Purse.Collect", true, false, false, {}},                     // greyed out
                      PressCase{"Purse.Explode", false, true, false, {}},
                      PressCase{"Purse.AddGold", false, true, false, {}},
                      PressCase{"Wallet.Collect", false, true, false, {}},
                      PressCase{"Board.Save", true, true, false, {}},  // the target has no board
                      PressCase{"PurseCollect", false, true, false, {}},
                      PressCase{"", false, true, false, {}}));

TEST_F(DispatchTest, AButtonWhoseTargetWasDestroyedPressesNothing) {
    Button* button = nullptr;
    Object* second = nullptr;
    open([&](Scene& s) {
        second = &s.createObject("Second");
        second->addComponent<Purse>(log, "SecondPurse");
        button = &s.createObject("Button").addComponent<Button>();
        button->binding = "Purse.Collect";
        button->target = second;
    });
    // The destroy is only queued here; the frame below carries it out. After that neither the test
    // nor the button may reach through the old object, and press() has to report false.
    scene().destroy(*second);
    frames(1);
    log.take();
    EXPECT_FALSE(button->press());
    EXPECT_TRUE(log.lines().empty());
}

/// A canvas with a button at (100,100)-(200,150) and a cover over part of the screen.
class PointerTest : public DispatchTest {
protected:
    // Creation order decides what lies on top: buy, then the label over the whole 540 by 960
    // canvas, then the popup, then claim. Rectangles are x, y, width, height, so the popup spans x
    // 150 to 540 and covers the right half of buy, while claim spans (300,300) to (400,350).
    void SetUp() override {
        open([&](Scene& s) {
            Object& hud = s.createObject("Hud");
            buy = &s.createObject("Buy", &hud).addComponent<Button>();
            buy->rect = {100, 100, 100, 50};
            label = &s.createObject("Label", &hud).addComponent<Text>();
            label->rect = {0, 0, 540, 960};
            Object& popupObject = s.createObject("Popup");
            popup = &popupObject.addComponent<Panel>();
            popup->rect = {150, 0, 390, 960};
            claim = &s.createObject("Claim", &popupObject).addComponent<Button>();
            claim->rect = {300, 300, 100, 50};
        });
    }
    Button *buy = nullptr, *claim = nullptr;
    Text* label = nullptr;
    Panel* popup = nullptr;
};

TEST_F(PointerTest, VisibleWidgetsComeInDrawingOrder) {
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{buy, label, popup, claim}));
    // Hiding the popup must take claim out too, because claim is its child.
    popup->object().setActive(false);
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{buy, label}));
}

// Hud and Shelf carry no widgets themselves, yet hiding or moving them changes which widgets below
// them are drawn. A cached widget list would go stale if it watched only the objects that have
// widgets.
TEST_F(PointerTest, TheLayersFollowHoldersWithoutWidgetsOfTheirOwn) {
    Object& hud = *scene().find("Hud");
    Object& shelf = scene().createObject("Shelf");
    shelf.setActive(false);
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{buy, label, popup, claim}));
    hud.setActive(false);
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{popup, claim}));
    hud.setActive(true);
    hud.setParent(&shelf);
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{popup, claim})) << "moved under a hidden holder";

    Object& die = scene().createObject("Die");
    // Read after Die is created, so that only the two activity changes are measured.
    const auto version = scene().treeVersion();
    die.setActive(false);
    die.setActive(true);
    EXPECT_EQ(scene().treeVersion(), version) << "an object without widgets changes no layer";
    // Shelf was created after Popup, so Hud's widgets now come last and are drawn on top.
    shelf.setActive(true);
    EXPECT_EQ(visibleWidgets(scene()), (std::vector<Widget*>{popup, claim, buy, label}));
}

TEST_F(PointerTest, APanelCoversTheButtonsBeneathItButTextDoesNot) {
    EXPECT_EQ(buttonAt(scene(), {120, 120}), buy) << "the text above the button lets the press through";
    // x = 170 lies in both buy (100 to 200) and the popup (150 to 540), and the popup is on top.
    // The point at x = 120 is left of the popup.
    EXPECT_EQ(buttonAt(scene(), {170, 120}), nullptr) << "the pop-up's panel covers the right of the button";
    EXPECT_EQ(buttonAt(scene(), {310, 310}), claim);
    EXPECT_EQ(buttonAt(scene(), {10, 800}), nullptr);

    popup->object().setActive(false);
    EXPECT_EQ(buttonAt(scene(), {170, 120}), buy) << "a hidden pop-up covers nothing";
    EXPECT_EQ(buttonAt(scene(), {310, 310}), nullptr);
}

TEST_F(PointerTest, AGreyedOutButtonTakesThePressAwayFromWhatLiesBeneath) {
    claim->interactable = false;
    EXPECT_EQ(buttonAt(scene(), {310, 310}), nullptr);
    // buttonAt() gives null here just as it does for an open spot such as (10,800), so a caller
    // needs this second question to know whether the board may take the press.
    EXPECT_TRUE(pointerBlockedByUi(scene(), {310, 310}));
}

struct BlockCase {
    Vec2 point;
    bool popupShown;
    bool blocked;
};

class PointerBlock : public PointerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PointerBlock, APressOnAButtonOrAPanelDoesNotReachTheBoard) {
    const BlockCase& c = GetParam();
    popup->object().setActive(c.popupShown);
    EXPECT_EQ(pointerBlockedByUi(scene(), c.point), c.blocked) << c.point.x << "," << c.point.y;
}

// The last two cases hide the popup: claim vanishes with it, leaving only text at (310,310), while
// at (170,120) buy is uncovered and blocks the press itself.
INSTANTIATE_TEST_SUITE_P(Points, PointerBlock,
                         ::testing::Values(BlockCase{{120, 120}, true, true},    // the buy button
                                           BlockCase{{10, 800}, true, false},    // only text: the board
                                           BlockCase{{500, 800}, true, true},    // the pop-up's panel
                                           BlockCase{{500, 800}, false, false},  // the pop-up hidden
                                           BlockCase{{310, 310}, false, false},
                                           BlockCase{{170, 120}, false, true}));

}  // namespace
}  // namespace dw::engine::test
