/*
 * Sets up form 2, holds one pending box and makes group panels on demand.
 */
#include "game/data/RoomForm.h"

#include "game/data/AppData.h"
#include "game/data/SubFormRequest.h"

#include <string>

RoomForm::RoomForm()
    : FormStandIn(2)
    , appData(AppData::getInstance())
{
}

RoomForm::~RoomForm()
{
    letGo(this, pendingBox);
}

void RoomForm::setPendingBox(SubFormRequest* box)
{
    ownership::replace<SubFormRequest>(this, pendingBox, box);
}

RoomForm::GroupPanel& RoomForm::groupPanel(int g)
{
    // Refused before the casts, which would turn a negative index into a huge one.
    if (g < 0) {
        throw std::string("ArrayIndexOutOfBoundsException");
    }
    if (static_cast<size_t>(g) >= groupPanels.size()) {
        // Asking for index 4 with 2 panels grows the list to 5.
        groupPanels.resize(static_cast<size_t>(g) + 1);
    }
    return groupPanels[static_cast<size_t>(g)];
}
