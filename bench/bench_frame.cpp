// One frame of a busy scene on the null backend: 3000 sprites in ten layers, 200 of them running
// a forever-repeated sequence of moves, a scale and a turn. The frame is the director's whole
// frame: input, scheduler, actions, drawing into the recording renderer, release pool.

#include "stage/Director.h"
#include "stage/Layer.h"
#include "stage/MoveActions.h"
#include "stage/Repeat.h"
#include "stage/RotateActions.h"
#include "stage/ScaleActions.h"
#include "stage/Scene.h"
#include "stage/Sequence.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"
#include "stage/backend/null/NullBackend.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 10;
constexpr int kSpritesPerLayer = 300;
constexpr int kAnimatedEvery = kLayers * kSpritesPerLayer / 200; // every 15th sprite: 200 in all

stage::FiniteTimeAction* wander(int seed) {
    const float step = 5.0f + static_cast<float>(seed % 7);
    return stage::Sequence::create({stage::MoveBy::create(0.5f, {step, 0}),
                                    stage::ScaleTo::create(0.25f, 1.2f),
                                    stage::MoveBy::create(0.5f, {-step, 0}),
                                    stage::ScaleTo::create(0.25f, 1.0f), stage::RotateBy::create(0.4f, 90)});
}

void buildScene(stage::Scene* scene) {
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
    stage::Texture* bubble = stage::Texture::createWithPixels(32, 32, pixels.data(), "bubble.png");
    int index = 0;
    for (int l = 0; l < kLayers; ++l) {
        stage::Layer* layer = stage::Layer::create();
        scene->addChild(layer, l);
        for (int s = 0; s < kSpritesPerLayer; ++s, ++index) {
            stage::Sprite* sprite = stage::Sprite::createWithTexture(bubble);
            sprite->setPosition(static_cast<float>((index * 37) % 720),
                                static_cast<float>((index * 53) % 1280));
            layer->addChild(sprite, s % 3);
            if (index % kAnimatedEvery == 0) {
                sprite->runAction(stage::RepeatForever::create(wander(index)));
            }
        }
    }
}

void BM_Frame(benchmark::State& state) {
    stage::Director& director = stage::Director::getInstance();
    director.setBackend(std::make_unique<stage::NullBackend>());
    director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
    stage::Scene* scene = stage::Scene::create();
    buildScene(scene);
    director.runWithScene(scene);
    director.mainLoopWithDelta(1.0f / 60.0f); // the first frame drains the set-up's objects
    for (auto _ : state) {
        director.mainLoopWithDelta(1.0f / 60.0f);
    }
    state.counters["draws"] = static_cast<double>(
        static_cast<stage::NullBackend&>(director.getBackend()).nullRenderer().lastFrame().size());
    director.reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
