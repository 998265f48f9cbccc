#include "game/data/AppData.h"

#include "game/data/SubFormRequest.h"

#include <string>

namespace {

// "1,2&3" for the steps {1, 2} and {3}.
std::string listText(const std::vector<std::vector<int>>& lists)
{
    std::string text;
    for (size_t i = 0; i < lists.size(); ++i) {
        text += i > 0 ? "&" : "";
        for (size_t k = 0; k < lists[i].size(); ++k) {
            text += (k > 0 ? "," : "") + std::to_string(lists[i][k]);
        }
    }
    return text;
}

std::string valuesText(const std::vector<int>& values)
{
    return listText({values});
}

} // namespace

void AppData::openFormAboveActive(FormStandIn* form)
{
    std::string line = "openFormAboveActive form " + std::to_string(form->getId());
    if (auto* request = dynamic_cast<SubFormRequest*>(form)) {
        line += " mode " + std::to_string(request->mode) + " [" + valuesText(request->values) + "]";
    }
    deferredCalls.push_back(line);
    openedForms.addElement(form);
}

FormStandIn* AppData::runScript(const std::vector<std::vector<int>>* script, const String& values,
    const std::vector<int>* params, int startStep)
{
    if (script == nullptr) {
        return nullptr;
    }
    deferredCalls.push_back("runScript " + listText(*script) + " '" + values.text + "' [" +
                            (params != nullptr ? valuesText(*params) : std::string()) + "] from " +
                            std::to_string(startStep));
    return nullptr;
}

void AppData::queueMessage(int kind, const String& text)
{
    deferredCalls.push_back("queueMessage " + std::to_string(kind) + " " + text.text);
}

void AppData::layoutGroupMembers(int g)
{
    deferredCalls.push_back("layoutGroupMembers " + std::to_string(g));
}
