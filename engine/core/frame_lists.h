#pragma once
// The behaviours that receive per-frame callbacks, in the order they became active and enabled. Each of
// the three callbacks has its own list: a behaviour whose class leaves a callback as Behaviour's empty
// one leaves that list the first time it is called (the base callback marks it), so a pass walks only the
// behaviours that do something there, still in the order they became active and enabled. Removal during
// a pass leaves a hole that is closed after the pass; behaviours added during a pass wait for the next
// one.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

class FrameLists {
public:
    enum Pass : int { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2 };

    void Add(Behaviour& behaviour) {
        if (behaviour.inFrame_) return;
        behaviour.inFrame_ = true;
        ++count_;
        for (int pass = 0; pass < kPasses; ++pass) {
            if (behaviour.frameSkips_ & Bit(pass)) {
                behaviour.frameSlots_[pass] = -1;
                continue;
            }
            behaviour.frameSlots_[pass] = static_cast<int32_t>(lists_[pass].size());
            lists_[pass].push_back(&behaviour);
        }
    }
    void Remove(Behaviour& behaviour) {
        if (!behaviour.inFrame_) return;
        behaviour.inFrame_ = false;
        --count_;
        for (int pass = 0; pass < kPasses; ++pass) Leave(behaviour, pass);
        if (passes_ == 0) Compact();
    }
    // Calls `call` for every behaviour of the pass's list; one whose class has no callback of its own
    // for the pass leaves the list after its call.
    template <class F>
    void ForEach(Pass pass, F&& call) {
        ++passes_;
        std::vector<Behaviour*>& list = lists_[pass];
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = list[i];
            if (!b) continue;
            call(*b);
            // The callback may have removed or destroyed the behaviour; its slot then holds no longer it.
            if (list[i] == b && (b->frameSkips_ & Bit(pass))) Leave(*b, pass);
        }
        if (--passes_ == 0) Compact();
    }
    // Active and enabled behaviours, whichever callbacks they have.
    size_t size() const { return count_; }
    // Behaviours a pass walks (holes of the current pass excluded).
    size_t passSize(Pass pass) const { return lists_[pass].size() - holes_[pass]; }
    void Reserve(size_t n) {
        for (auto& list : lists_) list.reserve(n);
    }

private:
    static constexpr int kPasses = 3;
    static constexpr uint8_t Bit(int pass) { return static_cast<uint8_t>(1u << pass); }

    void Leave(Behaviour& behaviour, int pass) {
        const int32_t slot = behaviour.frameSlots_[pass];
        if (slot < 0) return;
        lists_[pass][static_cast<size_t>(slot)] = nullptr;
        behaviour.frameSlots_[pass] = -1;
        ++holes_[pass];
    }
    void Compact() {
        for (int pass = 0; pass < kPasses; ++pass) {
            if (holes_[pass] == 0) continue;
            std::vector<Behaviour*>& list = lists_[pass];
            size_t out = 0;
            for (Behaviour* b : list) {
                if (!b) continue;
                b->frameSlots_[pass] = static_cast<int32_t>(out);
                list[out++] = b;
            }
            list.resize(out);
            holes_[pass] = 0;
        }
    }

    std::array<std::vector<Behaviour*>, kPasses> lists_;
    std::array<size_t, kPasses> holes_{};
    size_t count_ = 0;
    int passes_ = 0;
};

}  // namespace engine
