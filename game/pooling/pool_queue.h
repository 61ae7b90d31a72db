#pragma once
// PoolQueue: the resting copies of one pooled kind, oldest first. A ring over one buffer: taking from the
// front and giving back at the end, as a race does all the time, reuses the same storage, where a
// double-ended queue would free and allocate a block every few dozen turns. The buffer doubles only when
// every slot is full, so a queue reserved for every copy of its kind never allocates again.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Vorn::Managers::Pool {

class PoolQueue {
public:
    using value_type = engine::Ref<engine::GameObject>;

    template <typename Queue, typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PoolQueue::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(Queue* queue, size_t index) : queue_(queue), index_(index) {}
        reference operator*() const { return (*queue_)[index_]; }
        pointer operator->() const { return &(*queue_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Queue* queue_ = nullptr;
        size_t index_ = 0;
    };
    using iterator = Iterator<PoolQueue, value_type>;
    using const_iterator = Iterator<const PoolQueue, const value_type>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return slots_.size(); }

    // Room for `count` copies without growing.
    void reserve(size_t count) {
        if (count > slots_.size()) Regrow(count);
    }

    value_type& operator[](size_t i) { return slots_[(head_ + i) % slots_.size()]; }
    const value_type& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    value_type& front() {
        RequireCopies();
        return (*this)[0];
    }
    const value_type& front() const {
        RequireCopies();
        return (*this)[0];
    }

    void push_back(value_type copy) {
        if (size_ == slots_.size()) Regrow(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
        slots_[(head_ + size_) % slots_.size()] = std::move(copy);
        ++size_;
    }
    template <typename... Args>
    value_type& emplace_back(Args&&... args) {
        push_back(value_type(std::forward<Args>(args)...));
        return (*this)[size_ - 1];
    }
    void pop_front() {
        RequireCopies();
        slots_[head_] = value_type();
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void clear() {
        for (value_type& slot : slots_) slot = value_type();
        head_ = 0;
        size_ = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    static constexpr size_t kFirstCapacity = 8;

    void RequireCopies() const {
        if (size_ == 0) throw engine::InvalidOperationError("the pool queue holds no copy");
    }
    // Lays the copies out from the start of a buffer of `count` slots.
    void Regrow(size_t count) {
        std::vector<value_type> grown(count);
        for (size_t i = 0; i < size_; ++i) grown[i] = std::move((*this)[i]);
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<value_type> slots_;
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace Vorn::Managers::Pool
