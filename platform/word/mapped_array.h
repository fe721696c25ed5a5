#pragma once

// A growing array of plain items in memory mapped from the system, for the long sequences a
// story keeps (its text and its index). Growing it moves pages instead of copying items, so a
// long story never holds its old and new storage at once, and room reserved but never written
// takes no memory. Items are not initialized: a slot holds what was last written to it.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace zudu::word {

namespace mapped_memory {
// Whole pages, at least `bytes`; throw std::bad_alloc when the system has none to give.
void* Map(std::size_t bytes);
void* Remap(void* pages, std::size_t oldBytes, std::size_t newBytes);
void Unmap(void* pages, std::size_t bytes);
}  // namespace mapped_memory

template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "items are moved as bytes");

  public:
    MappedArray() = default;
    MappedArray(const MappedArray&) = delete;
    MappedArray& operator=(const MappedArray&) = delete;
    MappedArray(MappedArray&& other) noexcept { Swap(other); }
    MappedArray& operator=(MappedArray&& other) noexcept {
        MappedArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~MappedArray() {
        if (items_ != nullptr) {
            mapped_memory::Unmap(items_, capacity_ * sizeof(T));
        }
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }
    T& operator[](std::size_t index) { return items_[index]; }
    const T& operator[](std::size_t index) const { return items_[index]; }

    void clear() { size_ = 0; }
    void reserve(std::size_t count) {
        if (count <= capacity_) {
            return;
        }
        const std::size_t bytes = count * sizeof(T);
        void* pages = items_ == nullptr
                          ? mapped_memory::Map(bytes)
                          : mapped_memory::Remap(items_, capacity_ * sizeof(T), bytes);
        items_ = static_cast<T*>(pages);
        capacity_ = count;
    }
    // Sets the size; new slots are left as they are.
    void resize(std::size_t count) {
        reserve(count);
        size_ = count;
    }
    void push_back(const T& item) {
        if (size_ == capacity_) {
            reserve(std::max<std::size_t>(capacity_ * 2, kFirstCapacity));
        }
        items_[size_++] = item;
    }
    template <typename Iterator>
    void append(Iterator first, Iterator last) {
        const auto count = static_cast<std::size_t>(std::distance(first, last));
        if (size_ + count > capacity_) {
            reserve(std::max({size_ + count, capacity_ * 2, kFirstCapacity}));
        }
        std::copy(first, last, items_ + size_);
        size_ += count;
    }

  private:
    static constexpr std::size_t kFirstCapacity = 4096 / sizeof(T) > 0 ? 4096 / sizeof(T) : 1;

    void Swap(MappedArray& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace zudu::word
