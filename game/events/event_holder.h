#pragma once
// EventHolder<T>: a single listener slot for records of kind T, empty when made. The event manager
// takes the starting listener list of every event type from a fresh holder.
#include <memory>
#include <vector>

#include "engine/core/callback.h"

namespace Vorn::Managers::Events {

template <class T>
class EventHolder {
public:
    using Listeners = std::shared_ptr<const std::vector<engine::Callback<void(T*)>>>;

    Listeners OnEvent = std::make_shared<const std::vector<engine::Callback<void(T*)>>>();
};

}  // namespace Vorn::Managers::Events
