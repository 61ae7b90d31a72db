#pragma once
// Signal: a list of listeners called in the order they connected. Listeners may connect and disconnect
// while it is emitting; a listener removed during an emit is not called afterwards.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] uint64_t Connect(Listener listener) {
        uint64_t id = ++nextId_;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    void Disconnect(uint64_t id) {
        for (auto& e : entries_) {
            if (e.id == id) e.id = 0;
        }
        if (emitting_ == 0) Compact();
    }
    // A listener's error passes to the emitter; the listeners after it are not called this time.
    void Emit(Args... args) {
        struct Guard {
            Signal& signal;
            ~Guard() {
                if (--signal.emitting_ == 0) signal.Compact();
            }
        };
        ++emitting_;
        Guard guard{*this};
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            Listener call = entries_[i].listener;  // the entry may move while the call runs
            call(args...);
        }
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.id != 0;
        return n;
    }
    void Clear() {
        for (auto& e : entries_) e.id = 0;
        if (emitting_ == 0) Compact();
    }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    int emitting_ = 0;
};

}  // namespace engine
