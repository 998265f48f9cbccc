#pragma once

#include <functional>

#include "game/screens/MyFormBase.h"

// A game form for the tests: its update and paint run what the test gives
// them, and its destructor can tell the test that it went.
class ProbeForm : public virtual MyFormBase {
  public:
    explicit ProbeForm(int id = 7) : FormBase(id) {}
    ~ProbeForm() override {
        if (deleted != nullptr) *deleted = true;
    }

    int update() override {
        MyFormBase::update();
        ++updates;
        if (onUpdate) onUpdate();
        return 1;
    }
    void paint(Graphics* g) override {
        MyFormBase::paint(g);
        if (onPaint) onPaint(g);
    }

    std::function<void()> onUpdate;
    std::function<void(Graphics*)> onPaint;
    bool* deleted = nullptr;
    int updates = 0;
};
