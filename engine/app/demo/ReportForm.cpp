/*
 * Logs the form's life cycle, touches and background steps, and paints a mark at each touched
 * point. init hooks the canvas's touch tap and adds the form to the thread scheduler. Touches then
 * wait in pending_ until update prints them and turns them into marks_, which paint reads.
 */
#include "engine/app/demo/ReportForm.h"

#include "core/Thread.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"

namespace {

const char* actionName(int action) {
    switch (action) {
    case 0:
        return "began";
    case 1:
        return "ended";
    case 2:
        return "cancelled";
    case 3:
        return "moved";
    default:
        return "?";
    }
}

} // namespace

ReportForm::ReportForm(std::ostream& out) : FormBase(90), out_(out) {}

ReportForm::~ReportForm() {
    Canvas* canvas = Canvas::getInstance(false);
    // The tap holds this form's address, so it has to be taken off before the form is gone.
    if (canvas != nullptr) canvas->setTouchTap(nullptr);
    out_ << "report: updates " << updates_ << " paints " << paints_ << "\n";
}

unsigned ReportForm::markColour(int action) {
    switch (action) {
    case 0:
        return 0x20E020;
    case 1:
        return 0xE02020;
    case 3:
        return 0xE0E020;
    default:
        return 0x808080;
    }
}

int ReportForm::init() {
    out_ << "report: init\n";
    Canvas::getInstance()->setTouchTap([this](const TouchRecord& record) { pending_.push_back(record); });
    Thread::getInstance()->add(this);
    return 1;
}

int ReportForm::update() {
    ++updates_;
    for (const TouchRecord& record : pending_) {
        out_ << "report: update " << updates_ << " touch";
        for (int i = 0; i < record.count; ++i) {
            out_ << " " << actionName(record.actions[i]) << " " << record.xPositions[i] << ","
                 << record.yPositions[i];
            marks_.push_back({static_cast<int>(record.xPositions[i]), static_cast<int>(record.yPositions[i]),
                              markColour(record.actions[i])});
        }
        out_ << "\n";
    }
    // Without this the same touches would be printed and marked again at the next update.
    pending_.clear();
    return 1;
}

int ReportForm::resume() {
    out_ << "report: resume after update " << updates_ << "\n";
    return 1;
}

int ReportForm::release() {
    out_ << "report: release\n";
    return 1;
}

int ReportForm::run() {
    ++steps_;
    out_ << "report: background step " << steps_ << "\n";
    // With kBackgroundSteps at 3, steps 1 and 2 return 0 and step 3 returns 1.
    return steps_ >= kBackgroundSteps ? 1 : 0;
}

void ReportForm::paint(Graphics* g) {
    // Counted before the null check, so a paint without a drawing context counts too.
    ++paints_;
    if (g == nullptr) return;
    g->setColor(static_cast<int>(kBackground));
    g->fillRect(0, 0, static_cast<float>(g->getScreenWidth()), static_cast<float>(g->getScreenHeight()));
    // Touches are in screen points; the form draws in the game view's units.
    GameView* view = GameView::getInstance();
    // The scale is a percentage. At 200 a unit is 2, so the 12 point mark is 6 units wide; with
    // the view at x 20, a touch at x 100 is centred on 40 and the mark's left edge is 37.
    const float unit = view->getScale() / 100.0f;
    const float size = static_cast<float>(kMarkSize) / unit;
    for (const Mark& m : marks_) {
        g->setColor(static_cast<int>(m.colour));
        g->fillRect((static_cast<float>(m.x) - view->getX()) / unit - size / 2,
                    (static_cast<float>(m.y) - view->getY()) / unit - size / 2, size, size);
    }
}
