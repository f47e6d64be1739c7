#pragma once
// Finds and reads the game's files. Relative names are looked up in the search paths in order
// (the resource folder first); absolute names are used as they are. Also knows the writable
// (user-data) folder where settings are stored.

#include <string>
#include <vector>

namespace stage {

/// The process-wide file finder and reader.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Replaces the search paths; each is a folder, with or without a trailing '/', a relative one
    /// taken from the working folder of this call.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds a folder at the end (or the front) of the search paths.
    void addSearchPath(const std::string& path, bool front = false);
    /// The search paths in lookup order, each absolute and with a trailing '/'.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of the first search-path match (the working folder when there are no search
    /// paths); empty when there is none.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    /// True when filename resolves to a regular file.
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    /// Reads the whole file as bytes into out; false (and one log line) when it cannot be read.
    [[nodiscard]] bool readFile(const std::string& filename, std::string& out) const;
    /// As readFile, but writes no log line: on failure why says what went wrong, worded to follow the
    /// file's name ("not found in the search paths"), for callers that write a line of their own.
    [[nodiscard]] bool readFileQuietly(const std::string& filename, std::string& out, std::string& why) const;
    /// The whole file as text; empty (and one log line) when it cannot be read.
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;

    /// The folder for user data, ending in '/'; created on first use. Defaults to
    /// $XDG_DATA_HOME/quellmoor/ (or ~/.local/share/quellmoor/). A folder that cannot be created is
    /// reported in one log line, once per folder.
    std::string getWritablePath() const;
    /// Uses path (made absolute, a '/' added when missing) as the folder for user data.
    void setWritablePath(const std::string& path);

    /// Replaces the file at path with contents so that a reader, a killed process or a full disk
    /// finds either the old file or the new one, never a mix: the contents go to path + ".tmp",
    /// are synced, and are renamed over path. When backupPath is not empty the file being replaced
    /// is kept there first. False, with why naming the file and the cause, when the new contents
    /// could not be put in place (path is then as it was). What went wrong without stopping the
    /// write (a backup not kept, a folder not synced) is said in note, empty otherwise.
    [[nodiscard]] static bool writeFileAtomically(const std::string& path, const std::string& contents,
                                                  const std::string& backupPath, std::string& why,
                                                  std::string& note);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::string reportedFolder_; // the folder whose creation failure was logged
};

} // namespace stage
