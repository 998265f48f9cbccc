/*
 * Passes a form's requests to open or close on to the stack that shows it, and keeps its captions.
 */
#include "engine/forms/FormBase.h"

#include "engine/forms/FormManager.h"
#include "engine/forms/FormStackServices.h"

FormBase::FormBase(int id) : id(id) {}

void FormBase::setSoftLabels(const String& label1, const String& label2) {
    softLabel1 = label1;
    softLabel2 = label2;
    // A closing form only stores its captions, so it can't replace those of the form that takes
    // over.
    if (isAlive()) formStackServices().announceSoftLabels(softLabel1, softLabel2);
}

int FormBase::openForm(FormBase* f) {
    if (manager != nullptr) manager->showForm(this, f);
    return 1;
}

int FormBase::close() {
    if (manager != nullptr) manager->closeForm(this);
    return 1;
}
