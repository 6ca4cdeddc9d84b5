/*
 * Keeps a shared_ptr in each Lifetime's bytes and a weak_ptr in each LinkWatch's, so that a link
 * learns its target has ended without keeping it alive. The constructors build them in place, the
 * destructors end them by hand, and the methods between reach them through held().
 */
#include "platform/core/ref.h"

#include <memory>
#include <new>

namespace hotel {

namespace {

using Share = std::shared_ptr<const int>;
using Watch = std::weak_ptr<const int>;

template <class T>
T& held(unsigned char* bytes) {
    // The object was made by placement new in the byte array, so the cast pointer needs launder
    // before it may be used.
    return *std::launder(reinterpret_cast<T*>(bytes));
}
template <class T>
const T& held(const unsigned char* bytes) {
    return *std::launder(reinterpret_cast<const T*>(bytes));
}

}  // namespace

Lifetime::Lifetime() {
    static_assert(sizeof(Share) <= sizeof(share_) && alignof(Share) <= alignof(void*));
    new (share_) Share(std::make_shared<const int>(0));
}

Lifetime::~Lifetime() { held<Share>(share_).~Share(); }

// The destructor still runs later, on an empty pointer.
void Lifetime::reset() { held<Share>(share_).reset(); }

LinkWatch::LinkWatch() {
    static_assert(sizeof(Watch) <= sizeof(watch_) && alignof(Watch) <= alignof(void*));
    new (watch_) Watch();
}

LinkWatch::LinkWatch(const Lifetime& life) { new (watch_) Watch(held<Share>(life.share_)); }

LinkWatch::LinkWatch(const LinkWatch& o) { new (watch_) Watch(held<Watch>(o.watch_)); }

LinkWatch::LinkWatch(LinkWatch&& o) noexcept { new (watch_) Watch(std::move(held<Watch>(o.watch_))); }

LinkWatch& LinkWatch::operator=(const LinkWatch& o) {
    held<Watch>(watch_) = held<Watch>(o.watch_);
    return *this;
}

LinkWatch& LinkWatch::operator=(LinkWatch&& o) noexcept {
    held<Watch>(watch_) = std::move(held<Watch>(o.watch_));
    return *this;
}

LinkWatch::~LinkWatch() { held<Watch>(watch_).~Watch(); }

bool LinkWatch::expired() const { return held<Watch>(watch_).expired(); }

}  // namespace hotel
