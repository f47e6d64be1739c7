// Every name the tables, the configuration and the game's code look up exists in the resource
// folder: animation files, armatures, their movements and frame events, bones, pictures, fonts
// and sounds. A missing name would not crash the game; it would silently show or play nothing.

#include "ResourceFolder.h"
#include "stage/Texture.h"

#include <map>
#include <set>

namespace asset_check {
namespace {

// Columns of the item tables.
constexpr std::size_t kBubbleKey = 0, kBubbleColor = 1, kBubbleArmature = 2, kBubbleNameMode = 8,
                      kBubbleFile = 9, kBubbleFileCount = 10, kBubbleKind = 11;
// The bottom and top item tables are read with the same columns, while the bubble table has its
// own. Column 0 is the record's key in all three.
constexpr std::size_t kItemArmature = 2, kItemFile = 6, kItemFileCount = 7;

/// A pattern with "%d" in it, each one replaced by n, as the game formats names and paths.
std::string formatted(std::string pattern, int n) {
    const std::string number = std::to_string(n);
    // The search resumes after the number just written, so replaced text is never scanned again.
    // With n = 12, "a%d/b%d" becomes "a12/b%d", the search goes on from index 3, and the result is
    // "a12/b12". A pattern without "%d" comes back unchanged.
    for (std::size_t at = pattern.find("%d"); at != std::string::npos;
         at = pattern.find("%d", at + number.size())) {
        pattern.replace(at, 2, number);
    }
    return pattern;
}

// Reads an optional string member: an absent member or one that is not a string gives an empty
// string instead of tripping a rapidjson assertion. The value passed in must itself be a JSON
// object, because FindMember requires one.
std::string text(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

// Helpers shared by the tests below. Armatures are looked up by name in the single
// ArmatureDataManager, so a test has to register the animation files before it asks for their
// armatures. The helpers use EXPECT checks except when reading a level file, so one run lists many
// missing names; the who argument tells which record or feature needed the name.
class NamedAssetsTest : public ResourceTest {
protected:
    stage::ArmatureDataManager& armatures() { return stage::ArmatureDataManager::getInstance(); }

    /// Registers the file the way the loading step does; every failure is reported.
    void registerFile(const std::string& path, const std::string& who) {
        EXPECT_TRUE(armatures().addArmatureFileInfo(path)) << who << ": animation file " << path;
    }

    /// Registers a table record's file or numbered files.
    void registerTableFiles(const std::string& pattern, int count, const std::string& who) {
        // A count below 1 means the cell holds one complete path, used as it stands. An empty
        // count cell also ends up here, since atoi turns it into 0. With a count of 3 the pattern
        // is filled with 1, 2 and 3; numbering starts at 1, not 0.
        if (count < 1) {
            registerFile(pattern, who);
            return;
        }
        for (int n = 1; n <= count; ++n) {
            registerFile(formatted(pattern, n), who);
        }
    }

    // Reports a missing armature but still returns the null pointer, so callers must test the
    // result before using it.
    const stage::ArmatureData* armature(const std::string& name, const std::string& who) {
        const stage::ArmatureData* data = armatures().getArmatureData(name);
        EXPECT_NE(data, nullptr) << who << ": armature " << name;
        return data;
    }

    void expectMovements(const std::string& name, const std::vector<std::string>& movements,
                         const std::string& who) {
        // A missing armature gives one failure and its movements are skipped, rather than one more
        // failure for each of them. An empty movement list checks only that the armature exists.
        if (const stage::ArmatureData* data = armature(name, who)) {
            for (const std::string& movement : movements) {
                EXPECT_NE(data->findMovement(movement), nullptr)
                    << who << ": movement " << movement << " of " << name;
            }
        }
    }

    void expectFrameEvent(const std::string& name, const std::string& movement, const std::string& event,
                          const std::string& who) {
        // No separate check for the armature or the movement: if either is missing, m stays null,
        // no event is found, and the single expectation at the end fails.
        const stage::ArmatureData* data = armatures().getArmatureData(name);
        const stage::MovementData* m = data ? data->findMovement(movement) : nullptr;
        bool found = false;
        // Both arms of the conditional yield a temporary vector, which the range-for keeps alive
        // for the whole loop. A null m gives an empty one, so the body never runs.
        for (const stage::FrameEventData& e : m ? m->events : std::vector<stage::FrameEventData>()) {
            found = found || e.name == event;
        }
        EXPECT_TRUE(found) << who << ": frame event \"" << event << "\" in " << name << " " << movement;
    }

    void expectPicture(const std::string& path, const std::string& who) {
        EXPECT_TRUE(pictureLoads(path)) << who << ": picture " << path;
    }

    /// The keys the levels fire (their shot candidates) and their goal keys by goal kind.
    void readLevels(std::set<std::string>& shotKeys, std::vector<std::pair<int, std::string>>& goals) {
        for (const std::string& path : filesEndingIn(".json")) {
            // rfind with position 0 can only match at the very start, which makes this a prefix
            // test. It keeps the level files and passes over other JSON files such as the
            // configuration.
            if (path.rfind("Level/Level_", 0) != 0) {
                continue;
            }
            rapidjson::Document level;
            // A fatal failure leaves this helper only. The calling test is marked as failed but
            // continues with the keys gathered so far.
            ASSERT_TRUE(readJson(path, level)) << path;
            if (level.HasMember("ObjChance") && level["ObjChance"].IsArray()) {
                for (const auto& chance : level["ObjChance"].GetArray()) {
                    // The set folds together a key that several levels fire.
                    shotKeys.insert(text(chance, "Key"));
                }
            }
            // A level without a goal object, or whose goal kind is not an integer, adds no goal.
            // Goals go into a vector, so the same kind and key can appear once per level.
            if (level.HasMember("LevelType") && level["LevelType"].IsObject() &&
                level["LevelType"]["Type"].IsInt()) {
                goals.emplace_back(level["LevelType"]["Type"].GetInt(), text(level["LevelType"], "Key"));
            }
        }
    }
};

// Works in two passes: first every file of the three tables is registered, then each record's
// armature and movement names are looked up. What a bubble needs depends on its name mode, its
// kind and whether a level fires it.
TEST_F(NamedAssetsTest, EveryItemTableRecordHasItsFilesArmaturesAndMovements) {
    const auto bubbles = readCsvRecords("CSV/Bubble.csv");
    const auto downs = readCsvRecords("CSV/BubbleDown.csv");
    const auto ups = readCsvRecords("CSV/BubbleUp.csv");
    ASSERT_FALSE(bubbles.empty());
    ASSERT_FALSE(downs.empty());
    ASSERT_FALSE(ups.empty());
    // The three tables share this loop; comparing the pointer with the bubble table's address
    // picks the right columns for the file and its count.
    for (const auto* table : {&bubbles, &downs, &ups}) {
        const bool bubbleTable = table == &bubbles;
        for (const auto& row : *table) {
            registerTableFiles(
                cellAt(row, bubbleTable ? kBubbleFile : kItemFile),
                std::atoi(cellAt(row, bubbleTable ? kBubbleFileCount : kItemFileCount).c_str()),
                "table record " + cellAt(row, 0));
        }
    }

    std::set<std::string> shotKeys;
    std::vector<std::pair<int, std::string>> goals;
    readLevels(shotKeys, goals);
    // A gem takes the colour of the bubble that meets it, so it needs an armature for every colour.
    std::set<int> colours;
    // Only records of kind 0 supply colours, and the set keeps each colour once however many
    // records share it.
    for (const auto& row : bubbles) {
        if (std::atoi(cellAt(row, kBubbleKind).c_str()) == 0) {
            colours.insert(std::atoi(cellAt(row, kBubbleColor).c_str()));
        }
    }
    for (const auto& row : bubbles) {
        const std::string key = cellAt(row, kBubbleKey);
        const std::string pattern = cellAt(row, kBubbleArmature);
        std::vector<std::string> names;
        // Name mode 1 makes the armature cell a pattern to fill with every collected colour: with
        // colours 1, 2 and 3, "x%d" stands for x1, x2 and x3, and all three are checked. In any
        // other mode the cell is the armature's name itself.
        if (cellAt(row, kBubbleNameMode) == "1") {
            for (int colour : colours) {
                names.push_back(formatted(pattern, colour));
            }
        } else {
            names.push_back(pattern);
        }
        for (const std::string& name : names) {
            std::vector<std::string> movements = {name + "_Static", name + "_Remove"};
            // Only bubbles that some level can fire need the movements for waiting, flying and
            // joining the board, and a dot picture named after the armature for the aim line.
            if (shotKeys.count(key)) {
                movements.insert(movements.end(), {name + "_Round", name + "_Moving", name + "_Add"});
                expectPicture("Dots/" + name + ".png", "aim line of " + key);
            }
            // These four movement names are fixed and are not built from the armature's name, so
            // every armature of a kind 4 record must carry them exactly as written.
            if (std::atoi(cellAt(row, kBubbleKind).c_str()) == 4) {
                movements.insert(movements.end(),
                                 {"heidong_Hit", "heidong_Hit01", "heidong_Static01", "heidong_Static02"});
            }
            expectMovements(name, movements, "bubble type " + key);
        }
    }
    // Bottom items mix a movement named after their armature with one fixed name, "star_Hit",
    // which each of their armatures must have.
    for (const auto& row : downs) {
        const std::string name = cellAt(row, kItemArmature);
        expectMovements(name, {name + "_Static", "star_Hit"}, "bottom item " + cellAt(row, 0));
    }
    for (const auto& row : ups) {
        expectMovements(cellAt(row, kItemArmature), {"yunduo_Remove"}, "top item " + cellAt(row, 0));
    }
}

// Each entry is registered and checked in the same step, so it does not depend on the item tables
// having been loaded.
TEST_F(NamedAssetsTest, TheAnimationsTheGameCreatesByNameExist) {
    struct Named {
        const char* file;
        const char* armature;
        std::vector<std::string> movements;
    };
    // Movement names are spelled out in full because they do not follow from the armature's name:
    // "GoalStar" has "goalStar_add", and "lightball" has a movement with just its own name. The
    // empty list for "ballRound" asks only for the armature.
    const std::vector<Named> named = {
        {"MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
         "maoqiu_hong",
         {"maoqiu_hong_Add", "maoqiu_hong_Add02", "maoqiu_hong_Static", "maoqiu_hong_Hit",
          "maoqiu_hong_Remove"}},
        {"MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
         "maoqiu_huang",
         {"maoqiu_huang_Add", "maoqiu_huang_Add02", "maoqiu_huang_Static", "maoqiu_huang_Hit",
          "maoqiu_huang_Remove"}},
        {"MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
         "maoqiu_lan",
         {"maoqiu_lan_Add", "maoqiu_lan_Add02", "maoqiu_lan_Static", "maoqiu_lan_Hit", "maoqiu_lan_Remove"}},
        {"Skill/fireball/fireball.ExportJson",
         "fireball",
         {"fireball_Static", "fireball_Round", "fireball_Moving", "fireball_Remove"}},
        {"Skill/zhadan/zhadan.ExportJson",
         "zhadan",
         {"zhadan_Static", "zhadan_Round", "zhadan_Moving", "zhadan_Remove"}},
        {"Skill/caiqiu/caiqiu.ExportJson",
         "caiqiu",
         {"caiqiu_Static", "caiqiu_Round", "caiqiu_Moving", "caiqiu_Remove"}},
        {"Skill/tube/tube.ExportJson", "tube", {"tube_emit"}},
        {"Skill/ballRound/ballRound.ExportJson", "ballRound", {}},
        {"Skill/shandianEnd/shandianEnd.ExportJson", "shandianEnd", {"shandianEnd_Add"}},
        {"Skill/glowEnd/glowEnd.ExportJson", "glowEnd", {"glowEnd_run"}},
        {"lightball/lightball.ExportJson", "lightball", {"lightball"}},
        {"coin/coin.ExportJson", "coin", {"coin_add"}},
        {"UI/GoalPic/GoalStar/GoalStar.ExportJson",
         "GoalStar",
         {"goalStar_add", "goalStar_fly", "goalStar_get"}},
    };
    for (const Named& n : named) {
        registerFile(n.file, n.armature);
        expectMovements(n.armature, n.movements, n.file);
    }
    // Must come after the loop, which registers the GoalStar file in its last round.
    expectFrameEvent("GoalStar", "goalStar_add", "to_fly", "a star's launch");
}

// Follows the configuration's cross-references: goal maps against the levels' goals, then combo
// rows against the combo animations and fonts, then plain picture and font paths. Sections are
// read with operator[] and GetArray, which need the member to be present and to be an array.
TEST_F(NamedAssetsTest, TheConfigurationsGoalsCombosAndPicturesExist) {
    rapidjson::Document config;
    ASSERT_TRUE(readJson("UI/ui_cfg.json", config));
    std::map<std::string, std::string> goalArmatureOfKey;
    for (const auto& goal : config["goalmaps"].GetArray()) {
        const std::string name = text(goal, "name");
        registerFile(text(goal, "armpath"), "goal " + text(goal, "key"));
        expectMovements(
            name, {text(goal, "static"), text(goal, "fly"), text(goal, "collect"), text(goal, "remove")},
            "goal " + text(goal, "key"));
        // The collect movement must carry a frame event named "end"; the movement merely existing
        // is not enough.
        expectFrameEvent(name, text(goal, "collect"), "end", "goal " + text(goal, "key"));
        expectPicture(text(goal, "picpath"), "goal " + text(goal, "key"));
        goalArmatureOfKey[text(goal, "key")] = name;
    }

    // Each level's goal object flies with the armature of its goal key's type, using its goal map.
    std::map<std::string, std::string> bubbleArmature, downArmature;
    // The armature cell is kept as written, without filling in a "%d", and is later compared with
    // the goal map's name in that form.
    for (const auto& row : readCsvRecords("CSV/Bubble.csv")) {
        bubbleArmature[cellAt(row, kBubbleKey)] = cellAt(row, kBubbleArmature);
    }
    for (const auto& row : readCsvRecords("CSV/BubbleDown.csv")) {
        downArmature[cellAt(row, 0)] = cellAt(row, kItemArmature);
    }
    std::set<std::string> shotKeys;
    std::vector<std::pair<int, std::string>> goals;
    readLevels(shotKeys, goals);
    for (const auto& [kind, key] : goals) {
        // Only goal kinds 0 to 2 are compared with a goal map; kind 0 takes its armature from the
        // bottom items, kinds 1 and 2 from the bubbles.
        if (kind < 0 || kind > 2) {
            continue;
        }
        const std::string armatureName = kind == 0 ? downArmature[key] : bubbleArmature[key];
        // The count has to be taken before the next check, because operator[] on a map inserts a
        // missing key with an empty value and would make the count 1.
        EXPECT_EQ(goalArmatureOfKey.count(key), 1u) << "goal key " << key << " has no goal map";
        EXPECT_EQ(goalArmatureOfKey[key], armatureName)
            << "goal key " << key << " flies a different armature";
    }

    // These files supply armatures for the combo rows further down, so they are registered first.
    for (const auto& file : config["ComboArm"].GetArray()) {
        registerFile(text(file, "armpath"), "combo");
    }
    // Collects the "th" number of each combo font; the font rows below refer to a font by that
    // number.
    std::set<int> fontRows;
    for (const auto& font : config["ComboFont"].GetArray()) {
        expectPicture(text(font, "picpath"), "combo font");
        fontRows.insert(font["th"].GetInt());
    }
    for (const auto& row : config["ComboFontParam"].GetArray()) {
        const std::string name = text(row, "armname");
        expectMovements(name, {text(row, "displayname")}, "combo font row");
        // Looked up again without an expectation, since expectMovements has already reported a
        // missing armature. findBone returns an index, so 0 is a valid bone and only a negative
        // result means there is none.
        if (const stage::ArmatureData* data = armatures().getArmatureData(name)) {
            EXPECT_GE(data->findBone(text(row, "exchangebone")), 0)
                << name << " has no bone " << text(row, "exchangebone");
        }
        EXPECT_EQ(fontRows.count(row["th"].GetInt()), 1u)
            << name << " names a combo font that does not exist";
    }
    // Besides the movement its row names, every combo effect armature needs one called "add".
    for (const auto& row : config["ComboArmParam"].GetArray()) {
        expectMovements(text(row, "armname"), {"add", text(row, "displayname")}, "combo effect row");
    }

    for (const char* table : {"scoreparam", "bigscoreparam"}) {
        for (const auto& row : config[table].GetArray()) {
            expectPicture(text(row, "atlaspng"), table);
        }
    }
    expectPicture(text(config["lavebubbleparam"], "atlaspng"), "lavebubbleparam");
    for (const auto& skill : config["skillitems"].GetArray()) {
        for (const auto& pack : skill["param"].GetArray()) {
            expectPicture(text(pack, "picpath"), "skillitems");
        }
    }
    for (const auto& row : config["scrollmenupic"].GetArray()) {
        expectPicture(text(row, "picpath"), "scrollmenupic");
    }
    for (const auto& row : config["scrollviewbg"].GetArray()) {
        expectPicture(text(row, "bgpath"), "scrollviewbg");
    }
    // Fonts are checked for existence only, whereas pictures must also load.
    EXPECT_TRUE(exists(text(config["mainlvparam"], "fonttype"))) << "mainlvparam font";
    for (const auto& row : config["encourage"].GetArray()) {
        EXPECT_TRUE(exists(text(row, "fonttype"))) << "encourage font " << text(row, "fonttype");
    }
}

TEST_F(NamedAssetsTest, ThePicturesFontsAndSoundsTheGameLoadsByPathExist) {
    for (const char* path :
         {"UI/UI/level/loading.png", "UI/UI/level/load_imge.png", "top.png", "UI/GameUI/transmit1.png",
          "Dots/hong.png", "box2d/jar_gold.png", "box2d/jar_green.png", "box2d/jar_purple.png",
          "box2d/jar_gold_collide.png", "box2d/jar_green_collide.png", "box2d/jar_purple_collide.png",
          "UI/UI/level/level_star1.png", "UI/UI/level/level_star2.png", "UI/UI/font/font_ADplay.png",
          "UI/UI/font/font_score.png", "Effect/pop_flash.png", "Effect/pop_shard.png"}) {
        expectPicture(path, "the game");
    }
    stage::Texture* background =
        stage::Director::getInstance().getTextureCache().addImage("UI/UI/bg/bg_main.jpg");
    // Fatal because the size checks below dereference the texture.
    ASSERT_NE(background, nullptr) << "the JPEG background must decode";
    // The background has to match the 720 by 1280 design size exactly.
    EXPECT_EQ(background->getContentSize().width, 720.0f);
    EXPECT_EQ(background->getContentSize().height, 1280.0f);
    for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        EXPECT_TRUE(exists(font)) << font;
    }
    rapidjson::Document sounds;
    ASSERT_TRUE(readJson("sound/sound.json", sounds));
    // Only the presence of each sound file is checked; nothing is decoded or played. An entry
    // without a path is looked up as an empty string.
    for (const auto& sound : sounds["soundUrl"].GetArray()) {
        EXPECT_TRUE(exists(text(sound, "path")))
            << "sound " << text(sound, "name") << ": " << text(sound, "path");
    }
}

} // namespace
} // namespace asset_check
