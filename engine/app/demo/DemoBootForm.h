#pragma once

#include "engine/forms/FormBase.h"

// The demo's first screen: a plain picture, so that the window shows the
// game's frame.
class DemoBootForm : public FormBase {
  public:
    static constexpr unsigned kBackground = 0x203040;
    static constexpr unsigned kPanel = 0xE0A020;

    DemoBootForm() : FormBase(0) {}
    void paint(Graphics* g) override;
};
