// Weak links to scene objects and components that know when their target is gone.
#pragma once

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

// Held by a target for the links to it, and ended with it. It is a std::shared_ptr and the links' watches are
// its std::weak_ptrs, each kept in place and reached out of line (ref.cpp), so that this header, which every
// behaviour sees, needs no <memory>.
class Lifetime {
public:
    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    // Ends it before the target goes (a destroyed thing whose memory lives on to the end of the frame).
    void reset();

private:
    friend class LinkWatch;
    alignas(void*) unsigned char share_[2 * sizeof(void*)];
};

// Tells whether the target of a Lifetime still exists; watching none, it has expired.
class LinkWatch {
public:
    LinkWatch();
    explicit LinkWatch(const Lifetime& life);
    LinkWatch(const LinkWatch& o);
    LinkWatch(LinkWatch&& o) noexcept;
    LinkWatch& operator=(const LinkWatch& o);
    LinkWatch& operator=(LinkWatch&& o) noexcept;
    ~LinkWatch();
    bool expired() const;

private:
    alignas(void*) unsigned char watch_[2 * sizeof(void*)];
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { reset(target); }  // NOLINT: links are made from targets everywhere
    Ref(T& target) { reset(&target); }  // NOLINT

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? LinkWatch(target->linkToken()) : LinkWatch();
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
    LinkWatch life_;
    const char* label_ = nullptr;
};

}  // namespace hotel
