#include "game/screens/RoomForm.h"

#include "game/data/AppData.h"
#include "game/screens/StandInPaint.h"

namespace {

constexpr int kBackground = 0x604020;

} // namespace

void RoomForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    std::vector<String> lines = {String("RoomForm")};
    if (appData->gameRecord != nullptr && !appData->gameRecord->strings.empty())
        lines.push_back(appData->gameRecord->strings[0]);
    paintStandIn(g, kBackground, lines);
}
