/*
 * Ends the figures' frame, putting off removals until the walk is over so that they cannot disturb
 * its index.
 */
#include "game/race/FigureFrames.h"

#include "game/data/AppData.h"

#include <vector>

void finishFigureFrames(AppData* app) {
    Vector<Human>& figures = app->humans;
    std::vector<Human*> leaving;
    for (int i = figures.size() - 1; i >= 0; --i) {
        Human* h = figures.elementAt(i);
        if (!h->finishFrame(-1)) {
            leaving.push_back(h);
        } else {
            h->recordPosition();
        }
    }
    for (Human* h : leaving) {
        app->removeHuman(h);
    }
}
