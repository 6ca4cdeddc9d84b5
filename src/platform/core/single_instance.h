// The cached accessor behind a class's `Instance()`: the one behaviour of its kind that the game talks to.
// Each engine keeps its own, so that every run (and every test) starts with none.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/ref.h"

namespace hotel {

// The engine's single instances, by class: each a link, so a destroyed instance reads as none.
class SingleInstances final : public EngineModule {
public:
    static SingleInstances& of(Engine& engine) {
        if (auto* s = engine.module<SingleInstances>()) return *s;
        return engine.addModule(std::make_unique<SingleInstances>());
    }
    template <class T>
    Ref<T>& slot() {
        auto& held = slots_[std::type_index(typeid(T))];
        if (!held) held = std::make_unique<Slot<T>>();
        return static_cast<Slot<T>&>(*held).instance;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        Ref<T> instance;
    };
    std::map<std::type_index, std::unique_ptr<SlotBase>> slots_;
};

template <class T>
class SingleInstance {
public:
    // The cached one while it lives, else the first active T in the loaded scenes, which is then cached
    // (and, with `keep`, kept across loads). Empty when there is none. `label` names the link when used broken.
    static Ref<T> get(const char* label, bool keep = false) {
        Engine& engine = Engine::current();
        Ref<T>& c = cache(engine);
        if (!c) {
            if (T* found = engine.find<T>()) {
                c.reset(found);
                if (keep) engine.keepAcrossLoads(found->object());
            }
        }
        Ref<T> out = c;
        out.label(label);
        return out;
    }

    // The one that claimed the place, and only that one: a weak link, broken once it is destroyed (until
    // another claims the place), never looked for in the scenes.
    static Ref<T> claimed(const char* label) {
        Ref<T> out = cache(Engine::current());
        out.label(label);
        return out;
    }

    // Makes `self` the instance when there is none yet (or the last one is gone); false when another one
    // still is.
    static bool claim(T& self) {
        Ref<T>& c = cache(self.engine());
        if (!c) c.reset(&self);
        return c.get() == &self;
    }

    // The rule of the game's single instances: the first that still exists stays, and a later one takes
    // its own object (and everything on it) out of the scene. True when `self` is the instance.
    static bool claimOrLeave(T& self) {
        if (claim(self)) return true;
        self.engine().destroy(self.object());
        return false;
    }

private:
    static Ref<T>& cache(Engine& engine) { return SingleInstances::of(engine).template slot<T>(); }
};

}  // namespace hotel
