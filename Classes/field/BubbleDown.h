#pragma once
// A bottom item: a tile of the level under a grid cell (a star tile), uncovered when the bubble
// above it goes, with a little hit animation when that bubble pops.

#include "data/DownData.h"
#include "data/LevelData.h"
#include "stage/Node.h"

namespace stage {
class Armature;
}
class MapLayer;

/// A tile under a cell of the field.
class BubbleDown : public stage::Node {
public:
    /// The tile of the level entry (its picture from the bottom-item table).
    static BubbleDown* create(const DOWNDATA& tile, MapLayer* map);
    using Node::init;
    virtual bool init(const DOWNDATA& tile, MapLayer* map);

    int getRowIndex() const { return row_; }
    void setRowIndex(int row) { row_ = row; }
    int getColIndex() const { return col_; }
    void setColIndex(int col) { col_ = col; }
    /// Sets row and column.
    void setRowColIndex(int row, int col);
    /// Plays the hit, then the idle animation again.
    void playHit();

    /// The tile type.
    const Down_Ddata& getData() const { return type_; }
    /// The picture, or null when the type's armature is missing.
    stage::Armature* getArmature() const { return armature_; }

private:
    Down_Ddata type_;
    stage::Armature* armature_ = nullptr;
    int row_ = -1;
    int col_ = -1;
};
