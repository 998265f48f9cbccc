#pragma once

#include "core/Object.h"

#include <vector>

// Abstract sink of bytes. The base operations do nothing.
class OutputStream : public virtual Object {
public:
    virtual void close() {}
    virtual void flush() {}
    virtual void write(int /*value*/) {}
    virtual void write(const std::vector<char>& /*buffer*/) {}
    virtual void write(const std::vector<char>& /*buffer*/, int /*offset*/, int /*length*/) {}
};
