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
    intX = static_cast<int>(x);
    intY = static_cast<int>(y);
    const int depth = intY * 100;
    drawRecords.assign(1, std::vector<int>{2, -1, depth, 0, 0, intX + dx, intY + dy, 0, -1});
}

void Human::save(OutputStream* out)
{
    writeInt(out, kind);
    writeInt(out, id);
    Vector<NumArray<int>> lists;
    lists.addElement(new NumArray<int>(std::vector<int>{serial, groupIndex, AppData::getInstance()->indexOfCar(car),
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
    int* targets[] = {&serial, &groupIndex, &carPlace, &driver, &face, &colour, &drawFlags, &option, &layoutValue,
        &action1, &action2, &motion, &direction, &markKind, &markFrames, &markValue};
    for (size_t i = 0; i < std::size(targets); ++i) {
        *targets[i] = BaseData::valueAt(fields, static_cast<int>(i));
    }
    const std::vector<int> position = list(1);
    x = std::bit_cast<float>(BaseData::valueAt(position, 0));
    y = std::bit_cast<float>(BaseData::valueAt(position, 1));
    balloon = list(2);
    balloon.resize(BALLOON_VALUES, 0);
    group = nullptr;
    car = nullptr;
}
