#pragma once

#include <array>
#include <vector>

#include "core/NumArray.h"
#include "core/Vector.h"

class FormBase;

// The soft-key captions of the screens' states. Each form class keeps one
// table of state records, one per state number, each two indexes into
// AppData::softKeyCaptions (first key, second key); entering a state hands
// the two captions to the form's soft labels.
namespace stateCaptions {

using Rows = std::vector<std::array<int, 2>>;

// The rows of every form of the start-up, title and room screens, in state
// order.
extern const Rows boot;   // 7 states, both keys blank
extern const Rows title;  // "ｻｲﾄ" / blank, then blank / "戻る" twice
extern const Rows room;   // "セーブ" / "メニュー", blank / "戻る", then blank
extern const Rows rank;   // blank / "戻る"
extern const Rows lineup; // blank / "戻る" twice
extern const Rows race;   // blank, then blank / "メニュー" in the race (state 2)

// Fills table with rows unless it already holds records (the first
// construction of a form class fills it once).
void build(Vector<NumArray<int>>& table, const Rows& rows);
// Applies record n of table to form: with two values, the two captions
// become the form's soft labels; a record without values changes nothing.
// n must name a row of the table.
void apply(FormBase* form, Vector<NumArray<int>>& table, int n);

} // namespace stateCaptions
