#include "game/data/BaseData.h"

#include "core/StringUtils.h"

#include <boost/lexical_cast.hpp>

#include <string>

Ary<String>* BaseData::splitColumns(String* line)
{
    return split(*line, String("\t"), true, false, false);
}

int BaseData::parseInteger(const String& field)
{
    return boost::lexical_cast<int>(std::string(field.trim()));
}

std::vector<int> BaseData::parseIntList(const String& text)
{
    Ary<String>* pieces = split(text, String(","), true, false, false);
    std::vector<int> values;
    values.reserve(static_cast<size_t>(pieces->length));
    for (int i = 0; i < pieces->length; ++i) {
        values.push_back(parseInteger(*pieces->get(i)));
    }
    return values;
}

std::vector<std::vector<int>> BaseData::parseIntGroups(const String& text)
{
    Ary<String>* pieces = split(text, String("&"), true, false, false);
    std::vector<std::vector<int>> groups;
    groups.reserve(static_cast<size_t>(pieces->length));
    for (int i = 0; i < pieces->length; ++i) {
        groups.push_back(parseIntList(*pieces->get(i)));
    }
    return groups;
}

std::vector<std::vector<int>> BaseData::parseCondition(const String& text)
{
    // An empty text already splits into no pieces, so the grammar is the
    // same as that of an "LL" column.
    return parseIntGroups(text);
}

void BaseData::parseIdColumn(String* line)
{
    id = parseInteger(*splitColumns(line)->get(0));
}
