/*
 * Slurps a file's raw bytes into a string in one pass; out changes only after the file opens.
 */
#include "host/TextFile.h"

#include <fstream>
#include <sstream>

bool readTextFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}
