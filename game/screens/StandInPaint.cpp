/*
 * Fills the whole view with one colour, then moves to the centred design area and draws a box
 * there that grows with the number of text lines.
 */
#include "game/screens/StandInPaint.h"

#include "engine/graphics/Graphics.h"

void setDesignOrigin(Graphics* g) {
    g->setOrigin((g->getScreenWidth() - 240) / 2, (g->getScreenHeight() - 240) / 2);
}

void paintStandIn(Graphics* g, int backgroundRgb, const std::vector<String>& lines) {
    if (g == nullptr) return;
    g->setOrigin(0, 0);
    g->setColor(backgroundRgb);
    g->fillRect(0, 0, static_cast<float>(g->getScreenWidth()), static_cast<float>(g->getScreenHeight()));
    setDesignOrigin(g);
    const int rows = static_cast<int>(lines.size());
    const int height = 16 + 18 * rows;
    // Centred on y 120: three lines give a height of 16 + 54 = 70 and a top of 85.
    const int top = 120 - height / 2;
    g->setColor(245, 245, 245);
    g->fillRect(20, static_cast<float>(top), 200, static_cast<float>(height));
    g->setColor(28, 28, 28);
    g->drawRect(20, static_cast<float>(top), 200, static_cast<float>(height));
    for (int i = 0; i < rows; ++i)
        g->drawString(lines[static_cast<size_t>(i)], 120, static_cast<float>(top + 8 + 18 * i), 0x12);
}
