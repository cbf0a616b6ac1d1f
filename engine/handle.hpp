#pragma once
// Handles that know when their target is gone. Every object and component owns a small
// shared life token; a handle keeps the token and the raw pointer, so reading a handle
// costs one load and a dead target reads as null instead of dangling.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/error.hpp"

namespace eng {

struct Life {
    bool alive = true;
};

// Base of everything a handle can point at.
class Tracked {
public:
    Tracked() : life_(std::make_shared<Life>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }
    const std::shared_ptr<Life>& lifeToken() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

[[noreturn]] void throwNullReference(const char* what);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}  // NOLINT: implicit on purpose
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    // A handle moved from reads as null (the pointer goes with the token).
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), life_(std::move(other.life_)) {}
    Ref& operator=(Ref&& other) noexcept {
        ptr_ = std::exchange(other.ptr_, nullptr);
        life_ = std::move(other.life_);
        return *this;
    }

    T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* p = get()) return *p;
        throwNullReference(typeName());
    }
    operator T*() const { return get(); }  // NOLINT: scripts pass handles where pointers are taken

    void reset() { *this = Ref(); }
    // Identity of the target while it lives; a dead handle equals null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static const char* typeName();
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

template <class T>
const char* Ref<T>::typeName() {
    if constexpr (requires { T::kTypeLabel; }) return T::kTypeLabel;
    return "reference";
}

}  // namespace eng
