#pragma once

class Character;

// A person held by a screen across the game's rebuilds: a load, a new game
// and the rebuild of the people table make every Character afresh, so the
// link keeps the person's id and finds the current record on each use.
class PersonLink {
  public:
    PersonLink() = default;
    PersonLink& operator=(const Character* person);

    // The person's current record; null for none or an id the table no
    // longer has.
    Character* get() const;
    int id() const { return personId; }

  private:
    int personId = -1;
};
