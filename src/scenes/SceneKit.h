#pragma once
// Small builders for scene layout: what an editor would hold, written as code. UI rects are
// canvas pixels (540 × 960, origin top-left).
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace dw::scenes {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Scene;

engine::Text& makeText(Scene& scene, Object* parent, std::string name, Rect rect, std::string text, float fontSize = 28,
                       engine::Text::Align align = engine::Text::Align::Center);
engine::Button& makeButton(Scene& scene, Object* parent, std::string name, Rect rect, std::string label,
                           std::string binding, Object* target = nullptr);
engine::Panel& makePanel(Scene& scene, Object* parent, std::string name, Rect rect, Color color = {20, 24, 40, 235});
engine::Slider& makeSlider(Scene& scene, Object* parent, std::string name, Rect rect);
engine::Image& makeImage(Scene& scene, Object* parent, std::string name, Rect rect, std::string picture);
/// A sound source named after its clip, under the scene's "Sounds" object.
engine::AudioSource& makeSound(Scene& scene, std::string clip);
/// A hidden pop-up panel with a title line; returns its object.
Object& makePopUp(Scene& scene, std::string name, Rect rect, std::string title);

}  // namespace dw::scenes
