#pragma once

#include "game/data/SubScreenFactory.h"

// The factory of the game state's sub-screens: every screen is a SubForm of
// its mode, talks are conversations (mode 0), event messages event scenes
// (8) and news entries news windows (12), made by SubForm's own factories.
class SubFormFactory : public SubScreenFactory {
  public:
    SubFormRequest* create(int mode, const std::vector<int>& values) override;
    SubFormRequest* createMessageBox(const String& text) override;
    SubFormRequest* createConfirm(const String& text, const std::vector<String>& buttons) override;
    SubFormRequest* createTalk(int talk, const String& values) override;
    SubFormRequest* createEventMessage(const String& message, const String& values) override;
    SubFormRequest* createTextEntry(int news, const String& values) override;
    SubFormRequest* createWithParam(int param) override;
};
