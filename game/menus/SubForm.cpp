/*
 * Builds the form for a screen mode, closes it and keeps its list positions within bounds. The
 * constructors pass the mode on to SubFormRequest; recordOf and release later choose by it.
 * Closing restores figures for two of the modes before the opening script goes on. The list
 * helpers work on plain row numbers: adjustScroll writes scrollTop, while searchCursor changes
 * nothing and leaves the caller to store its result.
 */
#include "game/menus/SubForm.h"

#include "engine/Console.h"
#include "engine/app/ExceptionText.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/menus/DialogScreens.h"

namespace {

constexpr int kModeManual = 10;
constexpr int kModePainting = 76;

} // namespace

// clang-format off
const std::array<SubForm::ModeRecord, SubForm::MODE_COUNT> SubForm::modeRecords = {{
    {0, 0, 0},  {0, 2, 0},  {6, 2, 1},  {0, 2, 1},  {10, 2, 1}, {0, 2, 1},  {0, 2, 1},  {0, 2, 1},  // 0-7
    {0, 0, 0},  {0, 2, 0},  {0, 2, 0},  {0, 0, 0},  {0, 2, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  // 8-15
    {0, 0, 0},  {0, 2, 1},  {0, 2, 0},  {0, 2, 0},  {16, 17, 0}, {0, 2, 0}, {0, 2, 0},  {0, 2, 0},  // 16-23
    {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  // 24-31
    {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {1, 2, 0},  {13, 2, 0}, // 32-39
    {13, 2, 0}, {0, 2, 0},  {0, 0, 0},  {0, 2, 0},  {0, 2, 1},  {0, 2, 1},  {0, 2, 0},  {0, 2, 0},  // 40-47
    {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 0, 0},  {0, 2, 0},  {0, 2, 0},  // 48-55
    {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 1},  {0, 2, 0},  {0, 2, 0},  {0, 2, 0},  {0, 2, 1},  // 56-63
    {0, 2, 0},  {0, 18, 0}, {0, 0, 0},  {0, 2, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  // 64-71
    {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 2, 0},  {12, 2, 0}, {12, 2, 0}, {12, 2, 0}, // 72-79
    {0, 2, 0},                                                                                      // 80
}};
// clang-format on

SubForm::ModeRecord SubForm::recordOf(int mode) {
    // A form made without a mode has -1 here. The test must come before the cast, which would turn
    // -1 into a huge index that operator[] does not check.
    if (mode < 0 || mode >= MODE_COUNT) return {0, 0, 0};
    return modeRecords[static_cast<size_t>(mode)];
}

// FormBase is a virtual base, so the most derived class has to initialise it. That is why each
// constructor names FORM_ID itself.
SubForm::SubForm() : FormBase(FORM_ID), SubFormRequest(-1) {}

SubForm::SubForm(int mode) : FormBase(FORM_ID), SubFormRequest(mode) {}

SubForm::SubForm(int mode, int x, int y) : FormBase(FORM_ID), SubFormRequest(mode), posX(x), posY(y) {}

SubForm::~SubForm() {
    delete textLayout;
}

SubForm* SubForm::create(int frames) {
    auto* screen = new SubForm(WAIT_SCREEN);
    screen->delayFrames = frames;
    return screen;
}

// The continuation runs last, so the script goes on with the figures already prepared, and its
// result is the one returned.
int SubForm::release() {
    MyFormBase::release();
    if (mode == kModePainting) {
        // The room's and the race's figures show the car in its new paint.
        if (appData != nullptr) appData->prepareSceneFigureImages();
    } else if (mode == kModeManual && objects3.size() > 0) {
        // The race's figures the pages opened over.
        DialogScreens::prepareFigures(objects3, nullptr);
    }
    return runContinuation();
}

// The mark is set before the text is put together, so the form counts as failed even if writing
// the line raises.
void SubForm::fail(std::exception_ptr error) {
    failed = true;
    consoleWrite("SubForm " + std::to_string(mode) + ": " + exceptionText(error));
}

void SubForm::adjustScroll(int count, int visibleRows, int cursorRow) {
    if (count < 1) return;
    int top = scrollTop;
    // With 7 rows visible and top 0, cursor row 8 gives top 8 - 6 = 2, which makes it the last
    // visible row.
    if (cursorRow >= top + visibleRows) top = cursorRow - (visibleRows - 1);
    if (cursorRow < top) top = cursorRow;
    // Closes the gap when the list has become shorter: top 3 with 8 rows and 7 visible goes back
    // to 1. A list that fits goes back to 0.
    while (top > 0 && top + visibleRows > count)
        --top;
    scrollTop = top;
}

int SubForm::searchCursor(int count, int from, int step, const std::function<bool(int)>& accept) {
    if (count < 1) return 0;
    int row = from;
    // One cycle at most: a list where nothing qualifies keeps the cursor.
    for (int tried = 0; tried < count; ++tried) {
        // Adding count before the second remainder keeps a backward step positive: from row 0 of 5
        // with step -1 the result is 4. A step that shares a divisor with count reaches only some
        // rows, as step 2 over 6 rows reaches three.
        row = ((row + step) % count + count) % count;
        if (accept(row)) return row;
    }
    return from;
}
