#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Object;

// The owners of one object, in the order they were added. Most objects have
// one or two owners, so the first two are held in place and only longer lists
// take memory of their own.
class OwnerList {
public:
    OwnerList() = default;
    OwnerList(const OwnerList& other);
    OwnerList& operator=(const OwnerList& other);
    ~OwnerList();

    Object* const* begin() const { return items; }
    Object* const* end() const { return items + count; }
    Object** begin() { return items; }
    Object** end() { return items + count; }
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    void push_back(Object* owner);
    // Takes owner out; the owners after it move up, in their order.
    void erase(Object* owner);

private:
    static constexpr uint32_t inPlace = 2;

    Object* local[inPlace] = {};
    Object** items = local;
    uint32_t count = 0;
    uint32_t room = inPlace;
};

// Root of every class of the system. Classes take Object as a virtual base, so
// an object has exactly one Object part, and that part's address identifies it
// as an owner. There are no reference counts: an object keeps the list of its
// holders, and the holder that finds no owner left after letting go deletes it.
class Object {
public:
    Object() = default;
    // The default copies take the owner list along: a copy starts with the
    // owners of its source, an assigned object takes over those of the source.
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // Appends owner unless it is null, this object or already listed.
    virtual void addOwner(Object* owner);
    // Takes owner out of the list, the others keeping their order. (An
    // owner's entry is not left behind as a null: an object that holders
    // take and let go again and again, as the long-lived ones of a game are,
    // would hold one entry for every taking as long as it lives.)
    virtual void removeOwner(Object* owner);
    // The most recently added owner still present, or null.
    virtual Object* getOwner();

    // The owners, in the order they were added.
    const OwnerList& getOwners() const { return owners; }

private:
    OwnerList owners;
};

// Deletes p through its virtual destructor whatever its owner list holds.
template <class T>
void safeDelete(T* p)
{
    if (p != nullptr) {
        delete p;
    }
}

// The letting-go step of the ownership protocol: holder takes itself out of
// obj's owners and deletes obj when no owner is left. Returns true when obj
// was deleted. A null obj is skipped.
inline bool letGo(Object* holder, Object* obj)
{
    if (obj == nullptr) {
        return false;
    }
    obj->removeOwner(holder);
    if (obj->getOwner() == nullptr) {
        delete obj;
        return true;
    }
    return false;
}

// Shared slot helpers of the owning containers.
namespace ownership {

// Stores value into slot for holder: nothing when value already is the slot's
// object; otherwise the old object is let go of and value gets holder as owner.
template <class T>
void replace(Object* holder, T*& slot, T* value)
{
    T* old = slot;
    if (old != nullptr) {
        if (old == value) {
            return;
        }
        if (letGo(holder, old)) {
            slot = nullptr;
        }
    }
    if (value != nullptr) {
        value->addOwner(holder);
    }
    slot = value;
}

// Lets go of every entry, first to last, and nulls the ones that were deleted.
template <class T>
void releaseEach(Object* holder, std::vector<T*>& slots)
{
    const size_t n = slots.size();
    for (size_t i = 0; i < n && i < slots.size(); ++i) {
        if (letGo(holder, slots[i])) {
            slots[i] = nullptr;
        }
    }
}

// Makes dst hold the same objects as src, holder becoming their owner.
template <class T>
void share(Object* holder, std::vector<T*>& dst, const std::vector<T*>& src)
{
    dst.assign(src.size(), nullptr);
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] != nullptr) {
            src[i]->addOwner(holder);
        }
        dst[i] = src[i];
    }
}

} // namespace ownership
