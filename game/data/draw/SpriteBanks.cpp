/*
 * Finds sprite banks in a resource pack and answers questions about their frames, tracks and
 * bounds, or draws them. The pack functions go through spriteBank, which turns a missing pack or a
 * bad index into null, so they can answer with -1, false, an empty list or no drawing. The last
 * functions reach the game's form stack through the installed hooks and give null, false or 0
 * without it; its frame counter can serve as a clock for animation.
 */
#include "game/data/draw/SpriteBanks.h"

#include "engine/app/GameHooks.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"

Seb* spriteBank(ResourceManager* pack, int bank)
{
    if (pack == nullptr || bank < 0 || bank >= pack->sebs.length) {
        return nullptr;
    }
    return pack->sebs.get(bank);
}

int spriteFrameCount(ResourceManager* pack, int bank)
{
    const Seb* seb = spriteBank(pack, bank);
    return seb != nullptr ? seb->getFrameCount() : -1;
}

int spriteFrameAt(ResourceManager* pack, int bank, long long counter)
{
    const int frames = spriteFrameCount(pack, bank);
    // Catches an empty bank as well as a missing one, as the remainder below would otherwise
    // divide by zero.
    if (frames <= 0) {
        return -1;
    }
    // The second remainder brings negative counters into range: with 8 frames, -1 gives -1, then
    // 7, and the result is 7.
    return static_cast<int>((counter % frames + frames) % frames);
}

int spriteCurrentFrame(ResourceManager* pack, int bank)
{
    const Seb* seb = spriteBank(pack, bank);
    return seb != nullptr ? seb->getCurrentFrame() : -1;
}

std::vector<SebTrackState> spriteTrackStates(ResourceManager* pack, int bank, int frame)
{
    std::vector<SebTrackState> tracks;
    Seb* seb = spriteBank(pack, bank);
    if (seb == nullptr) {
        return tracks;
    }
    for (const Seb::Record& s : seb->evaluate(frame)) {
        SebTrackState t;
        if (s.size() >= Seb::kFields) {
            t.kind = s[Seb::kKind];
            t.width = s[Seb::kWidth];
            t.height = s[Seb::kHeight];
            t.offsetY = s[Seb::kOffY];
            t.offsetX = s[Seb::kOffX];
        }
        // A record that is too short still adds a default state, so that positions in the list
        // match the track numbers.
        tracks.push_back(t);
    }
    return tracks;
}

bool spriteFrameBounds(ResourceManager* pack, int bank, int frame, std::array<int, 4>& bounds)
{
    const Seb* seb = spriteBank(pack, bank);
    // On failure bounds is left as the caller had it.
    if (seb == nullptr || frame < 0 || frame >= seb->getFrameCount()) {
        return false;
    }
    const std::array<int16_t, 4>& b = seb->getFrameBounds(frame);
    bounds = {b[0], b[1], b[2], b[3]};
    return true;
}

void drawSpriteFrame(Graphics* g, Seb* bank, Ary<Image>* images, int frame, int x, int y, int track)
{
    if (bank == nullptr || frame < 0 || frame >= bank->getFrameCount()) {
        return;
    }
    bank->drawTrack(g, static_cast<float>(x), static_cast<float>(y), images, frame, track);
}

void drawSpriteFrame(Graphics* g, ResourceManager* pack, int bank, int frame, int x, int y, int track)
{
    drawSpriteFrame(g, spriteBank(pack, bank), pack != nullptr ? &pack->images : nullptr, frame, x, y, track);
}

FormManager* gameFormManager()
{
    return hasGameHooks() ? gameHooks().formManager() : nullptr;
}

bool isTopForm(FormBase* form)
{
    FormManager* forms = gameFormManager();
    return form != nullptr && forms != nullptr && forms->getCurrentForm() == form;
}

long long gameFrameCounter()
{
    FormManager* forms = gameFormManager();
    return forms != nullptr ? forms->getFrameCounter() : 0;
}
