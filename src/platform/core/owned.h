// The one owner of a scene object or a component, which deletes it with itself. This is std::unique_ptr's
// job; it is written out here because under C++20 <memory> costs every behaviour's source some 20,000 lines
// (its stream operator brings <ostream>), and the object tree is in all of them.
#pragma once

#include <utility>

namespace hotel {

template <class T>
class Owned {
public:
    Owned() = default;
    Owned(decltype(nullptr)) {}  // NOLINT: "no thing" reads as nullptr, as with a pointer
    // Takes a thing made with `new` (makeOwned does that).
    explicit Owned(T* adopted) : p_(adopted) {}
    Owned(Owned&& o) noexcept : p_(o.release()) {}
    template <class U>
    Owned(Owned<U>&& o) noexcept : p_(o.release()) {}  // NOLINT: a derived owner converts like a pointer
    Owned& operator=(Owned&& o) noexcept {
        reset(o.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    T* get() const { return p_; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Hands the thing over: the caller owns it now.
    [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) {
        static_assert(sizeof(T) > 0, "an owner deletes only what it can see whole");
        delete std::exchange(p_, p);
    }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Owned<T> makeOwned(Args&&... args) {
    return Owned<T>(new T(std::forward<Args>(args)...));
}

}  // namespace hotel
