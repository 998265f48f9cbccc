#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstddef>
#include <concepts>
#include <vector>

// Fixed list of owned String pointers, built from literal texts.
class StringArray : public virtual Object {
public:
    std::vector<String*> slots;
    int length = 0;

    StringArray() = default;

    // A count followed by that many C texts; a null text leaves its slot
    // empty. Missing texts leave empty slots, surplus ones are dropped.
    template <class... A>
        requires(std::convertible_to<A, const char*> && ...)
    StringArray(int count, A... texts)
    {
        const char* given[] = {static_cast<const char*>(texts)..., nullptr};
        fill(count, given, sizeof...(A));
    }

    // Shares the texts, like assignment.
    StringArray(const StringArray& other);
    StringArray& operator=(const StringArray& other);
    ~StringArray() override;

    // Throws the String "ArrayIndexOutOfBoundsException" outside the slots.
    void set(int index, String* s);

private:
    void fill(int count, const char* const* texts, size_t given);
    void releaseAll();
};

// One shared list of String values refilled from a at every call: each entry
// gets all bytes of the element in the same slot, empty for a null slot.
std::vector<String>& toStringVectorStatic(StringArray* a);

// A new list of String values, one per slot: a null slot gives an empty text,
// any other the element's bytes up to the first zero byte.
std::vector<String> toStringVector(const StringArray& a);
