// The award ceremony over the dimmed race view: the sky, the stand rising
// into view with the event's pattern panel, the podium (places revealed
// third, second, first, each finisher raising a trophy, the place labels
// scrolling through the caption line, a badge over the player's finisher)
// or the season champion's stage (the team's members with the trophy, its
// cars, the champion sprite), the prize sprites, the confetti, the screen
// frame, the title and the fades.

#include <algorithm>
#include <cstdlib>

#include "core/Easing.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/Car.h"
#include "game/data/Character.h"
#include "game/data/CircuitData.h"
#include "game/data/EntryData.h"
#include "game/data/Group.h"
#include "game/data/TeamData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/view/RaceForm.h"

namespace {

// Banks of the prize pack.
constexpr int kScreenFrame = 0;
constexpr int kChampion = 1;
constexpr int kBackground = 2;
constexpr int kPatternTile = 3;
constexpr int kPrizeSprites = 4;
constexpr int kConfetti = 5;
constexpr int kEmptySpot = 6;
// Banks of the ceremony pack: the stand and its two overlays.
constexpr int kStand = 0;
constexpr int kOverlay = 1;
constexpr int kSecondOverlay = 2;
// This and the next are tracks of the stand sprite, not banks. Tracks 0 to 2 are the podium
// places, first to third.
constexpr int kFrontLine = 3;
constexpr int kPatternPanel = 4;
// The common pack's trophies and the character pack's figure.
constexpr int kTrophies = 40;
constexpr int kCharacter = 0;
constexpr int kCheer = 3;
constexpr int kDesignSide = 240;
constexpr int kCentre = 2;
constexpr int kChampionSound = 14;

// Track k of the stand at frame 0: {x, y}; {0, 0} without it.
std::array<int, 2> standPoint(const std::vector<SebTrackState>& tracks, int k) {
    // A missing track gives the origin, so callers can add the result to their own position
    // without checking the stand first.
    if (k < 0 || static_cast<size_t>(k) >= tracks.size()) return {0, 0};
    return {tracks[static_cast<size_t>(k)].offsetX, tracks[static_cast<size_t>(k)].offsetY};
}

} // namespace

// Paints back to front, so the order of the calls is the layering. The stage painters also leave
// state behind: paintPodium stores badgeAnchor, which the badge further down reads, and must
// therefore run before it.
void RaceForm::paintCeremony(Graphics* g) {
    ceremonyPainted = true;
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const float w = static_cast<float>(view->getLogicalWidth());
    const float h = static_cast<float>(view->getLogicalHeight());
    if (appData->map != nullptr) {
        // A fade darkens the whole screen at the end of this method, so the race view is drawn
        // afresh on those frames. Otherwise it is drawn once, until backdropDrawn is cleared.
        if (day.fadeKind == 1 || day.fadeKind == 2 || !backdropDrawn) {
            paintRaceView(g, false);
            backdropDrawn = true;
        }
        // Black at about half weight dims the view. The mode has to go back to 0, 255, 0
        // afterwards, or the drawing that follows would be blended too.
        g->setRenderMode(1, 128, 127);
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, w, h);
        g->setRenderMode(0, 255, 0);
    } else {
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
    }

    // From here to setOrigin(0, 0) near the end, positions count from the corner of the centred
    // 240 x 240 design area.
    centreOrigin(g);
    g->setColor(68, 203, 255);
    g->fillRect(0, 0, kDesignSide, kDesignSide);
    // A tap anywhere goes on.
    GameView::addScreenButton(SCREEN_BUTTON);
    ResourceManager* prize = appData->prizePack;
    ResourceManager* stand = appData->raceImagePack;
    // The stand's y, on which the podium, the figures, the cars and the prize sprites build, so
    // they all move with it. The background moves half as far: a scroll of 40 gives a base of 148
    // and a background at -20.
    const int base = 188 - day.standScroll;
    drawSpriteFrame(g, prize, kBackground, 0, 0, -(day.standScroll / 2));

    // The pattern panel of the circuit on the stand.
    const std::vector<SebTrackState> tracks = spriteTrackStates(stand, kStand, 0);
    // The track serves as a box for the panel only when its kind is negative, the same sign by
    // which drawPrizeSprite skips a part as having no picture.
    if (static_cast<size_t>(kPatternPanel) < tracks.size() && tracks[kPatternPanel].kind < 0) {
        const SebTrackState& p = tracks[kPatternPanel];
        g->setColor(38, 40, 55);
        g->fillRect(static_cast<float>(p.offsetX + 11), static_cast<float>(base + p.offsetY),
                    static_cast<float>(p.width), static_cast<float>(p.height));
        // The clip lies one pixel inside the dark fill on the left, top and right but reaches its
        // bottom edge, which leaves a rim on three sides. The 11 in these positions is the x at
        // which the stand itself is drawn.
        g->setClip(static_cast<float>(p.offsetX + 12), static_cast<float>(base + p.offsetY + 1),
                   static_cast<float>(p.width - 2), static_cast<float>(p.height - 1));
        const int pattern = day.circuit != nullptr ? day.circuit->icon : 0;
        // At least 1, so the modulo below cannot divide by zero when the bank has no frames. An
        // icon past the last frame wraps round: icon 7 with 5 frames shows frame 2.
        const int frames = std::max(spriteFrameCount(prize, kPatternTile), 1);
        // Tiles of the last row and column may stick out of the panel; the clip cuts them off.
        for (int ty = 0; ty < p.height; ty += 24)
            for (int tx = 0; tx < p.width; tx += 24)
                drawSpriteFrame(g, prize, kPatternTile, pattern % frames, p.offsetX + 12 + tx,
                                base + p.offsetY + 1 + ty);
        g->clearClip();
    }
    drawSpriteFrame(g, stand, kStand, 0, 11, base);

    if (day.ceremonyStage == RaceResults::STAGE_CHAMPION) {
        paintChampionStage(g, base);
    } else {
        paintPodium(g, base);
    }

    // The prize sprites along the front line and the character beside them.
    const int grade = day.event != nullptr ? day.event->grade : 0;
    const bool series = day.event != nullptr && day.event->kind == EntryData::SERIES;
    // A series counts one step above its grade, and more sprites appear as c grows. A single race
    // of grade 1 gives 1: the sprites at 45 and 210. A series of grade 2 gives 3: all four.
    const int c = grade + (series ? 1 : 0);
    // Style 1 makes drawPrizeSprite change frames every 4 counts instead of 11. On the champion's
    // stage it begins after step 20, together with the figures, the cars and the caption.
    const bool shine = day.ceremonyStage == RaceResults::STAGE_PODIUM     ? day.ceremonyTimer > 1
                       : day.ceremonyStage == RaceResults::STAGE_CHAMPION ? day.ceremonyTimer > 20
                                                                          : false;
    const int style = shine ? 1 : 0;
    const int front = base + standPoint(tracks, kFrontLine)[1];
    if (c > 1) drawPrizeSprite(g, 30, front, 0, style, 1, updateCount);
    if (c >= 0) drawPrizeSprite(g, 45, front, 1, style, 1, updateCount);
    if (c > 2) drawPrizeSprite(g, 60, front, 2, style, 1, updateCount);
    if (c > 0) drawPrizeSprite(g, 210, front, grade, 2, 0, updateCount);
    const int frames = spriteFrameCount(appData->residentPack, kCharacter);
    const int person = day.ceremonyStage == RaceResults::STAGE_CHAMPION ? 2 : 0;
    if (frames > 0 && person < appData->characters.length && appData->characters.get(person) != nullptr)
        appData->drawSebWithImage(g, 195, front, kCharacter, updateCount % frames,
                                  appData->characters.get(person)->portraitImage);

    // The team's cars on the champion's stage.
    if (day.ceremonyStage == RaceResults::STAGE_CHAMPION && day.ceremonyTimer > 20) {
        // The same height as the front line, three pixels lower.
        const int y = base + 2 + standPoint(tracks, kFrontLine)[1] + 1;
        for (size_t i = 0; i < results.ceremonyCars.size(); ++i) {
            Car* car = results.ceremonyCars[i];
            CarData* body = car != nullptr ? car->getCarData() : nullptr;
            if (body == nullptr) continue;
            // The car does not give its driver here, so the groups are searched for the one that
            // has this car. The last match counts, and -1 stays when no group has it.
            int driver = -1;
            for (Group* group : appData->groups.data)
                if (group != nullptr && group->car == car) driver = group->driverId;
            appData->drawCar(g, i == 0 ? 70 : 170, y, body, i == 0 ? 1 : 5, car->paint, driver, updateCount,
                             car->getBodyImage());
        }
    }

    // Keeps the confetti and the overlays inside the design area on wider or taller screens. Each
    // flake is x, y and frame.
    g->setClip(0, 0, kDesignSide, kDesignSide);
    for (const std::array<int, 4>& flake : day.confetti)
        drawSpriteFrame(g, prize, kConfetti, flake[2], flake[0], flake[1]);

    // The stand's overlays, bobbing with the timer.
    const int scroll = std::abs(day.standScroll);
    // The overlays hang lower while the stand is away from its resting place and close up as it
    // arrives: a scroll of 12 gives 6, 20 or more gives 10, and 0 gives 0.
    const int o = scroll > 19 ? 10 : std::max(scroll / 2, 0);
    // The overlay frame follows the best podium place of team 0, the player's: 2 for first, 1 for
    // second, 0 for third. Without such a place, and on the champion's stage, first stays 0 and
    // frame 2 is used.
    int first = 0;
    if (day.ceremonyStage != RaceResults::STAGE_CHAMPION)
        for (size_t k = 0; k < results.podiumRecords.size(); ++k)
            if (!results.podiumRecords[k].empty() && results.podiumRecords[k][RaceDay::TEAM] == 0) {
                first = static_cast<int>(k);
                break;
            }
    const int f = 2 - first;
    // Each overlay shifts by one pixel every ten steps. The second runs four steps ahead, so the
    // two do not move together: at timer 6 this one is still at 0 and the other already at 1.
    drawSpriteFrame(g, stand, kOverlay, f, 11, base + 4 + (day.ceremonyTimer / 10) % 2 + o);
    if (grade > 1)
        drawSpriteFrame(g, stand, kSecondOverlay, f, 11, base + ((day.ceremonyTimer + 4) / 10) % 2 + o);
    g->clearClip();

    // The champion sprite fading in, or the badge over the player's place.
    if (day.ceremonyStage == RaceResults::STAGE_CHAMPION && day.ceremonyTimer >= 20) {
        const int t = day.ceremonyTimer;
        // Steps 20 to 22 draw the sprite with a falling first weight, 255, 200, 100, over an
        // undimmed picture; from 23 on it is drawn plainly.
        if (t <= 22) g->setRenderMode(1, t == 20 ? 255 : t == 21 ? 200 : 100, 255);
        drawSpriteFrame(g, prize, kChampion, 3, 120, 60);
        drawSpriteFrame(g, prize, kChampion, 0, 120, 60);
        g->setRenderMode(0, 255, 0);
        if (t == 20) appData->playSe(kChampionSound);
    } else if (day.ceremonyStage == RaceResults::STAGE_PODIUM && day.ceremonyTimer >= 100 &&
               results.podiumPlace >= 0) {
        // The badge waits until step 100, after the winner's reveal at 82. It starts 80 pixels
        // above the anchor, drops to 60 above within ten steps, and then gets the same three-step
        // flash as the champion sprite.
        const int t = day.ceremonyTimer - 100;
        if (t >= 10 && t <= 12) g->setRenderMode(1, t == 10 ? 255 : t == 11 ? 200 : 100, 255);
        drawSpriteFrame(g, prize, kChampion, results.podiumPlace, badgeAnchor[0],
                        badgeAnchor[1] - 60 - ease(20, 0, 10, t, 50));
        g->setRenderMode(0, 255, 0);
    }

    drawSpriteFrame(g, prize, kScreenFrame, 2, 0, 0);
    drawSpriteFrame(g, prize, kScreenFrame, 1, 0, 0);
    paintCeremonyTexts(g);
    // The fade has to cover the whole screen, not just the design area.
    g->setOrigin(0, 0);

    if (day.fadeKind == 1 || day.fadeKind == 2) {
        // Kind 1 goes to black and kind 2 comes back from it, each over five steps. The two
        // weights add up to 255, so the picture loses what the black gains.
        const int a =
            day.fadeKind == 1 ? ease(1, 255, 5, day.fadeTimer, 0) : ease(255, 1, 5, day.fadeTimer, 0);
        g->setRenderMode(1, a, 255 - a);
        g->setColor(0, 0, 0);
        g->fillRect(0, 0, w, h);
        g->setRenderMode(0, 255, 0);
    }
}

// Besides drawing, this advances podiumCounters by one per paint for the revealed places, so the
// trophy animation runs at the pace of painting while the reveal follows ceremonyTimer.
void RaceForm::paintPodium(Graphics* g, int base) {
    ResourceManager* stand = appData->raceImagePack;
    const std::vector<SebTrackState> tracks = spriteTrackStates(stand, kStand, 0);
    // The first place index already shown; 3 means none. Third place appears at timer 14 (34 / 34
    // = 1, so 2), second at 48 and first at 82. paintCeremonyTexts uses the same 20 and 34, which
    // keeps each label in time with its finisher.
    const int revealed = std::max(3 - (day.ceremonyTimer + 20) / 34, 0);
    // Trophies come in threes per race image, one for each place: image 2 and second place (k = 1)
    // give frame 7.
    const int set = day.event != nullptr ? day.event->getRaceImage(day.event->raceIndex) * 3 : 0;
    for (int k = 0; k < 3 && static_cast<size_t>(k) < results.podiumRecords.size(); ++k) {
        const std::vector<int>& record = results.podiumRecords[static_cast<size_t>(k)];
        // A record too short to name a driver leaves its step empty and badgeAnchor unchanged.
        if (record.size() <= static_cast<size_t>(RaceDay::DRIVER)) continue;
        const std::array<int, 2> at = standPoint(tracks, k);
        const int x = at[0];
        const int y = base + 2 + at[1];
        int action = kCheer;
        int frame = 0;
        // 0 none, 1 raised, 2 held low.
        int trophy = 0;
        int& counter = results.podiumCounters[static_cast<size_t>(k)];
        if (day.ceremonyStage == RaceResults::STAGE_PODIUM && k >= revealed) {
            if (k == revealed) {
                // The newest finisher cheers with the trophy for 35 paints and then stands without
                // it. The winner has nobody after him, so his counter never stops.
                const bool counting = k == 0 || counter <= 34;
                if (counting) counter += 1;
                // Alternates every ten counts, beginning with 1: counts 1 to 9 give 1, 10 to 19
                // give 0. The trophy's height below depends on this frame.
                frame = (counter / 10 + 1) % 2;
                trophy = counting ? 1 : 0;
            } else {
                // Places revealed earlier change to a calmer pose, a different action for third
                // than for second, and keep the trophy low.
                action = k == 2 ? 25 : 26;
                counter += 1;
                frame = appData->getAnimFrame(action, counter);
                trophy = 2;
            }
        }
        const int team = record[RaceDay::TEAM];
        appData->drawFigureLayer(g, x + 12, y, action, frame, record[RaceDay::DRIVER], 0,
                                 appData->getTeamColour(team));
        const int trophyFrame = set + k;
        if (trophy == 1) {
            if (frame == 0) {
                drawSpriteFrame(g, appData->comPack, kTrophies, trophyFrame, x + 5, y - 7);
            } else if (frame == 1) {
                drawSpriteFrame(g, appData->comPack, kTrophies, trophyFrame, x + 4, y - 17);
            } else {
                drawSpriteFrame(g, appData->comPack, kTrophies, trophyFrame, x + 12, y);
            }
        } else if (trophy == 2) {
            drawSpriteFrame(g, appData->comPack, kTrophies, trophyFrame, x + 5, y);
        }
        // Set on each paint, so the badge follows the stand while it scrolls.
        if (k == results.podiumPlace) badgeAnchor = {at[0] + 11, base + at[1]};
    }
}

// Nothing is drawn up to step 20; t then counts from 1, so the animations start from their
// beginning.
void RaceForm::paintChampionStage(Graphics* g, int base) {
    if (day.ceremonyTimer <= 20) return;
    ResourceManager* stand = appData->raceImagePack;
    const std::vector<SebTrackState> tracks = spriteTrackStates(stand, kStand, 0);
    const int t = day.ceremonyTimer - 20;
    const int trophyFrame = day.event != nullptr ? day.event->getImage() * 3 : 0;
    const int colour = appData->getTeamColour(0);
    int trophyHolders = 0;
    // A figure is driver, column and row. Row 0 stands on the first place's step, row 1 shares the
    // second and third steps, row 2 lines up in front.
    for (const std::array<int, 3>& figure : results.ceremonyFigures) {
        const int column = figure[1];
        std::array<int, 2> p = {0, 0};
        if (figure[2] == 0) {
            p = standPoint(tracks, 0);
            p[0] += column == 0 ? -7 : column == 2 ? 7 : 0;
        } else if (figure[2] == 1) {
            // Columns 0 and 1 go to the second place's step, the others to the third's. Even
            // columns stand 7 left of the middle and odd ones 7 right.
            p = standPoint(tracks, column == 0 || column == 1 ? 1 : 2);
            p[0] += column % 2 == 1 ? 7 : -7;
        } else if (figure[2] == 2) {
            // Fourteen pixels apart, counted from 49 left of the first place: column 3 stands at
            // -7, column 4 at +7.
            p = {standPoint(tracks, 0)[0] - 49 + 14 * column, standPoint(tracks, kFrontLine)[1]};
        }
        const int x = p[0] + 12;
        const int y = base + 2 + p[1];
        // An empty spot blinks between two frames and is skipped before the trophy code, so it
        // does not count as a holder.
        if (figure[0] == -1) {
            drawSpriteFrame(g, appData->prizePack, kEmptySpot, (t / 12) % 2, x, y);
            continue;
        }
        appData->drawFigureLayer(g, x, y, kCheer, appData->getAnimFrame(kCheer, t), figure[0], 0, colour);
        if (figure[2] == 0) {
            const bool up = (t / 12) % 2 == 1;
            int dx = up ? -8 : -7;
            const int dy = up ? -17 : -7;
            // The second holder's trophy is mirrored to the other side of the figure, from -8 to 8
            // or from -7 to 7.
            if (trophyHolders++ == 1) dx = -dx;
            drawSpriteFrame(g, appData->comPack, kTrophies, trophyFrame, x + dx, y + dy);
        }
    }
}

void RaceForm::paintCeremonyTexts(Graphics* g) {
    const String ceremony = String(" " + localize(String("表彰式")).text);
    String title;
    EntryData* event = day.event;
    const String circuitName = day.circuit != nullptr ? localize(day.circuit->name) : String("");
    if (event == nullptr) {
        title = ceremony;
    } else if (day.ceremonyStage != RaceResults::STAGE_CHAMPION && event->kind == EntryData::SERIES) {
        // raceIndex counts from 0: in a series of three, index 2 is the final and index 0 is
        // announced as race 1. The numbered title takes two arguments in one string, split by a
        // tab.
        const bool last = event->raceIndex + 1 >= static_cast<int>(event->races.size());
        title = last ? format(String("最終戦 <0>"), circuitName)
                     : format(String("第 <0>戦 <1>"),
                              String(std::to_string(event->raceIndex + 1) + "\t" + circuitName.text));
        title = String(title.text + ceremony.text);
    } else {
        title = String(localize(event->name).text + ceremony.text);
    }
    g->setColor(0xffffff);
    g->drawOutlinedString(title, 120, 23, 0x000000, kCentre);

    const TeamData* mine = appData->playerTeam();
    if (day.ceremonyStage == RaceResults::STAGE_CHAMPION) {
        if (day.ceremonyTimer > 20 && mine != nullptr) {
            g->setColor(0xffffff);
            g->drawOutlinedString(format(String("総合優勝 <0>!!"), localize(mine->name)), 120, 194, 0x0080ff,
                                  kCentre);
        }
        // The champion's stage has only its own caption; the scrolling place labels below belong
        // to the podium.
        return;
    }
    if (day.ceremonyStage != RaceResults::STAGE_PODIUM) return;
    // Stops at 102, which is step 3 with no scroll left, so the winner's line stays in the window
    // for the rest of the stage.
    const int t = std::min(day.ceremonyTimer + 20, 102);
    const int step = t / 34;
    static const char* const kLabels[] = {"優勝", "準優勝", "3位"};
    const auto line = [this](int place) -> std::pair<String, bool> {
        // The caller asks for places 3 and -1 at the two ends of the scroll; both give an empty
        // text, which draw skips.
        if (place < 0 || static_cast<size_t>(place) >= results.podiumRecords.size())
            return {String(""), false};
        const std::vector<int>& record = results.podiumRecords[static_cast<size_t>(place)];
        if (record.size() <= static_cast<size_t>(RaceDay::DRIVER)) return {String(""), false};
        const int team = record[RaceDay::TEAM];
        String name =
            team >= 0 && team < appData->teams.length ? localize(appData->teams.get(team)->name) : String("");
        const std::vector<int>* standing = findStandingRow(team);
        const int driver = record[RaceDay::DRIVER];
        // The team's name gives way to the driver's when the second value of its standing row is
        // above 1.
        if (standing != nullptr && standing->size() > 1 && (*standing)[1] > 1 && driver >= 0 &&
            driver < appData->characters.length)
            name = localize(appData->characters.get(driver)->name);
        return {String(localize(String(kLabels[place])).text + " " + name.text), team == 0};
    };
    g->setClip(0, 193, kDesignSide, 14);
    // A line rests for the first 21 of 34 steps and then climbs one pixel a step. At t = 33 the
    // next label has reached 197; at 34 it becomes the current one at 193, inside the 14-pixel
    // window, and its successor waits out of sight at 210.
    const int y = 194 - std::max(t % 34 - 20, 0);
    Font* font = g->getFont();
    const auto draw = [&](int place, int atY) {
        const auto [text, player] = line(place);
        if (text.text.empty()) return;
        const int saved = font != nullptr ? font->getSize() : 0;
        // Only the player's line is shrunk when it is too wide. The size is put back because the
        // font belongs to the graphics and later texts use it.
        const bool small = player && font != nullptr && font->stringWidth(text) > 119;
        if (small) font->setSize(10);
        g->setColor(0xffffff);
        g->drawOutlinedString(text, 120, static_cast<float>(atY), player ? 0x0000ff : 0x000000, kCentre);
        if (small) font->setSize(saved);
    };
    draw(3 - step, y - 1);
    draw(2 - step, y + 16);
    g->clearClip();
}

void RaceForm::drawPrizeSprite(Graphics* g, int x, int y, int imageOffset, int style, int variant,
                               int counter) {
    ResourceManager* pack = appData->prizePack;
    Seb* bank = spriteBank(pack, kPrizeSprites);
    if (bank == nullptr) return;
    // Each style of each variant has a pair of frames that alternate. Variant 1 with style 1 uses
    // 8 and 9; variant 0 with style 2 uses 4 and 5.
    const int frame = (counter / (style == 1 ? 4 : 11)) % 2 + (variant * 3 + style) * 2;
    for (const Seb::Record& part : bank->evaluate(frame)) {
        if (part.size() < Seb::kFields || part[Seb::kKind] < 0) continue;
        // Horizontal flip counts 1 and vertical 2, so 3 is both. The mode is set back after the
        // part so that the next one is not mirrored.
        const int flip = part[Seb::kFlipH] + 2 * part[Seb::kFlipV];
        // An image outside the pack's pictures raises the list's range error.
        Image* image = pack->images.data.at(static_cast<size_t>(imageOffset + part[Seb::kKind]));
        if (flip != 0) g->setFlipMode(flip);
        g->drawRegion(image, static_cast<float>(x + part[Seb::kOffX]),
                      static_cast<float>(y + part[Seb::kOffY]), part[Seb::kSrcX], part[Seb::kSrcY],
                      part[Seb::kWidth], part[Seb::kHeight]);
        if (flip != 0) g->setFlipMode(0);
    }
}
