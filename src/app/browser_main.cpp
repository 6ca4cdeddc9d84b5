// The hotel in a web page: the window game driven by the browser's display frames, and the functions the
// page offers to tests (the state dump, scripted input, where an object is on the canvas). Given the
// argument --bench-pileup (the page's ?bench=pileup) it times the benchmarks' pile-up instead and says
// "pileup_frame_us N".
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_run.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "app/window_play.h"
#include "platform/core/engine.h"
#include "platform/scene_io/state_dump.h"
#include "platform/services/log.h"
#include "pileup.h"

namespace hotel {
namespace {

// The page's one game. It lives until the page goes: the browser calls back into it every frame.
struct BrowserGame {
    std::unique_ptr<WindowGame> game;
    std::optional<Script> script;  // what the page fed in last; the loop plays it from here
    std::string reply;             // the text last handed to the page
};

BrowserGame& browserGame() {
    static BrowserGame instance;
    return instance;
}

void onDisplayFrame() {
    BrowserGame& b = browserGame();
    try {
        if (!b.game->loop->frame()) emscripten_cancel_main_loop();
    } catch (const ScriptError& e) {
        b.game->engine->log().error(std::string("script: ") + e.what());
    }
}

const char* reply(std::string text) {
    BrowserGame& b = browserGame();
    b.reply = std::move(text);
    return b.reply.c_str();
}

}  // namespace
}  // namespace hotel

extern "C" {

// The same JSON as `hotel run --dump-state`.
EMSCRIPTEN_KEEPALIVE const char* hotel_dump_state() {
    auto& game = hotel::browserGame().game;
    if (!game) return hotel::reply("{}");
    return hotel::reply(hotel::stateDump(*game->engine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Plays a script in the language of `hotel run --input` from the next frame; "" or the parse error.
EMSCRIPTEN_KEEPALIVE const char* hotel_play_script(const char* text) {
    auto& b = hotel::browserGame();
    if (!b.game || !text) return hotel::reply("the game is not running");
    try {
        hotel::Script parsed = hotel::parseScript(text, "page");
        if (b.game->loop->playing()) return hotel::reply("a script is still playing");
        b.script = std::move(parsed);
        b.game->loop->play(*b.script, 0);
    } catch (const hotel::ScriptError& e) {
        return hotel::reply(e.what());
    }
    return hotel::reply("");
}

// 1 while a fed script plays.
EMSCRIPTEN_KEEPALIVE int hotel_script_playing() {
    auto& game = hotel::browserGame().game;
    return game && game->loop->playing() ? 1 : 0;
}

// "x y": the centre of an active object's on-screen bounds in canvas pixels, as scripts aim; "" when
// no active object has that name or path.
EMSCRIPTEN_KEEPALIVE const char* hotel_point_of(const char* name) {
    auto& game = hotel::browserGame().game;
    if (!game || !name) return hotel::reply("");
    hotel::SceneObject* o = game->engine->findObject(name, true);
    if (!o) return hotel::reply("");
    const hotel::Vec2 p = hotel::objectPoint(*game->engine, *o);
    return hotel::reply(std::to_string(p.x) + " " + std::to_string(p.y));
}
}

namespace {
// The best of five, as the native benchmark takes it.
int benchPileup() {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i) {
        auto engine = hotel::bench::pileUp();
        if (!engine) {
            std::puts("pileup: the hotel scene did not load");
            return 1;
        }
        best = std::min(best, hotel::bench::runPileup(*engine));
    }
    std::printf("pileup_frame_us %.1f\n", best / hotel::bench::kPileupFrames * 1e6);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace hotel;
    if (argc > 1 && std::strcmp(argv[1], "--bench-pileup") == 0) return benchPileup();
    const std::uint64_t started = SDL_GetPerformanceCounter();
    int status = 0;
    PlayOptions options;
    browserGame().game = openWindowGame(options, started, std::cerr, status);
    if (!browserGame().game) return status;
    // The browser calls at its display rate; the loop steps and draws only when something moves.
    emscripten_set_main_loop(onDisplayFrame, 0, 1);
    return 0;
}
