#pragma once

#include <ostream>
#include <vector>

#include "engine/app/TouchRecord.h"
#include "engine/forms/FormBase.h"

// A test form that reports on its stream what reached it: its life-cycle
// steps, every touch record, resumes and its background steps. It paints a
// mark at each touched point, coloured by the touch's action, in the game
// view.
class ReportForm : public FormBase {
  public:
    static constexpr unsigned kBackground = 0x102018;
    static constexpr int kMarkSize = 12;
    static constexpr int kBackgroundSteps = 3;

    explicit ReportForm(std::ostream& out);
    ~ReportForm() override;

    int init() override;
    int update() override;
    int resume() override;
    int release() override;
    int run() override;
    void paint(Graphics* g) override;

    // The mark colour of an action: began, ended, cancelled, moved.
    static unsigned markColour(int action);

  private:
    struct Mark {
        int x;
        int y;
        unsigned colour;
    };

    std::ostream& out_;
    std::vector<TouchRecord> pending_;
    std::vector<Mark> marks_;
    int updates_ = 0;
    int paints_ = 0;
    int steps_ = 0;
};
