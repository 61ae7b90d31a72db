#pragma once
// Text drawn in the world at its object's pose (the place number on the finish podium). It reads
// along local +X with its lines stacked down local -Y, facing a viewer who looks along local +Z.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

enum class TextAnchor3D {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class WorldText : public Behaviour {
public:
    // World units per font point at characterSize 1 (before the object's scale).
    static constexpr float kUnitsPerPoint = 0.1f;

    float characterSize = 1;
    int fontSize = 64;
    Color color = Color(1, 1, 1, 1);
    bool bold = true;
    // Turns to face the camera about its up axis (labels over cars); otherwise it keeps its pose.
    bool faceCamera = false;
    // Drawn over the scene's depth (a label behind a hill still shows).
    bool alwaysOnTop = false;
    // Also aligns each line within the block: left, centred or right, by the anchor's column.
    TextAnchor3D anchor = TextAnchor3D::MiddleCenter;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    // The height of one line in local units.
    float lineHeight() const { return characterSize * static_cast<float>(fontSize) * kUnitsPerPoint; }
    // Lines of text() ("\n" separates them; an empty text has none).
    int lineCount() const;
    // The point of the text's block that sits on the object's origin, as fractions of the block's
    // width and height from its lower-left corner: (0, 1) for UpperLeft, (0.5, 0.5) for MiddleCenter.
    static Vec2 AnchorPivot(TextAnchor3D anchor);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace engine
