/*
 * Tells which edge a corner's inside lies on: the turn's sign decides, and mirroring swaps the
 * answer.
 */
#include "game/race/CornerNode.h"

#include "game/data/AppData.h"
#include "game/race/Map.h"

bool CornerNode::isInnerSecond() const {
    const Map* current = AppData::getInstance()->map;
    return (turn < 0) != (current != nullptr && current->isMirrored());
}

bool CornerNode::isInnerSecond(const Map& map) const {
    return (turn < 0) != map.isMirrored();
}
