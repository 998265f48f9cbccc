/*
 * Keeps a text entry going by requesting a new one whenever none is pending. The answer arrives in
 * name_, which update compares with the text it reported last.
 */
#include "engine/app/demo/EntryForm.h"

#include "engine/app/DeviceFacts.h"
#include "engine/app/IApplication.h"
#include "engine/graphics/Graphics.h"

namespace {

std::string shown(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\b' ? std::string("\\b") : std::string(1, c);
    return out;
}

} // namespace

EntryForm::EntryForm(std::ostream& out) : FormBase(91), out_(out) {}

int EntryForm::update() {
    // An unchanged name prints nothing, so the log does not grow with each update.
    if (name_.text != reported_) {
        reported_ = name_.text;
        out_ << "entry: name " << shown(reported_) << "\n";
    }
    IApplication* app = IApplication::getCurrentApp();
    if (app != nullptr && !app->isTextInputRequested()) {
        // The next entry starts from the name as it stands now.
        String start(name_);
        app->requestTextInput(String("チームの名前"), start, kMaxLength, &name_);
    }
    return 1;
}

void EntryForm::paint(Graphics* g) {
    if (g == nullptr) return;
    g->setColor(static_cast<int>(kBackground));
    g->fillRect(0, 0, static_cast<float>(g->getScreenWidth()), static_cast<float>(g->getScreenHeight()));
}
