/*
 * Checks the shared registry of armature definitions: registering files by path, refusing bad
 * ones, replacing an armature by name and clearing. The tests reach it through manager(), which
 * returns one instance for the whole process, so entries would leak into the next test if the
 * fixture did not clear them. Messages are counted in logs, which a test empties just before the
 * step it measures. Files made while a test runs go through writeFile, which notes their paths for
 * removal.
 */
#include "ArmatureTestSupport.h"

#include <cstdio>
#include <fstream>

namespace {

using armature_test::ArmatureFixture;
using stage::ArmatureDataManager;

class ArmatureDataManagerTest : public ArmatureFixture {
protected:
    ArmatureDataManager& manager() { return ArmatureDataManager::getInstance(); }

    /// Writes text to a file in the test's temporary folder and returns its absolute path.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = ::testing::TempDir() + name;
        std::ofstream(path) << text;
        written_.push_back(path);
        return path;
    }

    void TearDown() override {
        for (const std::string& path : written_) {
            std::remove(path.c_str());
        }
        // This override hides the base version, so without the call the registry would keep its
        // entries for the next test.
        ArmatureFixture::TearDown();
    }

private:
    std::vector<std::string> written_;
};

TEST_F(ArmatureDataManagerTest, OneFileRegistersEachOfItsArmaturesAndRegisteringAgainIsHarmless) {
    ASSERT_TRUE(manager().addArmatureFileInfo("star/star.ExportJson"));
    EXPECT_TRUE(manager().isFileRegistered("star/star.ExportJson"));
    // The file lists star before digit, so the names come back in alphabetical order, not in file
    // order.
    EXPECT_EQ(manager().getArmatureNames(), (std::vector<std::string>{"digit", "star"}));
    const stage::ArmatureData* star = manager().getArmatureData("star");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(manager().addArmatureFileInfo("star/star.ExportJson"));
    // The same address shows that the repeated call did not put a new definition in place of the
    // one already handed out.
    EXPECT_EQ(manager().getArmatureData("star"), star);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ArmatureDataManagerTest, MissingOrMalformedFilesAreRefusedWithOneLineNamingThemAndRegisterNothing) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (Case c : {Case{"star/comet.ExportJson", "not found"}, Case{"broken.ExportJson", "not valid JSON"}}) {
        SCOPED_TRACE(c.path);
        logs.clear();
        EXPECT_FALSE(manager().addArmatureFileInfo(c.path));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.path), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.expected), std::string::npos) << logs[0];
        EXPECT_FALSE(manager().isFileRegistered(c.path));
        // A refused file is not remembered: a fixed file would be read by the next call.
        logs.clear();
        EXPECT_FALSE(manager().addArmatureFileInfo(c.path));
        EXPECT_EQ(logs.size(), 1u);
    }
    EXPECT_TRUE(manager().getArmatureNames().empty());
    EXPECT_EQ(stage::Armature::create("broken"), nullptr);
}

TEST_F(ArmatureDataManagerTest, AnArmatureNamedAgainByAnotherFileIsReplacedWithAWarning) {
    ASSERT_TRUE(manager().addArmatureFileInfo("star/star.ExportJson"));
    std::string other = writeFile("other.ExportJson", R"({"format": "quellmoor-armature", "version": 1,
        "armatures": [{"name": "digit", "bones": [{"name": "only"}]}]})");
    // Drops whatever the first file logged, so the count below covers the second registration
    // alone.
    logs.clear();
    ASSERT_TRUE(manager().addArmatureFileInfo(other));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\"digit\" replaces the one from star/star.ExportJson"), std::string::npos)
        << logs[0];
    EXPECT_EQ(manager().getArmatureData("digit")->bones.at(0).name, "only");
}

TEST_F(ArmatureDataManagerTest, ClearForgetsEverythingButArmaturesAliveKeepTheirDefinition) {
    stage::Armature* star = armatureOnStage("star");
    star->getAnimation()->play("star_fly");
    manager().clear();
    EXPECT_FALSE(manager().isFileRegistered("star/star.ExportJson"));
    EXPECT_EQ(manager().getArmatureData("star"), nullptr);
    // star_fly is 10 frames long and does not loop, so ten steps finish it. They run after
    // clear(), so the playing armature must still reach its movement data without the manager.
    runFrames(10);
    EXPECT_TRUE(star->getAnimation()->isComplete());
    EXPECT_EQ(star->getArmatureData().name, "star");
}

} // namespace
