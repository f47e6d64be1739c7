#pragma once
// Reads the assembled resource folder of the build for the asset checks: files by extension,
// JSON documents, CSV rows, and a framework set up to load pictures and animations from it.

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/TextureCache.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/backend/null/NullBackend.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <vector>

namespace asset_check {

/// The resource folder the build assembled, ending in '/'.
inline std::string resourceFolder() {
    return QUELLMOOR_BINARY_DIR "/Resources/";
}

/// Whether path (relative to the resource folder) is a file there.
inline bool exists(const std::string& path) {
    return !path.empty() && std::filesystem::is_regular_file(resourceFolder() + path);
}

/// The paths, relative to the resource folder and sorted, of every file ending in extension.
inline std::vector<std::string> filesEndingIn(const std::string& extension) {
    std::vector<std::string> paths;
    const std::filesystem::path root(resourceFolder());
    if (!std::filesystem::is_directory(root)) {
        return paths;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_regular_file() && path.size() >= extension.size() &&
            path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
            paths.push_back(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

/// The whole file as text; empty when it cannot be read.
inline std::string readText(const std::string& path) {
    std::ifstream in(resourceFolder() + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Parses path into document; false when it is missing or not JSON.
inline bool readJson(const std::string& path, rapidjson::Document& document) {
    const std::string text = readText(path);
    document.Parse(text.c_str(), text.size());
    return !text.empty() && !document.HasParseError() && document.IsObject();
}

/// The records of a CSV table (the header row dropped), each split at commas. The game's tables
/// hold no quoted cells, so a plain split reads them as the game does.
inline std::vector<std::vector<std::string>> readCsvRecords(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(readText(path));
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream cellStream(line);
        while (std::getline(cellStream, cell, ',')) {
            cells.push_back(cell);
        }
        if (line.back() == ',') {
            cells.emplace_back();
        }
        rows.push_back(cells);
    }
    return rows;
}

/// The cell at column, or "" when the row is shorter.
inline std::string cellAt(const std::vector<std::string>& row, std::size_t column) {
    return column < row.size() ? row[column] : std::string();
}

/// A framework on the null backend that finds its files in the resource folder.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
        stage::FileUtils::getInstance().setSearchPaths({resourceFolder()});
        ASSERT_TRUE(std::filesystem::is_directory(resourceFolder()))
            << resourceFolder() << " is missing: build the quellmoor_resources target";
    }
    void TearDown() override {
        stage::ArmatureDataManager::getInstance().clear();
        stage::Director::getInstance().reset();
    }

    /// Whether the picture at path exists and decodes.
    static bool pictureLoads(const std::string& path) {
        return stage::Director::getInstance().getTextureCache().addImage(path) != nullptr;
    }
};

} // namespace asset_check
