/*
 * Shows queued texts one at a time: the front of queue_ is on screen and shownFor_ is its age,
 * reset whenever a new front takes over.
 */
#include "platform/ads/toast_display.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_slot_access.h"

namespace hotel {

ToastDisplay::ToastDisplay(Engine& engine) : overlays_(OverlayStack::of(engine)) { overlays_.add(*this); }

ToastDisplay::~ToastDisplay() { overlays_.remove(*this); }

void ToastDisplay::show(std::string text) {
    // A text that joins a waiting queue changes nothing on screen, so the clock runs on and no
    // redraw is asked for.
    if (queue_.empty()) {
        shownFor_ = 0;
        overlays_.changed();
    }
    queue_.push_back(std::move(text));
}

void ToastDisplay::afterSequences(float dt) {
    if (queue_.empty()) return;
    // Counted from the first frame it is up, so a toast gets its two seconds on screen.
    shownFor_ += dt;
    // The margin absorbs rounding in the summed frame times. A long frame still removes only one
    // toast.
    if (shownFor_ + 1e-6 < kSeconds) return;
    queue_.pop_front();
    shownFor_ = 0;
    overlays_.changed();
}

double ToastDisplay::workDueIn() const {
    if (queue_.empty()) return std::numeric_limits<double>::infinity();
    return std::max(kSeconds - shownFor_, 0.0);
}

void ToastDisplay::draw(OverlayPainter& p) const {
    if (queue_.empty()) return;
    const std::string& text = queue_.front();
    // Estimated from bytes, not letters: 30 bytes give 660, while 10 give 280 and are raised to
    // 320.
    const float width = std::clamp(static_cast<float>(text.size()) * 19.0f + 90.0f, 320.0f, 1300.0f);
    const Rect box{{(kReferenceWidth - width) / 2, 600}, {(kReferenceWidth + width) / 2, 684}};
    p.fillRect(box, {0.25f, 0.25f, 0.25f, 0.92f});
    p.text(text, box.centre(), 36, {1, 1, 1, 1});
}

void ToastDisplay::dumpState(JsonOut dump) const { jsonOf(dump)["toast"] = current(); }

}  // namespace hotel
