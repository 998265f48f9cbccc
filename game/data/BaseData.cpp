/*
 * Turns the text of the table files into integers, lists and lists of lists, and holds the lock
 * state rules that record classes share. The String overloads hand on to the string_view ones,
 * which nest: groups are cut at '&', each group at ',' and each of those pieces goes through
 * parseInteger. A bad number therefore raises the same exception at whatever depth it stands.
 */
#include "game/data/BaseData.h"

#include "core/StringUtils.h"
#include "game/data/AppData.h"

#include <boost/lexical_cast.hpp>

#include <optional>
#include <string>
#include <typeinfo>

Ary<String>* BaseData::splitColumns(String* line)
{
    return split(*line, String("\t"), true, false, false);
}

Columns::Columns(String* line)
{
    pieces.reserve(32); // more than any table has
    splitViews(line->text, '\t', true, false, pieces);
}

int BaseData::parseInteger(const String& field)
{
    return parseInteger(std::string_view(field.text));
}

int BaseData::parseInteger(std::string_view field)
{
    const std::optional<int> value = parseWholeNumber(trimmedCText(field));
    if (!value) {
        throw boost::bad_lexical_cast(typeid(std::string), typeid(int));
    }
    return *value;
}

std::vector<int> BaseData::parseIntList(const String& text)
{
    return parseIntList(std::string_view(text.text));
}

std::vector<int> BaseData::parseIntList(std::string_view text)
{
    // The pieces' room is kept from call to call.
    thread_local std::vector<std::string_view> pieces;
    // The buffer still holds the last call's pieces, views into a text that may be gone by now.
    pieces.clear();
    splitViews(text, ',', true, false, pieces);
    std::vector<int> values;
    values.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        values.push_back(parseInteger(piece));
    }
    return values;
}

std::vector<std::vector<int>> BaseData::parseIntGroups(const String& text)
{
    return parseIntGroups(std::string_view(text.text));
}

std::vector<std::vector<int>> BaseData::parseIntGroups(std::string_view text)
{
    // Must be a separate buffer from the one in parseIntList, which is refilled while the loop
    // below runs. For "1,2&3" it holds "1,2" and "3", and the result is {{1, 2}, {3}}.
    thread_local std::vector<std::string_view> pieces;
    pieces.clear();
    splitViews(text, '&', true, false, pieces);
    std::vector<std::vector<int>> groups;
    groups.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        groups.push_back(parseIntList(piece));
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
        // Raises a std::string, which is not derived from std::exception, so a handler has to
        // catch that type.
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
    // Passing through 0 makes the step to 1 count as new whatever the state was before, so a
    // record with flag 1 ends available and marked.
    stepState(state, isNew, 0);
    if (hasFlag(1)) {
        stepState(state, isNew, 1);
    }
}

bool BaseData::conditionsHold(const std::vector<std::vector<int>>& conditions)
{
    return AppData::getInstance()->checkConditions(conditions);
}
