#include "board/PopBurst.h"

#include "board/BoardTags.h"
#include "board/MapLayer.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/RefPtr.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kFlashPicture = "Effect/pop_flash.png";
constexpr const char* kShardPicture = "Effect/pop_shard.png";
// Shards fly out on fixed spokes, every other one farther: the burst looks the same every time and
// takes nothing from the random stream the rules draw from.
constexpr float kNearReach = 62.0f;
constexpr float kFarReach = 88.0f;
constexpr float kFlightSeconds = 0.34f;
constexpr float kFlashSeconds = 0.26f;
// A shard starts fading a little before half of its flight.
constexpr float kShardFadeDelay = kFlightSeconds * 0.45f;
constexpr float kShardFade = kFlightSeconds * 0.55f;
// The lengths a sequence of that delay and fade, and a spawn of it beside the flight, add up to.
const float kShardFadeSeconds =
    static_cast<float>(static_cast<double>(kShardFadeDelay) + static_cast<double>(kShardFade));
const float kShardSpawnSeconds = std::max(kFlightSeconds, kShardFadeSeconds);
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

// A cut pops dozens of bubbles in one frame, and a burst written as a tree of standard actions
// (a spawn of eased moves, scales and fades for each of its ten sprites, a delay and a removal for
// the burst) was some sixty actions and eleven targets for the action manager. One action on the
// burst node moves all of its pieces instead. It places each piece in time exactly as those spawns
// and sequences placed their inner actions (the same float and double roundings of the same
// elapsed time), so every frame shows each piece where, as large and as bright as they did.
//
// The motion is described piece by piece for the burst node's children in their order, and bound to
// them when it starts. It runs on the burst node itself, not inside a composite: the pieces follow
// the node's own elapsed time, as the outermost actions they replace did.
class BurstMotion final : public stage::ActionInterval {
public:
    /// Sets the motion up for a burst of kPopBurstSeconds with no pieces yet; always succeeds.
    bool init() {
        pieces_.reserve(2 + kPopBurstShards);
        return initWithDuration(kPopBurstSeconds);
    }

    /// The next child grows from its scale at the start to scale over seconds (sine-out) while it
    /// fades out.
    void addFlash(float scale, float seconds) {
        pieces_.emplace_back(Piece::Kind::Flash, scale, seconds, stage::Vec2{});
    }
    /// The next child flies out by out over kFlightSeconds (sine-out), shrinking to half its size,
    /// and fades out over the later part of its flight.
    void addShard(const stage::Vec2& out) {
        pieces_.emplace_back(Piece::Kind::Shard, 0.5f, kFlightSeconds, out);
    }

    /// A new autoreleased motion with the same pieces, not started.
    [[nodiscard]] BurstMotion* clone() const override {
        BurstMotion* copy = stage::createAutoreleased<BurstMotion>();
        for (const Piece& piece : pieces_) {
            copy->pieces_.emplace_back(piece.kind, piece.scale, piece.seconds, piece.out);
        }
        return copy;
    }

    /// Binds the pieces to target's children, in order, and takes their starting values.
    void startWithTarget(stage::Node* target) override {
        ActionInterval::startWithTarget(target);
        const std::vector<stage::Node*>& children = target->getChildren();
        assert(children.size() >= pieces_.size() && "a burst has a child for each piece of its motion");
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            Piece& piece = pieces_[i];
            piece.node.reset(i < children.size() ? children[i] : nullptr);
            if (piece.node) {
                piece.startPosition = piece.node->getPosition();
                piece.startScaleX = piece.node->getScaleX();
                piece.startScaleY = piece.node->getScaleY();
                piece.startOpacity = piece.node->getOpacity();
            }
            piece.grown = false;
            piece.fading = false;
            piece.faded = false;
        }
    }

    /// Forgets the pieces' nodes.
    void stop() override {
        for (Piece& piece : pieces_) {
            piece.node.reset();
        }
        ActionInterval::stop();
    }

    /// Shows every piece at the burst's elapsed time, and removes the burst once its time is over.
    void update(float t) override {
        const double elapsed = getElapsed();
        for (Piece& piece : pieces_) {
            if (!piece.node) {
                continue;
            }
            if (piece.kind == Piece::Kind::Flash) {
                showFlash(piece, elapsed);
            } else {
                showShard(piece, elapsed);
            }
        }
        // The burst's own delay and then its removal, as a sequence of the two places them.
        const float wait = getDuration();
        if (stage::progressWithin(stage::secondsInto(t, wait), wait) >= 1.0f) {
            target_->removeFromParent();
        }
    }

private:
    struct Piece {
        enum class Kind { Flash, Shard };
        Piece(Kind what, float endScale, float length, const stage::Vec2& by)
            : kind(what), scale(endScale), seconds(length), out(by) {}
        Kind kind;
        float scale;   // the scale it ends at
        float seconds; // the flash's growth, the shard's flight
        stage::Vec2 out;
        stage::RefPtr<stage::Node> node; // a child of the target while running
        stage::Vec2 startPosition;
        float startScaleX = 1.0f;
        float startScaleY = 1.0f;
        std::uint8_t startOpacity = 255;
        std::uint8_t fadeFrom = 255;
        bool grown = false; // the flash's spawn, the shard's move and scale are over
        bool fading = false;
        bool faded = false; // the shard's delayed fade is over
    };

    // The progress a composite of whole seconds at its progress t hands an inner action of span
    // seconds that starts from seconds into it.
    static float innerProgress(float t, float whole, double from, float span) {
        return stage::progressWithin(stage::secondsInto(t, whole) - from, span);
    }

    static std::uint8_t fadedOpacity(std::uint8_t from, float progress) {
        return static_cast<std::uint8_t>(
            std::lround(stage::interpolate(static_cast<float>(from), 0.0f, progress)));
    }

    static void scaleTo(Piece& piece, float progress) {
        piece.node->setScaleX(stage::interpolate(piece.startScaleX, piece.scale, progress));
        piece.node->setScaleY(stage::interpolate(piece.startScaleY, piece.scale, progress));
    }

    // A spawn of an eased scale and a fade of the same length.
    static void showFlash(Piece& piece, double elapsed) {
        if (piece.grown) {
            return;
        }
        const float t = stage::progressWithin(elapsed, piece.seconds);
        const float progress = innerProgress(t, piece.seconds, 0.0, piece.seconds);
        scaleTo(piece, stage::sineOut(progress));
        piece.node->setOpacity(fadedOpacity(piece.startOpacity, progress));
        piece.grown = progress >= 1.0f;
    }

    // A spawn of an eased move, a scale, and a sequence of a delay and a fade.
    static void showShard(Piece& piece, double elapsed) {
        const float t = stage::progressWithin(elapsed, kShardSpawnSeconds);
        if (!piece.grown) {
            const float progress = innerProgress(t, kShardSpawnSeconds, 0.0, piece.seconds);
            piece.node->setPosition(piece.startPosition + piece.out * stage::sineOut(progress));
            scaleTo(piece, progress);
            piece.grown = progress >= 1.0f;
        }
        if (!piece.faded) {
            const float inFade = innerProgress(t, kShardSpawnSeconds, 0.0, kShardFadeSeconds);
            if (innerProgress(inFade, kShardFadeSeconds, 0.0, kShardFadeDelay) >= 1.0f) {
                if (!piece.fading) {
                    piece.fading = true;
                    piece.fadeFrom = piece.node->getOpacity();
                }
                const float progress = innerProgress(inFade, kShardFadeSeconds,
                                                     static_cast<double>(kShardFadeDelay), kShardFade);
                piece.node->setOpacity(fadedOpacity(piece.fadeFrom, progress));
            }
            piece.faded = inFade >= 1.0f;
        }
    }

    std::vector<Piece> pieces_;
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

void addFlash(stage::Node* burst, BurstMotion& motion, stage::Texture* picture, const stage::Color3B& colour,
              float from, float to, float seconds) {
    stage::Sprite* flash = addPicture(burst, picture, colour);
    if (!flash) {
        return;
    }
    flash->setScale(from);
    motion.addFlash(to, seconds);
}

void addShard(stage::Node* burst, BurstMotion& motion, stage::Texture* picture, const stage::Color3B& colour,
              int i) {
    stage::Sprite* shard = addPicture(burst, picture, colour);
    if (!shard) {
        return;
    }
    const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(kPopBurstShards);
    const float reach = i % 2 == 0 ? kNearReach : kFarReach;
    // The picture points along +x; the node's rotation turns clockwise.
    shard->setRotation(-angle * 180.0f / kPi);
    shard->setScale(1.25f);
    motion.addShard(stage::Vec2{std::cos(angle) * reach, std::sin(angle) * reach});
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
    // A burst is ten sprites of two pictures, and a cut pops many bubbles in one frame: each picture
    // is looked up once per burst, and a missing one is reported once per burst.
    stage::TextureCache& cache = stage::Director::getInstance().getTextureCache();
    stage::Texture* flash = cache.addImage(kFlashPicture);
    stage::Texture* shard = cache.addImage(kShardPicture);
    BurstMotion* motion = stage::createAutoreleased<BurstMotion>();
    addFlash(burst, *motion, flash, colour, 0.7f, 2.0f, kFlashSeconds);
    addFlash(burst, *motion, flash, stage::Color3B::white(), 0.3f, 0.9f, kFlashSeconds * 0.8f);
    for (int i = 0; i < kPopBurstShards; ++i) {
        addShard(burst, *motion, shard, colour, i);
    }
    // Put together off the board, the burst joins the running scene once, with all its pieces.
    board->addChild(burst, kGridBubbleZOrder + 1);
    burst->runAction(motion);
}
