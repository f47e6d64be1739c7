/*
 * Turns the sites of a run's draws into text and writes that text over whatever the file held.
 */
#include "host/DrawList.h"

#include "stage/Log.h"

#include <fstream>

std::string drawListText(const std::vector<DrawSite>& sites) {
    std::string text = "# the game's random draws in order, one site a line (quellmoor --draws FILE)\n";
    for (const DrawSite site : sites) {
        text += drawSiteName(site);
        text += '\n';
    }
    return text;
}

bool writeDrawList(const std::string& path, const std::vector<DrawSite>& sites) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << drawListText(sites);
    file.close();
    // Closing flushes what is still buffered, so this one test covers a failed open, write or
    // flush.
    if (!file) {
        STAGE_LOG_ERROR("host", "%s: the draw list cannot be written", path.c_str());
        return false;
    }
    return true;
}
