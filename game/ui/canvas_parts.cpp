/*
 * Positions canvas objects through their RectTransform and puts a text or an image on them. Label
 * makes its own child and places it through Place, while Picture adds the image alone and leaves
 * the rectangle to the caller.
 */
#include "game/ui/canvas_parts.h"

#include <string_view>

#include "engine/ui/sprites/builtin_sprites.h"

namespace Vorn::Managers::Menu {

engine::RectTransform& Stretch(engine::GameObject& object) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.StretchToParent();
    return rect;
}

engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 offset,
                             engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    // With both anchors on one point, the size delta is the full size whatever the parent's size,
    // and the centred pivot makes the offset run to the rectangle's centre. Anchor (0, 1), offset
    // (100, -50) and size (80, 40) span x 60 to 140 and y -70 to -30 from the parent's top left
    // corner.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(engine::Vec2(0.5f));
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    return rect;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                    engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 box) {
    engine::GameObject& object = engine::CreateUIChild(parent, name);
    Place(object, anchor, offset, box);
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(engine::Color::white());
    label.SetRaycastTarget(false);
    return label;
}

engine::Image& Picture(engine::GameObject& object, const char* sprite, const engine::Color& color,
                       bool takesTouches) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(engine::BuiltinSprites::Get(sprite));
    // The string_view compares the characters; == on two plain pointers would compare addresses.
    // The sprite name must not be null.
    if (std::string_view(sprite) == "panel") image.SetType(engine::ImageType::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(takesTouches);
    return image;
}

}  // namespace Vorn::Managers::Menu
