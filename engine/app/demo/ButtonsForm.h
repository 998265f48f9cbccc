#pragma once

#include <ostream>

#include "engine/forms/FormBase.h"

// A test form with two buttons of the game view: one writes a value into the
// form, the other taps the select key. It reports on its stream what reached
// it, a line at a time as it happens (one watching the run sees each line at
// once).
class ButtonsForm : public FormBase {
  public:
    static constexpr unsigned kBackground = 0x183048;
    static constexpr unsigned kButton = 0x30A0E0;
    static constexpr unsigned kPressed = 0xF0A030;
    // The value key of the first button, and the value it writes.
    static constexpr int kValueKey = 0x10000;
    static constexpr int kValue = 1;
    // The buttons in the view's units.
    static constexpr int kValueButton[4] = {20, 40, 90, 60};
    static constexpr int kSelectButton[4] = {130, 40, 90, 60};

    explicit ButtonsForm(std::ostream& out);
    ~ButtonsForm() override;

    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int getValue(int key) override { return key == kValueKey ? value_ : 0; }
    void setValue(int key, int value) override;

  private:
    void button(Graphics* g, const int (&box)[4], int sub);

    std::ostream& out_;
    int value_ = 0;
    int updates_ = 0;
};
