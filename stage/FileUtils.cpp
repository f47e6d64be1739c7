#include "stage/FileUtils.h"

#include "stage/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace stage {
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// path made absolute once, against the working folder of the moment it is given: a path found
// through a relative folder would otherwise be searched for again under that folder (fonts ended
// up at "res/res/fonts/..."), and a later change of the working folder would move every file.
std::string resolvedFolder(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    if (path[0] == '/') {
        return withSlash(path);
    }
    // getcwd, not std::filesystem::absolute: the same path (the folder joined as written), without
    // libc++'s filesystem code in the page.
    std::string folder(256, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) {
            return withSlash(path);
        }
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return withSlash(withSlash(folder) + path);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; existing folders are fine.
bool makeFolders(const std::string& path) {
    std::string partial;
    if (!path.empty() && path[0] == '/') {
        partial = "/";
    }
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end == start) {
            ++start;
            continue;
        }
        partial.append(path, start, end - start).append("/");
        start = end + 1;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

std::string describe(const std::string& path, const char* what, int error) {
    return path + ": " + what + " (" + std::strerror(error) + ")";
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes contents to a new file at temporary and syncs it; on failure nothing is left there.
bool writeSynced(const std::string& temporary, const std::string& contents, std::string& why) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = describe(temporary, "cannot be created", errno);
        return false;
    }
    bool written = writeAll(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        why = describe(temporary, "cannot be written", error);
        ::unlink(temporary.c_str());
    }
    return written;
}

// Appends everything left in the open file fd to out, then closes fd; false, with errno in error,
// when a read fails.
bool readToEnd(int fd, std::string& out, int& error) {
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = errno;
            ::close(fd);
            return got == 0;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool readAll(const std::string& path, std::string& out, int& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    return readToEnd(fd, out, error);
}

// Keeps the file at path under backupPath: a second name for it costs no copy, and where the file
// system has no such names, a copy is made as safely as the file itself. A file not there yet has
// nothing to keep.
bool keepBackup(const std::string& path, const std::string& backupPath, std::string& why) {
    // The new backup is made under a name of its own and renamed over the old one: a process killed
    // at any moment leaves the old backup or the new one, never none.
    std::string temporary = backupPath + ".tmp";
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        why = describe(temporary, "cannot be replaced", errno);
        return false;
    }
    if (::link(path.c_str(), temporary.c_str()) != 0) {
        if (errno == ENOENT) {
            return true; // the first save: nothing to back up yet
        }
        // A file system without hard links: a synced copy instead.
        std::string old;
        int error = 0;
        if (!readAll(path, old, error)) {
            why = error == ENOENT ? std::string() : describe(path, "cannot be read for its backup", error);
            return error == ENOENT;
        }
        if (!writeSynced(temporary, old, why)) {
            return false;
        }
    }
    if (::rename(temporary.c_str(), backupPath.c_str()) != 0) {
        why = describe(backupPath, "cannot be put in place", errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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
        searchPaths_.push_back(resolvedFolder(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), resolvedFolder(path));
    } else {
        searchPaths_.push_back(resolvedFolder(path));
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
    // The system's reads, not streams: libc++'s streams and locales would be most of the page's
    // reading code.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot be opened as " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::string contents;
    int error = 0;
    if (!readToEnd(fd, contents, error)) {
        why = "could not be read at " + path;
        return false;
    }
    out = std::move(contents);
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
        if (reportedFolder_ != writablePath_) {
            STAGE_LOG_ERROR("files", "%s: the user-data folder cannot be created (%s)", writablePath_.c_str(),
                            std::strerror(errno));
            reportedFolder_ = writablePath_;
        }
    } else {
        reportedFolder_.clear();
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = resolvedFolder(path);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& contents,
                                    const std::string& backupPath, std::string& why, std::string& note) {
    why.clear();
    note.clear();
    // The new contents are whole on the disk before anything else changes, so a failure up to
    // here (a full disk, say) leaves the old file and its backup as they were.
    std::string temporary = path + ".tmp";
    if (!writeSynced(temporary, contents, why)) {
        return false;
    }
    if (!backupPath.empty() && !keepBackup(path, backupPath, note)) {
        note += ", no backup kept this time";
    }
    // The rename is one step of the file system: a reader sees the old file or the new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        why = describe(path, "cannot be replaced", errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without syncing the folder a power cut may bring back the old file; the new one is in place
    // for every reader already, so this is noted but not a failure.
    std::string folder = folderOf(path);
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        note += (note.empty() ? "" : "; ") + describe(folder, "the folder cannot be synced", errno);
    }
    if (folderFd >= 0) {
        ::close(folderFd);
    }
    return true;
}

} // namespace stage
