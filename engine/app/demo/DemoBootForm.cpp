/*
 * Starts the background music in init and paints a plain background with a centred panel.
 */
#include "engine/app/demo/DemoBootForm.h"

#include "engine/graphics/Graphics.h"
#include "platform/audio/Music.h"

int DemoBootForm::init() {
    playBackGroundMusic(kMusic, true);
    return 1;
}

void DemoBootForm::paint(Graphics* g) {
    if (g == nullptr) return;
    const int w = g->getScreenWidth();
    const int h = g->getScreenHeight();
    g->setColor(static_cast<int>(kBackground));
    g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    g->setColor(static_cast<int>(kPanel));
    // On a 480 by 320 screen the panel is 240 by 160 at (120, 80).
    g->fillRect(static_cast<float>(w / 4), static_cast<float>(h / 4), static_cast<float>(w / 2),
                static_cast<float>(h / 2));
}
