/*
 * Turns a character pointer into an id on assignment and back into a table record on get.
 */
#include "game/data/PersonLink.h"

#include "game/data/AppData.h"

PersonLink& PersonLink::operator=(const Character* person) {
    personId = person != nullptr ? person->id : -1;
    return *this;
}

Character* PersonLink::get() const {
    const Ary<Character>& people = AppData::getInstance()->characters;
    // The range test covers both -1 and ids past a shortened table.
    return personId >= 0 && personId < people.length ? people.get(personId) : nullptr;
}
