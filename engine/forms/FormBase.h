#pragma once

#include "core/Runnable.h"
#include "core/String.h"
#include "engine/forms/TouchValueAccessor.h"

class FormManager;
class Graphics;

// One screen of the program. The form stack drives it through the numbered
// operations below; each life-cycle step returns 0 while it is not finished
// (the stack calls it again in the same frame) and any other value when done.
//
// States: 0 created, 1 ready, 2 updating, 3 the frame's update done,
// 4 closing. Only the stack changes them.
class FormBase : public virtual TouchValueAccessor, public virtual Runnable {
  public:
    static constexpr int kCreated = 0;
    static constexpr int kReady = 1;
    static constexpr int kUpdating = 2;
    static constexpr int kUpdated = 3;
    static constexpr int kClosing = 4;

    explicit FormBase(int id);
    ~FormBase() override = default;

    // Acquires what the screen needs; runs before the first update and again
    // whenever the form is pushed anew after it left the stack.
    virtual int init() { return 1; }
    // Draws the form; must not change its state.
    virtual void paint(Graphics* /*g*/) {}
    // Reads input and changes the game; only while the form is on top and no
    // text entry is open.
    virtual int update() { return 1; }
    // Restores what a suspension lost (the top form only).
    virtual int resume() { return 1; }
    // Frees what init acquired; the form leaves the stack when it finishes.
    virtual int release() { return 1; }
    // One background step while the form is queued in the scheduler.
    int run() override { return 1; }

    int getId() const { return id; }
    bool isAlive() const { return state != kClosing; }
    // Keeps both captions; an alive form also announces them to the input host.
    void setSoftLabels(const String& label1, const String& label2);
    // f goes directly above this form; nothing without a manager. Returns 1.
    int openForm(FormBase* f);
    // This form starts closing; nothing without a manager. Returns 1.
    int close();

    const int id;
    String softLabel1;
    String softLabel2;
    int state = kCreated;
    // The stack that shows the form: set when first shown, never cleared.
    FormManager* manager = nullptr;
    // When set, the form paints into this context instead of the one given
    // to the paint pass, and no renderer layer is selected for it.
    Graphics* screenGraphics = nullptr;
    // Keeps the texts of the form's layer while only higher forms repaint.
    bool retainText = false;
};
