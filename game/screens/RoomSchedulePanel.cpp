// The championship panel of room states 1 (browsing the races) and 2 (the
// race day, with the marker travelling to the race's location).
#include <string>
#include <vector>

#include "core/Easing.h"
#include "core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/RoomForm.h"
#include "game/screens/RoomPainting.h"

using namespace roompaint;

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kRowPitch = 19;
// Packed as red, green, blue from the high byte down: 23, 59, 199.
constexpr int kInfoColour = (23 << 16) | (59 << 8) | 199;

// The chart's banks.
constexpr int kChartMap = 0;
constexpr int kChartBackground = 1;
constexpr int kChartRowHighlight = 2;
constexpr int kChartMover = 3;
constexpr int kChartPin = 4;
constexpr int kChartCurrentRace = 5;
// The common pack's banks.
constexpr int kComCursor = 1;
constexpr int kComCircuitIcons = 32;

String number(long long n) { return String(std::to_string(n)); }

// The pattern with "<0>" and "<1>" replaced as they are: unlike the
// placeholders of format, whose pieces are trimmed, the leading spaces of a
// padded number stay.
String fillPadded(const char* pattern, const String& first, const String& second = String("")) {
    // The pattern is localized before the numbers go in, so the look-up sees the plain pattern.
    // With " 5" and "2", "<0>月<1>週" becomes " 5月2週" when the text is left as it is.
    const String localized(MyFormBase::localize(String(pattern), false));
    const String once(replaceAll(localized, String("<0>"), first));
    return String(replaceAll(once, String("<1>"), second));
}

int raceValue(const std::vector<std::vector<int>>& races, int race, size_t column) {
    // The checks run in this order so that races[race] is read only once race is known to be in
    // range. A missing race or column reads as 0.
    if (race < 0 || static_cast<size_t>(race) >= races.size() || column >= races[static_cast<size_t>(race)].size())
        return 0;
    return races[static_cast<size_t>(race)][column];
}

} // namespace

// Draws the panel in layers: map, markers, race rows, thumbnail, two lines of text and finally the
// fade. State 1 shows everything at once, while state 2 reveals it by panelCounter: a shrinking
// square from 5, a blinking marker from 10, icon and pin from 35, then the mover and the prize
// from 40. It also registers the touch buttons for the rows.
void RoomForm::drawSchedulePanel(Graphics* g) {
    const int w = logicalWidth();
    const int h = logicalHeight();
    setDesignOrigin(g, false);

    int entryIndex = gameValue(appData, GameInt::RACE_ENTRY_INDEX, -1);
    if (state == 1) {
        entryIndex = gameValue(appData, GameInt::DOZAD_DOVU_ENTRY_ID, -1);
        // While browsing, the DOZAD_DOVU entry comes first and the single entry is used only when
        // there is none; on race day the entry being raced counts.
        if (entryIndex == -1) entryIndex = gameValue(appData, GameInt::SINGLE_ENTRY_ID, -1);
    }
    EntryData* entry = recordAt(appData->entries, entryIndex);
    if (entry == nullptr) {
        // The origin was moved above, so this early way out has to put it back too.
        g->setOrigin(0, 0);
        return;
    }
    ResourceManager* chart = appData->circuitPack;
    ResourceManager* com = appData->comPack;
    const int sel = selectedRace;
    const int raceCount = static_cast<int>(entry->races.size());
    // Column 0 of a race row is the circuit's index. Without a circuit the map falls back to frame
    // 0 and the icon to 0.
    CircuitData* circuit = recordAt(appData->circuits, raceValue(entry->races, sel, 0));
    const int location = circuit != nullptr ? circuit->sceneTrack : 0;
    const int icon = circuit != nullptr ? circuit->icon : 0;

    g->setClip(0, 0, 240, 240);
    drawCurrentFrame(g, chart, kChartBackground, 0, 0);

    // Title: the championship and today's date.
    setEnglishFontSize(g, 10);
    g->setColor(255, 255, 255);
    // The three values travel in one string parted by tabs. Month and week count from 0 in the
    // record, so month 3 and week 0 are shown as 4 and 1.
    g->drawString(
        format(String("<0>選手権 <1>月<2>週"),
               String(localize(entry->name).text + "\t" + std::to_string(gameValue(appData, GameInt::MONTH) + 1) +
                      "\t" + std::to_string(gameValue(appData, GameInt::WEEK) + 1))),
        120, 6, 2);
    restoreFontSize(g);

    // The map, its starting point and the race's location.
    drawSpriteFrame(g, chart, kChartMap, 0, 0, 23, 0);
    // Track 1 of the map bank holds positions: frame 0 gives the starting point, and the frame
    // numbered by location gives the race's place.
    const SpritePart start = spritePart(chart, kChartMap, 0, 1);
    const SpritePart pos = spritePart(chart, kChartMap, location, 1);
    // The markers are drawn without the clip, so one near the edge of the 240 by 240 area is not
    // cut off.
    g->clearClip();
    auto locationMarker = [&] { drawSpriteFrame(g, chart, kChartMap, location, 0, 23, 1); };
    auto iconAndPin = [&] {
        drawSpriteFrame(g, com, kComCircuitIcons, icon, pos.x - 33, pos.y + 7);
        drawCurrentFrame(g, chart, kChartPin, pos.x - 31, pos.y + 18);
    };

    const int c = panelCounter;
    if (state == 2) {
        if (c >= 5 && c <= 9) {
            // A red square shrinking onto the location.
            g->setColor(255, 0, 0);
            const int s = ease(50, 6, 4, c - 5, 0);
            // Taking half the side from both coordinates keeps the square centred on the location
            // while it shrinks.
            const int half = s / 2;
            g->drawRect(static_cast<float>(pos.x + 2 - half), static_cast<float>(pos.y + 25 - half),
                        static_cast<float>(s - 1), static_cast<float>(s - 1));
        }
        // The marker blinks in spans of five counts: shown for 10 to 14, hidden for 15 to 19, and
        // so on until 30 to 34, then steady from 35.
        if (c >= 10 && !(c <= 34 && (c / 5) % 2 == 1)) locationMarker();
        if (c > 34) iconAndPin();
        if (c > 39 && chartSet != 2) {
            // The mover's frames come in pairs, the second for travel to the right: sceneFrame 1
            // heading right gives 2 * 1 + 1 = 3.
            const int moverFrame =
                2 * (circuit != nullptr ? circuit->sceneFrame : 0) + (start.x < pos.x ? 1 : 0);
            // The trip takes 20 counts from panelCounter 45. The added 23 matches the height at
            // which the map is drawn.
            drawSpriteFrame(g, chart, kChartMover, moverFrame, ease(start.x, pos.x, 20, c - 45, 0),
                            ease(start.y + 23, pos.y + 28, 20, c - 45, 0));
        }
    } else {
        locationMarker();
        iconAndPin();
    }

    // The races, one row each.
    g->setClip(0, 0, 240, 240);
    const SpritePart rowArea = spritePart(chart, kChartRowHighlight, 0);
    for (int i = 0; i < raceCount; ++i) {
        // Rows begin at y 26, 45, 64 and so on; the highlight, icon, label and button of a row all
        // hang on this value.
        const int y = 26 + kRowPitch * i;
        if (i == sel) drawCurrentFrame(g, chart, kChartRowHighlight, 181, y);
        const CircuitData* rowCircuit = recordAt(appData->circuits, raceValue(entry->races, i, 0));
        if (rowCircuit != nullptr)
            drawSpriteFrame(g, com, kComCircuitIcons, rowCircuit->icon, 200, y + 3, 0);
        g->setColor(kInfoColour);
        g->drawString(String("R" + std::to_string(i + 1)), 223, static_cast<float>(y + 3), 0x11);
        if (i == entry->raceIndex) {
            const int frames = bankFrames(chart, kChartCurrentRace);
            drawSpriteFrame(g, chart, kChartCurrentRace, frames > 0 ? (roomTick / 4) % frames : 0, 183, y);
        }
        if (state == 1 && i == sel) {
            const int frames = bankFrames(com, 0);
            drawSpriteFrame(g, com, kComCursor, frames > 0 ? roomTick % frames : 0, 174, y + 9);
        }
        // The race's index is added to the button's code, and the highlight's frame 0 gives the
        // touch area its size.
        GameView::addButton(g, 3, 181, y, rowArea.w, rowArea.h, 0x120000 + i);
    }

    // The selected course's thumbnail.
    g->setClip(8, 186, 56, 48);
    // Without a circuit this is -1, so recordAt finds no picture and the thumbnail is left out.
    const int mapId = circuit != nullptr ? circuit->mapNumber : -1;
    Image* thumbnail = recordAt(circuitImages, mapId);
    if (thumbnail != nullptr && mapId >= 0 && static_cast<size_t>(mapId) < appData->courseInfo.size() &&
        appData->courseInfo[static_cast<size_t>(mapId)].size() >= 5) {
        // A course row: scale, then the course's rectangle in its picture.
        const std::vector<int>& region = appData->courseInfo[static_cast<size_t>(mapId)];
        const int rw = region[3];
        const int rh = region[4];
        // The rectangle is centred on 36, 209 and moved by the map offset, and the clip cuts off
        // the rest. A 100 by 80 region with no offset starts at -14, 169.
        g->drawRegion(thumbnail, static_cast<float>(mapOffsetX + 36 - rw / 2),
                      static_cast<float>(mapOffsetY + 209 - rh / 2), region[1], region[2], rw, rh);
    }
    g->clearClip();

    // Two lines about the selected race.
    setEnglishFontSize(g, 10);
    g->setColor(kInfoColour);
    auto line = [g](int y, const String& label, const String& value) {
        g->drawString(label, 131, static_cast<float>(y), 4);
        g->drawString(value, 143, static_cast<float>(y), 0x11);
    };
    String label1("開催地");
    // In a series the last race gets the label of the final and the others their number counted
    // from 1; other championships keep the venue label.
    if (entry->kind == EntryData::SERIES)
        label1 = sel == raceCount - 1 ? String("最終戦") : format(String("第  <0>戦"), sel + 1);
    line(193, label1, circuit != nullptr ? circuit->name : String(""));

    const int current = entry->raceIndex;
    if (state == 2) {
        // The prize line waits for the same count as the mover, so it does not appear while the
        // location is still being marked.
        if (c > 39) line(213, String("優勝賞金"), formatMoney(String("万円"), entry->getPrize(current, 0)));
    } else if (sel == current) {
        // The race's date: today plus the weeks until it.
        int week = gameValue(appData, GameInt::WEEK) + raceValue(entry->races, current, 1) - entry->weekCount;
        int month = gameValue(appData, GameInt::MONTH);
        while (week > 3) {
            month = (month + 1) % 12;
            week -= 4;
        }
        line(213, String("開催日"), fillPadded("<0>月<1>週", String(padLeft(number(month + 1), 2)), number(week + 1)));
    } else if (sel < current) {
        const int place = entry->getTeamPosition(sel, kPlayerTeam);
        // A negative place means there is no finishing position, so the text for retirement stands
        // in for a number. Places count from 0, so 0 is shown as 1, padded to two characters.
        line(213, String("順位"),
             place < 0 ? String("ﾘﾀｲｱ") : fillPadded("<0>位", String(padLeft(number(place + 1), 2))));
    } else {
        // For a race still to come the line shows the prize of place 0, the winner's.
        line(213, String("賞金"), formatMoney(String("万円"), entry->getPrize(sel, 0)));
    }
    restoreFontSize(g);
    g->clearClip();
    g->setOrigin(0, 0);

    // Leaving for the race: the whole screen goes black.
    if (state == 2 && panelFade > 0) {
        // Clip, flip and render mode are cleared first; a clip left over would keep the veil from
        // covering the whole screen.
        g->resetRenderMode();
        g->setFlipMode(0);
        g->clearClip();
        // The fade runs over five steps of panelFade, from clear to fully black.
        veil(g, ease(0, 255, 5, panelFade, 0), w, h);
    }
    g->setOrigin(0, 0);
    if (state == 2) GameView::addScreenButton(4);
}
