#include "board/PopBurst.h"

#include "board/BoardTags.h"
#include "board/MapLayer.h"
#include "stage/DelayTime.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/FadeActions.h"
#include "stage/InstantActions.h"
#include "stage/MoveActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <cmath>
#include <iterator>

namespace {

constexpr const char* kFlashPicture = "Effect/pop_flash.png";
constexpr const char* kShardPicture = "Effect/pop_shard.png";
// Shards fly out on fixed spokes, every other one farther: the burst looks the same every time and
// takes nothing from the random stream the rules draw from.
constexpr float kNearReach = 62.0f;
constexpr float kFarReach = 88.0f;
constexpr float kFlightSeconds = 0.34f;
constexpr float kFlashSeconds = 0.26f;
constexpr float kPi = 3.14159265f;

// The colours of the six bubble colours, lightened a little so the burst reads brighter than the
// bubble it leaves.
const stage::Color3B kColours[] = {
    {255, 96, 84},   // 1 red
    {255, 222, 70},  // 2 yellow
    {90, 176, 255},  // 3 blue
    {120, 230, 100}, // 4 green
    {206, 140, 255}, // 5 purple
    {255, 170, 80},  // 6 orange
};
constexpr stage::Color3B kWarmWhite{255, 244, 200};

// A burst is ten sprites of two pictures, and a cut pops many bubbles in one frame: each picture is
// looked up once per burst, and a missing one is reported once per burst.
struct Pictures {
    stage::Texture* flash;
    stage::Texture* shard;
};

stage::Sprite* addPicture(stage::Node* parent, stage::Texture* picture, const stage::Color3B& colour) {
    if (!picture) {
        return nullptr;
    }
    stage::Sprite* sprite = stage::Sprite::createWithTexture(picture);
    if (sprite) {
        sprite->setColor(colour);
        parent->addChild(sprite);
    }
    return sprite;
}

void addFlash(stage::Node* burst, stage::Texture* picture, const stage::Color3B& colour, float from, float to,
              float seconds) {
    stage::Sprite* flash = addPicture(burst, picture, colour);
    if (!flash) {
        return;
    }
    flash->setScale(from);
    flash->runAction(stage::Spawn::create(stage::EaseSineOut::create(stage::ScaleTo::create(seconds, to)),
                                          stage::FadeOut::create(seconds)));
}

void addShard(stage::Node* burst, stage::Texture* picture, const stage::Color3B& colour, int i) {
    stage::Sprite* shard = addPicture(burst, picture, colour);
    if (!shard) {
        return;
    }
    const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(kPopBurstShards);
    const float reach = i % 2 == 0 ? kNearReach : kFarReach;
    // The picture points along +x; the node's rotation turns clockwise.
    shard->setRotation(-angle * 180.0f / kPi);
    shard->setScale(1.25f);
    const stage::Vec2 out{std::cos(angle) * reach, std::sin(angle) * reach};
    shard->runAction(stage::Spawn::create({
        stage::EaseSineOut::create(stage::MoveBy::create(kFlightSeconds, out)),
        stage::ScaleTo::create(kFlightSeconds, 0.5f),
        stage::Sequence::create(stage::DelayTime::create(kFlightSeconds * 0.45f),
                                stage::FadeOut::create(kFlightSeconds * 0.55f)),
    }));
}

} // namespace

stage::Color3B popBurstColour(const std::string& colourNumber) {
    const int n = colourNumber.size() == 1 ? colourNumber[0] - '0' : 0;
    if (n >= 1 && n <= static_cast<int>(std::size(kColours))) {
        return kColours[n - 1];
    }
    return kWarmWhite;
}

void preloadPopBurst() {
    stage::TextureCache& cache = stage::Director::getInstance().getTextureCache();
    // A picture that is missing is reported by the cache now and drawn as nothing later.
    (void)cache.addImage(kFlashPicture);
    (void)cache.addImage(kShardPicture);
}

void playPopBurst(stage::Node* board, const stage::Vec2& position, const stage::Color3B& colour) {
    if (!board) {
        return;
    }
    stage::Node* burst = stage::Node::create();
    burst->setTag(kPopBurstTag);
    burst->setPosition(position);
    board->addChild(burst, kGridBubbleZOrder + 1);
    stage::TextureCache& cache = stage::Director::getInstance().getTextureCache();
    const Pictures pictures{cache.addImage(kFlashPicture), cache.addImage(kShardPicture)};
    addFlash(burst, pictures.flash, colour, 0.7f, 2.0f, kFlashSeconds);
    addFlash(burst, pictures.flash, stage::Color3B::white(), 0.3f, 0.9f, kFlashSeconds * 0.8f);
    for (int i = 0; i < kPopBurstShards; ++i) {
        addShard(burst, pictures.shard, colour, i);
    }
    burst->runAction(
        stage::Sequence::create(stage::DelayTime::create(kPopBurstSeconds), stage::RemoveSelf::create()));
}
