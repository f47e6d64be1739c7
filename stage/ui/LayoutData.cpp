/*
 * Answers two questions about a parsed layout: which action has a given name, and which files its
 * widgets use. The file list comes from a depth-first walk in which a widget's own files precede
 * those of its children.
 */
#include "stage/ui/LayoutData.h"

#include <algorithm>

namespace stage {
namespace {

void collectFiles(const WidgetData& w, std::vector<std::string>& files) {
    // A new picture or font field of WidgetData has to be added to this list, or referencedFiles()
    // misses it.
    const std::string* named[] = {&w.backgroundPicture,
                                  &w.normalPicture,
                                  &w.pressedPicture,
                                  &w.disabledPicture,
                                  &w.titleFont,
                                  &w.boxPicture,
                                  &w.boxDisabledPicture,
                                  &w.checkPicture,
                                  &w.checkDisabledPicture,
                                  &w.trackPicture,
                                  &w.progressPicture,
                                  &w.thumbPicture,
                                  &w.thumbPressedPicture,
                                  &w.thumbDisabledPicture,
                                  &w.picture,
                                  &w.font,
                                  &w.atlasPicture};
    for (const std::string* file : named) {
        if (!file->empty() && std::find(files.begin(), files.end(), *file) == files.end()) {
            files.push_back(*file);
        }
    }
    for (const WidgetData& child : w.children) {
        collectFiles(child, files);
    }
}

} // namespace

// The result points into actions, so it holds only while the layout lives and that vector is
// unchanged; LayoutActionManager keeps a shared_ptr to the layout beside it.
const LayoutActionData* LayoutData::findAction(const std::string& actionName) const {
    for (const LayoutActionData& action : actions) {
        if (action.name == actionName) {
            return &action;
        }
    }
    return nullptr;
}

std::vector<std::string> LayoutData::referencedFiles() const {
    std::vector<std::string> files;
    collectFiles(root, files);
    return files;
}

} // namespace stage
