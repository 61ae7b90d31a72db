#include "engine/core/behaviour.h"

#include "engine/core/lifecycle.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Lifecycle::SyncComponent(*this);
}

}  // namespace engine
