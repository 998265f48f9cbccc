#include "game/race/RacerCourse.h"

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

StraightNode* straightAt(const Map* map, int i) {
    return viewOf(map, i).asStraight;
}

CornerNode* cornerAt(const Map* map, int i) {
    return viewOf(map, i).asCorner;
}

} // namespace racer
