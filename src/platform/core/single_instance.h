// The cached accessor behind a class's `Instance()`: the one behaviour of its kind that the game talks to.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace hotel {

template <class T>
class SingleInstance {
public:
    // The cached one while it lives, else the first active T in the loaded scenes, which is then cached
    // (and, with `keep`, kept across loads). Empty when there is none. `label` names the link when used broken.
    static Ref<T> get(const char* label, bool keep = false) {
        Ref<T>& c = cache();
        if (!c) {
            Engine& engine = Engine::current();
            if (T* found = engine.find<T>()) {
                c.reset(found);
                if (keep) engine.keepAcrossLoads(found->object());
            }
        }
        Ref<T> out = c;
        out.label(label);
        return out;
    }

    // Makes `self` the instance when there is none yet; false when another one already is.
    static bool claim(T& self) {
        Ref<T>& c = cache();
        if (!c) c.reset(&self);
        return c.get() == &self;
    }

private:
    // A link, so a destroyed instance reads as none and is searched for again.
    static Ref<T>& cache() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace hotel
