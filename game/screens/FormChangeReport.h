#pragma once

#include "engine/forms/FormStackServices.h"

class FormBase;

// The form stack's services of the game: the engine's own, and in a headless
// run one console line "form=<id>" at the end of each frame whose top form
// differs from the one reported last, so that scripts and tests can tell
// which screen the program shows.
class FormChangeReport : public DefaultFormStackServices {
  public:
    void endPaintPhase() override;

    // The line for the stack's top form when it changed since the last one
    // (none for an empty stack); true when a line was written.
    bool report(FormManager& forms);

  private:
    FormBase* reported_ = nullptr;
    int reportedId_ = -1;
};
