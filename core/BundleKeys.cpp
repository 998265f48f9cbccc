/*
 * Turns the key words and checksum pairs of a bundle into key file bytes and back, and puts them
 * into use. At start-up registerBundleKeys loads the file through loadBundleKeys, which passes the
 * bytes to decodeBundleKeys, then gives the words to the scrambler and the pairs to the resource
 * loader. Encoder and decoder share one layout and must change together.
 */
#include "core/BundleKeys.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Checksum.h"
#include "core/StreamFunctions.h"
#include "core/String.h"

#include <algorithm>
#include <memory>

const char* const BUNDLE_KEYS_FILE = "keys.bin";

namespace {

const char kMagic[4] = {'P', 'W', 'K', '1'};
// Far above any real bundle; a larger count is damage, not data.
constexpr int kMaxCount = 1 << 20;

} // namespace

std::vector<char> encodeBundleKeys(const BundleKeys& keys)
{
    ByteArrayOutputStream out;
    out.write(std::vector<char>(kMagic, kMagic + 4));
    writeInt(&out, static_cast<int>(keys.keyWords.size()));
    for (int word : keys.keyWords) {
        writeInt(&out, word);
    }
    // An unpaired last value is left out of both the count and the loop: 5 values give a count of
    // 2 and 4 values written.
    writeInt(&out, static_cast<int>(keys.checksums.size() / 2));
    for (size_t i = 0; i + 1 < keys.checksums.size(); i += 2) {
        writeLong(&out, keys.checksums[i]);
        writeLong(&out, keys.checksums[i + 1]);
    }
    std::vector<char> bytes = out.toByteVector();
    const long long check = crc32Of(bytes);
    std::vector<char> tail(8);
    longToBytes(check, tail);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

bool decodeBundleKeys(const std::vector<char>& bytes, BundleKeys& keys, std::string& error)
{
    // The smallest key file, without words or pairs, is 20 bytes; testing the size first keeps the
    // magic comparison and the 8-byte tail inside the bytes.
    if (bytes.size() < 4 + 4 + 4 + 8 || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
        error = "it is no key file";
        return false;
    }
    const std::vector<char> body(bytes.begin(), bytes.end() - 8);
    const std::vector<char> tail(bytes.end() - 8, bytes.end());
    if (crc32Of(body) != bytesToLong(tail)) {
        error = "its checksum does not match its content";
        return false;
    }
    // Filled apart from keys, so that a file rejected halfway leaves the caller's keys as they
    // were.
    BundleKeys read;
    try {
        ByteArrayInputStream in(body);
        readBytes(&in, 4);
        const int words = bytesToInt(readFully(&in, readBuffer, 4));
        if (words < 0 || words > kMaxCount) {
            error = "it counts " + std::to_string(words) + " key words";
            return false;
        }
        for (int i = 0; i < words; ++i) {
            read.keyWords.push_back(bytesToInt(readFully(&in, readBuffer, 4)));
        }
        const int pairs = bytesToInt(readFully(&in, readBuffer, 4));
        // The upper limit also keeps 2 * pairs within an int.
        if (pairs < 0 || pairs > kMaxCount) {
            error = "it counts " + std::to_string(pairs) + " checksum pairs";
            return false;
        }
        for (int i = 0; i < 2 * pairs; ++i) {
            read.checksums.push_back(bytesToLong(readFully(&in, readBuffer, 8)));
        }
        if (in.available() != 0) {
            error = "it has bytes after its checksum table";
            return false;
        }
    } catch (const String& failure) {
        error = "it ends early (" + failure.text + ")";
        return false;
    }
    keys = read;
    return true;
}

// The byte order is the reverse of the file's: the word 0x11223344 gives 44 33 22 11.
std::vector<char> scrambleKeyBytes(const std::vector<int>& words)
{
    std::vector<char> key;
    key.reserve(words.size() * 4);
    for (int word : words) {
        const auto bits = static_cast<unsigned int>(word);
        for (int b = 0; b < 4; ++b) {
            key.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
        }
    }
    return key;
}

bool loadBundleKeys(BundleKeys& keys, std::string& error)
{
    std::unique_ptr<ByteArray> file(readBundleFile(String(BUNDLE_KEYS_FILE)));
    if (!file) {
        keys = BundleKeys();
        return true;
    }
    std::vector<char> bytes;
    // An empty file leaves bytes empty, which decodeBundleKeys rejects, so it counts as damaged
    // while a missing file does not.
    if (file->length > 0) {
        bytes.assign(file->getData(), file->getData() + file->length);
    }
    if (!decodeBundleKeys(bytes, keys, error)) {
        error = std::string(BUNDLE_KEYS_FILE) + " of the bundle is damaged: " + error;
        return false;
    }
    return true;
}

bool registerBundleKeys(std::string& error)
{
    BundleKeys keys;
    if (!loadBundleKeys(keys, error)) {
        return false;
    }
    // Both are set even without a key file, so that an earlier key and table give way to empty
    // ones.
    setScrambleKey(scrambleKeyBytes(keys.keyWords));
    setResourceChecksums(keys.checksums, true);
    return true;
}
