// Every colour of the bubble table shows its own symbol wherever it appears (its bubble, the gem
// of its colour number, the furball of its name, the aim line's dots), so that no rule needs the
// colours told apart. A picture's source marks its symbol with an element id "symbol-NAME".

#include "ResourceFolder.h"
#include "stage/armature/ArmatureFileReader.h"

#include <cstdlib>
#include <map>
#include <set>

namespace asset_check {
namespace {

// Column numbers in a record of CSV/Bubble.csv, counted from zero.
constexpr std::size_t kBubbleKey = 0, kBubbleColor = 1, kBubbleArmature = 2, kBubbleNameMode = 8,
                      kBubbleFile = 9, kBubbleFileCount = 10, kBubbleKind = 11;
constexpr const char* kPlainKind = "0";
// Ends just before the symbol's name, which then runs to the closing quote.
constexpr const char* kSymbolId = "id=\"symbol-";

/// The symbols marked in the source of the picture at path (relative to the resource folder).
std::set<std::string> symbolsOfPicture(const std::string& picture) {
    // The source lies under the same relative path with .svg added to the full file name. If it
    // cannot be opened the text stays empty and no symbol is found.
    std::ifstream in(std::string(QUELLMOOR_SOURCE_DIR "/assets/") + picture + ".svg", std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    const std::string text = source.str();
    std::set<std::string> symbols;
    // Each search starts one character past the last match, so a picture with several marks yields
    // them all; repeats fall together in the set.
    for (std::size_t at = text.find(kSymbolId); at != std::string::npos; at = text.find(kSymbolId, at + 1)) {
        const std::size_t start = at + std::string(kSymbolId).size();
        // The id "symbol-star" gives "star".
        symbols.insert(text.substr(start, text.find('"', start) - start));
    }
    return symbols;
}

/// The symbols shown by every picture of the animation file at path; "?" when it cannot be read.
std::set<std::string> symbolsOfAnimationFile(const std::string& path) {
    std::vector<stage::ArmatureData> armatures;
    std::string error;
    if (!stage::readArmatureFile(readText(path), armatures, error)) {
        return {"?"};
    }
    std::set<std::string> symbols;
    for (const stage::ArmatureData& armature : armatures) {
        for (const stage::BoneData& bone : armature.bones) {
            for (const stage::DisplayData& display : bone.displays) {
                // A display may name no picture, and then there is nothing to look up.
                if (!display.picture.empty()) {
                    const std::set<std::string> found = symbolsOfPicture(display.picture);
                    symbols.insert(found.begin(), found.end());
                }
            }
        }
    }
    return symbols;
}

// Replaces every %d in the pattern with number, so "a%d/b%d" with 3 becomes "a3/b3". The search
// goes on after the inserted text, which is therefore never scanned itself.
std::string formatted(std::string pattern, const std::string& number) {
    for (std::size_t at = pattern.find("%d"); at != std::string::npos;
         at = pattern.find("%d", at + number.size())) {
        pattern.replace(at, 2, number);
    }
    return pattern;
}

using ColourSymbolsAssetsTest = ResourceTest;

// Reads the plain colours first and notes their symbols, then holds the gems and the furballs
// against those notes. The order matters, as the later loops only know the colours the first one
// stored.
TEST_F(ColourSymbolsAssetsTest, EachColourHasOneSymbolOfItsOwnOnItsBubbleGemFurballAndAimDots) {
    const std::vector<std::vector<std::string>> records = readCsvRecords("CSV/Bubble.csv");
    std::map<std::string, std::string> symbolOfKey, symbolOfColour, colourOfSymbol;
    for (const std::vector<std::string>& record : records) {
        if (cellAt(record, kBubbleKind) != kPlainKind) {
            continue;
        }
        const std::string key = cellAt(record, kBubbleKey), colour = cellAt(record, kBubbleColor);
        const std::set<std::string> symbols = symbolsOfAnimationFile(cellAt(record, kBubbleFile));
        ASSERT_EQ(symbols.size(), 1u) << key << ": its pictures must show exactly one symbol";
        const std::string& symbol = *symbols.begin();
        // emplace inserts nothing when the symbol is already taken; other then points to the
        // colour that had it first, which the message names.
        const auto [other, fresh] = colourOfSymbol.emplace(symbol, key);
        EXPECT_TRUE(fresh) << key << " and " << other->second << " share the symbol " << symbol;
        // Kept under two names: furball folders carry the bubble's key, while gem files carry its
        // colour number.
        symbolOfKey[key] = symbol;
        symbolOfColour[colour] = symbol;
        EXPECT_EQ(symbolsOfPicture("Dots/" + cellAt(record, kBubbleArmature) + ".png"), symbols)
            << key << ": the aim line's dots show another symbol than its bubble";
    }
    // Fewer than two colours would make the check for distinct symbols pass without comparing
    // anything.
    ASSERT_GE(symbolOfKey.size(), 2u) << "no colours in CSV/Bubble.csv";

    int gems = 0;
    for (const std::vector<std::string>& record : records) {
        // Gem rows are those with name mode 1 and at least one file. atoi turns an empty or
        // non-numeric cell into 0, so such a row is skipped.
        if (cellAt(record, kBubbleNameMode) != "1" ||
            std::atoi(cellAt(record, kBubbleFileCount).c_str()) < 1) {
            continue;
        }
        for (const auto& [colour, symbol] : symbolOfColour) {
            // In these rows the file cell is a pattern, filled in with each colour number found
            // above.
            const std::string file = formatted(cellAt(record, kBubbleFile), colour);
            EXPECT_EQ(symbolsOfAnimationFile(file), std::set<std::string>{symbol})
                << file << ": the gem of colour " << colour << " shows another symbol than its bubble";
            ++gems;
        }
    }
    EXPECT_GT(gems, 0) << "no gem in CSV/Bubble.csv";

    int furballs = 0;
    for (const std::string& file : filesEndingIn(".ExportJson")) {
        const std::string prefix = "MaoQiu/maoqiu_";
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        if (file.rfind(prefix, 0) != 0) {
            continue;
        }
        // Takes the text between the prefix and the next slash: "MaoQiu/maoqiu_lan/x.ExportJson"
        // gives "lan".
        const std::string key = file.substr(prefix.size(), file.find('/', prefix.size()) - prefix.size());
        // Checked before the lookup below, because operator[] would add an empty symbol for an
        // unknown key.
        ASSERT_TRUE(symbolOfKey.count(key)) << file << ": no bubble colour " << key;
        EXPECT_EQ(symbolsOfAnimationFile(file), std::set<std::string>{symbolOfKey[key]}) << file;
        ++furballs;
    }
    // Without this count the loop would pass just as well if no file matched the prefix.
    EXPECT_GT(furballs, 0) << "no furball animation files";
}

} // namespace
} // namespace asset_check
