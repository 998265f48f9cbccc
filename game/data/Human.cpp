#include "game/data/Human.h"

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/data/AppData.h"
#include "game/data/BaseData.h"
#include "game/data/SaveBlock.h"

#include <bit>
#include <memory>

CarData* Human::getCarData() const
{
    if (kind != 1) {
        return nullptr;
    }
    Ary<CarData>& bodies = AppData::getInstance()->carBodies;
    const int slot = id % 1000;
    return slot >= 0 && slot < bodies.length ? bodies.get(slot) : nullptr;
}

Character* Human::getCharacter() const
{
    if (kind != 0) {
        return nullptr;
    }
    Ary<Character>& people = AppData::getInstance()->characters;
    return id >= 0 && id < people.length ? people.get(id) : nullptr;
}

void Human::makeActionList(int dx, int dy)
{
    pixelX = static_cast<int>(x);
    pixelY = static_cast<int>(y);
    actionRows[0] = {2, -1, pixelY * 100, 0, 0, pixelX + dx, pixelY + dy, 0, -1};
    actionCount = 1;
}

void Human::setMark(int kind, int frames, bool second)
{
    if (mark2Elapsed >= mark2Frames) {
        mark2Kind = -1;
    }
    if (markElapsed >= markFrames) {
        markKind = -1;
    }
    if (second) {
        if (AppData::isMarkAtLeast(kind, mark2Kind)) {
            mark2Kind = kind;
            mark2Frames = frames;
            mark2Elapsed = 0;
        }
    } else if (AppData::isMarkAtLeast(kind, markKind)) {
        markKind = kind;
        markFrames = frames;
        markElapsed = 0;
        markDelay = 0;
    }
}

bool Human::finishFrame(int /*target*/)
{
    if (markKind != -1) {
        const bool waited = markDelay < 1;
        --markDelay;
        if (waited && ++markElapsed >= markFrames) {
            markKind = -1;
        }
    }
    return true;
}

void Human::showMark(int kind, int frames, int delay)
{
    setMark(kind, frames, false);
    markDelay = delay;
}

void Human::save(OutputStream* out)
{
    writeInt(out, kind);
    writeInt(out, id);
    Vector<NumArray<int>> lists;
    lists.addElement(new NumArray<int>(std::vector<int>{serial, group, AppData::getInstance()->indexOfCar(car),
        driver, face, colour, drawFlags, option, layoutValue, action1, action2, motion, direction, markKind,
        markFrames, markValue}));
    lists.addElement(new NumArray<int>(std::vector<int>{std::bit_cast<int>(x), std::bit_cast<int>(y)}));
    lists.addElement(new NumArray<int>(balloon));
    AppData::writeIntArrays(out, &lists);
}

void Human::load(InputStream* in)
{
    kind = saveblock::readInt32(in);
    id = saveblock::readInt32(in);
    std::unique_ptr<Vector<NumArray<int>>> lists(AppData::readIntArrays(in));
    auto list = [&lists](int i) {
        static const std::vector<int> none;
        return i < lists->size() && lists->elementAt(i) != nullptr ? lists->elementAt(i)->values : none;
    };
    const std::vector<int> fields = list(0);
    int* targets[] = {&serial, &group, &carPlace, &driver, &face, &colour, &drawFlags, &option, &layoutValue,
        &action1, &action2, &motion, &direction, &markKind, &markFrames, &markValue};
    for (size_t i = 0; i < std::size(targets); ++i) {
        *targets[i] = BaseData::valueAt(fields, static_cast<int>(i));
    }
    const std::vector<int> position = list(1);
    x = std::bit_cast<float>(BaseData::valueAt(position, 0));
    y = std::bit_cast<float>(BaseData::valueAt(position, 1));
    balloon = list(2);
    balloon.resize(BALLOON_VALUES, 0);
    crew = nullptr;
    car = nullptr;
}
