#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <vector>

class ByteArray;
class InputStream;
class OutputStream;

// A typed tree of values that writes itself as a big-endian stream and merges
// a stream back into its existing shape. Five sections, by kind: 0 children,
// 1 int32, 2 int64, 3 texts, 4 byte blocks. Users read and write entries in
// place by position.
//
// Stream: int32 section count (5 when written), then per section int32 kind,
// int32 count and the values: a child as an int32 length and its own complete
// stream, an int32, an int64, a text or byte block as an int32 length and its
// bytes. An empty tree is 44 bytes.
class Property : public virtual Object {
public:
    Ary<Property> children;
    std::vector<int> ints;
    std::vector<long long> longs;
    std::vector<String> strings;
    std::vector<std::vector<char>> byteArrays;

    Property() = default;
    // Deep copies of the five sections.
    Property(const Ary<Property>& children, const std::vector<int>& ints, const std::vector<long long>& longs,
        const std::vector<String>& strings, const std::vector<std::vector<char>>& byteArrays);
    // A deep copy of source; an empty tree for null.
    explicit Property(const Property* source);
    // Memberwise: the children are shared with the other tree.
    Property(const Property&) = default;
    Property& operator=(const Property&) = default;

    void setInts(const std::vector<int>& src);
    void setLongs(const std::vector<long long>& src);
    void setStrings(const std::vector<String>& src);
    void setByteArrays(const std::vector<std::vector<char>>& src);
    // Deep copies of src's children; an empty slot gives an empty tree.
    void setChildren(const Ary<Property>& src);

    // Length of a section; 0 for an unknown kind.
    int getCount(int kind) const;
    std::vector<char> toBytes() const;
    void write(OutputStream* out) const;
    void writeSection(OutputStream* out, int kind) const;

    // Merges a stream into this tree: an empty section is first sized to the
    // stream's count; values past a section's size are read and dropped;
    // positions past the stream's count keep their values. A count that the
    // stream cannot hold throws the short-stream String before anything is
    // allocated; an unknown kind with values throws "IllegalFileException()".
    void read(InputStream* in);
    void readSection(InputStream* in, int kind, int count);
    // read over bytes through a stream that holds an owner link on them: they
    // are deleted afterwards unless another holder owns them.
    void load(ByteArray* bytes);
};
