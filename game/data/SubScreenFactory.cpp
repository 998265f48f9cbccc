/*
 * Hands out the factory that makes sub-screens, falling back to a built-in one while none is
 * installed. The screens that carry text share one helper, and every screen goes through the
 * virtual make, so a derived factory changes the screen class by overriding that alone.
 */
#include "game/data/SubScreenFactory.h"

#include "core/StringUtils.h"
#include "game/data/AppData.h"
#include "game/data/SubFormStandIn.h"

namespace {

SubScreenStandIns standIns;
SubScreenFactory* installed = nullptr;

// Screens whose mode is the management screens' own.
const int MODE_OF_ITS_OWN = -1;

SubFormRequest* standIn(SubScreenStandIns& factory, int mode, const char* shows, const String& text, int number)
{
    SubFormRequest* screen = factory.make(mode, {});
    screen->title = text;
    // Screens of another class, from a derived factory's make, skip this and take only the title.
    if (auto* kept = dynamic_cast<SubFormStandIn*>(screen)) {
        kept->shows = shows;
        kept->number = number;
    }
    return screen;
}

} // namespace

SubScreenFactory& subScreens()
{
    return installed != nullptr ? *installed : standIns;
}

void setSubScreenFactory(SubScreenFactory* factory)
{
    installed = factory;
}

SubFormRequest* SubScreenStandIns::make(int mode, const std::vector<int>& values)
{
    return new SubFormStandIn(mode, values);
}

SubFormRequest* SubScreenStandIns::create(int mode, const std::vector<int>& values)
{
    return make(mode, values);
}

SubFormRequest* SubScreenStandIns::createMessageBox(const String& text)
{
    SubFormRequest* box = standIn(*this, SubFormRequest::MESSAGE_BOX, "message box", text, -1);
    box->choices = {String("了解")};
    return box;
}

SubFormRequest* SubScreenStandIns::createConfirm(const String& text, const std::vector<String>& buttons)
{
    // Confirmations are boxes of mode 1 too, with buttons of their own.
    SubFormRequest* box = standIn(*this, SubFormRequest::MESSAGE_BOX, "confirm", text, -1);
    box->choices = buttons;
    return box;
}

SubFormRequest* SubScreenStandIns::createTalk(int talk, const String& values)
{
    AppData* app = AppData::getInstance();
    const String line(*app->talkLines.get(talk));
    // The title keeps the whole line, including the speaker field before the tab.
    SubFormRequest* window = standIn(*this, MODE_OF_ITS_OWN, "talk", String(fillPlaceholders(line, values)), talk);
    const int tab = line.indexOf("\t");
    try {
        // A line starting with "4" and a tab gives speaker 4. Without a tab the whole line is
        // tried, and a failed parse counts as -1.
        window->speaker = BaseData::parseInteger(String(line.substring(0, tab < 0 ? line.length() : tab)));
    } catch (...) {
        window->speaker = -1;
    }
    // A failed parse arrives here as well, so such a line also takes the event stamp. With no game
    // record the -1 is left for the next step.
    if (window->speaker == -1) {
        window->speaker = app->gameRecord != nullptr ? app->gameRecord->ints.at(GameInt::EVENT_STAMP) : -1;
    }
    if (window->speaker == -1) {
        window->speaker = 0;
    }
    return window;
}

SubFormRequest* SubScreenStandIns::createEventMessage(const String& message, const String& values)
{
    return standIn(*this, MODE_OF_ITS_OWN, "event message", String(fillPlaceholders(message, values)), -1);
}

SubFormRequest* SubScreenStandIns::createTextEntry(int news, const String& values)
{
    AppData* app = AppData::getInstance();
    // A negative entry becomes a huge size_t, so at() raises for it too.
    const String& text = app->newsTexts.at(static_cast<size_t>(news));
    return standIn(*this, SubFormRequest::NEWS_TEXT, "news", app->replaceName(text, values), news);
}

SubFormRequest* SubScreenStandIns::createWithParam(int param)
{
    SubFormRequest* screen = make(SubFormRequest::WAIT_SCREEN, {});
    screen->delayFrames = param;
    return screen;
}
