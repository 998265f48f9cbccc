#include "game/data/BaseData.h"

#include "core/StringUtils.h"
#include "game/data/AppData.h"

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

int BaseData::valueAt(const std::vector<int>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return 0;
    }
    return list[static_cast<size_t>(index)];
}

int BaseData::checkRank(int rank)
{
    if (rank < 0 || rank > 5) {
        throw "the rank " + std::to_string(rank) + " is outside 0 to 5";
    }
    return rank;
}

void BaseData::parseIdColumn(String* line)
{
    id = parseInteger(*splitColumns(line)->get(0));
}

void BaseData::stepState(int& state, bool& isNew, int s)
{
    if (state == 0 && s == 1) {
        isNew = true;
    }
    state = s;
}

void BaseData::resetState(int& state, bool& isNew)
{
    isNew = false;
    stepState(state, isNew, 0);
    if (hasFlag(1)) {
        stepState(state, isNew, 1);
    }
}

bool BaseData::conditionsHold(const std::vector<std::vector<int>>& conditions)
{
    return AppData::getInstance()->checkConditions(conditions);
}
