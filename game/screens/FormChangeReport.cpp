/*
 * Reports screen changes on the console after the engine's own end-of-frame work, using a
 * remembered form pointer and id to stay quiet while the top form is unchanged.
 */
#include "game/screens/FormChangeReport.h"

#include <string>

#include "engine/Console.h"
#include "engine/app/Program.h"
#include "engine/forms/FormManager.h"
#include "game/screens/AppFormManager.h"

void FormChangeReport::endPaintPhase() {
    DefaultFormStackServices::endPaintPhase();
    if (!isHeadlessRun()) return;
    if (AppFormManager* forms = AppFormManager::existingInstance()) report(*forms);
}

bool FormChangeReport::report(FormManager& forms) {
    FormBase* top = forms.getCurrentForm();
    // Both are compared because a new form may occupy a deleted one's address.
    if (top == nullptr || (top == reported_ && top->getId() == reportedId_)) return false;
    reported_ = top;
    reportedId_ = top->getId();
    consoleWrite("form=" + std::to_string(reportedId_));
    return true;
}
