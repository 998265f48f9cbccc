// The factories of the dialogs and story windows, and the pictures of the
// event scene and the notices.
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/StringUtils.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/BaseData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeConversation = 0;
constexpr int kModeEventScene = 8;
constexpr int kModeNews = 12;
constexpr int kPictureCounters = 3;
// Sounds of the event scene's pictures 0 and 1.
constexpr int kPictureSounds[] = {5, 6};

// The conversation's text: three characters an update, in a box 172 wide
// (166 in English) and 60 high.
constexpr int kTalkRevealSpeed = 3000;
constexpr int kTalkWidth = 172;
constexpr int kTalkWidthEnglish = 166;
constexpr int kTalkHeight = 60;
constexpr int kTalkColour = 0x070707;
constexpr int kTalkLineSpacing = 4;

// The news text: 146 x 106, six lines of 18 pixels a page.
constexpr int kNewsWidth = 146;
constexpr int kNewsHeight = 106;
constexpr int kNewsColour = 0x252336;
constexpr int kNewsLineSpacing = 6;
constexpr int kNewsLinePitch = 18;
constexpr int kNewsLinesAPage = 6;

// The pieces of text between delimiter, each trimmed when trim is set,
// empty ones kept.
std::vector<String> piecesOf(const String& text, const char* delimiter, bool trim) {
    Ary<String>* pieces = split(text, String(delimiter), trim, false, false);
    std::vector<String> out;
    for (int i = 0; i < pieces->length; ++i)
        out.push_back(*pieces->get(i));
    return out;
}

// A text of the tables in the device language, its placeholders then filled
// from name.
String filled(AppData* app, const String& text, const String& name) {
    return app->replaceName(MyFormBase::localize(text, false), name);
}

// In English a name that holds at least one digit and one comma is an amount:
// its digits, in order, read as one number, shown as money in the player's
// currency. A name without both, or whose digits make no positive int, stays
// as it is.
String moneyOfDigits(const String& name) {
    const std::string& text = name.text;
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    if (digits.empty() || text.find(',') == std::string::npos) return name;
    try {
        const int value = boost::lexical_cast<int>(digits);
        if (value > 0) return MyFormBase::formatMoney(String("万円"), value);
    } catch (const boost::bad_lexical_cast&) {
        // Too many digits for an amount: the name as it is.
    }
    return name;
}

} // namespace

void SubForm::setMessage(const String& message, const String& buttons) {
    cursor = 0;
    posX = 0;
    posY = 0;
    title = message;
    choices.clear();
    const String list = buttons.text.empty() ? String("了解") : localize(buttons, false);
    for (const String& caption : piecesOf(list, "\t", true))
        choices.push_back(caption);
}

SubForm* SubForm::createConfirm(const String& message, const String& buttons) {
    auto* box = new SubForm();
    box->mode = MESSAGE_BOX;
    box->setMessage(message, buttons);
    return box;
}

SubForm* SubForm::createConfirmAt(const String& message, const String& buttons, int preselected) {
    SubForm* box = createConfirm(message, buttons);
    box->cursor = preselected;
    return box;
}

SubForm* SubForm::createMessageBox(const String& message) {
    return createConfirm(message, String(""));
}

void SubForm::showTalk(const String& entry) {
    AppData* app = appData != nullptr ? appData : AppData::getInstance();
    const std::vector<String> fields = piecesOf(entry, "\t", true);
    int who = BaseData::parseInteger(fields.at(0));
    if (who == -1) who = app->gameRecord != nullptr ? app->gameRecord->ints.at(GameInt::EVENT_STAMP) : -1;
    if (who == -1) who = 0;
    // The painter draws that person: one outside the table is refused here.
    (void)app->characters.get(who);
    speaker = who;
    nextTalk = BaseData::parseInteger(fields.at(1));
    pages.clear();
    for (size_t i = 2; i < fields.size(); ++i)
        pages.push_back(text.text.empty() ? localize(fields[i], false) : filled(app, fields[i], text));
    pageIndex = 0;
    textLayout->setText(pages.at(0));
}

SubForm* SubForm::createConversation(const String& entry, const String& name) {
    auto* window = new SubForm();
    window->mode = kModeConversation;
    window->text = localize(name);
    window->textLayout = new TextLayout(false);
    window->textLayout->setClipSize(isEnglish() ? kTalkWidthEnglish : kTalkWidth, kTalkHeight);
    window->textLayout->setRevealSpeed(kTalkRevealSpeed);
    window->textLayout->setColor(kTalkColour);
    window->textLayout->setLineSpacing(kTalkLineSpacing);
    try {
        window->showTalk(entry);
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

SubForm* SubForm::createConversation(int talk, const String& name) {
    const String* entry = AppData::getInstance()->talkLines.get(talk);
    if (entry == nullptr) throw std::out_of_range("no talk entry " + std::to_string(talk));
    return createConversation(*entry, name);
}

SubForm* SubForm::createEventScene(const String& message, const String& name) {
    AppData* app = AppData::getInstance();
    String shownName = localize(name);
    if (isEnglish()) shownName = moneyOfDigits(shownName);
    auto* scene = new SubForm();
    scene->mode = kModeEventScene;
    try {
        // Each page is "picture&caption"; the caption is looked up in the
        // device language before the name goes in.
        for (const String& page : piecesOf(message, "\t", true)) {
            const std::vector<String> fields = piecesOf(page, "&", false);
            scene->tabValues.push_back(BaseData::parseInteger(fields.at(0)));
            scene->tabTexts.push_back(filled(app, fields.at(1), shownName));
        }
    } catch (...) {
        delete scene;
        throw;
    }
    scene->values4.assign(kPictureCounters, 0);
    return scene;
}

SubForm* SubForm::createNewsWindow(int news, const String& name) {
    AppData* app = AppData::getInstance();
    const String body = filled(app, app->newsTexts.at(static_cast<size_t>(news)), localize(name));
    auto* window = new SubForm();
    window->mode = kModeNews;
    window->title = body;
    window->textLayout = new TextLayout(false);
    window->textLayout->setClipSize(kNewsWidth, kNewsHeight);
    window->textLayout->setColor(kNewsColour);
    window->textLayout->setLineSpacing(kNewsLineSpacing);
    window->textLayout->setText(body);
    window->textLayout->showAll();
    window->tab = 0;
    const int height = window->textLayout->getTextHeight();
    // Rounded up to whole pages; an empty text still has its one page.
    window->tabCount =
        std::max(1, ((height + kNewsLineSpacing) / kNewsLinePitch + kNewsLinesAPage - 1) / kNewsLinesAPage);
    return window;
}

void SubForm::showPicture(int page) {
    const int picture = tabValues.at(static_cast<size_t>(page));
    if (resourceManagers.get(picture) != nullptr) return;
    Ary<ResourceManager>& cache = spritePackCache();
    if (cache.get(picture) == nullptr) {
        const String images("img" + std::to_string(picture) + ".inf");
        const String banks("seb" + std::to_string(picture) + ".inf");
        const String sounds("");
        auto* pack = new ResourceManager(&images, &banks, &sounds);
        pack->name = String("com");
        try {
            pack->open(String("com"), false);
        } catch (...) {
            delete pack;
            throw;
        }
        cache.set(picture, pack);
    }
    // The other pictures leave the window but stay loaded in the cache, so
    // that a picture shown again is drawn at once.
    for (int slot = 0; slot < resourceManagers.length; ++slot)
        resourceManagers.set(slot, nullptr);
    resourceManagers.set(picture, cache.get(picture));
    animStep = 0;
    std::fill(values4.begin(), values4.end(), 0);
    if (mode == kModeEventScene && picture >= 0 && picture < 2)
        pendingSe = kPictureSounds[static_cast<size_t>(picture)];
}
