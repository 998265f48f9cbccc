#pragma once

#include "core/Object.h"

#include <cstddef>
#include <string>
#include <vector>

// Fixed-length array of owned T pointers. Storing makes the array an owner of
// the element; letting go of an element that has no other owner deletes it.
// An object must stand in at most one slot of one array.
template <class T>
class Ary : public virtual Object {
public:
    std::vector<T*> data;
    int length = 0;

    Ary() = default;

    explicit Ary(int n)
        : data(n > 0 ? static_cast<size_t>(n) : 0, nullptr)
        , length(n > 0 ? n : 0)
    {
    }

    // Shares the elements, taking an owner link on each. The Object part is
    // copied like any default copy.
    Ary(const Ary& other)
        : Object(other)
        , length(other.length)
    {
        ownership::share(this, data, other.data);
    }

    Ary& operator=(const Ary& other)
    {
        if (&other == this) {
            return *this;
        }
        releaseAll();
        length = other.length;
        ownership::share(this, data, other.data);
        data.resize(length > 0 ? static_cast<size_t>(length) : 0, nullptr);
        return *this;
    }

    ~Ary() override { releaseAll(); }

    // Throws the plain text "ArrayIndexOutOfBoundsException" for an index
    // outside 0..length-1 and then changes nothing.
    void set(int index, T* value)
    {
        if (index < 0 || index >= length) {
            throw std::string("ArrayIndexOutOfBoundsException");
        }
        ownership::replace<T>(this, data.at(static_cast<size_t>(index)), value);
    }

    // Range-tested read of a slot: out of range raises std::out_of_range.
    T* get(int index) const { return data.at(static_cast<size_t>(index)); }

    // Lets go of every element and removes the slots; length stays.
    void releaseAll()
    {
        ownership::releaseEach<T>(this, data);
        data.clear();
    }
};
