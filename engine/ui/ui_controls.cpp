/*
 * Assembles text, toggle and slider controls out of child objects, rectangles and images. Each
 * Create method makes a root object and hands it to the matching Build method, which sizes the
 * root, adds the parts and returns the control's component. Toggle and slider are wired to their
 * parts only after these exist.
 */
#include "engine/ui/ui_controls.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"

namespace engine {

namespace {

const Color kTextColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

// An empty sprite falls back to the built-in white one and keeps the image's default type, since
// the border test looks at the sprite passed in.
Image& AddImage(GameObject& object, const SpritePtr& sprite, ImageType slicedIfBordered) {
    auto& image = object.AddComponent<Image>();
    image.SetSprite(sprite ? sprite : BuiltinSprites::Get("white"));
    // Only a sprite with a border can be sliced; a plain one is stretched.
    if (sprite && sprite->hasBorder()) image.SetType(slicedIfBordered);
    return image;
}

// The offsets are distances from the anchored corners: with anchors 0 to 1 in a parent 160 wide,
// offsets 10 and -10 give a span from 10 to 150. Anchors are set first, as the offsets are meant
// relative to them.
RectTransform& Span(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

}  // namespace

Text& UIControls::CreateText(const Resources& resources) {
    return BuildText(CreateUIObject("Text"), resources);
}

Toggle& UIControls::CreateToggle(const Resources& resources) {
    return BuildToggle(CreateUIObject("Toggle"), resources);
}

Slider& UIControls::CreateSlider(const Resources& resources) {
    return BuildSlider(CreateUIObject("Slider"), resources);
}

Text& UIControls::BuildText(GameObject& root, const Resources&) {
    RectTransform::Of(root).SetSizeDelta(kTextSize);
    auto& text = root.AddComponent<Text>();
    text.SetText("New Text");
    text.SetColor(kTextColor);
    return text;
}

Toggle& UIControls::BuildToggle(GameObject& root, const Resources& resources) {
    RectTransform::Of(root).SetSizeDelta(kToggleSize);
    auto& toggle = root.AddComponent<Toggle>();

    GameObject& background = CreateUIChild(root, "Background");
    RectTransform& box = RectTransform::Of(background);
    // Pinned to the root's top left corner: the centre at (10, -10) and a size of 20 make the box
    // fill the first 20 units from that corner.
    box.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    box.SetPivot(Vec2(0.5f));
    box.SetAnchoredPosition(Vec2(10.0f, -10.0f));
    box.SetSizeDelta(Vec2(20.0f));
    Image& boxImage = AddImage(background, resources.standard, ImageType::Sliced);

    GameObject& checkmark = CreateUIChild(background, "Checkmark");
    RectTransform& mark = RectTransform::Of(checkmark);
    mark.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    mark.SetSizeDelta(Vec2(20.0f));
    Image& markImage = AddImage(checkmark, resources.checkmark, ImageType::Simple);
    // The mark and the label take no raycasts, which leaves the box as the toggle's raycast target
    // among the parts built here.
    markImage.SetRaycastTarget(false);

    GameObject& labelObject = CreateUIChild(root, "Label");
    // In a root of 160 x 20 the label runs from x 23 to 155, which leaves a gap of 3 units beside
    // the box.
    Span(labelObject, Vec2(0.0f), Vec2(1.0f), Vec2(23.0f, 1.0f), Vec2(-5.0f, -2.0f));
    auto& label = labelObject.AddComponent<Text>();
    label.SetText("Toggle");
    label.SetColor(kTextColor);
    label.SetRaycastTarget(false);

    toggle.SetTargetGraphic(&boxImage);
    toggle.SetGraphic(&markImage);
    toggle.SetIsOnWithoutNotify(true);
    return toggle;
}

Slider& UIControls::BuildSlider(GameObject& root, const Resources& resources) {
    RectTransform::Of(root).SetSizeDelta(kSliderSize);

    GameObject& background = CreateUIChild(root, "Background");
    Span(background, Vec2(0.0f, 0.25f), Vec2(1.0f, 0.75f), Vec2(0.0f), Vec2(0.0f));
    AddImage(background, resources.background, ImageType::Sliced);

    GameObject& fillArea = CreateUIChild(root, "Fill Area");
    // The fill area spans 5 to 145 and the handle area 10 to 150 in a root 160 wide, so both are
    // 140 wide. With the moving anchor at fraction f, the fill ends at 15 + 140f and the handle's
    // centre is at 10 + 140f, so the fill's end stays within the handle's 20 units.
    Span(fillArea, Vec2(0.0f, 0.25f), Vec2(1.0f, 0.75f), Vec2(5.0f, 0.0f), Vec2(-15.0f, 0.0f));
    GameObject& fill = CreateUIChild(fillArea, "Fill");
    RectTransform& fillRect = Span(fill, Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(10.0f, 0.0f));
    Image& fillImage = AddImage(fill, resources.standard, ImageType::Sliced);
    fillImage.SetRaycastTarget(false);

    GameObject& handleArea = CreateUIChild(root, "Handle Slide Area");
    Span(handleArea, Vec2(0.0f), Vec2(1.0f), Vec2(10.0f, 0.0f), Vec2(-10.0f, 0.0f));
    GameObject& handle = CreateUIChild(handleArea, "Handle");
    RectTransform& handleRect =
        Span(handle, Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(-10.0f, 0.0f), Vec2(10.0f, 0.0f));
    Image& knob = AddImage(handle, resources.knob, ImageType::Simple);

    // The slider goes on last so that it finds its parts in place when it first lays them out.
    auto& slider = root.AddComponent<Slider>();
    slider.SetFillRect(&fillRect);
    slider.SetHandleRect(&handleRect);
    slider.SetTargetGraphic(&knob);
    slider.SetDirection(SliderDirection::LeftToRight);
    return slider;
}

}  // namespace engine
