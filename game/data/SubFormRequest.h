#pragma once

#include "core/String.h"
#include "game/data/GameForm.h"

#include <vector>

class DelayEvent;

// A management sub-screen (form id 5) as the game state sees it: its mode
// and the fields the game state writes into the screens it opens, with the
// names the management screens' form (game/menus/SubForm.h) gives them, and
// the continuation slot. The game state makes sub-screens through the
// factory of game/data/SubScreenFactory.h; the management screens' form
// derives from this class, and until they install their factory the
// stand-ins made there (SubFormStandIn) keep what they were asked to show.
//
// Modes the game state opens: 1 message box or confirmation, 12 news text,
// 13 the wait screen, 53 the unlock notice ({kind, id}: 0 a car body, 1 a
// drive type, 2 a part, 3 a sponsor), 75 the sponsor offer list (the offered
// sponsor indexes).
class SubFormRequest : public virtual GameForm {
public:
    static constexpr int FORM_ID = 5;
    static constexpr int MESSAGE_BOX = 1;
    static constexpr int NEWS_TEXT = 12;
    static constexpr int WAIT_SCREEN = 13;
    static constexpr int UNLOCK_NOTICE = 53;
    static constexpr int SPONSOR_OFFER = 75;

    explicit SubFormRequest(int mode, std::vector<int> values = {});
    ~SubFormRequest() override;
    SubFormRequest(const SubFormRequest&) = delete;
    SubFormRequest& operator=(const SubFormRequest&) = delete;

    // The screen mode, 0 to 80.
    int mode;
    // The screen's main int list.
    std::vector<int> values;
    // The text of a message or confirmation box (its placeholders filled),
    // of a talk, an event message or a news window; other screens: a title.
    String title;
    // The buttons of a message or confirmation box.
    std::vector<String> choices;
    // A talk's speaker: the person of its line, or for -1 the game record's
    // event stamp (person 0 when that is -1 too).
    int speaker = 0;
    // Updates the screen waits before it reacts; while they run it paints
    // nothing of its own, and with delayStyle 1 the form below stays drawn.
    int delayFrames = 0;
    int delayStyle = 0;
    // The code a screen leaves for its opener (the room's promotion question
    // is 3, its race-day screen 100); -1 none.
    int exitCode = -1;

    // True for the modes whose record marks them as menus.
    virtual bool isModeFlagSet() = 0;
    // How an input script's answer takes a screen that is no menu: select,
    // or first the move to its first button that can be taken.
    enum Answer { ANSWER_SELECT, ANSWER_LEFT, ANSWER_RIGHT };
    virtual Answer answer() { return ANSWER_SELECT; }

    // The script run when the screen is released. The screen owns it; a new
    // one replaces (and deletes) the one held.
    void setContinuation(DelayEvent* next);
    DelayEvent* getContinuation() const { return continuation; }
    // Runs the continuation once: the game record's event stamp becomes its
    // stamp, and its script goes on from its step with its values and
    // parameters. A screen's release calls it. Returns 1.
    int runContinuation();

private:
    DelayEvent* continuation = nullptr;
};
