/*
 * Checks the text form of a recorded play: a replay with inputs, an answer, a purchase and a video
 * is formatted, parsed and compared with the one written. Hand-written texts then show that a
 * replay without an end line is accepted, and which exact message, with its line number, a damaged
 * one gets. The last test covers the digests that stand for a profile or a board.
 */
#include "host/Replay.h"

#include "host/ReplayDigest.h"

#include <gtest/gtest.h>

namespace {

using Kind = ReplayEntry::Kind;
using Type = stage::InputEvent::Type;

// The seed is negative so that the sign is tested too. Frames run 3, 3, 9, 10, 11 and end at 12:
// equal frames are allowed, while a step back is an error the parser reports.
Replay everyKindOfItem() {
    Replay r;
    r.seed = -42;
    r.size = {480, 800};
    r.level = 7;
    r.services.videoReady = true;
    r.services.videoReward = 35;
    r.services.offers = true;
    r.startProfile = "0123456789abcdef";
    ReplayEntry touch;
    touch.frame = 3;
    touch.input = {Type::TouchBegan, 2, {0.1f, 1279.999f}}; // needs all nine digits back
    r.entries.push_back(touch);
    ReplayEntry back;
    back.frame = 3;
    back.input.type = Type::BackKey;
    r.entries.push_back(back);
    ReplayEntry answer;
    answer.frame = 9;
    answer.kind = Kind::Answer;
    answer.name = "callIsVideoReady";
    answer.yes = true;
    r.entries.push_back(answer);
    ReplayEntry purchase;
    purchase.frame = 10;
    purchase.kind = Kind::Purchase;
    purchase.name = "quellmoor.coins1";
    r.entries.push_back(purchase);
    ReplayEntry video;
    video.frame = 11;
    video.kind = Kind::Video;
    video.coins = -1;
    r.entries.push_back(video);
    r.finished = true;
    r.endFrame = 12;
    r.result = R"({"level":7,"won":false})";
    r.endProfile = "fedcba9876543210";
    // The leading zeros are part of the digest, which is kept as text of 16 digits.
    r.endBoard = "00000000000000ff";
    return r;
}

TEST(ReplayTest, WhatIsWrittenReadsBackTheSame) {
    const Replay written = everyKindOfItem();
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(written), read, error)) << error;
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.size.width, 480);
    EXPECT_EQ(read.size.height, 800);
    EXPECT_EQ(read.level, 7);
    EXPECT_TRUE(read.services.videoReady);
    EXPECT_EQ(read.services.videoReward, 35);
    EXPECT_TRUE(read.services.offers);
    EXPECT_FALSE(read.services.nativeAds);
    EXPECT_EQ(read.startProfile, written.startProfile);
    // The loop indexes both lists, so a missing entry has to stop the test here.
    ASSERT_EQ(read.entries.size(), written.entries.size());
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        const ReplayEntry& a = read.entries[i];
        const ReplayEntry& b = written.entries[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.yes, b.yes) << i;
        EXPECT_EQ(a.coins, b.coins) << i;
        // Only input entries carry an event; in the others that member was not filled in.
        if (a.kind == Kind::Input) {
            EXPECT_EQ(a.input.type, b.input.type) << i;
        }
    }
    EXPECT_EQ(read.entries[0].input.touchId, 2);
    EXPECT_EQ(read.entries[0].input.windowPoint.x, 0.1f); // exactly: the replay must hit the same point
    EXPECT_EQ(read.entries[0].input.windowPoint.y, 1279.999f);
    EXPECT_TRUE(read.finished);
    EXPECT_EQ(read.endFrame, 12u);
    EXPECT_EQ(read.result, written.result); // its '#'-free JSON kept whole
    EXPECT_EQ(read.endProfile, written.endProfile);
    EXPECT_EQ(read.endBoard, written.endBoard);
}

TEST(ReplayTest, AFileWithoutItsEndPlaysToItsLastItem) {
    Replay read;
    std::string error;
    // A comment may stand before the header line, and size, level and services can be left out.
    ASSERT_TRUE(parseReplay("# comment\nquellmoor-replay 1\nseed 5\nframe 4 quit\n", read, error)) << error;
    EXPECT_FALSE(read.finished);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].input.type, Type::Quit);
}

// Each message is compared whole, so its wording and line number are part of what is tested. The
// limit of 216000 frames is 60 x 60 x 60, an hour at 60 frames a second, and 216001 is the first
// one refused. 4294967296 is 2 to the power 32, which would wrap to 0 in a 32-bit counter and look
// like a valid frame.
TEST(ReplayTest, RefusesDamagedFilesNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1: not a replay file"},
        {"quellmoor-replay 2\n", "line 1: not a replay file (it must start with \"quellmoor-replay 1\")"},
        {"quellmoor-replay 1\nsize 720\n", "line 2: size needs WIDTHxHEIGHT"},
        {"quellmoor-replay 1\nsize 0x1280\n", "line 2: size needs WIDTHxHEIGHT"},
        {"quellmoor-replay 1\nlevel 0\n", "line 2: level needs a level number"},
        {"quellmoor-replay 1\nservices video=maybe\n", "line 2: services: bad item 'video=maybe'"},
        {"quellmoor-replay 1\nservices reward=99999999\n", "line 2: services: bad item 'reward=99999999'"},
        {"quellmoor-replay 1\nframe -1 quit\n", "line 2: frame needs a frame number"},
        {"quellmoor-replay 1\nframe 216001 quit\n",
         "line 2: frame 216001 is beyond the hour a replay may last (216000 frames)"},
        {"quellmoor-replay 1\nend 99999999999\n",
         "line 2: end 99999999999 is beyond the hour a replay may last (216000 frames)"},
        {"quellmoor-replay 1\nend 4294967296\n",
         "line 2: end 4294967296 is beyond the hour a replay may last (216000 frames)"},
        {"quellmoor-replay 1\nframe 5 quit\nframe 4 quit\n", "line 3: frames never go back"},
        {"quellmoor-replay 1\nframe 1 began 0 10\n", "line 2: began needs a finger and a point"},
        {"quellmoor-replay 1\nframe 1 wave\n", "line 2: unknown item 'wave'"},
        {"quellmoor-replay 1\nframe 1 answer hasOffer 2\n", "line 2: answer needs a name and 0 or 1"},
        {"quellmoor-replay 1\nframe 1 video lots\n", "line 2: video needs a number of coins or fail"},
        {"quellmoor-replay 1\nend 3\nframe 4 quit\n", "line 3: 'frame' after the end"},
        {"quellmoor-replay 1\nend 3\ndigest score 1\n", "line 3: digest of profile or board"},
        {"quellmoor-replay 1\nspeed 2\n", "line 2: unknown line 'speed'"},
    };
    for (const auto& c : cases) {
        // A fresh replay and error text for every case, so nothing carries over from the one
        // before.
        Replay read;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, read, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ReplayTest, DigestsTellOneCharacterApart) {
    EXPECT_EQ(digestOf(""), "cbf29ce484222325"); // FNV-1a's offset basis
    EXPECT_EQ(digestOf("score 60\n").size(), 16u);
    // The texts differ in one digit before the same ending, and each FNV-1a step can be undone, so
    // the difference cannot cancel out.
    EXPECT_NE(digestOf("score 60\n"), digestOf("score 61\n"));
}

} // namespace
