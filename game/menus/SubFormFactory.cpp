/*
 * Builds the sub-screens behind the SubScreenFactory interface, so that callers hold a
 * SubFormRequest and need not know SubForm. create() allocates a screen and fills in its values;
 * the other methods pass on to SubForm's own factories.
 */
#include "game/menus/SubFormFactory.h"

#include <string>

#include "game/menus/SubForm.h"

SubFormRequest* SubFormFactory::create(int mode, const std::vector<int>& values) {
    auto* screen = new SubForm(mode);
    screen->values = values;
    return screen;
}

SubFormRequest* SubFormFactory::createMessageBox(const String& text) {
    return SubForm::createMessageBox(text);
}

SubFormRequest* SubFormFactory::createConfirm(const String& text, const std::vector<String>& buttons) {
    // The captions travel as one string with tabs between them: A and B become A, tab, B.
    std::string list;
    for (size_t i = 0; i < buttons.size(); ++i)
        list += (i > 0 ? "\t" : "") + buttons[i].text;
    return SubForm::createConfirm(text, String(list));
}

SubFormRequest* SubFormFactory::createTalk(int talk, const String& values) {
    return SubForm::createConversation(talk, values);
}

SubFormRequest* SubFormFactory::createEventMessage(const String& message, const String& values) {
    return SubForm::createEventScene(message, values);
}

SubFormRequest* SubFormFactory::createTextEntry(int news, const String& values) {
    return SubForm::createNewsWindow(news, values);
}

SubFormRequest* SubFormFactory::createWithParam(int param) {
    return SubForm::create(param);
}
