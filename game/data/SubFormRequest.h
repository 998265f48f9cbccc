#pragma once

#include "core/String.h"
#include "game/data/GameForm.h"

#include <string>
#include <vector>

class DelayEvent;

// A management sub-screen (form id 5) as the game state sees it: its mode,
// its int value list and two parameters as the creator filled them, and the
// continuation slot. The game state makes sub-screens through the factory of
// game/data/SubScreenFactory.h; the management screens' form derives from
// this class, and until they install their factory the stand-ins made there
// (SubFormStandIn) keep what they were asked to show in text, buttons and
// number.
//
// Modes the game state opens: 1 message box or confirmation, 12 news text, 13 the sub-screen
// with a parameter, 53 the unlock notice ({kind, id}: 0 a car body, 1 a drive
// type, 2 a part, 3 a sponsor), 75 the sponsor offer list (the offered
// sponsor indexes).
class SubFormRequest : public virtual GameForm {
public:
    static constexpr int FORM_ID = 5;
    static constexpr int MESSAGE_BOX = 1;
    static constexpr int NEWS_TEXT = 12;
    static constexpr int WITH_PARAM = 13;
    static constexpr int UNLOCK_NOTICE = 53;
    static constexpr int SPONSOR_OFFER = 75;

    explicit SubFormRequest(int mode, std::vector<int> values = {});
    ~SubFormRequest() override;
    SubFormRequest(const SubFormRequest&) = delete;
    SubFormRequest& operator=(const SubFormRequest&) = delete;

    int mode;
    std::vector<int> values;
    // The first and second parameter.
    std::vector<int> params = std::vector<int>(2, 0);
    // What a stand-in is ("screen", "message box", "confirm", "talk",
    // "event message", "news"), its text with the placeholders filled, its
    // buttons, and the talk line or news it was made for (-1 none).
    std::string shows = "screen";
    String text;
    std::vector<String> buttons;
    int number = -1;
    // A talk's speaker: the person of its line, or for -1 the game record's
    // event stamp (person 0 when that is -1 too).
    int speaker = -1;
    // The closing attribute of the current mode.
    bool modeFlag = false;

    virtual bool isModeFlagSet() { return modeFlag; }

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
