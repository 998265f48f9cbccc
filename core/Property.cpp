/*
 * Serialises a typed tree of values and merges such a stream back into a tree. Writing recurses
 * from write through writeSection to toBytes of each child, whose complete stream is embedded as
 * one block. Reading mirrors this: read takes the section headers, readSection the values, and
 * load runs a child's block through read again. A section that already has entries keeps its size,
 * so a tree shaped before loading has that same shape afterwards.
 */
#include "core/Property.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"

#include <memory>

namespace {

// Nesting deeper than any tree of the game is refused, so a damaged stream
// cannot exhaust the call stack.
constexpr int kMaxDepth = 64;
// Counts the read calls currently nested, whichever tree they belong to. The outermost tree is
// level 1, so 64 levels load and the 65th throws.
int readDepth = 0;

struct DepthGuard {
    DepthGuard()
    {
        // Throwing before the increment keeps the count balanced, since the destructor does not
        // run for a guard whose constructor threw.
        if (readDepth >= kMaxDepth) {
            throw String("IllegalFileException()");
        }
        ++readDepth;
    }
    ~DepthGuard() { --readDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The fewest stream bytes one value of a section takes.
long long minimumBytes(int kind)
{
    // Children, texts and byte blocks each begin with an int32 length, so even an empty one takes
    // 4 bytes; ten int64 values need 80.
    return kind == 2 ? 8 : 4;
}

} // namespace

Property::Property(const Ary<Property>& c, const std::vector<int>& i, const std::vector<long long>& l,
    const std::vector<String>& s, const std::vector<std::vector<char>>& b)
{
    setInts(i);
    setLongs(l);
    setStrings(s);
    setByteArrays(b);
    setChildren(c);
}

Property::Property(const Property* source)
{
    if (source != nullptr) {
        setInts(source->ints);
        setLongs(source->longs);
        setStrings(source->strings);
        setByteArrays(source->byteArrays);
        setChildren(source->children);
    }
}

void Property::setInts(const std::vector<int>& src)
{
    ints = src;
}

void Property::setLongs(const std::vector<long long>& src)
{
    longs = src;
}

void Property::setStrings(const std::vector<String>& src)
{
    strings.clear();
    strings.reserve(src.size());
    for (const String& s : src) {
        strings.emplace_back(s.text);
    }
}

void Property::setByteArrays(const std::vector<std::vector<char>>& src)
{
    byteArrays = src;
}

void Property::setChildren(const Ary<Property>& src)
{
    // The copies are made first, so that src may be this tree's own section.
    Ary<Property> copies(src.length);
    for (int i = 0; i < src.length; ++i) {
        const Property* child = static_cast<size_t>(i) < src.data.size() ? src.data[static_cast<size_t>(i)] : nullptr;
        // This constructor calls setChildren for the child's own children, so the recursion
        // duplicates the whole subtree.
        copies.set(i, new Property(child));
    }
    children = copies;
}

int Property::getCount(int kind) const
{
    switch (kind) {
    case 0:
        return children.length;
    case 1:
        return static_cast<int>(ints.size());
    case 2:
        return static_cast<int>(longs.size());
    case 3:
        return static_cast<int>(strings.size());
    case 4:
        return static_cast<int>(byteArrays.size());
    default:
        return 0;
    }
}

std::vector<char> Property::toBytes() const
{
    ByteArrayOutputStream out;
    write(&out);
    return out.toByteVector();
}

void Property::write(OutputStream* out) const
{
    writeInt(out, 5);
    for (int kind = 0; kind < 5; ++kind) {
        writeInt(out, kind);
        // The count has to equal the number of values writeSection emits, because the stream has
        // no other mark for the end of a section.
        writeInt(out, getCount(kind));
        writeSection(out, kind);
    }
}

void Property::writeSection(OutputStream* out, int kind) const
{
    switch (kind) {
    case 0:
        for (int i = 0; i < children.length; ++i) {
            const Property* child = static_cast<size_t>(i) < children.data.size() ? children.data[static_cast<size_t>(i)] : nullptr;
            // An empty slot is written as an empty tree, so the stream always
            // reads back.
            writeBytes(out, child != nullptr ? child->toBytes() : Property().toBytes(), true);
        }
        break;
    case 1:
        for (int v : ints) {
            writeInt(out, v);
        }
        break;
    case 2:
        for (long long v : longs) {
            writeLong(out, v);
        }
        break;
    case 3:
        for (const String& s : strings) {
            writeString(out, s);
        }
        break;
    case 4:
        for (const std::vector<char>& b : byteArrays) {
            writeBytes(out, b, true);
        }
        break;
    default:
        break;
    }
}

void Property::read(InputStream* in)
{
    DepthGuard depth;
    const int sections = bytesToInt(readFully(in, readBuffer, 4));
    // Each section names its kind, so the order is free and a kind that comes twice is merged
    // twice. When a later section throws, the earlier ones stay merged.
    for (int s = 0; s < sections; ++s) {
        const int kind = bytesToInt(readFully(in, readBuffer, 4));
        const int count = bytesToInt(readFully(in, readBuffer, 4));
        readSection(in, kind, count);
    }
}

void Property::readSection(InputStream* in, int kind, int count)
{
    if (kind < 0 || kind > 4) {
        // Values of an unknown kind cannot be skipped: the rest would be read
        // out of step.
        if (count != 0) {
            throw String("IllegalFileException()");
        }
        return;
    }
    checkAvailable(in, count, minimumBytes(kind));
    const size_t n = static_cast<size_t>(count);
    switch (kind) {
    case 0: {
        if (children.length == 0) {
            children = Ary<Property>(count);
        }
        for (int i = 0; i < count; ++i) {
            ByteArray* block = readByteArrayBlock(in, true);
            const bool kept = i < children.length;
            // The block is merged into a deep copy of the present child, so values the stream does
            // not cover survive. If load throws, the copy is freed and the old child is still in
            // its slot. Past the section's size an empty tree is loaded instead and then dropped.
            auto child = std::make_unique<Property>(kept ? children.get(i) : nullptr);
            child->load(block);
            if (kept) {
                children.set(i, child.release());
            }
        }
        break;
    }
    case 1:
        if (ints.empty()) {
            ints.assign(n, 0);
        }
        // With ints {1, 2, 3}, a stream of 9, 8 gives {9, 8, 3}, and a stream of five values fills
        // three positions. The surplus is still read, or the next section header would be taken
        // from the wrong place. The sections below work the same way.
        for (size_t i = 0; i < n; ++i) {
            const int v = bytesToInt(readFully(in, readBuffer, 4));
            if (i < ints.size()) {
                ints[i] = v;
            }
        }
        break;
    case 2:
        if (longs.empty()) {
            longs.assign(n, 0);
        }
        for (size_t i = 0; i < n; ++i) {
            const long long v = bytesToLong(readFully(in, readBuffer, 8));
            if (i < longs.size()) {
                longs[i] = v;
            }
        }
        break;
    case 3:
        if (strings.empty()) {
            strings.assign(n, String());
        }
        for (size_t i = 0; i < n; ++i) {
            String v(readByteBlock(in, true));
            if (i < strings.size()) {
                strings[i] = v;
            }
        }
        break;
    case 4:
        if (byteArrays.empty()) {
            byteArrays.assign(n, std::vector<char>());
        }
        for (size_t i = 0; i < n; ++i) {
            std::vector<char> v = readByteBlock(in, true);
            if (i < byteArrays.size()) {
                byteArrays[i] = std::move(v);
            }
        }
        break;
    default:
        break;
    }
}

void Property::load(ByteArray* bytes)
{
    // The stream lives only for this call, and its owner link on bytes goes with it, on a throw as
    // well. Callers must therefore not touch bytes afterwards unless they hold them as an owner
    // too.
    ByteArrayInputStream stream(bytes);
    read(&stream);
}
