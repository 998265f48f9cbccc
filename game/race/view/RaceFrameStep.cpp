// One simulation step of the race day in states 0 to 3: the wait for the
// loader, the start sequence, the player's keys, the racers (through the race
// core) with the finishes and the camera, and the result phase.

#include <climits>

#include "core/Easing.h"
#include "core/Thread.h"
#include "engine/app/Canvas.h"
#include "engine/app/KeyState.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/Map.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kRaceMusic = 3;
constexpr int kBeepSound = 11;
constexpr int kStartSound = 12;
// Run before the start when the player has two cars.
constexpr int kTwoCarsEvent = 272;
constexpr int kTwoCarsCountdown = 960;
constexpr int kCaptionAura = 19;
constexpr int kAuraMark = 21;
constexpr int kAuraMarkFrames = 20;
constexpr float kAuraSpeedCap = 12.0f;
// Steps after the followed racer's finish before the view moves on.
constexpr int kAutoFollowSteps = 80;
// The finish-line animation of one finish lasts 14 steps.
constexpr int kFinishFrames = 12;

// A driver index outside the character list, such as -1, yields no character and counts as no
// aura, so callers need not check it first.
bool holdsAura(AppData* app, const Human* racer) {
    const int d = racer->driver;
    const Character* driver = d >= 0 && d < app->characters.length ? app->characters.get(d) : nullptr;
    return driver != nullptr && driver->aura != -1;
}

} // namespace

void RaceForm::stepFrame(int subStep) {
    // While loadPack is set, a step does nothing but move the loading animation. The pack is
    // deleted once the thread no longer holds this form, and that step returns as well, so the
    // simulation begins one step later.
    if (loadPack != nullptr) {
        if (Seb* band = spriteBank(loadPack, 0)) band->nextFrame();
        stateFrame = (stateFrame + 1) % 4;
        if (Thread::getInstance()->contains(this)) return;
        delete loadPack;
        loadPack = nullptr;
        return;
    }
    if (Thread::getInstance()->contains(this)) return;

    if (state == RACING) appData->playBgm(kRaceMusic);
    stateFrame = nextCount(stateFrame);
    if (subStep == 1 && !appData->isCurrentForm(this)) return;
    if (state == START || (state == RACING && subStep == 0)) stepPanel();
    appData->ageTimedEffects();
    appData->stepEffects();
    stepStart();
    if (state == START || state == RACING) stepKeys(subStep);

    if (state == START) {
        panFrame += 1;
        if (Human* racer = followedRacer()) {
            centreViewOn(ease(panEnd[0], static_cast<int>(racer->x), 20, panFrame, 80),
                         ease(panEnd[1], static_cast<int>(racer->y), 20, panFrame, 80));
        }
        stepPhase();
    } else if (state == PRE_RACE) {
        stepPhase();
    } else {
        // stepRacers ends with its own stepPhase, so the phase advances once whichever branch is
        // taken.
        stepRacers(subStep);
    }

    // The front entry alone ages, so finishes close together play one after another. An entry is
    // queued at 0 and popped on the step that finds it at 13, its fourteenth.
    if (!day.finishQueue.empty()) {
        const int before = day.finishQueue.front();
        day.finishQueue.front() = before + 1;
        if (before > kFinishFrames) day.finishQueue.pop_front();
    }
    if (state == RACING) {
        Human* racer = followedRacer();
        if (racer != nullptr && !racer->wrecked && !racer->finished && holdsAura(appData, racer)) {
            const NumArray<int>* labels = stateLabels.elementAt(state);
            setSoftLabels(*AppData::softKeyCaptions.slots.at(kCaptionAura),
                          *AppData::softKeyCaptions.slots.at(static_cast<size_t>(labels->values[1])));
        } else {
            applyStateLabels(state);
        }
    }
}

// bannerKind goes from 0 (a short wait) to 1 (the countdown), 2 (the start banner) and -1
// (nothing). The tests follow one another without else, so a new kind already takes its first step
// in the call that sets it.
void RaceForm::stepStart() {
    if (bannerKind == 0) {
        bannerTimer += 1;
        if (bannerTimer > 4) {
            bannerKind = 1;
            bannerTimer = 0;
            countdown = 0;
        }
    }
    if (bannerKind == 1) {
        const int old = countdown;
        countdown += COUNTDOWN_STEP;
        // This is a test for equality, so the count must land on exactly 960 for the event to run.
        if (countdown == kTwoCarsCountdown && day.core.players.size() > 1 &&
            !appData->isEventDone(kTwoCarsEvent)) {
            appData->runEvent(kTwoCarsEvent, String(""), nullptr);
        } else if (countdown / 1000 == COUNTDOWN_START / 1000) {
            bannerKind = 2;
            bannerTimer = 0;
            setState(RACING);
            day.core.startClocks();
            appData->playSe(kStartSound);
        } else if (old / 1000 != countdown / 1000) {
            // Comparing whole thousands gives one beep per thousand passed: going from 960 to 1000
            // turns 0 into 1. The starting thousand is caught by the branch above and plays the
            // start sound instead.
            appData->playSe(kBeepSound);
        }
    }
    if (bannerKind == 2) {
        bannerTimer += 1;
        if (bannerTimer > 19) bannerKind = -1;
    }
}

void RaceForm::stepKeys(int subStep) {
    if (subStep == 0) {
        const int n = static_cast<int>(day.core.players.size());
        const int before = selectedRacer;
        // The n > 0 test keeps the modulo from dividing by zero. Adding n - 1 steps left without a
        // negative index: with two players, left from 0 gives (0 + 2 - 1) % 2 = 1.
        if (panelState == 2 && n > 0) {
            if (canvas->isKeyRepeat(KeyState::kLeft))
                selectedRacer = (selectedRacer + n - 1) % n;
            else if (canvas->isKeyRepeat(KeyState::kRight))
                selectedRacer = (selectedRacer + 1) % n;
        }
        if (selectedRacer != before) selectRacer(selectedRacer);
        Human* racer = followedRacer();
        if (state == RACING && racer != nullptr && !racer->wrecked && !racer->finished &&
            appData->isSoftKeyPressed(kCaptionAura, KEY_RACER) && holdsAura(appData, racer)) {
            appData->characters.get(racer->driver)->useAura(Human::RACE_AURA);
            racer->showMark(kAuraMark, kAuraMarkFrames);
            // The aura lifts the speed to the top speed, but to no more than 12, and leaves a
            // faster racer alone: with a top speed of 15, a speed of 10 becomes 12 and one of 13
            // stays.
            const float boost = std::min(kAuraSpeedCap, racer->getTopSpeed());
            if (boost > racer->speed) racer->speed = boost;
        }
    }
    raceClock = raceClock == INT_MAX ? INT_MAX : raceClock + 1;
}

void RaceForm::selectRacer(int index) {
    selectedRacer = index;
    Human* racer = followedRacer();
    // stepRacers centres on lastX and lastY for a finished racer, so they are moved to the start
    // position, where the view then rests.
    if (racer->finished && appData->map != nullptr) {
        racer->lastX = appData->map->startPosition.getX();
        racer->lastY = appData->map->startPosition.getZ();
    }
    centreViewOn(getFollowPoint());
    autoFollow = false;
    autoFollowFrames = 0;
    if (day.core.players.size() > 1) {
        panelState = 0;
        panelSide = panelSide == 0 ? 1 : 0;
    }
}

void RaceForm::stepRacers(int subStep) {
    runActionQueue();
    if (subStep == 0) {
        for (int bank : {0, 1})
            if (Seb* seb = spriteBank(appData->comPack, bank)) seb->nextFrame();
    }
    const int n = static_cast<int>(day.core.players.size());
    if (autoFollow) {
        autoFollowFrames += 1;
        // If the next racer has finished or is wrecked, the view stays and the same test is
        // repeated on the following steps, because neither the flag nor the counter is reset here.
        if (autoFollowFrames > kAutoFollowSteps && n > 1) {
            const int next = (selectedRacer + 1) % n;
            const Human* other = day.core.players[static_cast<size_t>(next)];
            if (!other->finished && !other->wrecked) {
                selectedRacer = next;
                centreViewOn(getFollowPoint());
            }
        }
    }

    day.core.racing = state == RACING;
    const bool over = day.core.step();
    const Human* followed = followedRacer();
    for (const Human* h : day.core.finishedInStep) {
        day.finishQueue.push_back(0);
        if (h == followed) {
            autoFollow = true;
            autoFollowFrames = 0;
        }
    }
    // The pointer is dropped once its figure has left the list, so that later code does not follow
    // a figure that is gone.
    if (popupFigure != nullptr && appData->humans.indexOf(popupFigure) < 0) popupFigure = nullptr;
    if (followCamera && followed != nullptr) {
        if (!followed->finished)
            centreViewOn(getFollowPoint());
        else
            centreViewOn(static_cast<int>(followed->lastX), static_cast<int>(followed->lastY));
    }
    if (state == RACING && over) finishRace();
    stepPhase();
}
