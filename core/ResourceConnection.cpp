/*
 * Fetches a named resource's bytes through a short-lived connection and offers a suffix test for
 * texts. openResource opens, reads and closes in one call; kind 2 opens but yields null.
 */
#include "core/ResourceConnection.h"

#include "core/BundleFiles.h"

#include <cstring>
#include <memory>

ResourceConnection* ResourceConnection::open(int kind, bool flag)
{
    if (kind != 2 && kind != 3) {
        return nullptr;
    }
    return new ResourceConnection {kind, flag};
}

ByteArray* ResourceConnection::readBytes(const String& name)
{
    return kind == 3 ? loadResource(name) : nullptr;
}

ByteArray* openResource(int kind, bool flag, const String& name)
{
    std::unique_ptr<ResourceConnection> connection(ResourceConnection::open(kind, flag));
    if (!connection) {
        return nullptr;
    }
    ByteArray* bytes = connection->readBytes(name);
    connection->close();
    return bytes;
}

bool endsWith(const String& text, const char* suffix)
{
    if (suffix == nullptr) {
        return false;
    }
    const size_t n = std::strlen(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return n <= text.text.size() && text.text.compare(text.text.size() - n, n, suffix) == 0;
}
