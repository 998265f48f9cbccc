#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstddef>
#include <concepts>
#include <vector>

// Fixed list of plain numbers (int, float or long long) with its length.
template <class T>
class NumArray : public virtual Object {
public:
    std::vector<T> values;
    int length = 0;

    NumArray() = default;

    // A count followed by that many values, converted to T (a double becomes
    // the nearest float). Missing values are zero, surplus ones are dropped.
    template <class... A>
        requires(std::convertible_to<A, T> && ...)
    NumArray(int count, A... args)
        : values{static_cast<T>(args)...}
    {
        values.resize(count > 0 ? static_cast<size_t>(count) : 0, T{});
        length = static_cast<int>(values.size());
    }

    explicit NumArray(const std::vector<T>& src)
        : values(src)
        , length(static_cast<int>(src.size()))
    {
    }

    // n zeros.
    void allocate(int n)
    {
        values.assign(n > 0 ? static_cast<size_t>(n) : 0, T{});
        length = static_cast<int>(values.size());
    }

    // Throws the String "ArrayIndexOutOfBoundsException" outside the values.
    void set(int index, T value)
    {
        if (index < 0 || static_cast<size_t>(index) >= values.size()) {
            throw String("ArrayIndexOutOfBoundsException");
        }
        values[static_cast<size_t>(index)] = value;
    }
};
