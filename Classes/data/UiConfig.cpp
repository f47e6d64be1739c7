/*
 * Turns the UI configuration JSON into typed tables, counts the level files and looks up tutorial
 * pages. getInstance only creates the object; InitUiConfig has to run before the tables hold the
 * file's data. It parses the document first, then walks the top-level keys and replaces one member
 * after another, with small file-local readers for the shapes that occur more than once.
 * getMaxConfigLevel does not use those tables: it probes the level files themselves and remembers
 * the count. The tutorial lookups all search guidParams_ through findGuide.
 */
#include "data/UiConfig.h"

#include "data/JsonFields.h"
#include "data/PathPattern.h"
#include "data/ProcessWide.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace {

// Serves both score tables, whose types differ but share these member names; a field added here
// must exist in both. The quoted keys, "socre" and "scalx" included, have to match the data file
// letter for letter, so correcting their spelling in the code alone would lose the values.
template <typename Style> Style readScoreStyle(JsonFields& f, const rapidjson::Value& e) {
    Style s;
    s.socre = f.getInt(e, "socre");
    s.setcolor = f.getBool(e, "setcolor");
    s.colorr = f.getInt(e, "colorr");
    s.colorg = f.getInt(e, "colorg");
    s.colorb = f.getInt(e, "colorb");
    s.displaytime = f.getFloat(e, "displaytime");
    s.ydistance = f.getFloat(e, "ydistance");
    s.scalx = f.getFloat(e, "scalx");
    s.scaly = f.getFloat(e, "scaly");
    s.atlaspng = f.getString(e, "atlaspng");
    s.width = f.getInt(e, "width");
    s.height = f.getInt(e, "height");
    return s;
}

// Takes a pointer because the object may be absent from the file; orEmpty then supplies a value to
// read from, so no caller needs its own null check.
SKILLTRIPLE readSkillTriple(JsonFields& f, const rapidjson::Value* object) {
    const rapidjson::Value& e = JsonFields::orEmpty(object);
    // The values fill SKILLTRIPLE by position, number and scale in turn, so their order must
    // follow the struct's declaration. The other brace-filled rows in this file depend on the same
    // rule, and two swapped ints would still compile.
    return SKILLTRIPLE{f.getInt(e, "first"),   f.getFloat(e, "fscal"), f.getInt(e, "second"),
                       f.getFloat(e, "sscal"), f.getInt(e, "three"),   f.getFloat(e, "tscal")};
}

SKILLIT readSkillPack(JsonFields& f, const rapidjson::Value& e) {
    SKILLIT pack;
    pack.beishustr = f.getString(e, "beishustr");
    pack.beishunumber = f.getTruncatedInt(e, "beishunumber");
    pack.goldstr = f.getString(e, "goldstr");
    pack.goldnumber = f.getInt(e, "goldnumber");
    pack.picpath = f.getString(e, "picpath");
    pack.scal = f.getFloat(e, "scal");
    return pack;
}

} // namespace

UiConfig* UiConfig::getInstance() {
    return ProcessWide<UiConfig>::get([] { return new UiConfig(); });
}

void UiConfig::destroyInstance() {
    ProcessWide<UiConfig>::reset();
}

bool UiConfig::InitUiConfig(const std::string& path) {
    rapidjson::Document document;
    // The only failing exit, taken before a member has changed. True therefore means that the file
    // was read, not that its sections are complete; a short shop list, for example, is merely
    // logged.
    if (!readJsonFile(path, document)) {
        return false;
    }
    JsonFields f(path);
    const rapidjson::Value& root = document;

    debug_ = f.getBool(root, "debug");
    rated_ = f.getInt(root, "rated");
    noRate_ = f.getInt(root, "noRate");
    rateLoseTime_ = f.getInt(root, "RateloseTime");
    initGold_ = f.getInt(root, "initgold");
    levelCount_ = f.getInt(root, "levelCount");

    initSkills_ = f.readList<INITSKILL>(root, "initskill", [&](const rapidjson::Value& e) {
        return INITSKILL{f.getInt(e, "skillth"), f.getInt(e, "num")};
    });
    // Replacing this list invalidates pointers and references that findGuide and getGuidPicArray
    // handed out earlier, so they must not be kept across a reload.
    guidParams_ = f.readList<GUIDPARAM>(root, "guid_param", [&](const rapidjson::Value& e) {
        GUIDPARAM guide;
        guide.level = f.getInt(e, "level");
        // Reads from the guide entry e, not from root: each guide carries its own list of pages.
        guide.picarray = f.readList<GUIDITEM>(e, "picarray", [&](const rapidjson::Value& page) {
            return GUIDITEM{f.getString(page, "picname"), f.getInt(page, "fontsize"),
                            f.getString(page, "noticestr")};
        });
        return guide;
    });
    shop_ = f.readList<SHOPCONFIG>(root, "shop", [&](const rapidjson::Value& e) {
        return SHOPCONFIG{f.getString(e, "pricestr"), f.getFloat(e, "price"), f.getString(e, "goldstr"),
                          f.getInt(e, "goldnumber"), f.getString(e, "discountstr")};
    });
    // Loading goes on and the list keeps its real length, so code that picks a pack by number has
    // to check the size first.
    if (shop_.size() < 5) {
        STAGE_LOG_WARN("data",
                       "%s: \"shop\" has %zu coin packs, the store sells 5; the missing ones credit nothing",
                       path.c_str(), shop_.size());
    }
    skillItems_ = f.readList<SKILLITEMS>(root, "skillitems", [&](const rapidjson::Value& e) {
        SKILLITEMS skill;
        skill.skillth = f.getInt(e, "skillth");
        // Read into a temporary list first, because the file may hold a different number of packs
        // than param has slots.
        std::vector<SKILLIT> packs = f.readList<SKILLIT>(
            e, "param", [&](const rapidjson::Value& pack) { return readSkillPack(f, pack); });
        if (packs.size() > skill.param.size()) {
            STAGE_LOG_WARN("data", "%s: skill %d has %zu packs; the first %zu are used", path.c_str(),
                           skill.skillth, packs.size(), skill.param.size());
        }
        // Bounded by both sizes: surplus packs are ignored, and slots without a pack keep the
        // value a new SKILLITEMS starts with. A skill with one pack in the file changes slot 0
        // only.
        for (std::size_t i = 0; i < packs.size() && i < skill.param.size(); ++i) {
            skill.param[i] = packs[i];
        }
        return skill;
    });
    selectedSkill_ = readSkillTriple(f, f.getObject(root, "selectedskill"));
    mainSkill_ = readSkillTriple(f, f.getObject(root, "mainskill"));
    goalMaps_ = f.readList<GOALMAP>(root, "goalmaps", [&](const rapidjson::Value& e) {
        GOALMAP goal;
        goal.key = f.getString(e, "key");
        goal.name = f.getString(e, "name");
        goal.picpath = f.getString(e, "picpath");
        goal.scal = f.getFloat(e, "scal");
        goal.armscal = f.getFloat(e, "armscal");
        goal.delay = f.getFloat(e, "delay");
        // The member ends in an underscore because static is a C++ keyword; the key in the file
        // has none.
        goal.static_ = f.getString(e, "static");
        goal.fly = f.getString(e, "fly");
        goal.collect = f.getString(e, "collect");
        goal.remove = f.getString(e, "remove");
        goal.armpath = f.getString(e, "armpath");
        return goal;
    });
    const rapidjson::Value& add5 = JsonFields::orEmpty(f.getObject(root, "mainadd5"));
    add5GoldNumber_ = f.getInt(add5, "goldnumber");
    add5BubbleNumber_ = f.getInt(add5, "addbubblenum");
    scrollViewBgs_ = f.readList<SCROLLVIEWBG>(root, "scrollviewbg", [&](const rapidjson::Value& e) {
        return SCROLLVIEWBG{f.getInt(e, "page"), f.getString(e, "bgpath")};
    });
    scrollMenuPics_ = f.readList<SCROLLMENUPIC>(root, "scrollmenupic", [&](const rapidjson::Value& e) {
        return SCROLLMENUPIC{f.getInt(e, "starnumber"), f.getString(e, "picpath")};
    });
    scoreParams_ = f.readList<SCOREPARAM>(
        root, "scoreparam", [&](const rapidjson::Value& e) { return readScoreStyle<SCOREPARAM>(f, e); });
    bigScoreParams_ = f.readList<BIGSCOREPARAM>(root, "bigscoreparam", [&](const rapidjson::Value& e) {
        return readScoreStyle<BIGSCOREPARAM>(f, e);
    });
    encourages_ = f.readList<ENCOURAGE>(root, "encourage", [&](const rapidjson::Value& e) {
        ENCOURAGE praise;
        praise.colorr = f.getInt(e, "colorr");
        praise.colorg = f.getInt(e, "colorg");
        praise.colorb = f.getInt(e, "colorb");
        praise.displaytime = f.getFloat(e, "displaytime");
        praise.ydistance = f.getFloat(e, "ydistance");
        praise.num = f.getInt(e, "num");
        praise.str = f.getString(e, "str");
        praise.size = f.getInt(e, "size");
        praise.scalx = f.getFloat(e, "scalx");
        praise.scaly = f.getFloat(e, "scaly");
        praise.fonttype = f.getString(e, "fonttype");
        return praise;
    });
    const rapidjson::Value* lave = f.getObject(root, "lavebubbleparam");
    const rapidjson::Value& laveObject = JsonFields::orEmpty(lave);
    laveBubbleParam_ = LAVEBUBBLEPARAM{lave ? f.getString(laveObject, "atlaspng") : std::string(),
                                       f.getInt(laveObject, "width"), f.getInt(laveObject, "height"),
                                       f.getFloat(laveObject, "scal")};
    laveBubbleColors_ = f.readList<LAVEBUBBLECOLOR>(root, "lavebubblecolor", [&](const rapidjson::Value& e) {
        return LAVEBUBBLECOLOR{f.getInt(e, "num"),    f.getInt(e, "colorr"),  f.getInt(e, "colorg"),
                               f.getInt(e, "colorb"), f.getFloat(e, "scalx"), f.getFloat(e, "scaly")};
    });
    buyNotices_ = f.readList<BUYNOTICE>(root, "buy_notice", [&](const rapidjson::Value& e) {
        return BUYNOTICE{f.getInt(e, "skillth"), f.getInt(e, "fontsize"), f.getString(e, "noticestr")};
    });
    selectedNotices_ = f.readList<SELECTEDNOTICE>(root, "selected_notice", [&](const rapidjson::Value& e) {
        return SELECTEDNOTICE{f.getInt(e, "leveltype"), f.getInt(e, "fontsize"), f.getString(e, "noticestr")};
    });
    const rapidjson::Value* level = f.getObject(root, "mainlvparam");
    const rapidjson::Value& levelObject = JsonFields::orEmpty(level);
    mainLvParam_ = MAINLVPARAM{f.getInt(levelObject, "fontsize"), f.getInt(levelObject, "colorr"),
                               f.getInt(levelObject, "colorg"), f.getInt(levelObject, "colorb"),
                               level ? f.getString(levelObject, "fonttype") : std::string()};
    comboFonts_ = f.readList<COMBOFONT>(root, "ComboFont", [&](const rapidjson::Value& e) {
        // The key here is "heigh", unlike the "height" used by the score styles and
        // lavebubbleparam.
        return COMBOFONT{f.getInt(e, "th"), f.getInt(e, "width"), f.getInt(e, "heigh"),
                         f.getString(e, "picpath")};
    });
    comboFontParams_ = f.readList<COMBOFONTPARAM>(root, "ComboFontParam", [&](const rapidjson::Value& e) {
        COMBOFONTPARAM row;
        row.num = f.getInt(e, "num");
        row.armname = f.getString(e, "armname");
        row.exchangebone = f.getString(e, "exchangebone");
        row.scalx = f.getFloat(e, "scalx");
        row.scaly = f.getFloat(e, "scaly");
        row.addstr = f.getString(e, "addstr");
        row.th = f.getInt(e, "th");
        row.displayname = f.getString(e, "displayname");
        row.persetx = f.getFloat(e, "persetx");
        row.persety = f.getFloat(e, "persety");
        return row;
    });
    comboArms_ = f.readList<COMBOARM>(root, "ComboArm", [&](const rapidjson::Value& e) {
        return COMBOARM{f.getInt(e, "th"), f.getString(e, "armpath")};
    });
    comboArmParams_ = f.readList<COMBOARMPARAM>(root, "ComboArmParam", [&](const rapidjson::Value& e) {
        return COMBOARMPARAM{f.getInt(e, "num"),        f.getBool(e, "current"),
                             f.getString(e, "armname"), f.getString(e, "displayname"),
                             f.getFloat(e, "persetx"),  f.getFloat(e, "persety")};
    });
    return true;
}

int UiConfig::getMaxConfigLevel(const std::string& pattern) {
    // A stored count of 0 or more is final for this object: the pattern passed in is then ignored,
    // and level files added later are not noticed.
    if (maxConfigLevel_ >= 0) {
        return maxConfigLevel_;
    }
    if (pattern.empty()) {
        // Returned without being stored, as is the -1 below, so a later call with a usable pattern
        // can still do the count.
        return -1;
    }
    if (pattern.find("%d") == std::string::npos) {
        // Every number would name the same file: there is nothing to count.
        STAGE_LOG_WARN("data", "%s: a level file pattern needs a \"%%d\" for the level number",
                       pattern.c_str());
        return -1;
    }
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    int count = 0;
    // Numbers are tried from 1 upwards without gaps: if files 1, 2 and 4 exist, the count is 2,
    // because the missing 3 ends the loop.
    for (int number = 1;; ++number) {
        std::optional<std::string> path = formatPathPattern(pattern, number);
        // The first missing file ends the count; it is expected, so only its absence is checked quietly.
        std::string contents;
        // The order matters: an empty path must be caught before it is dereferenced, and the quiet
        // existence check comes before the read. Reading the contents means that a file which is
        // found but cannot be read ends the count too.
        if (!path || files.fullPathForFilename(*path).empty() || !files.readFile(*path, contents)) {
            break;
        }
        count = number;
    }
    // Zero is stored as well, so a missing first level is not searched for again on the next call.
    maxConfigLevel_ = count;
    return count;
}

// Searches in file order, so the first of two guides for the same level wins. The pointer refers
// into guidParams_, and null means that the level has no guide.
const GUIDPARAM* UiConfig::findGuide(int level) const {
    for (const GUIDPARAM& guide : guidParams_) {
        if (guide.level == level) {
            return &guide;
        }
    }
    return nullptr;
}

bool UiConfig::getHaveGuid(int level) const {
    return findGuide(level) != nullptr;
}

const GUIDPARAM& UiConfig::getGuidPicArray(int level) const {
    // Static, so the reference returned for an empty configuration stays valid after the call.
    static const GUIDPARAM kNoPages;
    if (const GUIDPARAM* guide = findGuide(level)) {
        return *guide;
    }
    if (guidParams_.empty()) {
        STAGE_LOG_WARN("data", "tutorial pages asked for level %d, but the configuration has none", level);
        return kNoPages;
    }
    // A level without a guide gets the first one: with guides for levels 1 and 5, asking for level
    // 3 returns the pages of level 1. Callers that must tell the difference should ask getHaveGuid
    // first.
    return guidParams_.front();
}
