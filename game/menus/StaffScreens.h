#pragma once

#include <vector>

class AppData;
class Character;
class Graphics;
class SubForm;
class TrainingData;

// The staff screens: driver training and mechanic level-up (41, 42), the
// group screen (43), the staff list and its pages (57, 58), hiring and
// dismissal (60 to 62), the contract expiry dialog (74) and the repair order
// (77). Their steps are static functions of this class, registered in the
// rows of the screen table (ScreenTable.cpp).
class StaffScreens {
  public:
    // --- Hiring and dismissal, shared by the staff screens. hire pays (or
    // receives) the person's fee, books it, runs the person's own hiring
    // script or the fee band's event and puts the person into group.
    // dismiss takes the person out of its group and runs the farewell;
    // nothing for a person in no group.
    static void hire(SubForm& form, int group, Character* person);
    static void dismiss(SubForm& form, Character* person);
    // The renewal of a contract that has run out: the renewal fee booked
    // and paid, twelve months more, the renewal event.
    static void renewContract(SubForm& form, Character* person);

    // --- The contract expiry dialog (74): renew (cursor 0) or release (1);
    // it has no back key.
    static int updateContract(SubForm& form);
    // The renewal of the dialog's contract cannot be taken: its fee is more
    // than the money (the button is grey).
    static bool renewalGreyed(SubForm& form);

    // --- The hiring list (60): the people who can be hired; select opens
    // the hiring page (61) over it.
    static void setUpHiringList(SubForm& form);
    static int updateHiringList(SubForm& form);
    // The list step of 57 and 60: left and right page through the column
    // sets, up and down move the cursor over the rows that are no headings.
    static int stepListCursor(SubForm& form);
    // --- The hiring page (61): one candidate a page, hired into a group.
    static int updateHiringPage(SubForm& form);

    // --- The staff list (57): a member list, for level-up or for
    // dismissal; a person opens the member page (58) or the dismissal list
    // (62), an empty seat the hiring list, in place of the list.
    static void setUpStaffList(SubForm& form);
    static int updateStaffList(SubForm& form);
    // --- The member page (58): a mechanic's level-up for research data, a
    // driver's training.
    static int updateMemberPage(SubForm& form);
    // --- The dismissal list (62); with a target it only picks the person
    // who makes room and closes with that person's index.
    static int updateDismissal(SubForm& form);
    // --- The group screen (43): the group's card and its members.
    static void setUpGroup(SubForm& form);
    static int updateGroup(SubForm& form);
    // The member rows of group g: the driver (-1 none), the mechanics, -2
    // while a mechanic's seat is free.
    static std::vector<int> groupRows(AppData* app, int g);

    // --- Driver training (41): the available trainings, five a page; the
    // driver of group subIndex trains until back. The mechanic's level-up
    // (42) of the target: one level more and the gains, then it closes.
    static void setUpTraining(SubForm& form);
    static int updateTraining(SubForm& form);
    static int updateLevelUp(SubForm& form);
    // Both screens' picture: the person in the training scene, the list,
    // the growth and the result, the skill grid.
    static void paintTraining(SubForm& form, Graphics* g);
    // The person who trains (41) or levels up (42); null when there is none.
    static Character* trainee(SubForm& form);
    // The training of the cursor row in 41; null on a filler row.
    static TrainingData* chosenTraining(SubForm& form);

    // --- The repair order (77) of group targetIndex: the cars that can be
    // repaired; select starts the repair, "解除" clears the queued car.
    static void setUpRepair(SubForm& form);
    static int updateRepair(SubForm& form);

    // The person cards of 58, 61, 62 and 74.
    static void paintCard(SubForm& form, Graphics* g);
    // The lists of 57 and 60 (and the members page of 43).
    static void paintList(SubForm& form, Graphics* g);

    // Person index of the people table; null outside it.
    static Character* personAt(AppData* app, int index);
    // The person a card shows (values[tab] in 58, 61, 62; the target or
    // values[0] in 74); null when there is none.
    static Character* shownPerson(SubForm& form);
};
