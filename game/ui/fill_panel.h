#pragma once
// FillPanel: a gauge drawn by an image's fill amount.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace Vorn::Utility {

class FillPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fillImage;

    // 0..1 (the image clamps).
    virtual void SetFill(float fillAmount);
};

}  // namespace Vorn::Utility
