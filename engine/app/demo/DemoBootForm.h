#pragma once

#include "engine/forms/FormBase.h"

// The demo's first screen: a plain picture, so that the window shows the
// game's frame, and the bundle's music piece "bgm_00" when it has one, so
// that the speakers play what the game plays.
class DemoBootForm : public FormBase {
  public:
    static constexpr unsigned kBackground = 0x203040;
    static constexpr unsigned kPanel = 0xE0A020;
    static constexpr const char* kMusic = "bgm_00";

    DemoBootForm() : FormBase(0) {}
    int init() override;
    void paint(Graphics* g) override;
};
