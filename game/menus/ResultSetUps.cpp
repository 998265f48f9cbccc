// The set-up of the work and level-up results (68 to 72): the counters of
// the work results, the rows {parameter, before, after} of the improvement
// and level-up results, and for 71 and 72 the gains themselves, applied to
// the car body and to every car of the garage built on it.
#include <vector>

#include "core/Ary.h"
#include "core/NumArray.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeMachine = 68;
constexpr int kModeFitting = 69;
constexpr int kModePart = 70;
constexpr int kModeBody = 71;
constexpr int kModeLevels = 72;
// The stage picture of the results.
constexpr int kResultPicture = 2;
constexpr int kPictureSlots = 3;
constexpr int kFirstPartImprovement = 261;
constexpr int kSlotPercent = 3;

using Rows = std::vector<std::vector<int>>;

// The body's value of parameter p raised by gain, and that of every car of
// the garage built on it.
void raiseBody(AppData* app, CarData* body, int p, int gain) {
    body->params.at(static_cast<size_t>(p)) += gain;
    for (Car* car : app->cars.data)
        if (car != nullptr && car->bodyIndex == body->id) car->params.at(static_cast<size_t>(p)) += gain;
}

// Rows {i, before, 0} of the body's fifteen values.
Rows bodyRowsBefore(CarData* body) {
    Rows rows;
    for (int i = 0; i < CarData::PARAM_COUNT; ++i)
        rows.push_back({i, BaseData::valueAt(body->params, i), 0});
    return rows;
}

// The rows of the four improvable parameters, their after values now.
Rows mainRowsAfter(CarData* body, Rows rows) {
    Rows kept;
    for (int p : CarData::upgradableParams.values) {
        std::vector<int> row = rows.at(static_cast<size_t>(p));
        row[2] = BaseData::valueAt(body->params, p);
        kept.push_back(row);
    }
    return kept;
}

// The listed parameters whose value before or after is not 0.
Rows partRows(PartsData* part, int expBefore, int upgradeBefore) {
    std::vector<int> before(PartsData::PARAM_COUNT, 0);
    std::vector<int> after(PartsData::PARAM_COUNT, 0);
    part->getParams(true, expBefore, upgradeBefore, before);
    part->getParams(true, part->expLevel, part->upgradeLevel, after);
    Rows rows;
    for (int i = 0; i < PartsData::PARAM_COUNT; ++i) {
        const int b = BaseData::valueAt(before, i);
        const int a = BaseData::valueAt(after, i);
        if ((b != 0 || a != 0) && PartsData::CAR_PARAM_MAP[i][1] != 0) rows.push_back({i, b, a});
    }
    return rows;
}

Ary<NumArray<int>>* tableOf(const Rows& rows) {
    auto* table = new Ary<NumArray<int>>(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        table->set(static_cast<int>(i), new NumArray<int>(rows[i]));
    return table;
}

void setUpMachine(SubForm& form, Car* car) {
    form.values = {0, 0, 0};
    form.values2 = {0, 0, 0};
    CarData* body = car->getCarData();
    int achieved = 0;
    int nominal = 0;
    for (int i = 0; i < 3; ++i) {
        achieved += car->params.at(static_cast<size_t>(i));
        nominal += body->getParam(car->driveType, i);
    }
    form.tabCursors = {achieved, nominal};
}

void setUpFitting(SubForm& form, Car* car) {
    const size_t n = form.tabScrollTops.size();
    form.values.assign(n, 0);
    form.values2.assign(n, 0);
    int sum = 0;
    for (int slot : form.tabScrollTops)
        sum += car->parts.at(static_cast<size_t>(slot)).at(kSlotPercent);
    form.tabCursors = {sum, static_cast<int>(n) * 100};
}

void setUpLevels(SubForm& form) {
    AppData* app = form.appData;
    form.objects2.removeAllElements();
    // The race hands the list over in rows and objects alike; a list given
    // in rows alone is copied, so that the update has its entries.
    const bool copyRows = form.objects.size() == 0;
    for (const std::vector<int>& item : form.rows) {
        const int kind = item.at(0);
        const int index = item.at(1);
        Rows rows;
        if (kind == 0) {
            CarData* body = app->carBodies.get(index);
            const Rows before = bodyRowsBefore(body);
            const std::vector<int> gains = body->getLevelGains(body->expLevel);
            for (size_t j = 0; j < CarData::upgradableParams.values.size(); ++j)
                raiseBody(app, body, CarData::upgradableParams.values[j],
                          BaseData::valueAt(gains, static_cast<int>(j)));
            rows = mainRowsAfter(body, before);
        } else {
            PartsData* part = app->parts.get(index);
            rows = partRows(part, part->expLevel - 1, part->upgradeLevel);
        }
        form.objects2.addElement(tableOf(rows));
        if (copyRows) form.objects.addElement(new NumArray<int>(3, kind, index, BaseData::valueAt(item, 2)));
    }
}

} // namespace

void CarScreens::setUpResult(SubForm& form) {
    AppData* app = form.appData;
    form.tabValues = {kResultPicture};
    form.resourceManagers = Ary<ResourceManager>(kPictureSlots);
    form.showPicture(0);
    switch (form.mode) {
    case kModeMachine:
        setUpMachine(form, app->groups.get(form.targetIndex)->car);
        break;
    case kModeFitting:
        setUpFitting(form, app->groups.get(form.targetIndex)->car);
        break;
    case kModePart: {
        PartsData* part = app->parts.get(form.targetIndex2);
        form.rows = partRows(part, part->expLevel, part->upgradeLevel - 1);
        if (!app->isEventDone(kFirstPartImprovement))
            app->runEvent(kFirstPartImprovement, String(""), nullptr);
        break;
    }
    case kModeBody: {
        CarData* body = app->carBodies.get(form.targetIndex2);
        const int k = form.targetIndex3;
        const int p = CarData::upgradableParams.values.at(static_cast<size_t>(k));
        const Rows before = bodyRowsBefore(body);
        const int gain =
            body->getUpgradeGain(k, BaseData::valueAt(body->upgradeLevels, k)) + body->lastUpgradeExtra;
        raiseBody(app, body, p, gain);
        form.rows = mainRowsAfter(body, before);
        break;
    }
    case kModeLevels:
        setUpLevels(form);
        break;
    default:
        break;
    }
}
