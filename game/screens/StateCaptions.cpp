/*
 * Holds the caption index rows of the forms, copies them into a form class's table once, and on a
 * state change looks up that state's two captions for the form.
 */
#include "game/screens/StateCaptions.h"

#include "engine/forms/FormBase.h"
#include "game/data/AppData.h"

namespace stateCaptions {

const Rows boot(7, {0, 0});
const Rows title = {{10, 0}, {0, 2}, {0, 2}};
const Rows room = {{6, 7}, {0, 2}, {0, 0}, {0, 0}, {0, 0}};
const Rows rank = {{0, 2}};
const Rows lineup = {{0, 2}, {0, 2}};
const Rows race = {{0, 0}, {0, 0}, {0, 7}, {0, 0}, {0, 0}};

void build(Vector<NumArray<int>>& table, const Rows& rows) {
    // Without this test a second form of the same class would append the same rows again.
    if (table.size() > 0) return;
    for (const std::array<int, 2>& row : rows)
        table.addElement(new NumArray<int>(2, row[0], row[1]));
}

void apply(FormBase* form, Vector<NumArray<int>>& table, int n) {
    NumArray<int>* record = table.elementAt(n);
    if (record == nullptr || record->length < 2) return;
    const StringArray& captions = AppData::softKeyCaptions;
    const auto caption = [&captions](int index) {
        // A null slot yields a default String, so the form still receives two captions.
        const String* text = captions.slots.at(static_cast<size_t>(index));
        return text != nullptr ? *text : String();
    };
    form->setSoftLabels(caption(record->values[0]), caption(record->values[1]));
}

} // namespace stateCaptions
