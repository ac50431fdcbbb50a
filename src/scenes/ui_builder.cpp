/*
 * Builds UI objects in the world it was given, each one a created object whose components are then
 * filled in. Placed elements go through rect(), which sets the rectangle before the caller adds an
 * image, text, button or slider, while the canvas and the full-screen panel set a stretched
 * rectangle themselves. Handlers are stored as bindings on the button or slider, and alsoBind()
 * can add more to a button later.
 */
#include "scenes/ui_builder.hpp"

#include <algorithm>

namespace furrow {

SceneObject UiBuilder::canvas(std::string name, int sortOrder, bool active) {
    SceneObject c = m_world.create(std::move(name), {}, active);
    Components& k = *c.components();
    k.canvas = CanvasData{{1280, 720}, sortOrder};
    // Anchors at opposite corners with no extra size make the rectangle fill its whole area.
    k.rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    return c;
}

SceneObject UiBuilder::rect(std::string name, SceneObject parent, const Place& place, bool active) {
    SceneObject o = m_world.create(std::move(name), parent, active);
    // Both anchors are the same point, so the rectangle keeps its own size instead of stretching
    // with the parent.
    o.components()->rect = RectData{place.anchor, place.anchor, {0.5f, 0.5f}, place.offset, place.size};
    return o;
}

SceneObject UiBuilder::panel(std::string name, SceneObject parent, Color colour, bool active) {
    SceneObject o = m_world.create(std::move(name), parent, active);
    Components& k = *o.components();
    k.rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    k.image = ImageData{colour, {}};
    return o;
}

SceneObject UiBuilder::panel(std::string name, SceneObject parent, const Place& place, Color colour, bool active) {
    SceneObject o = rect(std::move(name), parent, place, active);
    o.components()->image = ImageData{colour, {}};
    return o;
}

SceneObject UiBuilder::image(std::string name, SceneObject parent, const Place& place, Color colour, std::string sprite,
                             bool active) {
    SceneObject o = rect(std::move(name), parent, place, active);
    o.components()->image = ImageData{colour, Texture2D{std::move(sprite)}};
    return o;
}

SceneObject UiBuilder::text(std::string name, SceneObject parent, const Place& place, std::string text, float fontSize,
                            Color colour, bool active) {
    SceneObject o = rect(std::move(name), parent, place, active);
    o.components()->text = UiTextData{std::move(text), Font{"DejaVuSans-Bold"}, colour, fontSize};
    return o;
}

SceneObject UiBuilder::button(std::string name, SceneObject parent, const Place& place, std::string label,
                              Binding action, Color colour, bool active) {
    SceneObject o = rect(std::move(name), parent, place, active);
    Components& k = *o.components();
    k.image = ImageData{colour, {}};
    k.button = ButtonData{true, {}};
    // An empty handler name means no action: the button is still made, with an empty click list
    // that alsoBind() can fill.
    if (!action.handler.empty()) k.button->onClick.push_back(std::move(action));
    if (!label.empty()) {
        // A button made tall for a finger keeps the letters of a shorter one.
        const float fontSize = std::min(place.size.y, 80.0f) * 0.45f;
        // The label is a child centred on the button and as large as it. A height of 60 gives
        // letters of 27, and any height from 80 up gives 36.
        text("Label", o, Place{{0.5f, 0.5f}, {}, place.size}, std::move(label), fontSize, colours::ButtonText);
    }
    return o;
}

SceneObject UiBuilder::slider(std::string name, SceneObject parent, const Place& place, float minValue, float maxValue,
                              float value, Binding onChange, bool active) {
    SceneObject o = rect(std::move(name), parent, place, active);
    o.components()->slider = SliderData{minValue, maxValue, value, {}};
    if (!onChange.handler.empty()) o.components()->slider->onValueChanged.push_back(std::move(onChange));
    return o;
}

void UiBuilder::alsoBind(SceneObject button, Binding binding) {
    // An object without components or without a button is left unchanged. The binding goes after
    // those already in the list.
    if (Components* k = button.components(); k && k->button) k->button->onClick.push_back(std::move(binding));
}

}  // namespace furrow
