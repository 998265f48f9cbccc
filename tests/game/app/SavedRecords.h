#pragma once

// Saved game records of the tests: one changed in the save folder, what
// differs between two, and the comparison with a committed reference record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/RecordStore.h"

namespace savedrecords {

// A record of the save folder's store read with the game's own record store,
// changed by edit and written back (behind a good checksum).
template <class Edit> void editRecord(int record, Edit edit) {
    Property saved;
    // The reading stream owns the record's bytes.
    saved.load(RecordStore::loadRecord(0, record));
    edit(saved);
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    ASSERT_TRUE(store->setRecord(record, saved.toBytes()));
    store->closeRecordStore();
}

// What differs between two saved records, slot by slot.
inline std::string differences(const std::vector<char>& expected, const std::vector<char>& actual) {
    Property a;
    Property b;
    a.load(new ByteArray(expected));
    b.load(new ByteArray(actual));
    std::string out;
    auto slots = [&out](const char* kind, const auto& x, const auto& y) {
        if (x.size() != y.size())
            out += std::string(kind) + ": " + std::to_string(x.size()) + " slots, now " +
                   std::to_string(y.size()) + "\n";
        for (size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (!(x[i] == y[i])) out += std::string(kind) + "[" + std::to_string(i) + "] differs\n";
    };
    slots("ints", a.ints, b.ints);
    slots("longs", a.longs, b.longs);
    slots("byteArrays", a.byteArrays, b.byteArrays);
    std::vector<std::string> sa, sb;
    for (const String& t : a.strings)
        sa.push_back(t.text);
    for (const String& t : b.strings)
        sb.push_back(t.text);
    slots("strings", sa, sb);
    return out.empty() ? "the children differ\n" : out;
}

// Compares a saved record with the committed reference
// tests/game/app/reference/NAME.save; PITWALL_UPDATE_GOLDEN=1 writes it anew
// (and skips the test), as it does for the golden images. A failing run
// leaves the record as NAME-actual.save in the build folder.
inline void expectMatchesReference(const std::vector<char>& actual, const std::string& name) {
    const char* source = std::getenv("PITWALL_SOURCE_DIR");
    const std::string reference =
        std::string(source != nullptr ? source : ".") + "/tests/game/app/reference/" + name + ".save";
    const char* update = std::getenv("PITWALL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(reference, std::ios::binary | std::ios::trunc)
            .write(actual.data(), static_cast<std::streamsize>(actual.size()));
        GTEST_SKIP() << "wrote " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in.good()) << reference << " (PITWALL_UPDATE_GOLDEN=1 writes it)";
    const std::vector<char> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual) return;
    const std::string out = ProgramRun::buildDir() + "/" + name + "-actual.save";
    std::ofstream(out, std::ios::binary | std::ios::trunc)
        .write(actual.data(), static_cast<std::streamsize>(actual.size()));
    ADD_FAILURE() << "the save differs from " << reference << " (the record is in " << out << "):\n"
                  << differences(expected, actual);
}

} // namespace savedrecords
