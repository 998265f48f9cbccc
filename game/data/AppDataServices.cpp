/*
 * Offers services for soft keys, banner notices, the form stack, sound and the end of sponsor
 * contracts. A notice is a list of a text, a number record and an extra object: addNotice queues
 * it, stepNotices ages it and drops it once its time is up. The form functions go through forms(),
 * so they work on whichever stack is in use.
 */
#include "game/data/AppData.h"

#include "game/data/EngineHooks.h"
#include "game/data/SubFormRequest.h"


namespace {

const int FIRST_SOFT_KEY = 1 << 21;
const int SECOND_SOFT_KEY = 1 << 22;
const int BGM_VOLUME = 3;

// Fields of a notice's record.
const int AGE = 0;
const int DURATION = 2;
const int TAG = 3;
const int DELAY = 4;
// The fields follow the order in addNotice: age, kind, duration, tag, delay, slide, person.
const int RECORD_FIELDS = 7;
// Frames a banner takes to open and to close.
const int OPENING_AND_CLOSING = 16;

// Relies on the order in which addNotice fills a notice: text, record, extra.
NumArray<int>* noticeRecord(Vector<Object>* notice)
{
    return dynamic_cast<NumArray<int>*>(notice->elementAt(1));
}

} // namespace

// A soft key counts only while its label shows the caption asked for; keyMask counts whatever the
// labels say.
bool AppData::isSoftKeyPressed(int captionIndex, int keyMask)
{
    EngineHooks& hooks = engineHooks();
    const String& caption = *softKeyCaptions.slots.at(static_cast<size_t>(captionIndex));
    if (hooks.getSoftLabel1().text == caption.text && hooks.isKeyPressed(FIRST_SOFT_KEY)) {
        return true;
    }
    if (hooks.isKeyPressed(keyMask)) {
        return true;
    }
    if (hooks.getSoftLabel2().text == caption.text && hooks.isKeyPressed(SECOND_SOFT_KEY)) {
        return true;
    }
    // Finds nothing when the first test took the bits.
    return hooks.isKeyPressed(keyMask);
}

void AppData::addNotice(
    int kind, const String& text, int tag, int start, int duration, int delay, bool slide, int person, Object* extra)
{
    for (int i = 0; i < notices.size(); ++i) {
        Vector<Object>* queued = notices.elementAt(i);
        const auto* queuedText = dynamic_cast<String*>(queued->elementAt(0));
        if (queuedText != nullptr && queuedText->text == text.text) {
            // A text already queued is not queued twice. It can only be turned back: at age 30 a
            // start of -1 makes it begin again, while a start above 30 changes nothing.
            int& age = noticeRecord(queued)->values[AGE];
            if (start < age) {
                age = start;
            }
            // Not kept: an extra object that nobody else holds goes.
            Vector<Object> dropped;
            dropped.addElement(extra);
            return;
        }
    }
    auto* notice = new Vector<Object>();
    notice->addElement(new String(text.text));
    notice->addElement(new NumArray<int>(RECORD_FIELDS, start, kind, duration, tag, delay, slide ? 1 : 0, person));
    notice->addElement(extra);
    notices.addElement(notice);
}

void AppData::ageTimedEffects()
{
    for (int i = timedEffects.size() - 1; i >= 0; --i) {
        NumArray<int>* effect = timedEffects.elementAt(i);
        // The null and empty tests must come before the count is touched. An effect goes when its
        // count reaches 21.
        if (effect == nullptr || effect->values.empty() || ++effect->values[0] > 20) {
            timedEffects.removeElementAt(i);
        }
    }
}

// Starts at age -1 and goes when the age passes 44 + 16, so it lasts 62 calls of stepNotices.
void AppData::queueMessage(int kind, const String& text)
{
    addNotice(kind, text, -1, -1, 44, 0, true, -1, nullptr);
}

void AppData::queueNotice(int kind, const String& text, int tag, int start, int duration, int delay)
{
    addNotice(kind, text, tag, start, duration, delay, true, -1, nullptr);
}

void AppData::stepNotices()
{
    for (int i = notices.size() - 1; i >= 0; --i) {
        std::vector<int>& record = noticeRecord(notices.elementAt(i))->values;
        // The age stands still until the delay has run down: with a delay of 3 it first grows on
        // the third call. Delays of 0 and 1 act alike.
        record[DELAY] -= 1;
        if (record[DELAY] < 1) {
            record[AGE] += 1;
            if (record[AGE] > record[DURATION] + OPENING_AND_CLOSING) {
                notices.removeElementAt(i);
            }
        }
    }
}

void AppData::removeNoticesByTag(int tag)
{
    for (int i = notices.size() - 1; i >= 0; --i) {
        if (noticeRecord(notices.elementAt(i))->values[TAG] == tag) {
            notices.removeElementAt(i);
        }
    }
}

void AppData::clearNotices()
{
    notices.removeAllElements();
}

FormStack& AppData::forms()
{
    FormStack* installed = installedFormStack();
    return installed != nullptr ? *installed : standInForms;
}

bool AppData::isCurrentForm(GameForm* form)
{
    return forms().getCurrentForm() == form;
}

void AppData::openFormAboveActive(GameForm* form)
{
    FormStack& stack = forms();
    stack.showForm(stack.getActiveForm(), form);
}

bool AppData::closeFlaggedSubForms()
{
    FormStack& stack = forms();
    // The stack as it was: a release may open further forms.
    Vector<GameForm> shown;
    for (int i = 0; i < stack.getFormCount(); ++i) {
        shown.addElement(stack.getForm(i));
    }
    for (int i = shown.size() - 1; i >= 0; --i) {
        GameForm* form = shown.elementAt(i);
        auto* screen = dynamic_cast<SubFormRequest*>(form);
        if (form->getId() == SubFormRequest::FORM_ID && screen != nullptr && screen->isModeFlagSet()) {
            stack.closeForm(form);
        }
    }
    // The result is the same whether or not a form was closed.
    return true;
}

bool AppData::isSeSlotPlaying(int id)
{
    return engineHooks().isSoundEffectPlaying(id);
}

void AppData::stopAllSe()
{
    engineHooks().stopAllSoundEffects();
}

void AppData::restoreBgmVolume()
{
    if (currentBgm < 0) {
        return;
    }
    // A negative value means that no volume has been chosen yet. The setting is read once here and
    // then kept, so a later change to the setting alone has no effect on this call.
    if (appliedBgmVolume < 0) {
        appliedBgmVolume = settingsRecord.ints.at(BGM_VOLUME);
    }
    engineHooks().setBackGroundMusicVolume(appliedBgmVolume);
}

void AppData::playSeMuted(int id)
{
    engineHooks().duckMusicForEffect(id);
    playSe(id);
}

int AppData::markClass(int mark)
{
    // Passed through, so that it stays distinct from the 0 of ordinary marks.
    if (mark == -1) {
        return -1;
    }
    if (mark == 6 || (mark >= 14 && mark <= 19)) {
        return 100;
    }
    return mark == 23 ? 1 : 0;
}

void AppData::simulateRaceDayEntry()
{
    if (gameRecord == nullptr) {
        return;
    }
    const int entry = gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX);
    if (entry >= 0 && entry < entries.length && entries.get(entry) != nullptr) {
        entries.get(entry)->simulateRace();
    }
}

void AppData::toIntVector(std::vector<int>& out, Vector<Integer>* list)
{
    out.clear();
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        Integer* number = list->elementAt(i);
        // An empty place becomes 0, so positions in out match those in the list.
        out.push_back(number != nullptr ? number->value : 0);
    }
}

void AppData::toIntVectorDirect(std::vector<int>& out, Vector<Integer>* list)
{
    toIntVector(out, list);
}

void AppData::endSponsorContract(SponsorData* s)
{
    if (s == nullptr) {
        return;
    }
    // Runs backwards so that a removal does not make the loop skip an entry; repeated ids all go.
    for (int i = contractedSponsors.size() - 1; i >= 0; --i) {
        Integer* id = contractedSponsors.elementAt(i);
        if (id != nullptr && id->value == s->id) {
            contractedSponsors.removeElementAt(i);
        }
    }
    s->coolDownWeeks = random(5) + 4;
    s->periodPoints = 0;
    s->monthsContracted = 0;
    // Script step 17 offers only sponsors in state 0, so this one is left out while it stays in
    // state 1.
    s->setState(1);
}
