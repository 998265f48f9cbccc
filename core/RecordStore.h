#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <string>
#include <vector>

class ByteArray;

// Numbered records. Mode 0: save records in the user defaults store under
// "SAVE_" + number, an 8-byte big-endian checksum (crc32Of of the payload)
// before the payload. Mode 1: read-only data files named by a list set at
// start-up (".dat" appended where missing), read through openResource. The
// facts about which save records exist are shared by all stores.
class RecordStore : public virtual Object {
public:
    int mode;

    explicit RecordStore(int mode)
        : mode(mode)
    {
    }

    static RecordStore* openRecordStore(int mode);
    // Empties the shared record buffer; does not delete the store.
    void closeRecordStore();
    static void setDataFileNames(const std::vector<String>& names);

    // Asks the store for records 0 to 4 in order, noting each length, and
    // stops with false at the first missing one; true when all five exist.
    static bool scanRecords();
    static bool hasRecords();
    static bool checkRecords();
    // How many records the last scan found (entries greater than 0).
    static int getNumRecords();
    // The record facts as a new run has them before its first scan: no
    // record found, the counter at 0, the buffer empty (the data file names
    // stay).
    static void forgetScan();

    // Hands out 0, 1, 2, ... and stores nothing.
    int addRecord(int size);
    // A new array that the caller owns (mode 0), or the frame-scoped bytes of
    // the data file (mode 1, null when it is missing or the number is outside
    // the list). A missing save record throws the String
    // "not find game data = SAVE_<k>"; a checksum mismatch, a value shorter
    // than its header or an entry the store cannot read (not a regular file)
    // throws the String "IllegalFileException()".
    ByteArray* getRecord(int k);
    // Writes the save record k whatever the mode; false when the store could
    // not keep it (the old record then stays).
    bool setRecord(int k, const std::vector<char>& payload);
    static ByteArray* loadRecord(int mode, int k);
    // The file of data record k (".dat" appended where missing); empty
    // outside the list.
    static std::string dataFileName(int k);
};
