#pragma once

#include "core/Runnable.h"
#include "core/Vector.h"
#include "engine/forms/FormBase.h"

class Graphics;

// The stack of forms and the frame of the program. The application object
// calls step() until it returns 1, once per frame: one call runs the first
// applicable of the top form's resume, one release of a closing form
// (topmost first), one init of a new form (bottom-most first), the top form's
// update, or the paint phase, which ends the frame.
class FormManager : public virtual Runnable {
  public:
    FormManager();
    ~FormManager() override;

    // The stack is never queued in the scheduler.
    int run() override { return 1; }

    // One pass of the frame: 0 to be called again in this frame, 1 when the
    // frame is done.
    int step();
    // The paint pass over the forms, bottom to top, each into its layer.
    void paint(Graphics* g);

    int showForm(FormBase* f) { return showForm(nullptr, f); }
    // f goes directly above anchor (on top without a live anchor). Returns 1.
    int showForm(FormBase* anchor, FormBase* f);
    // f (null: the top form) starts closing. Returns 1.
    int closeForm(FormBase* f);
    int closeTopForm() { return closeForm(nullptr); }
    // Every form starts closing. Returns 1.
    int closeAll();
    // f becomes the only live form. Returns 1.
    int changeForm(FormBase* f);

    FormBase* getCurrentForm();
    // The form whose step or paint is running, else the top form.
    FormBase* getActiveForm();
    // Index 0 is the bottom form; outside 0..count-1 throws std::out_of_range.
    FormBase* getForm(int index);
    int getFormCount() const { return forms.size(); }
    int indexOf(FormBase* f) const { return forms.indexOf(f); }
    static bool isAlive(FormBase* f) { return f->state != FormBase::kClosing; }
    void repaintAll() { paintAllForms = true; }
    // Which frames run the paint phase's drawing (the forms', the surfaces'
    // and the screen's; everything else of the frame runs in every frame):
    // every frame (the default); only those in which every form is painted
    // (a form shown or closed, repaintAll), so that the forms under the top
    // one are drawn, and place their touch areas, as in every frame of a run
    // that paints them all (a headless run's frames that nobody sees); or
    // none (an in-process player that plays by keys alone).
    enum class Painting { kEveryFrame, kStackChanges, kNone };
    static void setPainting(Painting painting);
    static Painting painting();
    // The application became active again: the top form's resume runs first
    // in the next passes.
    void resume();

    bool isResumePending() const { return resumePending; }
    // Frames ended so far; figure marks blink on it.
    long long getFrameCounter() const { return frameCounter; }
    bool isPaintAllPending() const { return paintAllForms; }

  private:
    // Takes f out of the stack without deleting it; false when it was not there.
    bool takeOut(FormBase* f);
    void insertAt(FormBase* f, int index);
    void announceLabelsOf(FormBase* f);

    Vector<FormBase> forms;
    bool resumePending = false;
    bool paintAllForms = true;
    FormBase* activeForm = nullptr;
    // Touches are processed once per frame, in the first pass that gets to
    // them; the flag is cleared when the frame ends.
    bool touchesProcessed = false;
    long long frameCounter = 0;
};
