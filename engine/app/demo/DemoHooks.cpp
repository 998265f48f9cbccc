/*
 * Makes the first form and the form manager on first request and hands out the same objects
 * afterwards. Both are added to instancePool, and the table loaders pass straight on to free
 * functions.
 */
#include "engine/app/demo/DemoHooks.h"

#include "core/GlobalObjects.h"
#include "engine/app/demo/ButtonsForm.h"
#include "engine/app/demo/DemoBootForm.h"
#include "engine/app/demo/EntryForm.h"
#include "engine/app/demo/ReportForm.h"
#include "engine/forms/FormManager.h"
#include "engine/text/LocalizedText.h"

std::vector<const char*> DemoHooks::formNames() {
    // Each test form listed here needs its branch in createGameState; a name without one gets the
    // boot form.
    return {"boot", "report", "entry", "buttons"};
}

bool DemoHooks::hasForm(const std::string& name) {
    for (const char* known : formNames())
        if (name == known) return true;
    return false;
}

DemoHooks::DemoHooks(std::string form, std::ostream& out) : form_(std::move(form)), out_(out) {}

void DemoHooks::createGameState() {
    // bootForm calls this too, so a second call must not make another form.
    if (boot_ != nullptr) return;
    if (form_ == "report") {
        boot_ = new ReportForm(out_);
    } else if (form_ == "entry") {
        boot_ = new EntryForm(out_);
    } else if (form_ == "buttons") {
        boot_ = new ButtonsForm(out_);
    } else {
        boot_ = new DemoBootForm();
    }
    instancePool.addElement(boot_);
}

FormBase* DemoHooks::bootForm() {
    createGameState();
    return boot_;
}

std::vector<std::vector<String>> DemoHooks::nameLists() {
    return {{}, {String("title")}};
}

FormManager* DemoHooks::formManager() {
    if (forms_ == nullptr) {
        forms_ = new FormManager();
        instancePool.addElement(forms_);
    }
    return forms_;
}

// The leading :: reaches the free function; without it the method would call itself without end.
void DemoHooks::loadSoftKeyTable(Ary<Ary<String>>* rows) {
    ::loadSoftKeyTable(rows);
}

void DemoHooks::loadTextTable(Ary<Ary<String>>* rows) {
    ::loadTextTable(rows);
}
