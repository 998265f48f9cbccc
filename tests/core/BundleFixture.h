/*
 * Gives each bundle test a temporary folder as the bundle root, plus helpers to build and compare
 * contents. The settings it resets are process-wide, so one left set would leak into the next
 * test.
 */
#pragma once

#include "TestSupport.h"
#include "TempDir.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/Language.h"

#include <gtest/gtest.h>

// A bundle folder of its own for each test; every bundle setting is put back
// afterwards.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override { setBundleRoot(bundle.path()); }
    void TearDown() override
    {
        setBundleRoot("");
        setResourceChecksums({}, false);
        setScrambleKey({});
        setLanguageHook({});
        searchDensityFolders = true;
        clearStatics();
    }

    static std::vector<char> bytesOf(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }
    // A null array becomes "<null>", so a missing resource shows as a readable mismatch and not a
    // crash.
    static std::string text(const ByteArray* a) { return a != nullptr ? std::string(a->data, static_cast<size_t>(a->length)) : "<null>"; }
    static long long sum(const std::string& s) { return crc32Of(bytesOf(s)); }

    TempDir bundle;
};

