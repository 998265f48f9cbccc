/*
 * Runs a frame as a series of short passes over a stack of forms. Showing and closing only reorder
 * forms and mark their states; the next passes act on the marks, releasing and initialising one
 * form at a time before the top form updates and the frame paints. Each pass that does such work
 * ends at once, because the form's code may have changed the stack, and the next starts again from
 * the top of the list. The states carry progress between passes, and the paint phase makes the top
 * form ready for the next frame.
 */
#include "engine/forms/FormManager.h"

#include "engine/forms/FormStackServices.h"

namespace {

// One setting shared by every stack, not a member.
FormManager::Painting framePainting = FormManager::Painting::kEveryFrame;

} // namespace

void FormManager::setPainting(Painting painting) {
    framePainting = painting;
}

FormManager::Painting FormManager::painting() {
    return framePainting;
}

FormManager::FormManager() = default;

FormManager::~FormManager() {
    forms.removeAllElementsReverse();
}

int FormManager::step() {
    FormStackServices& services = formStackServices();
    if (forms.size() == 0) {
        touchesProcessed = false;
        ++frameCounter;
        return 1;
    }
    FormBase* top = getCurrentForm();

    // A resume that isn't finished holds back everything else, releases and painting included,
    // until it returns non-zero.
    if (resumePending) {
        activeForm = top;
        if (top->resume() != 0) resumePending = false;
        activeForm = nullptr;
        return 0;
    }

    for (int i = forms.size() - 1; i >= 0; --i) {
        FormBase* f = forms.elementAt(i);
        if (f->state != FormBase::kClosing) continue;
        activeForm = f;
        if (f->release() != 0 && f->state == FormBase::kClosing) {
            // Looked up again because release may itself have moved forms, which would make i
            // stale.
            const int at = forms.indexOf(f);
            if (at >= 0) forms.removeElementAt(at);
        }
        activeForm = nullptr;
        services.resetSurfacesOnFormChange();
        return 0;
    }

    for (int i = 0; i < forms.size(); ++i) {
        FormBase* f = forms.elementAt(i);
        if (f->state != FormBase::kCreated) continue;
        activeForm = f;
        // An init that closes its own form leaves kClosing here, which must not be overwritten
        // with kReady or the form would never be released.
        if (f->init() != 0 && f->state == FormBase::kCreated) f->state = FormBase::kReady;
        activeForm = nullptr;
        services.resetSurfacesOnFormChange();
        return 0;
    }

    // Reached only when no form waits for release or init, and once per frame even if update takes
    // several passes.
    if (!touchesProcessed) {
        touchesProcessed = true;
        services.processTouches();
    }

    if (top->state == FormBase::kReady) top->state = FormBase::kUpdating;
    // While text entry is open the top form stays in kUpdating and the frame goes on to paint
    // without it.
    if (top->state == FormBase::kUpdating && services.textEntryIdle()) {
        activeForm = top;
        if (top->update() != 0 && top->state == FormBase::kUpdating) top->state = FormBase::kUpdated;
        activeForm = nullptr;
        // Returning even after a finished update lets forms it opened or closed be initialised or
        // released before this frame paints.
        return 0;
    }

    services.latchInput();
    services.runScheduler();
    if (framePainting == Painting::kEveryFrame || (framePainting == Painting::kStackChanges && paintAllForms))
        services.paintScreen(*this);
    // The scheduler's step or the painting may have changed the stack.
    top = getCurrentForm();
    // A form that the scheduler or painting just showed or closed keeps its state, so its init or
    // release still runs next frame.
    if (top != nullptr && top->state != FormBase::kCreated && top->state != FormBase::kClosing)
        top->state = FormBase::kReady;
    services.endPaintPhase();
    touchesProcessed = false;
    ++frameCounter;
    return 1;
}

void FormManager::paint(Graphics* g) {
    FormStackServices& services = formStackServices();
    // Forms added while painting wait for a later pass; the second bound in the loop covers forms
    // removed meanwhile.
    const int count = forms.size();
    for (int i = 0; i < count && i < forms.size(); ++i) {
        if (!paintAllForms && i != count - 1) continue;
        FormBase* f = forms.elementAt(i);
        activeForm = f;
        if (f->state != FormBase::kCreated && f->state != FormBase::kClosing) {
            if (f->screenGraphics != nullptr) {
                f->paint(f->screenGraphics);
            } else {
                // The bottom form's layer is always selected with its text retained, whatever its
                // own flag says.
                services.selectLayer(g, i, i == 0 ? true : f->retainText);
                f->paint(g);
            }
        }
        activeForm = nullptr;
    }
    paintAllForms = false;
}

bool FormManager::takeOut(FormBase* f) {
    const int at = forms.indexOf(f);
    if (at < 0) return false;
    // The stack's own link keeps f alive while the vector lets go of it.
    f->addOwner(this);
    forms.removeElementAt(at);
    return true;
}

void FormManager::insertAt(FormBase* f, int index) {
    forms.insertElementAt(f, index);
    // Dropped only after the insertion, so a form being moved is never without an owner.
    f->removeOwner(this);
}

void FormManager::announceLabelsOf(FormBase* f) {
    formStackServices().announceSoftLabels(f->softLabel1, f->softLabel2);
}

int FormManager::showForm(FormBase* anchor, FormBase* f) {
    // Done before the anchor is looked up, so the index already allows for the gap: with A, B, C,
    // showing C above A leaves A, B, finds A at 0 and inserts C at 1, giving A, C, B.
    const bool wasOnStack = takeOut(f);
    int at = -1;
    if (anchor != nullptr && anchor->state != FormBase::kCreated && anchor->state != FormBase::kClosing)
        at = forms.indexOf(anchor);
    // Only a form new to the stack gets init; one that is merely moved keeps its state.
    if (!wasOnStack) f->state = FormBase::kCreated;
    insertAt(f, at >= 0 ? at + 1 : forms.size());
    paintAllForms = true;
    // The top form's captions count, which are not f's when f went in below another form.
    announceLabelsOf(getCurrentForm());
    f->manager = this;
    return 1;
}

int FormManager::closeForm(FormBase* f) {
    if (forms.size() == 0) return 1;
    if (f == nullptr) f = getCurrentForm();
    // Only a mark: the form stays in the list until step has finished its release.
    f->state = FormBase::kClosing;
    paintAllForms = true;
    if (forms.size() > 1) {
        for (int i = forms.size() - 1; i >= 0; --i) {
            FormBase* g = forms.elementAt(i);
            if (g->state == FormBase::kClosing) continue;
            announceLabelsOf(g);
            // A form that opened another during its own update was left in kUpdated; this lets it
            // update again in the same frame once the closing form is gone.
            if (g->state == FormBase::kUpdated) g->state = FormBase::kReady;
            break;
        }
    }
    return 1;
}

int FormManager::closeAll() {
    for (int i = 0; i < forms.size(); ++i)
        forms.elementAt(i)->state = FormBase::kClosing;
    return 1;
}

int FormManager::changeForm(FormBase* f) {
    // Taken out first so that closeAll doesn't mark f as closing too.
    const bool wasOnStack = takeOut(f);
    closeAll();
    if (!wasOnStack) return showForm(nullptr, f);
    insertAt(f, forms.size());
    announceLabelsOf(f);
    return 1;
}

FormBase* FormManager::getCurrentForm() {
    return forms.size() == 0 ? nullptr : forms.elementAt(forms.size() - 1);
}

FormBase* FormManager::getActiveForm() {
    return activeForm != nullptr ? activeForm : getCurrentForm();
}

FormBase* FormManager::getForm(int index) {
    return forms.elementAt(index);
}

void FormManager::resume() {
    resumePending = true;
    formStackServices().resumeInput();
}
