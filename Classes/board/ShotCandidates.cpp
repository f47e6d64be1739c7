/*
 * Narrows the candidates to the types whose key is found in the rows just above the first empty
 * one. It works on copies, so the caller's list keeps its own flags.
 */
#include "board/ShotCandidates.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"

namespace {

// How many rows above the first empty row count as "near the bottom".
constexpr int kRowsLookedAt = 8;

bool occursNearBottom(const BubbleGrid& grid, int firstEmptyRow, const std::string& key) {
    // With firstEmptyRow 12 this checks rows 11 down to 4; with 3 it stops at row 0, and with 0 it
    // checks nothing.
    for (int row = firstEmptyRow - 1; row >= 0 && row >= firstEmptyRow - kRowsLookedAt; --row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const Bubble* bubble = grid.bubbleAt(row, col);
            if (bubble && bubble->getData().key == key) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<ObjChance> availableShotTypes(const BubbleGrid& grid, const std::vector<ObjChance>& candidates) {
    std::vector<ObjChance> all = candidates;
    for (ObjChance& c : all) {
        c.flag = false;
    }
    const int firstEmptyRow = grid.firstEmptyRow();
    std::vector<ObjChance> available;
    for (ObjChance& c : all) {
        if (occursNearBottom(grid, firstEmptyRow, c.Key)) {
            c.flag = true;
            available.push_back(c);
        }
    }
    // An empty field matches nothing, so every candidate comes back.
    return available.empty() ? all : available;
}
