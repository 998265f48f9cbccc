#pragma once

#include "core/Object.h"

#include <cstddef>
#include <algorithm>
#include <vector>

// Growable ordered sequence of owned T pointers; null entries are allowed.
// An element stands at most once in a vector: storing an element that the
// vector already holds is ignored, so each element is let go of exactly once.
template <class T>
class Vector : public virtual Object {
public:
    Vector() = default;
    Vector(const Vector&) = delete;

    Vector& operator=(const Vector& other)
    {
        if (&other == this) {
            return *this;
        }
        removeAllElements();
        for (T* e : other.elements) {
            if (e != nullptr) {
                e->addOwner(this);
            }
            elements.push_back(e);
        }
        return *this;
    }

    ~Vector() override { removeAllElements(); }

    int size() const { return static_cast<int>(elements.size()); }

    // Out of range raises std::out_of_range ("vector::_M_range_check...").
    T* elementAt(int index) const { return elements.at(static_cast<size_t>(index)); }
    T* firstElement() const { return elements.at(0); }

    void addElement(T* e)
    {
        if (holds(e)) {
            return;
        }
        if (e != nullptr) {
            e->addOwner(this);
        }
        elements.push_back(e);
    }

    // Index 0 or below inserts at the front, size() or above appends.
    void insertElementAt(T* e, int index)
    {
        if (holds(e)) {
            return;
        }
        if (e != nullptr) {
            e->addOwner(this);
        }
        const int n = size();
        const int at = index < 0 ? 0 : (index > n ? n : index);
        elements.insert(elements.begin() + at, e);
    }

    // Outside 0..size()-1 nothing happens.
    void setElementAt(T* e, int index)
    {
        if (index < 0 || index >= size()) {
            return;
        }
        T*& slot = elements[static_cast<size_t>(index)];
        if (e != nullptr && e != slot && holds(e)) {
            return;
        }
        ownership::replace<T>(this, slot, e);
    }

    // Outside 0..size()-1 nothing happens.
    void removeElementAt(int index)
    {
        if (index < 0 || index >= size()) {
            return;
        }
        T* e = elements[static_cast<size_t>(index)];
        elements.erase(elements.begin() + index);
        letGo(this, e);
    }

    // Removes the position holding e and lets go of e; a null e drops every
    // null entry.
    void removeElement(T* e)
    {
        auto it = std::find(elements.begin(), elements.end(), e);
        if (it == elements.end()) {
            return;
        }
        if (e == nullptr) {
            elements.erase(std::remove(elements.begin(), elements.end(), nullptr), elements.end());
            return;
        }
        elements.erase(it);
        letGo(this, e);
    }

    // Lets go of every entry, first to last; the storage is kept.
    void removeAllElements()
    {
        ownership::releaseEach<T>(this, elements);
        elements.clear();
    }

    // The same, last to first.
    void removeAllElementsReverse()
    {
        for (size_t i = elements.size(); i > 0; --i) {
            if (i <= elements.size() && letGo(this, elements[i - 1])) {
                elements[i - 1] = nullptr;
            }
        }
        elements.clear();
    }

    int indexOf(T* e) const
    {
        auto it = std::find(elements.begin(), elements.end(), e);
        return it == elements.end() ? -1 : static_cast<int>(it - elements.begin());
    }

private:
    // Whether the non-null e already stands in this vector. The owner list is
    // asked first, so the scan runs only for elements that list this vector.
    bool holds(T* e) const
    {
        if (e == nullptr) {
            return false;
        }
        const Object* self = this;
        const auto& owners = e->getOwners();
        if (std::find(owners.begin(), owners.end(), self) == owners.end()) {
            return false;
        }
        return indexOf(e) >= 0;
    }

    std::vector<T*> elements;
};
