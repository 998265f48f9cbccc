/*
 * Builds touch options through factories that all go through fresh(), so each result is already on
 * the static object list before its fields are set. The setters return the option itself, so calls
 * can be chained onto a factory.
 */
#include "engine/touch/TouchOption.h"

#include "core/GlobalObjects.h"

namespace {

// A new option kept alive until the end of the frame.
TouchOption* fresh() {
    auto* option = new TouchOption();
    addStatic(option);
    return option;
}

} // namespace

// With flags at 0 a component using the option falls into precedence class 1.
void TouchOption::init() {
    flags = 0;
    stepX = 0;
    stepY = 0;
    mask = 0;
    grid.clear();
    values.clear();
    hitMargin.clear();
    param.clear();
}

TouchOption* TouchOption::create() {
    return fresh();
}

TouchOption* TouchOption::create(int flags) {
    TouchOption* o = fresh();
    o->flags = flags;
    return o;
}

// Two integers are drag steps; flags need the one-argument or three-argument form.
TouchOption* TouchOption::create(int stepX, int stepY) {
    return create(stepX, stepY, 0);
}

TouchOption* TouchOption::create(int stepX, int stepY, int flags) {
    TouchOption* o = fresh();
    o->stepX = stepX;
    o->stepY = stepY;
    o->flags = flags;
    return o;
}

TouchOption* TouchOption::create(int x, int y, int width, int height, int columns, int rows) {
    return create(x, y, width, height, columns, rows, 0);
}

TouchOption* TouchOption::create(int x, int y, int width, int height, int columns, int rows, int flags) {
    TouchOption* o = fresh();
    // This order is what gridAt indexes: 4 is columns and 5 is rows.
    o->grid = {x, y, width, height, columns, rows};
    o->flags = flags;
    return o;
}

TouchOption* TouchOption::create(const std::vector<int>& values) {
    TouchOption* o = fresh();
    o->values = values;
    return o;
}

TouchOption* TouchOption::setFlags(int value) {
    flags = value;
    return this;
}

// Replaces the whole list, so a second call does not append.
TouchOption* TouchOption::setParam(int value) {
    param = {value};
    return this;
}

TouchOption* TouchOption::setHitMargin(int m1, int m2, int m3, int m4) {
    hitMargin = {m1, m2, m3, m4};
    return this;
}

// Flags, steps and mask also keep their values.
void TouchOption::clearLists() {
    grid.clear();
    values.clear();
    hitMargin.clear();
}
