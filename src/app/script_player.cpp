/*
 * Turns a parsed script into input events on a clock of 1/60 s frames. The step index, the frames
 * played within that step and the frames played in all move on together through advance(), and the
 * times given out are computed from frame counts. playFrame() plays one frame; playUntil() leaps
 * through waits and hands a frame with an event to playFrame(), at most one a call.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>

#include "app/headless_run.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace hotel {

namespace {
double frameTime(std::uint64_t frame) { return static_cast<double>(frame) / kScriptFramesPerSecond; }

Vec2 resolve(Engine& engine, const Script& script, const Step& step, const Target& t) {
    auto p = targetPoint(engine, t);
    if (!p) throw ScriptError(script.file, step.line, "no active object matches '" + t.name + "'");
    return *p;
}
}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script) : script_(script) {
    for (const Step& s : script_.steps) total_ += static_cast<std::uint64_t>(s.playedFrames());
    skipEmpty();
}

// Keeps the current step one with frames left to play: a `wait 0` has none, and advance() would
// count past its end without noticing.
void ScriptPlayer::skipEmpty() {
    while (!ended() && current().playedFrames() == 0) ++step_;
}

double ScriptPlayer::nextFrameAt() const { return frameTime(frame_); }

double ScriptPlayer::endsAt() const { return frameTime(total_); }

double ScriptPlayer::nextEventAt() const {
    std::uint64_t at = frame_;
    long long done = inStep_;
    for (std::size_t i = step_; i < script_.steps.size(); ++i, done = 0) {
        if (script_.steps[i].kind != Step::Wait) return frameTime(at);
        at += static_cast<std::uint64_t>(script_.steps[i].playedFrames() - done);
    }
    return frameTime(at);
}

void ScriptPlayer::playFrame(Engine& engine) {
    if (ended()) return;
    const Step& step = current();
    const long long i = inStep_;
    // Targets are looked up once, on the step's first frame, so a tap's up lands where its down
    // did even if the object has moved.
    if (i == 0 && step.kind != Step::Wait && step.kind != Step::KeyBack) {
        from_ = resolve(engine, script_, step, step.from);
        if (step.kind == Step::Drag) to_ = resolve(engine, script_, step, step.to);
    }
    auto push = [&engine](InputKind kind, Vec2 at) { engine.input().push({kind, at}); };
    switch (step.kind) {
        case Step::Wait: break;
        case Step::Tap: push(i == 0 ? InputKind::PointerDown : InputKind::PointerUp, from_); break;
        case Step::Drag: {
            // A 0.5 s drag has 32 frames: the down at i = 0, moves at 1 to 30, the last at the
            // full distance, and the up at 31.
            const long long moves = step.playedFrames() - 2;
            if (i == 0) push(InputKind::PointerDown, from_);
            else if (i <= moves)
                push(InputKind::PointerMove, from_ + (to_ - from_) * (static_cast<float>(i) / static_cast<float>(moves)));
            else push(InputKind::PointerUp, to_);
            break;
        }
        case Step::Down: push(InputKind::PointerDown, from_); break;
        case Step::Move: push(InputKind::PointerMove, from_); break;
        case Step::Up: push(InputKind::PointerUp, from_); break;
        case Step::KeyBack: push(InputKind::Back, engine.input().pointer()); break;
    }
    advance(1);
}

// `frames` must not exceed what is left of the step, as its end is found by equality.
void ScriptPlayer::advance(long long frames) {
    frame_ += static_cast<std::uint64_t>(frames);
    inStep_ += frames;
    if (inStep_ == current().playedFrames()) {
        ++step_;
        inStep_ = 0;
        skipEmpty();
    }
}

void ScriptPlayer::playUntil(Engine& engine, double until) {
    while (!ended() && nextFrameAt() < until) {
        const bool event = current().kind != Step::Wait;
        if (event) {
            playFrame(engine);
            return;
        }
        // A wait is played in one go, as far as `until` reaches.
        const long long left = current().playedFrames() - inStep_;
        // Rounded up, since a frame that begins before `until` counts: a reach of 10.5 frames
        // plays 11. At least 1 is played, so the loop moves on.
        const double reach = (until - nextFrameAt()) * kScriptFramesPerSecond;
        advance(std::clamp(static_cast<long long>(std::ceil(reach)), 1LL, left));
    }
}

}  // namespace hotel
