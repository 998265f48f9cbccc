#include "engine/app/demo/DemoBootForm.h"

#include "engine/app/DeviceFacts.h"
#include "engine/app/demo/DemoPaint.h"
#include "platform/audio/Music.h"

int DemoBootForm::init() {
    playBackGroundMusic(kMusic, true);
    return 1;
}

void DemoBootForm::paint(Graphics* /*g*/) {
    const int w = getScreenWidth();
    const int h = getScreenHeight();
    fillViewRect(0, 0, w, h, kBackground);
    fillViewRect(w / 4, h / 4, w / 2, h / 2, kPanel);
}
