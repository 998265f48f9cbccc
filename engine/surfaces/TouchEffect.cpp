/*
 * Ages, moves and draws one tap effect, with the clock as its only measure of progress. The
 * constructor stamps the start time; step moves the effect and reports its end, while draw derives
 * opacity and growth from the frame number and placement from the owner surface. The type decides
 * how data is read, and data that does not fit draws nothing.
 */
#include "engine/surfaces/TouchEffect.h"

#include "core/Ary.h"
#include "core/NumArray.h"
#include "core/SystemTime.h"
#include "engine/app/GameHooks.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/touch/SurfaceBase.h"
#include "engine/touch/TouchComponent.h"

TouchEffect::TouchEffect(SurfaceBase* owner, int type, float x, float y, TouchComponent* component,
                         Object* data) {
    // reset comes first because it would wipe the values set below. vx and vy stay 0, so the
    // effect stands still unless they are set from outside.
    reset();
    this->owner = owner;
    this->type = type;
    this->x = x;
    this->y = y;
    startTime = lastStep = currentTimeMillis();
    this->data = data;
    if (component != nullptr) componentKey = component->getKey();
}

TouchEffect::~TouchEffect() {
    letGo(this, data);
    data = nullptr;
}

void TouchEffect::reset() {
    owner = nullptr;
    x = y = vx = vy = 0;
    startTime = componentKey = lastStep = 0;
    type = 0;
    data = nullptr;
}

// Whole frames only: 0 to 49 ms is frame 0, and 120 ms is frame 2.
int TouchEffect::frame() const {
    return static_cast<int>(currentTimeMillis() - startTime) / kFrameMillis;
}

bool TouchEffect::step() {
    // The end comes with frame 8, 400 ms after the start; the position is then left as it was.
    if (frame() > kLifeFrames) return true;
    const long long now = currentTimeMillis();
    // Movement follows the time that really passed, not the number of calls: vx = 30 over 50 ms
    // adds 1.5 units.
    const double dt = static_cast<double>(now - lastStep) / 1000.0;
    x = static_cast<float>(x + vx * dt);
    y = static_cast<float>(y + vy * dt);
    lastStep = now;
    return false;
}

void TouchEffect::draw(Graphics* g) {
    if (g == nullptr || owner == nullptr) return;
    // The frame is read once so that opacity and growth agree. Frame 2 at owner scale 200 gives a
    // = 124 and grow = 10 pixels; left and top move back by 5, which keeps the picture centred as
    // it grows.
    const int f = frame();
    const int a = 160 - 18 * f;
    if (a <= 0) return;
    const float s = owner->getScale() / 100.0f;
    const float grow = static_cast<float>(f) * 2.5f * s;
    if (type == 0) {
        auto* parts = dynamic_cast<Ary<Object>*>(data);
        if (parts == nullptr || parts->length < 2) return;
        auto* image = dynamic_cast<Image*>(parts->get(0));
        auto* n = dynamic_cast<NumArray<float>*>(parts->get(1));
        if (image == nullptr || n == nullptr || n->length < 6) return;
        const std::vector<float>& v = n->values;
        const float left = owner->getX() + s * x - grow / 2;
        const float top = owner->getY() + s * y - grow / 2;
        g->setRenderMode(1, a, 255 - a);
        g->drawScaledRegion(image, left, top, s * v[0] + grow, s * v[1] + grow, static_cast<int>(v[2] + 0.5f),
                            static_cast<int>(v[3] + 0.5f), static_cast<int>(v[4] + 0.5f),
                            static_cast<int>(v[5] + 0.5f));
        // The mode is put back so that whatever is painted next does not inherit the fade.
        g->setRenderMode(0, 255, 0);
    } else if (type == 4) {
        auto* d = dynamic_cast<NumArray<int>*>(data);
        ResourceManager* group = gameHooks().effectResources();
        if (d == nullptr || d->length < 7 || group == nullptr || group->sebs.length <= 3) return;
        Seb* bank = group->sebs.get(3);
        if (bank == nullptr) return;
        const Seb::Record& part = bank->evaluateTrack(0, 0);
        if (static_cast<int>(part.size()) < Seb::kFields) return;
        // kind comes from the sprite data and serves as an index into the group's images, hence
        // the range check.
        const int kind = part[Seb::kKind];
        if (kind < 0 || kind >= group->images.length) return;
        Image* image = group->images.get(kind);
        if (image == nullptr) return;
        // The limit cuts the source and the drawn width alike, so a long sprite is cropped and not
        // squeezed: 60 wide with a limit of 40 shows its first 40.
        const int w = std::min(part[Seb::kWidth], d->values[5]);
        const int h = part[Seb::kHeight];
        const float left = owner->getX() + s * (x + static_cast<float>(d->values[1])) - grow / 2;
        const float top = owner->getY() + s * (y + static_cast<float>(d->values[2])) - grow / 2;
        g->setRenderMode(1, a, 255 - a);
        g->drawScaledRegion(image, left, top, s * static_cast<float>(w) + grow,
                            s * static_cast<float>(h) + grow, part[Seb::kSrcX], part[Seb::kSrcY], w, h);
        g->setRenderMode(0, 255, 0);
    }
}
