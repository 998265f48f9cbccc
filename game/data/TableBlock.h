#pragma once

#include "core/Ary.h"
#include "core/StreamFunctions.h"
#include "game/data/SaveBlock.h"

class InputStream;
class OutputStream;

// A table's records in a game save: a count byte holding the table length,
// then the block of every record in table order. An empty place of a table
// in id order writes nothing and is passed over when read, as the same
// table file has the same places. Stored records beyond the table are not
// read; records beyond the stored count keep their state.
template <class X>
void writeTableBlock(OutputStream* out, Ary<X>& table)
{
    writeByte(out, table.length);
    for (X* record : table.data) {
        if (record != nullptr) {
            record->save(out);
        }
    }
}

template <class X>
void readTableBlock(InputStream* in, Ary<X>& table)
{
    const int count = saveblock::readInt8(in);
    for (int i = 0; i < count && i < table.length; ++i) {
        if (X* record = table.get(i)) {
            record->load(in);
        }
    }
}
