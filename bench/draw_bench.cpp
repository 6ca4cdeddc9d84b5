// Drawing figures: a frame of 500 sprites through our renderer against raw SDL_RenderCopy of the same
// copies (textures, rectangles, tint, blending and filtering), and the time to rasterise all of the game's
// SVG art or read it from the cache.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/engine_setup.h"
#include "app/paths.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/offscreen.h"
#include "platform/render/pixel_file.h"
#include "platform/render/raster.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "ratio.h"
#include "raw_copy.h"

namespace hotel::bench {
namespace {

constexpr int kSprites = 500;

// 500 pictures of the game's art, 48 to 128 pixels, spread over the screen in a fixed pattern.
std::unique_ptr<Engine> spriteScene() {
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    auto engine = makeEngine(EngineKind::Headless, o);
    const char* sprites[] = {"demo_lamp", "demo_cloud", "sparkle", "demo_button", "demo_light"};
    for (int i = 0; i < kSprites; ++i) {
        SceneObject& s = engine->create("sprite" + std::to_string(i));
        s.setLocalPosition({static_cast<float>((i * 37) % 190) / 10.0f - 9.5f, static_cast<float>((i * 53) % 90) / 10.0f - 4.5f});
        auto& img = s.add<Image>();
        img.setSprite({sprites[i % 5]});
        const float px = 48.0f + static_cast<float>((i * 29) % 81);
        img.setSize({px, px});
    }
    return engine;
}

// The copies our renderer makes of a frame, with the state it gives each (tint, blending, filtering),
// recorded once so that the raw loop does nothing else. Each texture's state as the last copy left it
// would draw the scaled pictures unlike ours (nearest, not linear).
std::vector<DrawnCopy> rawCopies(Engine& engine, Renderer& renderer) {
    std::vector<std::vector<DrawnCopy>> frames;
    renderer.recordFrames(&frames);
    renderer.draw(engine);
    renderer.recordFrames(nullptr);
    return frames.empty() ? std::vector<DrawnCopy>{} : frames.back();
}

void drawRaw(SDL_Renderer& sdl, const std::vector<DrawnCopy>& copies) {
    SDL_SetRenderDrawColor(&sdl, 0, 0, 0, 255);
    SDL_RenderClear(&sdl);
    for (const DrawnCopy& c : copies) copyRaw(sdl, c);
}

void BM_Draw500SpritesRenderer(benchmark::State& state) {
    auto engine = spriteScene();
    OffscreenCanvas canvas({1440, 720}, engine->assets(), engine->log());
    canvas.renderer().draw(*engine);
    for (auto _ : state) canvas.renderer().draw(*engine);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Draw500SpritesRenderer)->Unit(benchmark::kMillisecond);

void BM_Draw500SpritesRawSdl(benchmark::State& state) {
    auto engine = spriteScene();
    OffscreenCanvas canvas({1440, 720}, engine->assets(), engine->log());
    canvas.renderer().draw(*engine);
    const auto copies = rawCopies(*engine, canvas.renderer());
    for (auto _ : state) drawRaw(canvas.renderer().sdl(), copies);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Draw500SpritesRawSdl)->Unit(benchmark::kMillisecond);

// Both in one run, frame by frame in turn, so that the ratio sees the same machine state.
void BM_DrawOverhead(benchmark::State& state) {
    auto engine = spriteScene();
    OffscreenCanvas canvas({1440, 720}, engine->assets(), engine->log());
    canvas.renderer().draw(*engine);
    const auto copies = rawCopies(*engine, canvas.renderer());
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, raw{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        canvas.renderer().draw(*engine);
        SDL_RenderFlush(&canvas.renderer().sdl());
        const auto t1 = Clock::now();
        drawRaw(canvas.renderer().sdl(), copies);
        SDL_RenderFlush(&canvas.renderer().sdl());
        ours += t1 - t0;
        raw += Clock::now() - t1;
    }
    const double ratio = raw.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(raw.count()) : 0;
    state.counters["ratio"] = ratio;
    reportRatio("draw_overhead", ratio);
}
BENCHMARK(BM_DrawOverhead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RasteriseAllGameArt(benchmark::State& state) {
    std::vector<std::pair<std::filesystem::path, PictureInfo>> art;
    for (auto& e : std::filesystem::recursive_directory_iterator(contentDir() / "art")) {
        std::string why;
        if (e.path().extension() != ".svg") continue;
        if (auto info = readPictureInfo(e.path(), why)) art.emplace_back(e.path(), *info);
    }
    for (auto _ : state)
        for (auto& [file, info] : art) {
            std::string why;
            auto pixels = rasterisePicture(file, info, 1, why);
            benchmark::DoNotOptimize(pixels);
        }
    state.counters["files"] = static_cast<double>(art.size());
}
BENCHMARK(BM_RasteriseAllGameArt)->Unit(benchmark::kMillisecond);

// The same pictures from the build's pixel cache, as a run at the reference scale reads them.
void BM_ReadAllGameArtFromPixelCache(benchmark::State& state) {
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> cached;
    for (auto& e : std::filesystem::recursive_directory_iterator(contentDir() / "art")) {
        if (e.path().extension() != ".svg") continue;
        auto rel = std::filesystem::relative(e.path(), contentDir() / "art").replace_extension(".pix");
        cached.emplace_back(generatedArtDir() / rel, contentHash(e.path()));
    }
    for (auto _ : state)
        for (auto& [file, hash] : cached) {
            auto pixels = readPixelFile(file, hash);
            if (!pixels) state.SkipWithError(("not in the pixel cache: " + file.string()).c_str());
            benchmark::DoNotOptimize(pixels);
        }
    state.counters["files"] = static_cast<double>(cached.size());
}
BENCHMARK(BM_ReadAllGameArtFromPixelCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
