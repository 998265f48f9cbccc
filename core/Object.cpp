/*
 * Keeps the list of holders on which an object's lifetime depends. Object screens out null and
 * self, and duplicates when adding, before OwnerList stores the pointers. The list starts in two
 * in-place slots and moves to a heap array once they are full; items points at whichever is in
 * use, and room never shrinks.
 */
#include "core/Object.h"

#include <algorithm>

OwnerList::OwnerList(const OwnerList& other)
{
    *this = other;
}

OwnerList& OwnerList::operator=(const OwnerList& other)
{
    if (this == &other) {
        return *this;
    }
    // Entries are copied into storage of this list's own, because other's items may point at the
    // slots inside other.
    if (other.count > room) {
        Object** grown = new Object*[other.count];
        if (items != local) {
            delete[] items;
        }
        items = grown;
        room = other.count;
    }
    std::copy(other.begin(), other.end(), items);
    count = other.count;
    return *this;
}

OwnerList::~OwnerList()
{
    if (items != local) {
        delete[] items;
    }
}

void OwnerList::push_back(Object* owner)
{
    if (count == room) {
        const uint32_t grownRoom = room * 2;
        Object** grown = new Object*[grownRoom];
        std::copy(begin(), end(), grown);
        // The in-place slots were not allocated with new, so only a heap array is freed.
        if (items != local) {
            delete[] items;
        }
        items = grown;
        room = grownRoom;
    }
    items[count++] = owner;
}

void OwnerList::erase(Object* owner)
{
    Object** kept = std::remove(begin(), end(), owner);
    count = static_cast<uint32_t>(kept - items);
}

void Object::addOwner(Object* owner)
{
    if (owner == nullptr || owner == this) {
        return;
    }
    for (Object* o : owners) {
        if (o == owner) {
            return;
        }
    }
    owners.push_back(owner);
}

void Object::removeOwner(Object* owner)
{
    if (owner == nullptr || owner == this) {
        return;
    }
    owners.erase(owner);
}

Object* Object::getOwner()
{
    for (Object* const* it = owners.end(); it != owners.begin();) {
        --it;
        if (*it != nullptr) {
            return *it;
        }
    }
    return nullptr;
}
