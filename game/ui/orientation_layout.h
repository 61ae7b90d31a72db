#pragma once
// OrientationLayout: places its rectangle one way on portrait screens and another on landscape ones,
// for parts of a canvas laid out for a phone that must also make room on a desktop window. It follows
// the screen whenever the orientation flips.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

class OrientationLayout : public engine::Behaviour {
public:
    // A fixed-size rectangle centred at `offset` from the point `anchor` of its parent.
    struct Placement {
        engine::Vec2 anchor{0.5f};
        engine::Vec2 offset{0.0f};
        engine::Vec2 size{100.0f};
    };
    Placement portrait;
    Placement landscape;

    // Applies the placement of the current screen now.
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override;

private:
    int applied_ = -1;  // 0 portrait, 1 landscape, -1 none yet
};
