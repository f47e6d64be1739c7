/*
 * Turns a page's query string into PageOptions. The text is cut at each '&' and each pair at its
 * first '=', and only then are the halves decoded, so an escaped '&' or '=' stays part of a value.
 * Most settings go straight into out, while size and seed are gathered as command-line arguments
 * for stage::parseHostOptions at the end. The first bad pair stops the reading, and out keeps what
 * came before it.
 */
#include "PageOptions.h"

#include "host/WholeNumber.h"

#include <vector>

namespace {

// Returns -1 for a character that is no hex digit, which decoded tests for; 'b' gives 1 + 10 = 11.
int hexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // "%2C" becomes 2 * 16 + 12 = 44, a comma. An incomplete or malformed escape, as in
            // "50%", is copied unchanged.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

bool parsePageOptions(const std::string& query, PageOptions& out, std::string& error) {
    std::vector<std::string> hostArgs;
    std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(start, end - start);
        // After the last pair this lies beyond the end and stops the loop.
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::string name = decoded(pair.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : decoded(pair.substr(equals + 1));
        // A name without '=' has an empty value and so counts as on: "offers" and "offers=1"
        // switch it on, "offers=0" off.
        const bool on = value != "0";
        bool* flag = name == "video-fail"   ? &out.services.videoFails
                     : name == "offers"     ? &out.services.offers
                     : name == "native-ads" ? &out.services.nativeAds
                     : name == "icon"       ? &out.services.icon
                     : name == "test"       ? &out.testHooks
                                            : nullptr;
        if (flag) {
            *flag = on;
        } else if (name == "video") {
            if (value != "ready" && value != "none") {
                error = "video takes ready or none, got '" + value + "'";
                return false;
            }
            out.services.videoReady = value == "ready";
        } else if (name == "video-reward") {
            if (!parseWholeNumber(value, 0, 1000000, out.services.videoReward)) {
                error = "video-reward needs a number of coins from 0 to 1000000, got '" + value + "'";
                return false;
            }
        } else if (name == "level") {
            int level = 0;
            if (!parseWholeNumber(value, 1, 9999, level)) {
                error = "level needs a level number, got '" + value + "'";
                return false;
            }
            out.level = level;
        } else if (name == "size" || name == "seed") {
            hostArgs.push_back("--" + name);
            hostArgs.push_back(value);
        } else {
            error = "unknown option '" + name + "'";
            return false;
        }
    }
    return stage::parseHostOptions(hostArgs, out.host, error);
}
