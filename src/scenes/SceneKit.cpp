/*
 * Builds the common pieces of a screen, each under a parent object, and looks up the words shown
 * on them. The widget builders follow one pattern: create a named object, add one component, fill
 * its fields and return a reference to the component, so a caller can set further fields or reach
 * the object behind it. Pop-ups are put together from these pieces and then joined to the pop-up
 * stack.
 */
#include "scenes/SceneKit.h"

#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"

namespace dw::scenes {

std::string label(Scene& scene, std::string_view name) {
    return content::labelIn(scene.engine().services().localisation, name);
}

engine::Text& makeText(Scene& scene, Object* parent, std::string name, Rect rect, std::string text, float fontSize,
                       engine::Text::Align align) {
    auto& widget = scene.createObject(std::move(name), parent).addComponent<engine::Text>();
    widget.rect = rect;
    widget.text = std::move(text);
    widget.fontSize = fontSize;
    widget.align = align;
    return widget;
}

// The parameter `label` hides the function of the same name in this body, so the text must arrive
// already translated. `binding` names a component and its operation, as in "ServicePanel.Close",
// and `target` is the object it is meant for.
engine::Button& makeButton(Scene& scene, Object* parent, std::string name, Rect rect, std::string label,
                           std::string binding, Object* target) {
    auto& button = scene.createObject(std::move(name), parent).addComponent<engine::Button>();
    button.rect = rect;
    button.label = std::move(label);
    button.binding = std::move(binding);
    button.target = target;
    return button;
}

engine::Panel& makePanel(Scene& scene, Object* parent, std::string name, Rect rect, Color color) {
    auto& panel = scene.createObject(std::move(name), parent).addComponent<engine::Panel>();
    panel.rect = rect;
    panel.color = color;
    return panel;
}

engine::Slider& makeSlider(Scene& scene, Object* parent, std::string name, Rect rect) {
    auto& slider = scene.createObject(std::move(name), parent).addComponent<engine::Slider>();
    slider.rect = rect;
    return slider;
}

engine::Image& makeImage(Scene& scene, Object* parent, std::string name, Rect rect, std::string picture) {
    auto& image = scene.createObject(std::move(name), parent).addComponent<engine::Image>();
    image.rect = rect;
    image.picture = std::move(picture);
    return image;
}

std::string wordOf(Scene& scene, content::WordIDs word) {
    if (const content::Localisation* words = scene.engine().services().localisation) return words->text(word);
    return std::string{content::wordName(word)};
}

AllowanceButton& underAllowance(Scene& scene, engine::Button& button, Allowance allowance, std::string separator) {
    auto& treat = button.object().addComponent<AllowanceButton>();
    treat.allowance = allowance;
    treat.button = &button;
    // The title is copied now, so the button needs its final label before this call; a later
    // change to button.label does not reach the title.
    treat.title = button.label;
    treat.leftFormat = label(scene, "LeftCount");
    treat.nextInFormat = label(scene, "NextIn");
    treat.noneLeft = label(scene, "NoneLeft");
    treat.separator = std::move(separator);
    return treat;
}

std::string withCount(Scene& scene, std::string_view name, std::int64_t count) {
    return content::countIn(scene.engine().services().localisation, name, count);
}

engine::AudioSource& makeSound(Scene& scene, std::string clip) {
    Object* sounds = scene.find("Sounds");
    if (!sounds) sounds = &scene.createObject("Sounds");
    // The clip is copied for the object's name here and moved only on the next line; moving it
    // sooner would leave the name or the source without it. A second call with the same clip makes
    // a second source.
    auto& source = scene.createObject(clip, sounds).addComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    return source;
}

Object& makePopUp(Scene& scene, std::string name, Rect rect, std::string title) {
    auto& panel = makePanel(scene, nullptr, std::move(name), rect, kPopUpColor);
    Object& popUp = panel.object();
    joinPopUps(popUp);
    // The name was moved into the panel above, so it is read back from the object. The title keeps
    // 12 pixels free at each side: a 450 wide panel gets a 426 wide line.
    makeText(scene, &popUp, popUp.name() + "Title", {rect.x + 12, rect.y + 16, rect.w - 24, 44}, std::move(title), 34);
    popUp.setActive(false);
    return popUp;
}

}  // namespace dw::scenes

namespace dw::scenes {

engine::PopUp& joinPopUps(Object& panel, const engine::Button* close) {
    auto* popUp = panel.getComponent<engine::PopUp>();
    if (!popUp) popUp = &panel.addComponent<engine::PopUp>();
    // A null `close` leaves an earlier one in place, which lets makePopUp join the panel first and
    // the caller add the button later.
    if (close) popUp->closeWith(*close);
    return *popUp;
}

}  // namespace dw::scenes
