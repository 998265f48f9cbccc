// The result panel over the race view in the result phases 3 to 11: the
// qualifying and the race tables (times, prize money), the season points,
// the sponsors' advertising with the spectators and the experience gained,
// with its opening, its rows sliding in one after another and the blinking
// arrow of a page that waits for a tap.

#include <algorithm>

#include "core/Easing.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/CircuitData.h"
#include "game/data/EntryData.h"
#include "game/data/PartsData.h"
#include "game/data/SponsorData.h"
#include "game/data/TeamData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/view/RaceForm.h"

namespace {

// Banks of the race pack.
constexpr int kBadge = 7;
constexpr int kBadgeDigits = 8;
constexpr int kRowStripe = 11;
constexpr int kTitleBar = 13;
constexpr int kArrows = 14;
constexpr int kContinueArrow = 2;
// Banks of the common pack.
constexpr int kIcons = 8;
constexpr int kCircuitIcons = 32;
constexpr int kSponsorMark = 48;
constexpr int kLevelUp = 56;
constexpr int kTopLevel = 58;
constexpr int kBestMark = 64;
constexpr int kExpGauge = 65;
constexpr int kSponsorGauge = 66;
constexpr int kCarBodyIcon = 31;
constexpr int kRaceFormId = 3;
// The pose of a row's figure: the small standing figure of a list row.
constexpr int kRowFigure = 0;
constexpr int kLeftTop = 0x11;
constexpr int kCentre = 2;
constexpr int kRight = 4;
constexpr int kBlack = 0x000000;
constexpr int kBlue = 0x0000ff;

// Tells whether some gain is still left to show; an empty list counts as none left.
bool anyPositive(const std::vector<int>& values) {
    return std::any_of(values.begin(), values.end(), [](int v) { return v > 0; });
}

} // namespace

// One flag per phase, indexed by the phase number: the panel is shown for indexes 3 to 11, where
// the flag is 1. A new phase in between would shift the meaning of every later entry.
const NumArray<int> RaceForm::resultPanelPhases(19, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0);

// Each row takes 16 pixels on top of a fixed frame of 56: ten rows give 216 and eight give 184.
int RaceForm::resultPanelHeight(int rows) {
    return 216 - (10 - rows) * 16;
}

// Centres the panel in a height of 240: ten rows start at 12 and eight at 28.
int RaceForm::resultPanelTop(int rows) {
    return (240 - resultPanelHeight(rows)) >> 1;
}

// The arrow stands for a page that has finished its own animation. The sponsor and experience
// pages hold it back while a gain is above zero, and the standings page waits until frame 100 and
// until its table has as many rows as the standings.
bool RaceForm::resultArrowShown() {
    switch (day.phase) {
    case RaceResults::PHASE_WAIT:
    case RaceResults::PHASE_PRIZE:
        return true;
    case RaceResults::PHASE_RACE_RESULT:
        return day.phaseFrame > 10;
    case RaceResults::PHASE_SPONSORS:
        return !anyPositive(results.sponsorGains);
    case RaceResults::PHASE_EXPERIENCE:
        return results.levelUps.has_value() && !anyPositive(results.expGains);
    case RaceResults::PHASE_STANDINGS:
        return day.phaseFrame > 99 && day.standingsTable.size() >= day.standingRows.size();
    default:
        return false;
    }
}

String RaceForm::resultPanelTitle() {
    const int phase = day.phase;
    const String eventName = day.event != nullptr ? localize(day.event->name) : String("");
    if (phase == RaceResults::PHASE_POINTS || phase == RaceResults::PHASE_STANDINGS)
        return format(String("<0> 年間ﾎﾟｲﾝﾄ順位"), eventName);
    if (phase == RaceResults::PHASE_SPONSORS) return localize(String("ｽﾎﾟﾝｻｰ 宣伝効果"));
    if (phase == RaceResults::PHASE_EXPERIENCE) return localize(String("経験値の取得"));
    std::string title;
    // The race number is added for events of more than one race and counts from one, so raceIndex
    // 1 gives "R2 ".
    if (day.event != nullptr && day.event->races.size() > 1)
        title = "R" + std::to_string(day.event->raceIndex + 1) + " ";
    const String circuitName = day.circuit != nullptr ? localize(day.circuit->name) : String("");
    title += format(String(state == RESULTS ? "<0> 決勝ﾚｰｽ結果" : "<0> 公式予選"), circuitName).text;
    return String(title);
}

void RaceForm::paintResultPanel(Graphics* g) {
    // Moves the origin for the whole panel, so both ways out of this method set it back to 0, 0.
    centreOrigin(g);
    const int phase = day.phase;
    // The range is tested before the flag is read, which lets a phase outside the table count as
    // hidden.
    const bool shown = phase >= 0 && phase < resultPanelPhases.length && resultPanelPhases.values[phase] == 1;
    panelShown = shown;
    if (!shown) {
        // The race form's layer stays see-through: the race image shows.
        FormManager* stack = gameFormManager();
        for (int k = 0; stack != nullptr && k < stack->getFormCount(); ++k)
            if (stack->getForm(k) != nullptr && stack->getForm(k)->getId() == kRaceFormId)
                g->setLayer(k, false);
        g->setOrigin(0, 0);
        return;
    }
    const int n = day.tableRows;
    // 100 stands for a fully open panel. While it opens, nothing is added for the first ten
    // frames, then one unit per frame, and the headers and row contents wait until frame 33.
    int rows = 100;
    bool header = true;
    if (phase == RaceResults::PHASE_PANEL) {
        const int t = day.phaseFrame;
        rows = t <= 10 ? 0 : t - 10;
        header = t >= 33;
    }
    const int full = resultPanelHeight(n);
    const int top = resultPanelTop(n);
    const int headerY = top + 40;
    // The height grows by 10 per unit from 30 and stops at the full size. At frame 15 it is 5 * 10
    // + 30 = 80; a ten-row panel reaches its 216 at frame 29.
    const int h = std::min(rows * 10 + 30, full);

    g->setRenderMode(1, 165, 90);
    const auto outline = [g](int rgb, int x, int y, int w, int hh) {
        g->setColor(rgb);
        g->drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(hh));
    };
    // Three nested outlines and a fill, each one pixel further in. The tests on h keep their
    // heights above zero.
    if (h > 0) outline(0x6c6c6c, 10, top, 219, h - 1);
    if (h > 2) outline(0x00cccc, 11, top + 1, 217, h - 3);
    if (h > 4) outline(0x0099cc, 12, top + 2, 215, h - 5);
    if (h > 6) {
        g->setColor(0x336699);
        g->fillRect(13, static_cast<float>(top + 3), 214, static_cast<float>(h - 6));
    }
    g->setRenderMode(0, 255, 0);
    ResourceManager* race = appData->racePack;
    ResourceManager* com = appData->comPack;
    drawSpriteFrame(g, race, kTitleBar, 0, 120, top + 4);

    // The title and the column headers.
    Font* font = g->getFont();
    // These tests and the table choice below compare phase numbers by size, so they depend on the
    // order of the phase constants.
    const bool teamRows = phase <= RaceResults::PHASE_STANDINGS;
    const bool timeRows = phase <= RaceResults::PHASE_PRIZE;
    const String title = resultPanelTitle();
    g->setColor(kBlack);
    if (timeRows) {
        const int saved = font != nullptr ? font->getSize() : 0;
        // The smaller size must be set before the title is measured, because the icon is placed
        // from that width. A title 80 wide begins at 87, with the icon at 67. The old size is then
        // put back for the rows.
        if (!isJapanese() && font != nullptr) font->setSize(10);
        g->drawString(title, 127, static_cast<float>(top + 9 + (isJapanese() ? 0 : 1)), kCentre);
        const int width = font != nullptr ? font->stringWidth(title) : 0;
        if (day.circuit != nullptr)
            drawSpriteFrame(g, com, kCircuitIcons, day.circuit->icon, 107 - width / 2, top + 9, 0);
        if (font != nullptr) font->setSize(saved);
    } else {
        g->drawString(title, 120, static_cast<float>(top + 9), kCentre);
    }
    if (header) {
        const char* left = phase == RaceResults::PHASE_SPONSORS     ? "ｽﾎﾟﾝｻｰ"
                           : phase == RaceResults::PHASE_EXPERIENCE ? "名前"
                           : timeRows                               ? "出場者"
                                                                    : "ﾁｰﾑ名";
        const char* right = phase == RaceResults::PHASE_SPONSORS     ? "宣伝効果"
                            : phase == RaceResults::PHASE_EXPERIENCE ? "経験値"
                            : phase == RaceResults::PHASE_PRIZE      ? "賞金"
                            : timeRows                               ? "ﾀｲﾑ"
                                                                     : "獲得ﾎﾟｲﾝﾄ";
        g->setColor(0xffffff);
        g->drawOutlinedString(localize(String(left)), 28, static_cast<float>(headerY - 9), 0x003333,
                              kLeftTop);
        g->drawOutlinedString(localize(String(right)), 212, static_cast<float>(headerY - 9), 0x003333,
                              kRight);
    }

    // The rows.
    const std::vector<std::vector<int>>* table = nullptr;
    int dataRows = 0;
    if (phase == RaceResults::PHASE_SPONSORS) {
        dataRows = appData->contractedSponsors.size();
    } else if (phase == RaceResults::PHASE_EXPERIENCE) {
        dataRows = static_cast<int>(results.expItems.size());
    } else {
        // From the points phase on the rows come from the standings; before it, the state decides
        // between the race and the qualifying table. The two kinds of row are laid out
        // differently, which paintTeamRow takes into account.
        table = phase >= RaceResults::PHASE_POINTS ? &day.standingsTable
                : state == RESULTS                 ? &day.raceTable
                                                   : &day.qualifyingTable;
        dataRows = static_cast<int>(table->size());
    }
    // Stripes are drawn for the whole height of the panel even when there are fewer entries than
    // rows, or none.
    const int drawnRows = std::max(dataRows, n);
    // Shared by all calls of paintTeamRow in this paint, so that the record mark appears on one
    // row at most.
    bool recordMarked = false;
    for (int i = 0; i < drawnRows; ++i) {
        const int y = top + 49 + 16 * i;
        // Each row starts 16 units after the one above it. With rows at 5 the first row has 50 -
        // 45 = 5 and shows, while the second has -11 and must wait until rows reaches 7.
        const int reveal = rows * 10 - 45 - 16 * i;
        if (reveal >= 0) {
            g->setRenderMode(1, 128, 128);
            g->setColor(0xffffff);
            const int width = ease(0, 195, 80, reveal + 40, 0);
            if (width > 0) {
                // Even stripes grow to the right from 26 and odd ones to the left from 221. At the
                // full width of 195 both cover the same span.
                const float x = i % 2 == 0 ? 26.0f : static_cast<float>(221 - width);
                g->fillRect(x, static_cast<float>(y - 1), static_cast<float>(width), 14);
            }
            g->setRenderMode(0, 255, 0);
        }
        // The bottom row of the sponsor page holds the spectators instead of a sponsor. The
        // product is formed as long long so that a large audience cannot overflow an int.
        if (phase == RaceResults::PHASE_SPONSORS && i == drawnRows - 1) {
            g->setColor(0, 60, 100);
            g->drawString(localize(String("観客動員数")), 48, static_cast<float>(y), kLeftTop);
            g->drawString(format(String("<0>人"),
                                 AppData::formatWithCommas(static_cast<long long>(day.audience) * 200)),
                          212, static_cast<float>(y), kRight);
        }
        // Rows past the data keep just their stripe, and no contents appear before the headers do.
        if (i >= dataRows || !header) continue;
        if (phase == RaceResults::PHASE_SPONSORS) {
            paintSponsorRow(g, i, y);
        } else if (phase == RaceResults::PHASE_EXPERIENCE) {
            paintExperienceRow(g, i, y);
        } else if (teamRows) {
            paintTeamRow(g, (*table)[static_cast<size_t>(i)], i, y, recordMarked);
        }
    }

    // Shown for eight of every sixteen state frames. The arrow hangs on the current height h and
    // so stays at the panel's lower edge.
    if (resultArrowShown() && stateFrame % 16 < 8)
        drawSpriteFrame(g, race, kArrows, kContinueArrow, 215, top - 6 + h);
    // A tap anywhere turns the page.
    GameView::addScreenButton(SCREEN_BUTTON);
    g->setOrigin(0, 0);
}

void RaceForm::paintGainText(Graphics* g, int gain, int x, int y) {
    // A gain of zero or less prints nothing, so the caller need not test it.
    if (gain <= 0) return;
    g->setColor(kBlue);
    g->drawString(String("+" + std::to_string(gain)), static_cast<float>(x), static_cast<float>(y), kLeftTop);
}

void RaceForm::paintSponsorRow(Graphics* g, int i, int y) {
    ResourceManager* com = appData->comPack;
    // The row number indexes the contracted sponsors, whose entry in turn holds the index into the
    // full sponsor list.
    SponsorData* sponsor = appData->sponsors.get(appData->contractedSponsors.elementAt(i)->value);
    drawSpriteFrame(g, appData->racePack, kRowStripe, i % 2, 26, y - 2);
    drawSpriteFrame(g, com, kIcons, sponsor->categoryCode, 26, y - 3, 0);
    g->setColor(kBlack);
    g->drawString(localize(sponsor->name), 48, static_cast<float>(y), kLeftTop);
    const long long total = sponsor->periodPoints;
    const long long goal = sponsor->pointsTarget;
    drawSpriteFrame(g, com, kSponsorGauge, 0, 130, y);
    const int share = gaugeThousandths(total, goal);
    if (share > 0)
        appData->drawSebPartial(g, 130, y, spriteBank(com, kSponsorGauge), &com->images, 1, share, 1000);
    // The mark needs a real target: without the goal > 0 test, a sponsor with a target of 0 would
    // count as reached at once.
    if (goal > 0 && total >= goal) drawSpriteFrame(g, com, kSponsorMark, 0, 130, y + 1);
    g->setColor(kBlack);
    g->drawString(String(std::to_string(total)), 186, static_cast<float>(y), kRight);
    // The gains run parallel to the contracted sponsors; a list that is too short raises a range
    // error here.
    paintGainText(g, results.sponsorGains.at(static_cast<size_t>(i)), 188, y);
}

void RaceForm::paintExperienceRow(Graphics* g, int i, int y) {
    ResourceManager* com = appData->comPack;
    const std::array<int, 2>& item = results.expItems.at(static_cast<size_t>(i));
    String name;
    int experience = 0;
    // -1 means that there is no next level. It is also what getExpToNextLevel is tested for below,
    // where it gives a full bar and the top-level mark.
    int next = -1;
    int icon = kCarBodyIcon;
    // An item is a kind and an index: kind 0 is a car body, any other kind a part. Parts bring
    // their own icon, while bodies share one.
    if (item[0] == 0) {
        CarData* body = appData->carBodies.get(item[1]);
        name = body->getName();
        experience = body->expPoints;
        next = body->getExpToNextLevel();
    } else {
        PartsData* part = appData->parts.get(item[1]);
        name = part->getName();
        experience = part->expPoints;
        next = part->getExpToNextLevel();
        icon = part->getIcon();
    }
    drawSpriteFrame(g, appData->racePack, kRowStripe, i % 2, 26, y - 2);
    drawSpriteFrame(g, com, kIcons, icon, 26, y - 3, 1);
    g->setColor(kBlack);
    g->drawString(localize(name), 48, static_cast<float>(y), kLeftTop);
    drawSpriteFrame(g, com, kExpGauge, 0, 130, y);
    // An item of a gauge of no next level (a threshold of 0) shows an empty bar.
    const int share = next == -1 ? 1000 : gaugeThousandths(experience, next);
    if (share > 0)
        appData->drawSebPartial(g, 130, y, spriteBank(com, kExpGauge), &com->images, 1, share, 1000);
    const int gain = results.expGains.at(static_cast<size_t>(i));
    if (next == -1) {
        drawSpriteFrame(g, com, kTopLevel, 0, 167, y + 2);
        paintGainText(g, gain, 188, y);
    } else if (experience < next) {
        g->setColor(kBlack);
        g->drawString(String(std::to_string(experience)), 186, static_cast<float>(y), kRight);
        paintGainText(g, gain, 188, y);
    } else {
        // A reference into the results, so the slide goes on from paint to paint. It advances once
        // per paint of this row and begins when the threshold is first found reached.
        int& slide = results.expSlides.at(static_cast<size_t>(i));
        drawSpriteFrame(g, com, kLevelUp, 0, 193 - ease(10, 0, 5, slide, 80), y + 5);
        slide += 1;
    }
}

void RaceForm::paintTeamRow(Graphics* g, const std::vector<int>& row, int i, int y, bool& recordMarked) {
    ResourceManager* race = appData->racePack;
    const int phase = day.phase;
    const int team = row.at(RaceDay::TEAM);
    const bool player = team == 0;
    const bool timeRows = phase <= RaceResults::PHASE_PRIZE;
    drawSpriteFrame(g, race, kRowStripe, player ? 2 : i % 2, 26, y - 2);
    // Set for a time table row whose DISPLAY value is 1. Such a row gets no place badge, and the
    // qualifying page prints a running text instead of its time.
    const bool running = timeRows && row.at(RaceDay::DISPLAY) == 1;
    // The figure is in a different column of the time tables than of the standings, so the page
    // decides which one is read.
    const int figure = timeRows ? row.at(RaceDay::DRIVER) : row.at(RaceDay::FIGURE);
    if (!running) {
        drawSpriteFrame(g, race, kBadge, player ? 0 : 1, 25, y + 5);
        drawSpriteFrame(g, race, kBadgeDigits, i, 25, y + 5);
    }
    if (figure != -1)
        appData->drawFigureLayer(g, 46, y + 12, kRowFigure, 0, figure, 0, appData->getTeamColour(team));

    // The team's name, or the driver's for a team of more than one car.
    String name =
        team >= 0 && team < appData->teams.length ? localize(appData->teams.get(team)->name) : String("");
    const std::vector<int>* standing = findStandingRow(team);
    // The second value of the standing row is the team's number of cars. Above 1 the team name
    // would appear on several rows, so the driver's name tells them apart.
    if (timeRows && standing != nullptr && standing->size() > 1 && (*standing)[1] > 1) {
        const int driver = row.at(RaceDay::DRIVER);
        if (driver >= 0 && driver < appData->characters.length)
            name = localize(appData->characters.get(driver)->name);
    }
    Font* font = g->getFont();
    const int saved = font != nullptr ? font->getSize() : 0;
    // Measured at the normal size, and the steps below choose the font from that. A name 120 wide
    // gets size 9 and moves down 3 pixels; one of 80 or less is left as it is.
    const int w = font != nullptr ? font->stringWidth(name) : 0;
    int offset = 0;
    int size = saved;
    if (w > 150) {
        size = 8, offset = 4;
    } else if (w > 100) {
        size = 9, offset = 3;
    } else if (w > 90) {
        size = 10, offset = 2;
    } else if (w > 80) {
        size = 11, offset = 1;
    }
    if (font != nullptr && size != saved) font->setSize(size);
    g->setColor(player ? kBlue : kBlack);
    g->drawString(name, 58, static_cast<float>(y + offset), kLeftTop);
    // Set back before the values are drawn, so that a long name does not shrink the column beside
    // it.
    if (font != nullptr && size != saved) font->setSize(saved);

    g->setColor(kBlack);
    switch (phase) {
    case RaceResults::PHASE_RACE_RESULT: {
        const int time = row.at(RaceDay::RACE_TIME);
        g->drawString(AppData::formatLapTime(time), 212, static_cast<float>(y), kRight);
        const int record = day.circuit != nullptr ? day.circuit->bestLap : -1;
        // Marks the player's first row that beats the stored time. A time of 0 or less and a
        // record of -1 both mean that there is nothing to compare. With a record of 5000, a time
        // of 4900 is marked and 5000 itself is not.
        if (!recordMarked && player && time > 0 && record != -1 && time < record) {
            drawSpriteFrame(g, appData->comPack, kBestMark, 0, 213, y + 2);
            recordMarked = true;
        }
        break;
    }
    case RaceResults::PHASE_PRIZE:
        g->drawString(formatMoney(String("万"), row.at(RaceDay::PRIZE)), 212, static_cast<float>(y), kRight);
        break;
    case RaceResults::PHASE_POINTS:
        // The gain stands apart to the right of the total, at 194 against 192, so the totals stay
        // aligned whether or not a row has a gain.
        g->drawString(String(std::to_string(row.at(4))), 192, static_cast<float>(y), kRight);
        paintGainText(g, row.at(3), 194, y);
        break;
    case RaceResults::PHASE_STANDINGS:
        g->drawString(String(std::to_string(row.at(6))), 192, static_cast<float>(y), kRight);
        break;
    default:
        // The remaining time pages come here: a row still running shows its text in red, the
        // others their qualifying time.
        if (running) {
            g->setColor(0xff0000);
            g->drawString(localize(String("走行中")), 217, static_cast<float>(y), kRight);
        } else {
            g->drawString(AppData::formatLapTime(row.at(RaceDay::QUALIFYING_TIME)), 212,
                          static_cast<float>(y), kRight);
        }
        break;
    }
}
