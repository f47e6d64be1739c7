/*
 * Gives the process a temporary folder of its own and points the framework's search paths,
 * writable path and settings there. Function-local statics make each part once, on first use, and
 * the other paths are built on processFolder(). Inputs go under files/, the part that
 * clearScratchFolder() empties between runs.
 */
#include "FuzzFiles.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "stage/backend/null/NullBackend.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fuzz {

namespace {

// The process's own folder: files/ holds the inputs, shared/ what every run reads (the fonts).
const std::filesystem::path& processFolder() {
    static const std::filesystem::path folder = [] {
        // mkdtemp writes the unique name over the six X's in place, so pattern holds the real
        // folder afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "quellmoor-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort(); // no scratch folder: nothing can be fuzzed
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::filesystem::create_directories(processFolder() / "files");
        return (processFolder() / "files").string() + "/";
    }();
    return folder;
}

void setUpOnce() {
    static const bool done = [] {
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
        const std::filesystem::path shared = processFolder() / "shared";
        std::filesystem::create_directories(shared);
        std::filesystem::create_directory_symlink(QUELLMOOR_FONT_FOLDER, shared / "fonts");
        // The scratch folder comes first, so an input is found before a shared file of the same
        // relative name.
        stage::FileUtils::getInstance().setSearchPaths({scratchFolder(), shared.string()});
        stage::FileUtils::getInstance().setWritablePath((processFolder() / "user").string());
        stage::UserDefault::getInstance().setFilePath(
            (processFolder() / "user" / "UserDefault.json").string());
        // A crash skips this and leaves the folder behind; libFuzzer keeps the input itself.
        std::atexit([] {
            // The error code keeps remove_all from throwing out of an exit handler. It removes the
            // fonts link itself, not the folder it points to.
            std::error_code ignored;
            std::filesystem::remove_all(processFolder(), ignored);
        });
        return true;
    }();
    static_cast<void>(done);
}

// relative must not start with '/', since joining an absolute path would drop the scratch folder.
std::string writeScratchFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = std::filesystem::path(scratchFolder()) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Truncating keeps the tail of a longer earlier input out of this one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void clearScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

} // namespace fuzz
