// Every label of every screen, in both languages, fits its box at the window sizes players
// use: each scene is opened headless with all its screens and pop-ups shown and every
// template's widgets made, and each text is laid out with the window's own rules and the
// real font metrics. A label that would draw past its box, or lose words to an ellipsis,
// fails, named with its screen, language and window size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"
#include "window/TextLayout.h"
#include "window/WidgetText.h"

namespace dw::app {
namespace {

struct WindowSize {
    int width, height;
};
// Windows of those sizes, and the window the game opens on a 900 × 600 screen (92 % of its height).
constexpr WindowSize kWindowSizes[] = {{900, 600}, {1000, 700}, {1080, 1920}, {310, 552}};

std::string pathOf(const engine::Object& object) {
    std::string path = object.name();
    for (const engine::Object* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

/// Opens every scene with everything in it shown, and lays out each text it holds.
class EveryLabel : public ::testing::TestWithParam<std::string> {
protected:
    test::Harness game{[] {
        test::Harness::Options options;
        options.language = GetParam();
        return options;
    }()};
    Fonts fonts;

    /// Opens the scene with every template made and every object shown, a frame played on it.
    /// A scene that moves on by itself within that frame (the loader) is opened again and read
    /// as it stands before it.
    void showEverything(const std::string& sceneName) {
        const std::uint64_t shown = openWithEverything(sceneName);
        game.frames(1);
        if (game.scene().serial() != shown) {
            openWithEverything(sceneName);
            return;
        }
        // The army's card shows the longest name's figures only once asked for them.
        if (game.scene().name() == "MainScene") game.run("call UpgradeArmy.InfoArmy4");
    }

    std::uint64_t openWithEverything(const std::string& sceneName) {
        game.engine().loadScene(sceneName);
        game.frames(2);
        engine::Scene& scene = game.scene();
        for (const std::string& name : game.engine().templateNames()) scene.instantiate(name);
        scene.wakeNewObjects();
        for (const auto& object : std::vector(scene.objects())) object->setActive(true);
        return scene.serial();
    }

    std::vector<engine::Widget*> widgetsOf(const engine::Scene& scene) {
        std::vector<engine::Widget*> widgets;
        for (const auto& object : scene.objects())
            for (const auto& component : object->components())
                if (auto* widget = component->asWidget()) widgets.push_back(widget);
        return widgets;
    }

    /// Each label that does not fit, once (every scene makes the chests' cards).
    void findOverflows(const engine::Scene& scene, WindowSize size, std::set<std::string>& found) {
        const Letterbox box = Letterbox::fit(size.width, size.height);
        const auto widgets = widgetsOf(scene);
        const CaptionSizes shared = sharedCaptionSizes(widgets, box, [this](const PlacedText& placed) {
            return layOutText(fonts, placed.text, placed.style, placed.area).pixelSize;
        });
        for (const engine::Widget* widget : widgets) {
            auto placed = placedText(*widget, box, false, shared);
            if (!placed) continue;
            const TextLayout layout = layOutText(fonts, placed->text, placed->style, placed->area);
            const bool fits = fitsIn(fonts, layout, placed->style.bold, static_cast<int>(placed->area.w), static_cast<int>(placed->area.h));
            if (fits && !layout.elided) continue;
            std::ostringstream line;
            line << size.width << "x" << size.height << " " << pathOf(widget->object()) << ": \"" << placed->text << "\" "
                 << (fits ? "cut short" : "past its box") << " at " << layout.pixelSize << " px in " << static_cast<int>(placed->area.w)
                 << "x" << static_cast<int>(placed->area.h) << " (" << scene.name() << ")";
            found.insert(line.str());
        }
    }
};

TEST_P(EveryLabel, FitsItsBoxOnEveryScreenAtEveryWindowSize) {
    std::set<std::string> problems;
    int labels = 0;
    for (const std::string& sceneName : game.engine().sceneNames()) {
        showEverything(sceneName);
        EXPECT_EQ(game.scene().name(), sceneName) << "another scene was read in its place";
        labels += static_cast<int>(widgetsOf(game.scene()).size());
        for (WindowSize size : kWindowSizes) findOverflows(game.scene(), size, problems);
    }
    EXPECT_GT(labels, 200) << "the scenes were not opened";
    EXPECT_THAT(problems, ::testing::IsEmpty()) << "labels that do not fit, in " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryLabel, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace dw::app
