/*
 * Supplies a BoardDelegate that ignores each notification and answers each question with zero,
 * false or a default size, for use where nothing needs to hear from a board. A single instance can
 * be shared by its callers because it keeps no state.
 */
#include "board/BoardDelegate.h"

namespace {

class SilentBoardDelegate final : public BoardDelegate {
public:
    void reduceBubble(int) override {}
    int getLaveBubbleNum() const override { return 0; }
    // Answers no although the gained and required goal numbers are both 0; a caller that compared
    // those two numbers itself would find them equal.
    bool isGameWin() const override { return false; }
    int getBallNumber() const override { return 0; }
    int getGainGoalNum() const override { return 0; }
    int getGoalNumber() const override { return 0; }
    stage::Size getUpPannelSize() const override { return {}; }
    void sureRemoveBubble(Bubble*) override {}
    void addBubbleScore(int, const stage::Vec2&, Bubble*) override {}
    void addBigBubbleScore(int, const stage::Vec2&) override {}
    void showRemoveBubble(Bubble*) override {}
    void popStarNumber() override {}
    void gameComb(int) override {}
    void gameOver() override {}
    bool useMaoQiuBubbleTool() override { return false; }
    void musicComplete() override {}
    void musicBubbleRemove() override {}
    void musicShotNotRemove() override {}
    void musicBubbleDownToBucket() override {}
    void musicShotLaveBubble() override {}
    void musicGemBreak() override {}
    void musicRockRemove() override {}
    void musicLightBubbleSpark() override {}
    void musicFireEndBubbleSpark() override {}
    void musicBlackHoleBlast() override {}
    void musicCollideMao(MaoQiu*) override {}
    void musicCollodeBucket() override {}
    void musicBombExplode() override {}
    void musicFlameBubble() override {}
    void musicBubbleHitWall() override {}
    void musicSwitchBubble() override {}
    void musicMaoRemove() override {}
    void musicBubbleDropInBlackHole() override {}
};

} // namespace

BoardDelegate& silentBoardDelegate() {
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between calls. Callers do not own the object and must not delete it.
    static SilentBoardDelegate silent;
    return silent;
}
