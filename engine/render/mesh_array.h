#pragma once
// MeshArray: one of a mesh's per-vertex or index arrays. It reads and grows like a vector, and it can
// be released: a draw-only mesh gives its arrays up once the GPU holds them, and from then on every
// read or write of them throws InvalidOperationError instead of finding them empty.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace engine {

struct Mesh;

namespace mesh_detail {
// Throws InvalidOperationError: the arrays of a draw-only mesh were freed after its upload.
[[noreturn]] void ThrowReleased();
}  // namespace mesh_detail

template <typename T>
class MeshArray {
public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;

    MeshArray() = default;
    MeshArray(std::initializer_list<T> items) : items_(items) {}
    MeshArray(std::vector<T> items) : items_(std::move(items)) {}
    MeshArray(const MeshArray& other) : items_(other.items()) {}
    MeshArray(MeshArray&& other) : items_(std::move(other.mutableItems())) {}
    MeshArray& operator=(const MeshArray& other) {
        if (this != &other) mutableItems() = other.items();
        return *this;
    }
    MeshArray& operator=(MeshArray&& other) {
        if (this != &other) mutableItems() = std::move(other.mutableItems());
        return *this;
    }
    MeshArray& operator=(std::initializer_list<T> items) {
        mutableItems() = items;
        return *this;
    }
    MeshArray& operator=(std::vector<T> items) {
        mutableItems() = std::move(items);
        return *this;
    }

    bool released() const { return released_; }

    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    size_t capacity() const { return items().capacity(); }
    const T* data() const { return items().data(); }
    T* data() { return mutableItems().data(); }
    const T& operator[](size_t i) const { return items()[i]; }
    T& operator[](size_t i) { return mutableItems()[i]; }
    const T& front() const { return items().front(); }
    const T& back() const { return items().back(); }
    T& back() { return mutableItems().back(); }
    const T* begin() const { return items().data(); }
    const T* end() const { return items().data() + items_.size(); }
    T* begin() { return mutableItems().data(); }
    T* end() { return mutableItems().data() + items_.size(); }
    operator std::span<const T>() const { return items(); }
    operator const std::vector<T>&() const { return items(); }

    void push_back(const T& item) { mutableItems().push_back(item); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        return mutableItems().emplace_back(std::forward<Args>(args)...);
    }
    void reserve(size_t n) { mutableItems().reserve(n); }
    void resize(size_t n) { mutableItems().resize(n); }
    void resize(size_t n, const T& value) { mutableItems().resize(n, value); }
    void assign(size_t n, const T& value) { mutableItems().assign(n, value); }
    template <typename It>
    void assign(It first, It last) {
        mutableItems().assign(first, last);
    }
    void insert(const T* at, std::initializer_list<T> items) {
        auto& all = mutableItems();
        all.insert(all.begin() + (at - all.data()), items);
    }
    template <typename It>
    void insert(const T* at, It first, It last) {
        auto& all = mutableItems();
        all.insert(all.begin() + (at - all.data()), first, last);
    }
    void clear() { mutableItems().clear(); }
    void shrink_to_fit() { mutableItems().shrink_to_fit(); }

    friend bool operator==(const MeshArray& a, const MeshArray& b) { return a.items() == b.items(); }
    friend bool operator==(const MeshArray& a, const std::vector<T>& b) { return a.items() == b; }

private:
    friend struct Mesh;

    const std::vector<T>& items() const {
        if (released_) [[unlikely]]
            mesh_detail::ThrowReleased();
        return items_;
    }
    std::vector<T>& mutableItems() {
        if (released_) [[unlikely]]
            mesh_detail::ThrowReleased();
        return items_;
    }
    // Frees the storage. Const because meshes are shared as const once built: the arrays are then the
    // mesh's copy for the GPU, which the GPU's own copy replaces.
    void Release() const {
        std::vector<T>().swap(items_);
        released_ = true;
    }
    // Takes the arrays back (from the GPU's copy, when it has to go while the mesh lives).
    void Restore(std::vector<T> items) const {
        items_ = std::move(items);
        released_ = false;
    }
    // A mesh cleared for building again has arrays of its own again; one that never gave them up
    // keeps their room (a path rebuilt as its clip range grows reuses it).
    void Reset() {
        items_.clear();
        released_ = false;
    }

    mutable std::vector<T> items_;
    mutable bool released_ = false;
};

}  // namespace engine
