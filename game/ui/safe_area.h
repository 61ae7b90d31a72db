#pragma once
// SafeArea: fits a full-screen region of the canvas to the part of the screen that notches and rounded
// corners leave free. It is fitted once, before its first frame; later screen changes are not followed.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

class SafeArea : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::ScreenRect safeArea;
    engine::Vec2 minAnchor{0.0f};
    engine::Vec2 maxAnchor{1.0f};

    void Fit();

protected:
    void Start() override { Fit(); }
};
