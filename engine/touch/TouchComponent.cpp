/*
 * Holds a component's reset, its precedence class and the handover of its option. The destructor
 * hands over null, so the owner link on the last option is released.
 */
#include "engine/touch/TouchComponent.h"

#include "engine/touch/TouchOption.h"

TouchComponent::TouchComponent() {
    clear();
    // Must follow clear(), which sets these fields to 0.
    id = -1;
    extra1 = kNoPosition;
    extra2 = kNoPosition;
}

TouchComponent::~TouchComponent() {
    takeOption(nullptr);
}

void TouchComponent::clear() {
    surface = nullptr;
    id = 0;
    x = y = width = height = 0;
    sub = 0;
    option = nullptr;
    extra1 = extra2 = extra3 = 0;
}

bool TouchComponent::hasOption(int mask) const {
    return option != nullptr && (option->flags & mask) != 0;
}

int TouchComponent::getTouchMode() const {
    if (option == nullptr) return 1;
    const int flags = option->flags;
    // The highest class wins when flags are combined: kTop with kBackground gives 3.
    if ((flags & TouchOption::kTop) != 0) return 3;
    if ((flags & TouchOption::kRaised) != 0) return 2;
    if ((flags & TouchOption::kBackground) != 0) return 0;
    return 1;
}

void TouchComponent::takeOption(TouchOption* value) {
    // Without this return, taking the same option again would empty its lists.
    if (option == value) return;
    if (option != nullptr) {
        option->clearLists();
        letGo(this, option);
    }
    option = value;
    if (option != nullptr) option->addOwner(this);
}
