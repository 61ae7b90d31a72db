#pragma once
// CurrencyDropText: the pooled "+amount" text that pops up where a drop ends.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Vorn::Managers {

class CurrencyDropText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> TargetText;
};

}  // namespace Vorn::Managers
