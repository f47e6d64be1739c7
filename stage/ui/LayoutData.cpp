#include "stage/ui/LayoutData.h"

namespace stage {

const LayoutActionData* LayoutData::findAction(const std::string& actionName) const {
    for (const LayoutActionData& action : actions) {
        if (action.name == actionName) {
            return &action;
        }
    }
    return nullptr;
}

} // namespace stage
