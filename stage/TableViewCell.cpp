/*
 * Creates cells through the shared autorelease helper, initially showing no row.
 */
#include "stage/TableViewCell.h"

namespace stage {

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>();
}

} // namespace stage
