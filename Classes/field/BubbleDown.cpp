/*
 * Builds a bottom item by looking up its key in the shared DownData table and playing that type's
 * idle movement.
 */
#include "field/BubbleDown.h"

#include "board/MovementEnd.h"
#include "board/NameFormat.h"
#include "stage/armature/Armature.h"

BubbleDown* BubbleDown::create(const DOWNDATA& tile, MapLayer* map) {
    return stage::createAutoreleased<BubbleDown>(tile, map);
}

bool BubbleDown::init(const DOWNDATA& tile, MapLayer*) {
    if (!Node::init()) {
        return false;
    }
    type_ = DownData::SharedDownDate()->GetDownDateByKey(tile.key);
    armature_ = stage::Armature::create(type_.armature);
    // A missing armature still leaves a valid tile that keeps its type and cell but shows nothing.
    if (armature_) {
        armature_->setTag(1);
        armature_->getAnimation()->play(joinName(type_.armature, "Static"));
        addChild(armature_, 2);
    }
    return true;
}

void BubbleDown::setRowColIndex(int row, int col) {
    row_ = row;
    col_ = col;
}

void BubbleDown::playHit() {
    playThenIdle(armature_, "star_Hit", "star_Static");
}
