#pragma once

#include <array>
#include <vector>

#include "core/String.h"
#include "core/Vector.h"
#include "game/data/PersonLink.h"
#include "game/data/SubFormRequest.h"
#include "game/screens/MyFormBase.h"

// The management sub-screen (form id 5) in a numeric screen mode. Until the
// management screens are built it stands in for them: it keeps what its
// opener hands it, paints a plain labelled box and answers as follows.
//
// - 17 (slot menu): "続きから", "最初から", "削除する"; closes with the chosen
//   item, -1 on back.
// - 18 (new game): on select builds the people table afresh, starts a new
//   game in slot targetIndex named title in the colour of car 0 of objects
//   and changes to the room; back closes with -1.
// - 11 (save): saves the game in its slot and closes.
// - 2 (room menu): "ﾀｲﾄﾙへ" changes to the title; back closes with -1.
// - 20 (race day): withdraws (the race-day entry's race is run without the
//   player) and closes with -1.
// - 74 (contract ends): renews the person's contract for 12 months, paying
//   the renewal fee, and closes.
// - every other mode closes with -1 at its first update.
// Releasing it runs the continuation of the script that opened it.
class SubForm : public virtual MyFormBase, public SubFormRequest {
  public:
    // getValue/setValue key of the cursor.
    static constexpr int KEY_CURSOR = 0x20000;
    static constexpr int MODE_COUNT = 81;
    // Per mode: the left and the right soft-key caption (indexes of
    // AppData::softKeyCaptions) and 1 for a menu mode.
    static const std::array<std::array<int, 3>, MODE_COUNT> modeRecords;

    explicit SubForm(int mode);
    // Placed at (x, y) of the design area.
    SubForm(int mode, int x, int y);
    ~SubForm() override;

    int getValue(int key) override;
    void setValue(int key, int value) override;
    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int release() override;
    // Modes 2, 4, 5, 6, 7, 17, 45 and 63 are menus.
    bool isModeFlagSet() override;

    // The items a menu mode offers; none for the other modes.
    std::vector<String> menuItems() const;

    int posX = 0;
    int posY = 0;
    int cursor = 0;
    int subIndex = 0;
    int state = 0;
    // The record the screen is about (slot, group, entry, person ...), and two
    // more: the first, second and third int parameter.
    int targetIndex = 0;
    int targetIndex2 = 0;
    int targetIndex3 = 0;
    String title;
    // The person the screen is about, found again by id after a load or a
    // new game.
    PersonLink target;
    // Owned objects handed by the opener (the new game's ten colour cars).
    Vector<Object> objects;

  private:
    void updateMenu();
    void startNewGame();
    void save();
    void withdrawFromRace();
    void renewContract();
};
