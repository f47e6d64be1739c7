#pragma once
// The tunable parameters of the interface and the economy, read once from "UI/ui_cfg.json": starting
// coins and skills, skill packs, the store's coin packs, goal pictures, tutorial pages, label styles,
// combo displays and a few constants. Member names of the records are the file's member names.

#include <array>
#include <string>
#include <vector>

/// Starting count of one skill.
struct INITSKILL {
    int skillth = 0; ///< skill number
    int num = 0;     ///< count given on the first run
};

/// One coin pack of the store.
struct SHOPCONFIG {
    std::string pricestr;    ///< price as shown
    float price = 0;         ///< price
    std::string goldstr;     ///< coins as shown
    int goldnumber = 0;      ///< coins credited
    std::string discountstr; ///< discount as shown
};

/// One purchase pack of a skill.
struct SKILLIT {
    std::string beishustr; ///< count as shown
    int beishunumber = 0;  ///< count bought
    std::string goldstr;   ///< price as shown; its leading number is compared with the coins
    int goldnumber = 0;    ///< price in coins
    std::string picpath;   ///< pack picture
    float scal = 0;        ///< picture scale
};

/// The purchase packs of one skill.
struct SKILLITEMS {
    std::array<SKILLIT, 3> param; ///< the packs in file order (missing packs stay empty)
    int skillth = 0;              ///< skill number
};

/// One tutorial page.
struct GUIDITEM {
    std::string picname;   ///< widget of the guide layout to show, or "guid_finger"
    int fontsize = 0;      ///< notice font size
    std::string noticestr; ///< notice text
};

/// The tutorial pages of one level.
struct GUIDPARAM {
    std::vector<GUIDITEM> picarray; ///< pages in order
    int level = 0;                  ///< level number
};

/// Goal picture and animations for one goal key.
struct GOALMAP {
    std::string key;     ///< goal key of the level files
    std::string name;    ///< armature of the level start dialog
    std::string picpath; ///< goal picture
    float scal = 0;      ///< picture scale
    float armscal = 0;   ///< armature scale
    float delay = 0;     ///< read, not used here
    std::string static_; ///< idle movement ("static" in the file; the word is taken in C++)
    std::string fly;     ///< flight movement
    std::string collect; ///< landing movement
    std::string remove;  ///< removal movement
    std::string armpath; ///< animation file
};

/// Map background of one page (read, not used).
struct SCROLLVIEWBG {
    int page = 0;
    std::string bgpath;
};

/// Map picture per star count (read, not used).
struct SCROLLMENUPIC {
    int starnumber = 0;
    std::string picpath;
};

/// Style of a score label for values up to socre.
struct SCOREPARAM {
    int socre = 0;         ///< largest value shown in this style
    bool setcolor = false; ///< whether to colour the label
    int colorr = 0;        ///< red
    int colorg = 0;        ///< green
    int colorb = 0;        ///< blue
    float displaytime = 0; ///< seconds the label rises and fades
    float ydistance = 0;   ///< how far it rises
    float scalx = 0;       ///< x scale
    float scaly = 0;       ///< y scale
    std::string atlaspng;  ///< digit atlas picture
    int width = 0;         ///< digit cell width
    int height = 0;        ///< digit cell height
};

/// Style of a big score label (jars and furballs); same members as SCOREPARAM.
struct BIGSCOREPARAM : SCOREPARAM {};

/// A praise text (read, not used).
struct ENCOURAGE {
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0;
    float ydistance = 0;
    int num = 0;
    std::string str;
    int size = 0;
    float scalx = 0;
    float scaly = 0;
    std::string fonttype;
};

/// Shots-label colour while fewer than num shots remain.
struct LAVEBUBBLECOLOR {
    int num = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float scalx = 0;
    float scaly = 0;
};

/// Notice of the skill purchase dialog for one skill.
struct BUYNOTICE {
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

/// Notice of the level start dialog for one goal kind.
struct SELECTEDNOTICE {
    int leveltype = 0;
    int fontsize = 0;
    std::string noticestr;
};

/// A digit atlas for combo labels.
struct COMBOFONT {
    int th = 0;          ///< atlas number
    int width = 0;       ///< digit cell width
    int heigh = 0;       ///< digit cell height
    std::string picpath; ///< atlas picture
};

/// A combo label shown from num combos on.
struct COMBOFONTPARAM {
    int num = 0;              ///< combo threshold
    std::string armname;      ///< armature holding the label
    std::string exchangebone; ///< bone whose display becomes the label
    float scalx = 0;          ///< label x scale
    float scaly = 0;          ///< label y scale
    std::string addstr;       ///< text after the count
    int th = 0;               ///< COMBOFONT atlas number
    std::string displayname;  ///< movement to play
    float persetx = 0;        ///< x as a fraction of the visible width
    float persety = 0;        ///< y as a fraction of the visible height
};

/// An animation file of the combo effects.
struct COMBOARM {
    int th = 0;
    std::string armpath;
};

/// A combo effect armature.
struct COMBOARMPARAM {
    int num = 0;             ///< combo threshold
    bool current = false;    ///< plays only when the combo equals num
    std::string armname;     ///< armature
    std::string displayname; ///< movement to play
    float persetx = 0;       ///< x as a fraction of the visible width
    float persety = 0;       ///< y as a fraction of the visible height
};

/// Three skills with their icon scales, in slot order.
struct SKILLTRIPLE {
    int first = 0;
    float fscal = 0;
    int second = 0;
    float sscal = 0;
    int three = 0;
    float tscal = 0;
};

/// The shots-label font.
struct LAVEBUBBLEPARAM {
    std::string atlaspng;
    int width = 0;
    int height = 0;
    float scal = 0;
};

/// The level-label font.
struct MAINLVPARAM {
    int fontsize = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    std::string fonttype;
};

/// The process-wide UI and economy configuration.
class UiConfig {
public:
    /// The configuration, created empty on first use.
    static UiConfig* getInstance();
    /// Deletes the configuration; the next use creates a new, empty one.
    static void destroyInstance();

    /// Reads the configuration file at path. False, with one log line, when it is missing or not a
    /// JSON object; nothing changes then.
    [[nodiscard]] bool InitUiConfig(const std::string& path);
    /// Number of level files: the counted value once known; otherwise counted now with pattern
    /// (files pattern 1, 2, ... until one is missing); -1 with neither.
    int getMaxConfigLevel(const std::string& pattern = "");
    /// Whether level has tutorial pages.
    bool getHaveGuid(int level) const;
    /// The tutorial pages of level; the first level's pages when it has none (empty when there are none).
    const GUIDPARAM& getGuidPicArray(int level) const;

    /// When true, every start unlocks all levels.
    bool getIsDebug() const { return debug_; }
    /// "rated" (not used by the game).
    int getRated() const { return rated_; }
    /// "noRate" (not used by the game).
    int getNoRate() const { return noRate_; }
    /// "RateloseTime" (not used by the game).
    int getRateLoseTime() const { return rateLoseTime_; }
    /// Coins given on the first run.
    int getInitGold() const { return initGold_; }
    /// Number of playable levels.
    int getLevelCount() const { return levelCount_; }
    /// Starting skill counts.
    const std::vector<INITSKILL>& getInitSkills() const { return initSkills_; }
    /// Tutorial pages per level.
    const std::vector<GUIDPARAM>& getGuidParams() const { return guidParams_; }
    /// The store's coin packs, in product order.
    const std::vector<SHOPCONFIG>& getShopConfigs() const { return shop_; }
    /// Skill purchase packs; the index is the skill number.
    const std::vector<SKILLITEMS>& getSkillItems() const { return skillItems_; }
    /// The skills of the level start dialog.
    const SKILLTRIPLE& getSelectedSkill() const { return selectedSkill_; }
    /// The skills of the game screen.
    const SKILLTRIPLE& getMainSkill() const { return mainSkill_; }
    /// Goal pictures per goal key.
    const std::vector<GOALMAP>& getGoalMaps() const { return goalMaps_; }
    /// Price in coins of the five-shot purchase.
    int getAdd5GoldNumber() const { return add5GoldNumber_; }
    /// Shots of the five-shot purchase.
    int getAdd5BubbleNumber() const { return add5BubbleNumber_; }
    /// Shots the out-of-shots offer adds.
    int getExtraBubbleNumber() const { return kExtraBubbleNumber; }
    /// Map backgrounds (not used by the game).
    const std::vector<SCROLLVIEWBG>& getScrollViewBgs() const { return scrollViewBgs_; }
    /// Map star pictures (not used by the game).
    const std::vector<SCROLLMENUPIC>& getScrollMenuPics() const { return scrollMenuPics_; }
    /// Score label styles.
    const std::vector<SCOREPARAM>& getScoreParams() const { return scoreParams_; }
    /// Big score label styles.
    const std::vector<BIGSCOREPARAM>& getBigScoreParams() const { return bigScoreParams_; }
    /// Praise texts (not used by the game).
    const std::vector<ENCOURAGE>& getEncourages() const { return encourages_; }
    /// The shots-label font.
    const LAVEBUBBLEPARAM& getLaveBubbleParam() const { return laveBubbleParam_; }
    /// Shots-label colours by remaining shots.
    const std::vector<LAVEBUBBLECOLOR>& getLaveBubbleColors() const { return laveBubbleColors_; }
    /// Skill purchase notices.
    const std::vector<BUYNOTICE>& getBuyNotices() const { return buyNotices_; }
    /// Level start notices per goal kind.
    const std::vector<SELECTEDNOTICE>& getSelectedNotices() const { return selectedNotices_; }
    /// The level-label font.
    const MAINLVPARAM& getMainLvParam() const { return mainLvParam_; }
    /// Combo digit atlases.
    const std::vector<COMBOFONT>& getComboFonts() const { return comboFonts_; }
    /// Combo labels.
    const std::vector<COMBOFONTPARAM>& getComboFontParams() const { return comboFontParams_; }
    /// Combo animation files.
    const std::vector<COMBOARM>& getComboArms() const { return comboArms_; }
    /// Combo effect armatures.
    const std::vector<COMBOARMPARAM>& getComboArmParams() const { return comboArmParams_; }

private:
    const GUIDPARAM* findGuide(int level) const;
    UiConfig() = default;
    static constexpr int kExtraBubbleNumber = 3;

    bool debug_ = false;
    int rated_ = 10;
    int noRate_ = 5;
    int rateLoseTime_ = 10;
    int initGold_ = 0;
    int levelCount_ = 0;
    int maxConfigLevel_ = -1;
    std::vector<INITSKILL> initSkills_;
    std::vector<GUIDPARAM> guidParams_;
    std::vector<SHOPCONFIG> shop_;
    std::vector<SKILLITEMS> skillItems_;
    SKILLTRIPLE selectedSkill_;
    SKILLTRIPLE mainSkill_;
    std::vector<GOALMAP> goalMaps_;
    int add5GoldNumber_ = 0;
    int add5BubbleNumber_ = 0;
    std::vector<SCROLLVIEWBG> scrollViewBgs_;
    std::vector<SCROLLMENUPIC> scrollMenuPics_;
    std::vector<SCOREPARAM> scoreParams_;
    std::vector<BIGSCOREPARAM> bigScoreParams_;
    std::vector<ENCOURAGE> encourages_;
    LAVEBUBBLEPARAM laveBubbleParam_;
    std::vector<LAVEBUBBLECOLOR> laveBubbleColors_;
    std::vector<BUYNOTICE> buyNotices_;
    std::vector<SELECTEDNOTICE> selectedNotices_;
    MAINLVPARAM mainLvParam_;
    std::vector<COMBOFONT> comboFonts_;
    std::vector<COMBOFONTPARAM> comboFontParams_;
    std::vector<COMBOARM> comboArms_;
    std::vector<COMBOARMPARAM> comboArmParams_;
};
