/*
 * Manages a fixed row of String pointers through the ownership helpers, with the array itself
 * passed as the owner. Filling goes through set, copying shares the other array's Strings instead
 * of cloning them, and releaseAll gives up each held pointer before the row is emptied. Two free
 * functions turn the row into String values.
 */
#include "core/StringArray.h"

void StringArray::fill(int count, const char* const* texts, size_t given)
{
    length = count > 0 ? count : 0;
    slots.assign(static_cast<size_t>(length), nullptr);
    // Both bounds matter: count 3 with two texts leaves slot 2 null, and count 1 with two texts
    // ignores the second.
    for (size_t i = 0; i < given && i < slots.size(); ++i) {
        if (texts[i] != nullptr) {
            set(static_cast<int>(i), new String(texts[i]));
        }
    }
}

StringArray::StringArray(const StringArray& other)
    : Object(other)
    , length(static_cast<int>(other.slots.size()))
{
    ownership::share(this, slots, other.slots);
}

StringArray& StringArray::operator=(const StringArray& other)
{
    // Without this test, releaseAll would empty the very slots that share is about to read.
    if (&other == this) {
        return *this;
    }
    releaseAll();
    length = static_cast<int>(other.slots.size());
    ownership::share(this, slots, other.slots);
    return *this;
}

StringArray::~StringArray()
{
    releaseAll();
}

void StringArray::set(int index, String* s)
{
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
        throw String("ArrayIndexOutOfBoundsException");
    }
    ownership::replace<String>(this, slots[static_cast<size_t>(index)], s);
}

void StringArray::releaseAll()
{
    ownership::releaseEach<String>(this, slots);
    slots.clear();
}

std::vector<String>& toStringVectorStatic(StringArray* a)
{
    static std::vector<String> list;
    // A null array gives an empty list, so the loop below never runs and never follows the null
    // pointer.
    list.assign(a != nullptr ? a->slots.size() : 0, String());
    for (size_t i = 0; i < list.size(); ++i) {
        if (a->slots[i] != nullptr) {
            list[i].text = a->slots[i]->text;
        }
    }
    return list;
}

std::vector<String> toStringVector(const StringArray& a)
{
    std::vector<String> list;
    list.reserve(a.slots.size());
    for (String* s : a.slots) {
        list.emplace_back(s != nullptr ? s->text.c_str() : "");
    }
    return list;
}
