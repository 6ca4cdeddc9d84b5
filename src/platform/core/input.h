// Pointer and key input of one frame, in screen pixels, fed by the window or by a scripted run.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/view.h"

namespace hotel {

struct PointerData {
    Vec2 screen{};       // where the pointer is now, in screen pixels (y down)
    Vec2 world{};        // the same point in world units through the main camera
    Vec2 pressScreen{};  // where the pointer went down
};

enum class InputKind { PointerDown, PointerMove, PointerUp, Back };

struct InputEvent {
    InputKind kind;
    Vec2 screen{};
};

class Input {
public:
    // Any thread may push; the game thread takes the queue once a frame.
    void push(InputEvent e) {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(e);
    }
    bool hasQueued() const {
        std::lock_guard lock(queueMutex_);
        return !queue_.empty();
    }
    std::vector<InputEvent> take() {
        std::lock_guard lock(queueMutex_);
        return std::exchange(queue_, {});
    }

    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return down_; }
    bool backThisFrame() const { return back_; }
    bool multiTouch() const { return multiTouch_; }
    void setMultiTouch(bool on) { multiTouch_ = on; }

private:
    friend class EventSystem;
    friend class Engine;
    mutable std::mutex queueMutex_;
    std::vector<InputEvent> queue_;
    Vec2 pointer_{};
    bool down_ = false;
    bool back_ = false;
    bool multiTouch_ = true;
};

}  // namespace hotel
