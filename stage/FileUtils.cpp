#include "stage/FileUtils.h"

#include "stage/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace stage {
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; existing folders are fine.
bool makeFolders(const std::string& path) {
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    if (!path.empty() && path[0] == '/') {
        partial = "/";
    }
    while (std::getline(parts, part, '/')) {
        if (part.empty()) {
            continue;
        }
        partial += part + "/";
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    // A relative XDG_DATA_HOME would move the settings with the working folder; the XDG rules say
    // to ignore it.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        writablePath_ = withSlash(xdg) + "quellmoor/";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        writablePath_ = withSlash(home) + ".local/share/quellmoor/";
    } else {
        writablePath_ = "./userdata/";
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) {
        searchPaths_.push_back(withSlash(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    } else {
        searchPaths_.push_back(withSlash(path));
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (filename[0] == '/') {
        return isRegularFile(filename) ? filename : std::string();
    }
    for (const std::string& folder : searchPaths_) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    if (searchPaths_.empty() && isRegularFile(filename)) {
        return filename;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    std::string why;
    if (!readFileQuietly(filename, out, why)) {
        STAGE_LOG_WARN("files", "%s: %s", filename.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool FileUtils::readFileQuietly(const std::string& filename, std::string& out, std::string& why) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        why = !filename.empty() && filename[0] == '/' ? "not found" : "not found in the search paths";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened as " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        why = "could not be read at " + path;
        return false;
    }
    out = contents.str();
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    if (!readFile(filename, text)) {
        return {};
    }
    return text;
}

std::string FileUtils::getWritablePath() const {
    if (!makeFolders(writablePath_)) {
        STAGE_LOG_ERROR("files", "%s: the user-data folder cannot be created (%s)", writablePath_.c_str(),
                        std::strerror(errno));
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

} // namespace stage
