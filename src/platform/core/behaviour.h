// Base of the game's behaviours: lifecycle, per-frame, drag and contact handlers, and their sequences.
#pragma once

#include <type_traits>
#include <list>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace hotel {

template <class T>
class ClassBuilder;
struct Contact;      // platform/physics/contact.h
struct PointerData;  // platform/core/input.h

class Behaviour : public Component {
public:
    static constexpr bool kIsBehaviour = true;
    // A class gets drag events when it overrides any drag handler.
    template <class T>
    static constexpr bool overridesDrag() {
        return !std::is_same_v<decltype(&T::onDragBegin), decltype(&Behaviour::onDragBegin)> ||
               !std::is_same_v<decltype(&T::onDragStep), decltype(&Behaviour::onDragStep)> ||
               !std::is_same_v<decltype(&T::onDragEnd), decltype(&Behaviour::onDragEnd)>;
    }
    // A class is told of lasting touches only when it handles them: a pile touches in hundreds of places.
    template <class T>
    static constexpr bool overridesStay() {
        return !std::is_same_v<decltype(&T::onContactStay), decltype(&Behaviour::onContactStay)>;
    }
    // A class is called every frame only when it does something then: most behaviours wait for a finger.
    template <class T>
    static constexpr bool overridesFrame() {
        return !std::is_same_v<decltype(&T::onFrame), decltype(&Behaviour::onFrame)>;
    }
    static void reflect(ClassBuilder<Behaviour>&) {}

    Behaviour() { isBehaviour_ = true; }

    // Lifecycle. onCreate runs when the object is built into a running scene, onActivate each time it
    // becomes live (enabled and active in the tree), onStart once before its first frame.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onStart() {}
    virtual void onFrame(float /*dt*/) {}
    virtual void onDeactivate() {}
    virtual void onDestroy() {}

    virtual void onDragBegin(const PointerData&) {}
    virtual void onDragStep(const PointerData&) {}
    virtual void onDragEnd(const PointerData&) {}

    virtual void onContactBegin(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerBegin(const Contact&) {}

    // Starts a sequence owned by this behaviour; its first step runs now.
    void start(Sequence sequence);
    std::size_t runningSequences() const;
    bool startedOnce() const { return started_; }

    void dump(JsonOut objectEntry) const override;

protected:
    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDetached() override;

private:
    friend class Engine;
    std::list<Sequence> sequences_;
    bool started_ = false;
    bool resuming_ = false;
};

}  // namespace hotel
