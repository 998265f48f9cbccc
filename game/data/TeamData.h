#pragma once

#include "game/data/BaseData.h"

class InputStream;
class OutputStream;

// One record of "teams.txt": a racing team; its id is column 0 and the table
// is in id order. Team 0 is the player's, whose name and colour are chosen at
// a new game. Colours (0 to 9) are unique within a class.
class TeamData : public virtual BaseData {
public:
    static constexpr int PLAYER = 0;

    String name;
    int teamClass = 0;
    int colour = 0;
    String text;
    int counter = 0;
    int state = 0;
    bool isNew = false;
    // The name and colour of the table line.
    String tableName;
    int tableColour = 0;

    TeamData(int lineIndex, String* line);

    // Sets the new marker on every step to 1.
    void setState(int s);
    // The player's team is always available. The name and the colour are
    // the table's again, whatever a new game or a save made of them.
    void reset();
    // The player's team saves its name too; the others take 11 bytes.
    void save(OutputStream* out);
    void load(InputStream* in);
};
