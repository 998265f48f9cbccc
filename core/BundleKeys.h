#pragma once

#include <string>
#include <vector>

// The key file of a bundle folder, "keys.bin" at its root: the eleven 32-bit
// words of the data scrambler's key and the checksum table of the data files,
// written by the bundle tool and read once at start-up with a plain file read
// (no candidate folders, no checksum test, no descrambling). All integers are
// big-endian:
//
//   offset  size     content
//   0       4        the bytes "PWK1"
//   4       4        K, the number of key words
//   8       4 * K    the key words
//   ...     4        P, the number of pairs
//   ...     16 * P   per pair: int64 checksum of the file name as the loader
//                    is asked for it, int64 checksum of the stored content
//   ...     8        int64 checksum (crc32Of) of every byte before it
//
// Checksums are those of core/Checksum.h.
struct BundleKeys {
    std::vector<int> keyWords;
    // Name and content checksums in turn: 2 * P values.
    std::vector<long long> checksums;
};

extern const char* const BUNDLE_KEYS_FILE;

std::vector<char> encodeBundleKeys(const BundleKeys& keys);
// False, with the reason in error, for bytes that are not a whole key file.
bool decodeBundleKeys(const std::vector<char>& bytes, BundleKeys& keys, std::string& error);

// The scrambler key as bytes: each word low byte first, the words in order.
std::vector<char> scrambleKeyBytes(const std::vector<int>& words);

// The key file of the bundle folder (getBundleRoot). A folder without one
// gives an empty key and table (nothing is checked or descrambled) and true;
// a damaged file gives false with the reason in error.
bool loadBundleKeys(BundleKeys& keys, std::string& error);

// loadBundleKeys, then the key set as the scrambler's and the table
// registered with descrambling on, as the application frame does at start.
// False, with the reason in error, for a damaged key file (nothing is
// registered then).
bool registerBundleKeys(std::string& error);
