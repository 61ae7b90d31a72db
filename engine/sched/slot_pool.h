#pragma once
// Records that handles name by slot index and generation. Slots live in chunks that never move, so a
// record stays where it is while a callback stored in it runs, even when that callback adds records.
// A retired slot stops resolving at once but is reused only after Release, which the owner calls at a
// point where no callback of the record can still be running.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

// What a scheduling handle holds: the scheduler that made it, and the record's slot.
struct SlotId {
    uint32_t scheduler = 0;  // 0 = none
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return scheduler == 0; }
};

template <class T>
class SlotPool {
public:
    // A free slot. A recycled slot still holds its previous record, for the owner to reset.
    uint32_t Acquire() {
        if (!free_.empty()) {
            uint32_t index = free_.back();
            free_.pop_back();
            slot(index).used = true;
            return index;
        }
        if (size_ == chunks_.size() * kChunkSize) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
            // Every slot may come back: the free list grows with the pool, never later on a release.
            free_.reserve(chunks_.size() * kChunkSize);
        }
        uint32_t index = size_++;
        slot(index).used = true;
        return index;
    }

    void Retire(uint32_t index) {
        Slot& s = slot(index);
        if (++s.generation == 0) s.generation = 1;
    }

    void Release(uint32_t index) {
        slot(index).used = false;
        free_.push_back(index);
    }

    T& operator[](uint32_t index) { return slot(index).record; }
    const T& operator[](uint32_t index) const { return slot(index).record; }
    uint32_t Generation(uint32_t index) const { return slot(index).generation; }

    // The record behind a handle, or nullptr when the handle is stale.
    T* Find(uint32_t index, uint32_t generation) {
        if (index >= size_) return nullptr;
        Slot& s = slot(index);
        return s.used && s.generation == generation ? &s.record : nullptr;
    }
    const T* Find(uint32_t index, uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(index, generation);
    }

    void ReserveFree(size_t count) { free_.reserve(count); }

private:
    static constexpr uint32_t kChunkSize = 64;
    struct Slot {
        T record{};
        uint32_t generation = 1;
        bool used = false;
    };
    Slot& slot(uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
    const Slot& slot(uint32_t index) const { return chunks_[index / kChunkSize][index % kChunkSize]; }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<uint32_t> free_;
    uint32_t size_ = 0;
};

}  // namespace engine::detail
