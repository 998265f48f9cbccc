/*
 * Paints one frame of a loading screen from a sprite pack, back to front. It keeps no state: the
 * animation follows from the frame number and the bar from progress and total.
 */
#include "game/screens/LoadingScene.h"

#include "core/String.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"

namespace {

constexpr int kBarLeft = 58;
constexpr int kBarWidth = 70;

void drawBank(Graphics* g, ResourceManager* pack, float x, float y, int bank, int frame) {
    // A smaller pack simply loses that layer.
    if (bank < pack->sebs.length) pack->drawSeb(g, x, y, bank, frame);
}

} // namespace

void drawLoadingScene(Graphics* g, ResourceManager* pack, int frame, bool clipBand, const String& caption,
                      int progress, int total) {
    if (g == nullptr || pack == nullptr) return;
    if (clipBand) g->setClip(0, 0, 240, 240);
    // The band shifts 0 to 23 pixels and then starts over: frame 30 draws it at 6.
    drawBank(g, pack, static_cast<float>(frame % 24), 72, 1, 0);
    if (clipBand) g->clearClip();
    drawBank(g, pack, 0, 0, 0, 0);
    if (total > 0) {
        // Integer division rounds down: 3 of 8 gives 26 pixels.
        const auto bar = static_cast<float>(progress * kBarWidth / total);
        g->setColor(47, 7, 5);
        g->fillRect(kBarLeft, 130, bar, 4);
        const int rows[4][3] = {{255, 0, 0}, {255, 38, 28}, {255, 86, 63}, {255, 120, 83}};
        for (int i = 0; i < 4; ++i) {
            g->setColor(rows[i][0], rows[i][1], rows[i][2]);
            // These rows start one pixel above the dark bar, leaving its last row visible as a
            // lower edge.
            g->fillRect(kBarLeft, static_cast<float>(129 + i), bar, 1);
        }
    }
    g->setColor(183, 236, 255);
    g->drawString(caption, kBarLeft, 110, 0x11);
    g->setColor(49, 72, 255);
    g->drawString(caption, kBarLeft, 109, 0x11);
    drawBank(g, pack, 0, 0, 2, (frame / 8) % 2);
}
