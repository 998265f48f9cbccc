#include "core/Object.h"

void Object::addOwner(Object* owner)
{
    if (owner == nullptr || owner == this) {
        return;
    }
    if (owners.empty()) {
        owners.reserve(5);
    } else {
        for (Object* o : owners) {
            if (o == owner) {
                return;
            }
        }
    }
    owners.push_back(owner);
}

void Object::removeOwner(Object* owner)
{
    if (owner == nullptr || owner == this) {
        return;
    }
    for (Object*& o : owners) {
        if (o == owner) {
            o = nullptr;
        }
    }
}

Object* Object::getOwner()
{
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
        if (*it != nullptr) {
            return *it;
        }
    }
    return nullptr;
}
