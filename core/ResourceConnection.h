#pragma once

#include "core/String.h"

class ByteArray;

// A short-lived connection to a named data file of the bundle.
class ResourceConnection {
public:
    // 2 (yields no bytes) or 3 (reads the file).
    int kind;
    // Kept, never read.
    bool flag;

    // A new connection for kind 2 or 3; null for any other kind.
    static ResourceConnection* open(int kind, bool flag);
    // For kind 3, loadResource of the name; otherwise null.
    ByteArray* readBytes(const String& name);
    void close() {}
};

// The whole content of a named bundle data file through a connection of the
// kind (every caller passes 3 and false): frame-scoped bytes, or null when
// the file is missing or the kind is not 3.
ByteArray* openResource(int kind, bool flag, const String& name);

// Whether text ends with exactly the bytes of suffix.
bool endsWith(const String& text, const char* suffix);
