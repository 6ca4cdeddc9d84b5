// Weak links to scene objects and components that know when their target is gone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace hotel {

// Thrown when a handler touches a link that is unset or whose target was destroyed.
// The engine catches it per handler call and logs it; see Engine::invoke.
class BrokenReference : public std::runtime_error {
public:
    BrokenReference(std::string field, bool wasSet)
        : std::runtime_error((wasSet ? "destroyed reference " : "missing reference ") + field),
          field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// Shared by every Ref to one target; expires when the target is destroyed.
using Lifetime = std::shared_ptr<const int>;
inline Lifetime makeLifetime() { return std::make_shared<const int>(0); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { reset(target); }  // NOLINT: links are made from targets everywhere
    Ref(T& target) { reset(&target); }  // NOLINT

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<const int>(target->linkToken()) : std::weak_ptr<const int>();
    }

    // The name a broken link reports: the behaviour field it lives in, or what the code looked up.
    Ref& label(const char* name) {
        label_ = name;
        return *this;
    }
    const char* labelText() const { return label_ ? label_ : "(link)"; }

    bool alive() const { return ptr_ != nullptr && !life_.expired(); }
    explicit operator bool() const { return alive(); }
    bool wasSet() const { return ptr_ != nullptr; }

    T* get() const { return alive() ? ptr_ : nullptr; }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }

private:
    T* checked() const {
        if (!alive()) throw BrokenReference(labelText(), ptr_ != nullptr);
        return ptr_;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const int> life_;
    const char* label_ = nullptr;
};

}  // namespace hotel
