// What the window draws, on a software canvas in memory (no display needed): every die
// level has a picture of its own, health bars show the health left, Russian text is drawn
// in real glyphs, a held button looks pressed, a window of any shape shows the same board,
// and effects are drawn in the layer of what made them.
#include <gtest/gtest.h>

#include <memory>

#include "ScreenPicture.h"
#include "board/Slot.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Widgets.h"
#include "scenes/MainScene.h"
#include "support/Harness.h"
#include "window/Letterbox.h"
#include "window/Renderer.h"

namespace dw::app {
namespace {

using test::ScreenPicture;

/// A renderer drawing into memory at a chosen output size.
class SoftwareScreen {
public:
    SoftwareScreen(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          drawer_(std::make_unique<Renderer>(renderer_)) {}
    ~SoftwareScreen() {
        drawer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    ScreenPicture draw(const engine::Scene& scene, const engine::Button* held = nullptr) {
        drawer_->draw(&scene, held);
        SDL_RenderFlush(renderer_);
        return ScreenPicture(surface_);
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Renderer> drawer_;
};

class Drawing : public ::testing::Test {
protected:
    test::Harness game;
    SoftwareScreen screen{540, 960};

    engine::Rect cellRect(int id) {
        const engine::Camera& camera = *game.scene().mainCamera();
        engine::Vec2 c = camera.worldToScreen(game.scene().find("Cell" + std::to_string(id))->position());
        float side = scenes::kCellSize * camera.pixelsPerUnit();
        return {c.x - side / 2, c.y - side / 2, side, side};
    }
    engine::Text& text(engine::Rect rect, std::string words) {
        auto& widget = game.scene().createObject("Words").addComponent<engine::Text>();
        widget.rect = rect;
        widget.text = std::move(words);
        game.scene().wakeNewObjects();
        return widget;
    }
};

TEST_F(Drawing, EveryDieLevelHasAPictureOfItsOwn) {
    constexpr int kLevels = 12;
    for (int level = 0; level < kLevels; ++level)
        game.run("call Slot[Cell" + std::to_string(level) + "].CreateItem " + std::to_string(level));
    ScreenPicture picture = screen.draw(game.scene());
    test::MeanColour empty = picture.mean(test::inner(cellRect(14)));
    for (int a = 0; a < kLevels; ++a) {
        test::MeanColour die = picture.mean(test::inner(cellRect(a)));
        EXPECT_GT(die.distanceTo(empty), 60) << "level " << a << " looks like an empty cell";
        for (int b = a + 1; b < kLevels; ++b)
            EXPECT_GT(die.distanceTo(picture.mean(test::inner(cellRect(b)))), 20) << "levels " << a << " and " << b;
    }
}

struct BarCase {
    const char* name;
    bool ownBar;  ///< a HealthBar of its own, or the bar every enemy gets
};

class HealthBars : public Drawing, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBars, ShowTheShareOfHealthLeft) {
    engine::Object& enemy = game.scene().createObject("Enemy");
    enemy.setTag("Enemy");
    enemy.transform().localPosition = {0, 4, 0};
    auto& sprite = enemy.addComponent<engine::SpriteRenderer>();  // no picture: only the bar is drawn
    sprite.size = {1.5f, 1.5f};
    auto& health = enemy.addComponent<character::Health>();
    engine::Color fill{220, 60, 60, 255};
    if (GetParam().ownBar) fill = enemy.addComponent<character::HealthBar>().fill = {40, 220, 90, 255};
    game.scene().wakeNewObjects();
    health.SetHealth(10);
    engine::Rect around{170, 120, 200, 200};  // the enemy stands at canvas (270, 240)
    SDL_Color ink{fill.r, fill.g, fill.b, 255};

    int full = screen.draw(game.scene()).countUnlike(around, ink, 60);
    health.Damage(5);
    int half = screen.draw(game.scene()).countUnlike(around, ink, 60);
    health.currentHealth = 0;
    int none = screen.draw(game.scene()).countUnlike(around, ink, 60);

    int area = static_cast<int>(around.w * around.h);
    int fullInk = area - full, halfInk = area - half, noInk = area - none;
    ASSERT_GT(fullInk, 50) << "no bar drawn";
    EXPECT_NEAR(static_cast<double>(halfInk) / fullInk, 0.5, 0.12);
    EXPECT_EQ(noInk, 0);
}

INSTANTIATE_TEST_SUITE_P(Bars, HealthBars,
                         ::testing::Values(BarCase{"every_enemy", false}, BarCase{"its_own_bar", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Drawing, RussianWordsAreDrawnInTheirOwnLetters) {
    engine::Rect rect{20, 200, 500, 80};
    auto& words = text(rect, "Привет");
    ScreenPicture hello = screen.draw(game.scene());
    words.text = "Победа";  // as long as the other: missing glyphs would draw the same boxes for both
    ScreenPicture victory = screen.draw(game.scene());
    words.text = "";
    ScreenPicture blank = screen.draw(game.scene());
    SDL_Color background = blank.at(270, 240);
    EXPECT_GT(hello.countUnlike(rect, background, 90), 200);
    EXPECT_GT(victory.countUnlike(rect, background, 90), 200);
    int differing = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 20; x < 520; ++x) {
            SDL_Color a = hello.at(x, y), b = victory.at(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_GT(differing, 200);
}

TEST_F(Drawing, ALongTextIsKeptInsideItsRectangle) {
    engine::Rect rect{120, 300, 300, 60};  // the empty field between the side buttons and the wall
    text(rect, "Merge two equal dice to make a stronger one and keep the wall standing");
    ScreenPicture picture = screen.draw(game.scene());
    SDL_Color background = picture.at(60, 330);
    EXPECT_GT(picture.countUnlike(rect, background, 90), 100);
    EXPECT_EQ(picture.countUnlike({20, 300, 100, 60}, background, 90), 0) << "spills out on the left";
    EXPECT_EQ(picture.countUnlike({420, 300, 100, 60}, background, 90), 0) << "spills out on the right";
}

TEST_F(Drawing, AHeldButtonLooksPressed) {
    auto* buy = game.scene().find("BuyButton")->getComponent<engine::Button>();
    test::MeanColour up = screen.draw(game.scene()).mean(buy->rect);
    test::MeanColour down = screen.draw(game.scene(), buy).mean(buy->rect);
    EXPECT_GT(up.distanceTo(down), 15);
}

/// Pixels of a canvas rectangle that differ between two pictures of the same size.
int differing(const ScreenPicture& a, const ScreenPicture& b, engine::Rect canvas) {
    app::Letterbox box = app::Letterbox::fit(a.width(), a.height());
    engine::Rect r = box.toPixels(canvas);
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            SDL_Color p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++count;
        }
    return count;
}

// A claim's gold flies to the top bar's counter in the screen beneath every pop-up: the
// chest shop opened while it flies covers it, and its own counters stay clear.
TEST_F(Drawing, AClaimFlyingToTheTopBarIsCoveredByAScreenOpenedLater) {
    auto drawFrames = [&](int count) {  // the window draws every frame; the effects see each
        for (int i = 1; i < count; ++i) {
            game.frames(1);
            screen.draw(game.scene());
        }
        game.frames(1);
        return screen.draw(game.scene());
    };
    drawFrames(80);  // past the scene's first second, whose balances are not news
    game.run("call LevelManager.OpenPopUpLevelUp");
    drawFrames(5);
    game.run("call LevelManager.GetRewardLevel");
    drawFrames(2);
    game.run("call PopUpOpen[ShopButton].OpenMenu");
    ScreenPicture flying = drawFrames(20);
    ScreenPicture settled = drawFrames(120);
    const engine::Rect shop{0, 100, 540, 760};
    EXPECT_LT(differing(flying, settled, shop), 20) << "the claim's gold flies over the chest shop";
}

TEST_F(Drawing, AChestTheGemsCannotBuyIsDrawnGrey) {
    game.run("call PopUpOpen[ShopButton].OpenMenu\nframes 1\nset ResourcesController.gem 69");
    const engine::Rect chest = game.scene().find("ShopChest1")->getComponent<engine::Button>()->rect;
    const engine::Rect face{chest.x + 4, chest.y + 4, 30, 30};  // a corner of the face, clear of the picture and words
    test::MeanColour shortOfGems = screen.draw(game.scene()).mean(face);
    game.run("set ResourcesController.gem 70");
    test::MeanColour enough = screen.draw(game.scene()).mean(face);
    EXPECT_GT(shortOfGems.distanceTo(enough), 40);
    EXPECT_LT(std::abs(shortOfGems.r - shortOfGems.b), 16) << "not grey";
    EXPECT_GT(enough.b - enough.r, 16) << "the chest's own colour";
}

// At a 900 × 600 window each line of a card of several amounts keeps to its own row: lines
// broken in two at the smallest size drew over their neighbours.
TEST_F(Drawing, TheLinesOfACardOfSeveralAmountsKeepToTheirRows) {
    SoftwareScreen small(900, 600);
    engine::Object* card = nullptr;
    std::vector<engine::Text*> lines;
    for (const std::string& name : game.engine().templateNames()) {
        if (name.find("Card") == std::string::npos) continue;
        engine::Object* made = game.scene().instantiate(name);
        if (!made) continue;
        std::vector<engine::Text*> found;
        for (engine::Object* child : made->children())
            if (auto* line = child->getComponent<engine::Text>(); line && child->name().rfind("Line", 0) == 0) found.push_back(line);
        if (found.size() > lines.size()) card = made, lines = found;
    }
    ASSERT_GE(lines.size(), 4u) << "no card of several amounts";
    game.scene().wakeNewObjects();
    for (const auto& object : game.scene().objects())
        if (!object->parent() && object.get() != card) object->setActive(false);  // the card alone, undimmed
    std::vector<std::string> texts;
    for (engine::Text* line : lines) texts.push_back(line->text);
    // The white letters in the bands just above and below a row (the picture wraps the one
    // surface every draw paints, so each count is taken before the next draw).
    auto lettersBeside = [&](const engine::Rect& row) {
        int letters = 0;
        for (engine::Rect band : {engine::Rect{row.x, row.y - 17, row.w, 16}, engine::Rect{row.x, row.y + row.h + 1, row.w, 16}})
            letters += small.draw(game.scene()).countUnlike(band, {48, 86, 170, 255}, 300);
        return letters;
    };
    for (engine::Text* line : lines) line->text = "";
    std::vector<int> empty;
    for (engine::Text* line : lines) empty.push_back(lettersBeside(line->rect));
    for (size_t shown = 0; shown < lines.size(); ++shown) {
        lines[shown]->text = texts[shown];
        EXPECT_GT(small.draw(game.scene()).countUnlike(lines[shown]->rect, {48, 86, 170, 255}, 300), 20) << "not drawn";
        EXPECT_EQ(lettersBeside(lines[shown]->rect), empty[shown]) << "\"" << texts[shown] << "\" draws over the rows beside it";
        lines[shown]->text = "";
    }
}

struct WindowShape {
    const char* name;
    int width, height;
};

class WindowShapes : public Drawing, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(WindowShapes, ShowTheSameBoardInTheLetterbox) {
    game.run("call Slot[Cell3].CreateItem 4");
    ScreenPicture reference = screen.draw(game.scene());
    SoftwareScreen other(GetParam().width, GetParam().height);
    ScreenPicture picture = other.draw(game.scene());
    for (int id : {3, 7})
        EXPECT_LT(picture.mean(test::inner(cellRect(id))).distanceTo(reference.mean(test::inner(cellRect(id)))), 12)
            << "cell " << id;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(WindowShape{"high_density", 1080, 1920}, WindowShape{"wide", 1200, 960},
                                           WindowShape{"tall", 540, 1300}, WindowShape{"small", 270, 480}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dw::app
