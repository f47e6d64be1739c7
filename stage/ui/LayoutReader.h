#pragma once
// Builds widget trees from layout files. Each file is read and checked once and then kept in a
// cache; every call builds a new tree from it, and the file's actions move the tree built last.

#include "stage/ui/LayoutData.h"
#include "stage/ui/Widget.h"

#include <map>
#include <memory>
#include <string>

namespace stage {

/// The process-wide layout reader.
class LayoutReader {
public:
    static LayoutReader& getInstance();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    /// A new widget tree (autoreleased) from the layout file at path, found through FileUtils;
    /// its actions are bound to it. Null (and one log line naming the file and the problem) when
    /// the file is missing or is not a valid layout file.
    Widget* widgetFromFile(const std::string& path);
    /// The parsed layout file at path, read on first use; null (and one log line) when it is
    /// missing or invalid (a failed file is read again next time).
    std::shared_ptr<const LayoutData> loadLayout(const std::string& path);
    /// A new widget tree (autoreleased) from a description; no actions are bound.
    static Widget* buildWidget(const WidgetData& data);
    /// Forgets the parsed files; trees already built keep working, and so do their actions.
    void purge();
    /// The number of parsed files kept.
    std::size_t getCachedFileCount() const { return cache_.size(); }

private:
    LayoutReader() = default;
    std::map<std::string, std::shared_ptr<const LayoutData>> cache_;
};

} // namespace stage
