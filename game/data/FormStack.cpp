#include "game/data/FormStack.h"

namespace {

FormStack* installed = nullptr;

} // namespace

FormStack* installedFormStack()
{
    return installed;
}

void setFormStack(FormStack* stack)
{
    installed = stack;
}

void FormStackStandIn::showForm(GameForm* anchor, GameForm* f)
{
    if (f == nullptr) {
        return;
    }
    // Held while it moves, so that taking it out does not delete it.
    Vector<GameForm> hold;
    hold.addElement(f);
    forms.removeElement(f);
    // Looked up after the removal, which may shift the anchor: in A, B, C, showing A above C finds
    // C at 1 and inserts at 2.
    const int at = anchor != nullptr && anchor != f ? forms.indexOf(anchor) : -1;
    forms.insertElementAt(f, at < 0 ? forms.size() : at + 1);
}

void FormStackStandIn::changeForm(GameForm* f)
{
    Vector<GameForm> hold;
    hold.addElement(f);
    for (int i = forms.size() - 1; i >= 0; --i) {
        // The size is tested again because a form's release may itself take forms off the stack.
        if (i < forms.size() && forms.elementAt(i) != f) {
            closeForm(forms.elementAt(i));
        }
    }
    showForm(nullptr, f);
}

void FormStackStandIn::closeForm(GameForm* f)
{
    if (f == nullptr || forms.indexOf(f) < 0) {
        return;
    }
    Vector<GameForm> hold;
    hold.addElement(f);
    forms.removeElement(f);
    if (activeForm == f) {
        activeForm = nullptr;
    }
    f->release();
}

GameForm* FormStackStandIn::getCurrentForm()
{
    return forms.size() > 0 ? forms.elementAt(forms.size() - 1) : nullptr;
}

GameForm* FormStackStandIn::getActiveForm()
{
    if (activeForm != nullptr && forms.indexOf(activeForm) >= 0) {
        return activeForm;
    }
    return getCurrentForm();
}
