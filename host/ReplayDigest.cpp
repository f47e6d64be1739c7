/*
 * Turns game state into plain text, one fact after another in a fixed order, and turns a text into
 * a short hash. profileText() and boardText() read the live state at the moment of the call, so
 * when they are called decides what is compared. digestOf() knows nothing of either and hashes
 * whatever it is given. Changing a label, the order or a number format changes the digests, and
 * replay files that were recorded earlier stop matching.
 */
#include "host/ReplayDigest.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "board/Launcher.h"
#include "board/MapLayer.h"
#include "data/UiConfig.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "ui/OfferTargets.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {

// The numbers as one line of text, separated by spaces, after label.
std::string line(const std::string& label, std::initializer_list<int> numbers) {
    std::string text = label;
    for (const int n : numbers) {
        text += ' ' + std::to_string(n);
    }
    return text + '\n';
}

// A null bubble gives "-", so an empty launcher place still takes up a word and the others keep
// their position.
std::string keyOf(const Bubble* bubble) {
    return bubble ? bubble->getData().key : "-";
}

} // namespace

std::string profileText() {
    UserData& profile = *UserData::sharedUserData();
    UiConfig& config = *UiConfig::getInstance();
    std::string text;
    text += line("coins", {profile.GetUserGold()}) + line("unlocked", {profile.GetUnlockLevel()});
    const int skills = static_cast<int>(config.getSkillItems().size());
    for (int skill = 0; skill < skills; ++skill) {
        text += line("skill", {skill, profile.GetXXSkillNum(skill)});
    }
    const int levels = config.getMaxConfigLevel();
    for (int level = 1; level <= levels; ++level) {
        const int stars = profile.GetLevelStarNum(level);
        const int score = profile.GetLevelScore(level);
        const int high = profile.GetLevelHighScore(level);
        // Levels with nothing stored are left out; one with 2 stars, score 900 and high score 1200
        // gives "level 5 2 900 1200".
        if (stars != 0 || score != 0 || high != 0) {
            text += line("level", {level, stars, score, high});
        }
    }
    return text;
}

std::string boardText() {
    GameBubbleshooterLayer* level = runningLevelController();
    MapLayer* board = level ? level->getBoard() : nullptr;
    if (!board) {
        return "none";
    }
    std::string text;
    char offset[32];
    // Rounded to three decimals: offsets that round to the same thousandth give the same text.
    std::snprintf(offset, sizeof offset, "offset %.3f\n",
                  static_cast<double>(board->grid().getFieldOffset()));
    text += line("score", {level->getScore()}) + line("shots", {level->getBallNumber()}) + offset;
    const Launcher& launcher = board->launcher();
    text += "launcher " + keyOf(launcher.getCurrentShot()) + " " + keyOf(launcher.getLauncherBubble()) + " " +
            keyOf(launcher.getWaitingBubble()) + "\n";
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (const Bubble* bubble = board->grid().bubbleAt(row, col)) {
                // A bubble takes two lines, as line() ends with a newline: at row 4, column 7 with
                // kind 2 it gives "cell 4 7", then its key and " 2".
                text += line("cell", {row, col}) + bubble->getData().key + line("", {bubble->getData().kind});
            }
        }
    }
    return text;
}

std::string digestOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits; the
        // unsigned product wraps modulo 2^64, as the hash needs.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // 16 digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return hex;
}
