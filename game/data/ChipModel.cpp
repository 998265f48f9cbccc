/*
 * Turns one table row into a chip model and derives per-frame data from its sprite bank. The
 * constructor parses the columns and checks the flagged frames while the bank can be read; reset
 * then asks the bank again and builds the flags and layer rows from those same frames. Only the
 * state and the new marker are saved, so the derived arrays come from reset, not from load.
 */
#include "game/data/ChipModel.h"

#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/SaveBlock.h"

#include <algorithm>
#include <string>

namespace {

const int MARKER = -9;
const int NOTHING_SHOWN = -1;
const int UNMARKED_VALUE = 1500;

} // namespace

ChipModel::ChipModel(int lineIndex, String* line)
    : lineIndex(lineIndex)
{
    id = lineIndex;
    Columns c(line);
    id = c.integer(0);
    name = c.text(1);
    subName = c.text(2);
    value3 = c.integer(3);
    surface = c.integer(4);
    sebId = c.integer(5);
    value6 = std::max(valueAt(c.list(6), 0), 0);
    // Read as numbers, then every model is 1 x 1.
    c.integer(7);
    c.integer(8);
    width = 1;
    height = 1;
    value9 = c.integer(9);
    list10 = c.list(10);
    value11 = c.integer(11);
    text12 = c.text(12);
    list13 = c.list(13);
    flaggedFrames = c.list(14);
    flags = c.integer(15);
    const int frames = engineHooks().getSebFrameCount(getSebPack(), getSebBank());
    // A negative count means the bank cannot be read yet, so the frames go unchecked here and
    // reset filters them again.
    if (frames < 0) {
        return;
    }
    for (int f : flaggedFrames) {
        if (f < 0 || f >= frames) {
            const std::string bank = engineHooks().describeSeb(getSebPack(), getSebBank());
            throw "the flagged frame " + std::to_string(f) + " is outside the " + std::to_string(frames) +
                " frames of bank " + std::to_string(sebId) + (bank.empty() ? "" : " (" + bank + ")");
        }
    }
}

ResourceManager* ChipModel::getSebPack() const
{
    const std::vector<ResourceManager*>& packs = AppData::getInstance()->chipPacks;
    const int pack = sebId / 1000;
    // The sign needs its own test because -5 / 1000 truncates to pack 0. A sebId of 2013 means
    // pack 2, bank 13.
    if (sebId < 0 || pack >= static_cast<int>(packs.size())) {
        return nullptr;
    }
    return packs[static_cast<size_t>(pack)];
}

void ChipModel::reset()
{
    isNew = false;
    state = hasFlag(1) ? 1 : 0;
    EngineHooks& hooks = engineHooks();
    ResourceManager* pack = getSebPack();
    const int bank = getSebBank();
    const int frames = hooks.getSebFrameCount(pack, bank);
    // Without a bank, the flags and layers keep whatever they held before.
    if (frames < 0) {
        return;
    }
    frameFlags = BoolArray(Integer(frames));
    for (int f : flaggedFrames) {
        // A bank changed since the table loaded never gets a flag outside it.
        if (f >= 0 && f < frames) {
            frameFlags.set(f, true);
        }
    }
    frameLayers.assign(static_cast<size_t>(frames), {});
    for (int f = 0; f < frames; ++f) {
        const std::vector<SebTrackState> tracks = hooks.evaluateSeb(pack, bank, f);
        std::vector<std::vector<int>>& rows = frameLayers[static_cast<size_t>(f)];
        if (tracks.empty() || tracks[0].kind != MARKER) {
            rows.push_back({-1, UNMARKED_VALUE});
            continue;
        }
        // Tracks go in pairs, marker first; a last track without a partner is ignored. With k = 2
        // and a marker offset of 12, a visible track 3 gives the row {3, 1200}. A marked frame
        // whose odd tracks are all hidden ends with no rows.
        for (size_t k = 0; k + 1 < tracks.size(); k += 2) {
            const SebTrackState& shown = tracks[k + 1];
            if (shown.kind != NOTHING_SHOWN && shown.width * shown.height != 0) {
                rows.push_back({static_cast<int>(k) + 1, tracks[k].offsetY * 100});
            }
        }
    }
}

void ChipModel::save(OutputStream* out)
{
    writeInt(out, state);
    writeBoolean(out, isNew);
}

void ChipModel::load(InputStream* in)
{
    state = saveblock::readInt32(in);
    isNew = saveblock::readFlag(in);
}
