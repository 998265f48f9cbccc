#pragma once

#include "core/String.h"

#include <vector>

class SubFormRequest;

// Makes the management sub-screens that the game state opens. The
// management screens install theirs at start-up; until then (and in the data
// tests) the stand-in factory makes SubFormRequest stand-ins that keep what
// they would show. Each function returns a new screen that the caller opens
// (AppData::openFormAboveActive) and the form stack owns.
class SubScreenFactory {
public:
    virtual ~SubScreenFactory() = default;

    // A sub-screen of mode with its int value list.
    virtual SubFormRequest* create(int mode, const std::vector<int>& values) = 0;
    // A message box (mode 1) whose only button is "了解".
    virtual SubFormRequest* createMessageBox(const String& text) = 0;
    // A confirmation box (mode 1) with these buttons.
    virtual SubFormRequest* createConfirm(const String& text, const std::vector<String>& buttons) = 0;
    // The talk window of line talk of AppData::talkLines, its placeholders
    // filled from values; a line outside the table raises the containers'
    // range failure.
    virtual SubFormRequest* createTalk(int talk, const String& values) = 0;
    // The event message window of a piece of "evtmsgs.txt".
    virtual SubFormRequest* createEventMessage(const String& message, const String& values) = 0;
    // The news window (mode 12) of entry news of AppData::newsTexts with
    // "<name>" and the placeholders filled; an entry outside the table
    // raises the containers' range failure.
    virtual SubFormRequest* createTextEntry(int news, const String& values) = 0;
    // The wait screen (mode 13) that waits param updates.
    virtual SubFormRequest* createWithParam(int param) = 0;
};

// The stand-ins used until the management screens install their factory.
// Every screen comes from make, so a factory of real screens that keep the
// same fields can derive from this one and make its own.
class SubScreenStandIns : public SubScreenFactory {
public:
    // A new screen of mode with its values; here a SubFormStandIn.
    virtual SubFormRequest* make(int mode, const std::vector<int>& values);

    SubFormRequest* create(int mode, const std::vector<int>& values) override;
    SubFormRequest* createMessageBox(const String& text) override;
    SubFormRequest* createConfirm(const String& text, const std::vector<String>& buttons) override;
    SubFormRequest* createTalk(int talk, const String& values) override;
    SubFormRequest* createEventMessage(const String& message, const String& values) override;
    SubFormRequest* createTextEntry(int news, const String& values) override;
    SubFormRequest* createWithParam(int param) override;
};

// The factory in force.
SubScreenFactory& subScreens();
// Installs a factory that the caller keeps alive; null brings back the
// stand-ins.
void setSubScreenFactory(SubScreenFactory* factory);
