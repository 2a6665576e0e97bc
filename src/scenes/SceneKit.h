#pragma once
// Small builders for scene layout: what an editor would hold, written as code. UI rects are
// canvas pixels (540 × 960, origin top-left).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/AllowanceButton.h"
#include "platform/content/WordIDs.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw::scenes {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Scene;

/// The colours every screen shares: the box of a pop-up (opaque: the dim behind already
/// shows what lies beneath) and a button that takes a reward or buys.
constexpr Color kPopUpColor{28, 34, 56, 255};
constexpr Color kClaimColor{40, 150, 70, 255};

/// "stem0" … "stem<Count - 1>": the names of objects made once for each number, spelt once
/// for all rather than at every build.
template <std::size_t Count>
std::array<std::string, Count> numberedNames(std::string_view stem) {
    std::array<std::string, Count> names;
    for (std::size_t number = 0; number < Count; ++number) names[number] = std::string(stem) + std::to_string(number);
    return names;
}

/// The text of a screen label (a name in assets/lang/*.json) in the player's language.
std::string label(Scene& scene, std::string_view name);

engine::Text& makeText(Scene& scene, Object* parent, std::string name, Rect rect, std::string text, float fontSize = 28,
                       engine::Text::Align align = engine::Text::Align::Center);
engine::Button& makeButton(Scene& scene, Object* parent, std::string name, Rect rect, std::string label,
                           std::string binding, Object* target = nullptr);
engine::Panel& makePanel(Scene& scene, Object* parent, std::string name, Rect rect, Color color = {20, 24, 40, 235});
engine::Slider& makeSlider(Scene& scene, Object* parent, std::string name, Rect rect);
engine::Image& makeImage(Scene& scene, Object* parent, std::string name, Rect rect, std::string picture);
/// A sound source named after its clip, under the scene's "Sounds" object.
engine::AudioSource& makeSound(Scene& scene, std::string clip);
/// A word in the player's language (its English name when the game has no word list).
std::string wordOf(Scene& scene, content::WordIDs word);
/// The number `count` and the word or label `name` as it reads after it ("5 cards", "1 card").
std::string withCount(Scene& scene, std::string_view name, std::int64_t count);
/// Puts a free treat's button under its allowance: it shows the uses left, greyed with the
/// renewal's time when none is (core/AllowanceButton.h). The button's label is the title.
AllowanceButton& underAllowance(Scene& scene, engine::Button& button, Allowance allowance, std::string separator = " ");
/// Real seconds a short notice ("Not enough gold") stays before it fades by itself.
inline constexpr float kNoticeSeconds = 1.4f;

/// A hidden pop-up panel with a title line, on the window's pop-up stack (not closable by
/// Escape until `joinPopUps` names its close button); returns its object.
Object& makePopUp(Scene& scene, std::string name, Rect rect, std::string title);

/// Puts a panel, screen or menu on the window's pop-up stack: shown, it lies over everything
/// opened before it, the window dims what is beneath, and it takes every press and key.
/// Escape presses `close` (its close button's operation); without one Escape leaves it open.
/// Call it once per panel, after its close button is made; calling again only changes the close.
engine::PopUp& joinPopUps(Object& panel, const engine::Button* close = nullptr);

}  // namespace dw::scenes
