#pragma once
// The behaviours that receive per-frame callbacks, in the order they became active and enabled.
// Removal during a pass leaves a hole that is closed after the pass; behaviours added during a pass
// wait for the next one.
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

class FrameLists {
public:
    void Add(Behaviour& behaviour) {
        behaviour.frameSlot_ = static_cast<int32_t>(items_.size());
        items_.push_back(&behaviour);
    }
    void Remove(Behaviour& behaviour) {
        if (behaviour.frameSlot_ < 0) return;
        items_[behaviour.frameSlot_] = nullptr;
        behaviour.frameSlot_ = -1;
        ++holes_;
        if (passes_ == 0) Compact();
    }
    template <class F>
    void ForEach(F&& call) {
        ++passes_;
        size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (Behaviour* b = items_[i]) call(*b);
        }
        if (--passes_ == 0 && holes_ > 0) Compact();
    }
    size_t size() const { return items_.size() - holes_; }
    void Reserve(size_t n) { items_.reserve(n); }

private:
    void Compact() {
        size_t out = 0;
        for (Behaviour* b : items_) {
            if (!b) continue;
            b->frameSlot_ = static_cast<int32_t>(out);
            items_[out++] = b;
        }
        items_.resize(out);
        holes_ = 0;
    }
    std::vector<Behaviour*> items_;
    size_t holes_ = 0;
    int passes_ = 0;
};

}  // namespace engine
