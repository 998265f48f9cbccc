#pragma once

#include "core/Integer.h"
#include "core/Object.h"
#include "core/String.h"

#include <cstddef>
#include <concepts>
#include <vector>

// Fixed list of flags, one byte each (0 false, 1 true).
class BoolArray : public virtual Object {
public:
    std::vector<unsigned char> values;
    int length = 0;

    BoolArray() = default;

    // A count followed by that many flags; the lowest byte of each is kept.
    template <class... A>
        requires(std::convertible_to<A, int> && ...)
    BoolArray(int count, A... args)
        : values{static_cast<unsigned char>(static_cast<int>(args))...}
    {
        values.resize(count > 0 ? static_cast<size_t>(count) : 0, 0);
        length = static_cast<int>(values.size());
    }

    // count.value false flags.
    explicit BoolArray(const Integer& count)
        : values(count.value > 0 ? static_cast<size_t>(count.value) : 0, 0)
        , length(static_cast<int>(values.size()))
    {
    }

    // Throws the String "ArrayIndexOutOfBoundsException" outside 0..length-1.
    void set(int index, bool value)
    {
        if (index < 0 || index >= length) {
            throw String("ArrayIndexOutOfBoundsException");
        }
        values[static_cast<size_t>(index)] = value ? 1 : 0;
    }
};
