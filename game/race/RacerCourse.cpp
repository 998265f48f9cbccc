#include "game/race/RacerCourse.h"

#include "game/race/PlaneGeometry.h"

#include <vector>

namespace racer {

namespace {

// What a place of the course ring holds: the node, whether it is a corner,
// and the node as its own class.
struct NodeView {
    const CourseNode* node = nullptr;
    bool corner = false;
    CornerNode* asCorner = nullptr;
    StraightNode* asStraight = nullptr;
};

std::vector<NodeView> views;

const NodeView& viewOf(const Map* map, int i) {
    CourseNode* node = nodeAt(map, i);
    const int n = nodeCount(map);
    const auto place = static_cast<size_t>(((i % n) + n) % n);
    if (views.size() <= place) {
        views.resize(place + 1);
    }
    NodeView& v = views[place];
    // A node made anew at the same address is of the class its corner flag
    // says; anything else is looked up again.
    const bool corner = node->isCorner();
    if (v.node != node || v.corner != corner) {
        v.node = node;
        v.corner = corner;
        v.asCorner = dynamic_cast<CornerNode*>(node);
        v.asStraight = dynamic_cast<StraightNode*>(node);
    }
    return v;
}

} // namespace

bool shapeSide(const MapChip* chip, const std::vector<NumArray<int>>& table, float x, float y, int& side) {
    if (table.empty()) {
        return false;
    }
    const std::vector<int>& shape = table[static_cast<size_t>(chip->getType()) % table.size()].values;
    if (shape.size() < 4) {
        return false;
    }
    const int px = chip->getScreenX();
    const int py = chip->getScreenY();
    side = orientation(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)),
                       static_cast<float>(px + shape[0]), static_cast<float>(py + shape[1]),
                       static_cast<float>(px + shape[2]), static_cast<float>(py + shape[3]));
    return true;
}

StraightNode* straightAt(const Map* map, int i) {
    return viewOf(map, i).asStraight;
}

CornerNode* cornerAt(const Map* map, int i) {
    return viewOf(map, i).asCorner;
}

} // namespace racer
