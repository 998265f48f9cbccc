#pragma once

#include "core/InputStream.h"

#include <vector>

class ByteArray;

// An InputStream over a window of bytes: of a ByteArray, which the stream
// holds through an owner link, or of a borrowed byte sequence, which must
// outlive the stream and not be resized while it is read. init trusts the
// window it is given; callers keep it inside the source.
class ByteArrayInputStream : public virtual InputStream {
public:
    const char* data = nullptr;
    int pos = 0;
    int count = 0;
    ByteArray* array = nullptr;

    ByteArrayInputStream() = default;
    explicit ByteArrayInputStream(ByteArray* array);
    explicit ByteArrayInputStream(const std::vector<char>& bytes);
    // Takes the other stream's window and position; an array is shared.
    ByteArrayInputStream(const ByteArrayInputStream& other);
    ByteArrayInputStream& operator=(const ByteArrayInputStream& other);
    ~ByteArrayInputStream() override;

    // Throws "NullPointerException" for a null array or one without data.
    void init(ByteArray* array, int offset, int length);
    void init(const std::vector<char>& bytes, int offset, int length);

    int available() override;
    // The next byte as 0..255; at the end throws the plain text
    // "bufMax=" + (count - 1) + "pos=" + (pos + 1).
    int read() override;
    int read(std::vector<char>& buffer) override;
    // The whole request, fewer bytes only at the end of the window; -1 at the
    // end or for a request that does not fit the buffer.
    int read(std::vector<char>& buffer, int offset, int length) override;
    void close() override;
    // A copy of the whole window, however much has been read.
    ByteArray* readAll() override;

private:
    void drop();
};
