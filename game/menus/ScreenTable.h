#pragma once

#include <vector>

class Graphics;
class SubForm;

// What each screen mode of the sub-screens does in the form's three steps:
// its block of the set-up, its step in each update (the mode's action
// handler) and its painter. The rows are registered in ScreenTable.cpp, one
// per mode; the steps live in the files of their screen group. A mode is
// built once its update and painter are registered (with its set-up block
// when it has one); the modes that are not fall back to the stand-ins of
// StandInScreens.h.
class ScreenTable {
  public:
    // The update step returns 1, or what the close, open or change of forms
    // that ended it returned.
    using Update = int (*)(SubForm& form);
    using SetUp = void (*)(SubForm& form);
    // Called with g at the form's origin, once the paint gate has passed.
    using Paint = void (*)(SubForm& form, Graphics* g);

    struct Row {
        int mode = -1;
        Update update = nullptr;
        SetUp setUp = nullptr;
        Paint paint = nullptr;
    };

    // The registered row of mode; an empty row outside 0..80.
    static const Row& row(int mode);
    static bool isBuilt(int mode);
    // The built modes, in mode order.
    static std::vector<int> builtModes();

    // The steps that run for mode: the registered ones, else the
    // stand-ins' update and painter. A mode without a registered set-up has
    // no set-up block (null).
    static Update updateOf(int mode);
    static SetUp setUpOf(int mode);
    static Paint paintOf(int mode);
};
