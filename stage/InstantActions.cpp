/*
 * Shows, hides or detaches the target. The work sits in update(), which ignores the time it is
 * given and uses target_ unchecked, so a target must be set before it runs.
 */
#include "stage/InstantActions.h"

#include "stage/Node.h"

namespace stage {

Show* Show::create() {
    return createAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    // Passes the clean-up choice on; a bare create() would fall back to true.
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace stage
