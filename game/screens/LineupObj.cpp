/*
 * Turns one tab-separated line into a row object, or throws a String that the list loader can
 * print as the reason for skipping it.
 */
#include "game/screens/LineupObj.h"

#include <string>

#include <boost/lexical_cast.hpp>

#include "core/StringUtils.h"
#include "engine/app/PlatformUtils.h"

namespace {

int field(Ary<String>* fields, int i, const char* what) {
    const std::string& text = fields->get(i)->text;
    try {
        // The whole field must be a number within int range: "12a", an empty field and 3000000000
        // all fail.
        return boost::lexical_cast<int>(text);
    } catch (const boost::bad_lexical_cast&) {
        throw String(std::string(what) + " \"" + text + "\" is no number");
    }
}

} // namespace

LineupObj::LineupObj(const String& line) {
    Ary<String>* fields = split(line, String("\t"), true, false, false);
    if (fields->length < 3) throw String("a row has an icon id, a link kind and a store id");
    iconId = field(fields, 0, "the icon id");
    linkKind = field(fields, 1, "the link kind");
    storeId = field(fields, 2, "the store id");
    // The news page uses this id as an array index.
    if (iconId < 0) throw String("the icon id " + std::to_string(iconId) + " is negative");
    if (fields->length >= 4) title = *fields->get(3);
    if (fields->length >= 5)
        text =
            String(replaceAll(*fields->get(4), String("<pid>"), String(std::to_string(getPortalProduct()))));
}
