// The machine card: one garage slot of the list in values, with its car's
// picture, driving values, durability and parts, and the choice of the
// screen at its foot. The garage (54) has a second page with the sale
// price, the analysis value and the paint; the race car picker (52) and the
// repair order (77) show page 0 only.
#include <algorithm>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CarScreens.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

// Paints the garage slot that the form's tab picks from its list of values. The entry point draws
// the window, packs its edges and the slot's car into one struct, and passes that to the section
// painters from the heading down to the foot. The car may be null, so a section either tests for
// it or relies on the page, which stays 0 unless the car is ready. Mode, page and cursor decide
// the texts and buttons. Painting also registers touch buttons and the page scroll bar, so input
// depends on this code too.
constexpr int kModeCarPicker = 52;
constexpr int kModeGarage = 54;
constexpr int kModeRepair = 77;
// Common banks: the page arrow, the part icons, the digits, the grade
// marks, the durability gauge and the driving-value bar.
constexpr int kPageArrowBank = 7;
// The page arrow's button: a packed value applied on a click, no select.
constexpr int kPageArrowButton = 4;
constexpr int kIconBank = 8;
constexpr int kDigitBank = 23;
constexpr int kGradeBank = 43;
constexpr int kGaugeBank = 46;
constexpr int kBarBank = 67;
constexpr int kEmptySlotIcon = 18;
constexpr int kLightLine = 0xc8c8c8;
constexpr int kPaintingOpen = 0x20;
constexpr int kPaintable = 8;
constexpr int kFacing = 3;
constexpr int kDurability = 3;
// First of three consecutive parameter indexes, 11 to 13. The garage lists all three; the car
// picker adds the circuit's surface to pick one.
constexpr int kOnRoad = 11;

// The limits are tested from the top down, so their order matters: 75 fails the first test and
// returns at 70, while 69 falls through to 40. A negative value ends in the last grade.
const char* analysisGrade(int percent) {
    if (percent >= 100) return "非常に高い";
    if (percent >= 70) return "高い";
    if (percent >= 40) return "それなり";
    if (percent >= 20) return "低い";
    return "非常に低い";
}

// The driver the line-up puts into the car, when he is of the team; -1 none.
int driverOf(AppData* app, Car* car) {
    // The car is matched by serial against the two race cars, the first one winning. Besides "no
    // match", -1 covers an index outside the character table, a null record and a character whose
    // team is not 0.
    const std::vector<int>& ints = app->gameRecord->ints;
    int d = -1;
    if (car->serial == ints.at(GameInt::RACE_CAR1_SERIAL)) {
        d = ints.at(GameInt::RACE_DRIVER1);
    } else if (car->serial == ints.at(GameInt::RACE_CAR2_SERIAL)) {
        d = ints.at(GameInt::RACE_DRIVER2);
    }
    if (d < 0 || d >= app->characters.length || app->characters.get(d) == nullptr) return -1;
    return app->characters.get(d)->team == 0 ? d : -1;
}

// Turns an index out of range, -1 included, into nullptr, so callers need a single null test.
template <class T> T* recordAt(const Ary<T>& table, int index) {
    return index >= 0 && index < table.length ? table.get(index) : nullptr;
}

// Filled by position in paintMachineCard, so a change in the order of the fields must be made
// there too. car is null for an empty slot; X0 and Y0 lie 10 inside the left and top edges.
struct Card {
    SubForm& form;
    Graphics* g;
    AppData* app;
    Car* car;
    int L, T, R, B, X0, Y0;
};

void paintHeading(const Card& c, int slot) {
    Graphics* g = c.g;
    CardDrawing::text(g, MyFormBase::format(String("第 <0>車庫"), slot + 1), c.L + 5, c.T - 16,
                      CardDrawing::kCaption);
    if (c.car == nullptr) {
        CardDrawing::text(g, String("空き"), 135, c.T - 16, CardDrawing::kValue, CardDrawing::kCentre);
        return;
    }
    Font* font = g->getFont();
    const int size = font != nullptr ? font->getSize() : 0;
    const NameFit fit = NameFit::of(font, c.car->name);
    // The texts that follow use the same font, so a size changed for the name is put back right
    // after it is drawn.
    if (font != nullptr && fit.size != size) font->setSize(fit.size);
    CardDrawing::text(g, c.car->name, 135 + fit.shift, c.T - 16 + fit.shift, CardDrawing::kValue,
                      CardDrawing::kCentre);
    if (font != nullptr && fit.size != size) font->setSize(size);
    if (DriveData* drive = recordAt(c.app->drives, c.car->driveType))
        CardDrawing::text(g, drive->name, c.R - 5, c.T - 16, CardDrawing::kCaption, CardDrawing::kRight);
}

void paintDrivingValues(const Card& c) {
    for (int k = 0; k < 3; ++k) {
        const int y = c.Y0 - 2 + 17 * k;
        CardDrawing::line(c.g, c.L + 68, y + 11, c.R - 10, y + 11, kLightLine);
        MyFormBase::setEnglishFontSize(c.g, 11);
        CardDrawing::text(c.g, *CarData::paramNames.slots.at(static_cast<size_t>(k)), c.L + 70, y - 1,
                          CardDrawing::kCaption);
        MyFormBase::restoreFontSize(c.g);
        if (c.car == nullptr) continue;
        const int v = c.car->getParam(k);
        c.app->drawNumber(c.g, kDigitBank, v, 147, y, 0, 4);
        CardDrawing::drawAt(c.g, c.app->comPack, kBarBank, 0, 152, y);
        // Frame 1 goes over frame 0, cut to barFill's share in thousandths: a value of 200 shows
        // 350 of 1000.
        CardDrawing::drawCropped(c.g, c.app, c.app->comPack, kBarBank, 1, 152, y, CarScreens::barFill(v));
    }
}

void paintMachinePage(const Card& c) {
    Graphics* g = c.g;
    AppData* app = c.app;
    CardDrawing::text(g, String("耐久度"), c.X0, c.Y0 + 53, CardDrawing::kCaption);
    CardDrawing::text(g, String("パーツ"), c.X0, c.Y0 + 71, CardDrawing::kCaption);
    if (c.car == nullptr) return;
    const int full = c.car->getParam(kDurability);
    CardDrawing::drawAt(g, app->comPack, kGaugeBank, 4, c.L + 60, c.Y0 + 53);
    // A car without durability shows an empty gauge.
    const int fill = full > 0 ? static_cast<int>(static_cast<long long>(c.car->durability) * 1000 / full) : 0;
    // The fill is in thousandths: 45 of 60 gives 750. The product is formed in long long because
    // durability times 1000 could overflow an int.
    CardDrawing::drawCropped(g, app, app->comPack, kGaugeBank, 5, c.L + 60, c.Y0 + 53, fill);
    CardDrawing::text(g, String(std::to_string(c.car->durability) + " / " + std::to_string(full)), c.R - 10,
                      c.Y0 + 53, CardDrawing::kValue, CardDrawing::kRight);
    const int n = static_cast<int>(c.car->parts.size());
    int empty = 0;
    for (int i = 0; i < n; ++i) {
        const int part = c.car->parts[static_cast<size_t>(i)].at(0);
        // -1 marks a slot with no part. An index outside the table or a null record also gives
        // nullptr, so that slot is drawn and counted as empty.
        PartsData* fitted = part != -1 ? recordAt(app->parts, part) : nullptr;
        if (fitted == nullptr) ++empty;
        // Laid out from the right: the last icon stands at 133 whatever n is, and four slots give
        // 79, 97, 115 and 133.
        CardDrawing::drawAt(g, app->comPack, kIconBank,
                            fitted != nullptr ? fitted->getIcon() : kEmptySlotIcon, 151 - 18 * (n - i),
                            c.Y0 + 68);
    }
    g->setColor(CardDrawing::kValue);
    g->drawText(MyFormBase::format(String("残り <0>個"), empty), static_cast<float>(c.R - 10),
                static_cast<float>(c.Y0 + 71), CardDrawing::kRight);
}

// Reads the car without a null test, because paintMachineCard leaves page 0 for a ready car alone.
// The rows belong to cursor values 1 to 3, and each button's key is set right before that button
// is drawn.
void paintSalePage(const Card& c) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    AppData* app = c.app;
    const int a = form.cursor - 1;
    const int xb = (c.R - 170) / 2 + 160;
    CardDrawing::text(g, String("売却価格"), c.X0, c.Y0 + 53, CardDrawing::kCaption);
    CardDrawing::text(g, MyFormBase::formatMoney(String("万"), c.car->getSellPrice()), 126, c.Y0 + 53,
                      CardDrawing::kValue, CardDrawing::kCentre);
    AppData::setNextButtonKey(1);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String("売却"), xb, c.Y0 + 53, CardDrawing::kCentre, a == 0, 5, a == 0);

    const int e = MyFormBase::isEnglish() ? 2 : 0;
    // This size stays in force for the label, the grade and the button of the row, and has to be
    // restored before the early return below.
    MyFormBase::setEnglishFontSize(g, 10);
    CardDrawing::text(g, String("分析価値"), c.X0, c.Y0 + 71 + e, CardDrawing::kCaption);
    const int cap = c.car->getCarData()->getResearchCap();
    // Research data of 45 against a cap of 60 gives 75, which reads "高い". A cap of 0 or less would
    // break the division, so it gives 0 and the lowest grade.
    const int percent =
        cap > 0 ? static_cast<int>(static_cast<long long>(c.car->getResearchData()) * 100 / cap) : 0;
    CardDrawing::text(g, String(analysisGrade(percent)), 126, c.Y0 + 71 + e, CardDrawing::kValue,
                      CardDrawing::kCentre);
    AppData::setNextButtonKey(2);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String("分解"), xb, c.Y0 + 71 + e, CardDrawing::kCentre, a == 1, 5, a == 1);
    MyFormBase::restoreFontSize(g);

    if ((app->gameRecord->ints.at(GameInt::STORY_FLAGS) & kPaintingOpen) == 0) return;
    CardDrawing::text(g, String("ペイント"), c.X0, c.Y0 + 89, CardDrawing::kCaption);
    const bool paintable = c.car->getCarData()->hasFlag(kPaintable);
    const StringArray& names = AppData::teamColourNames;
    const int paint = c.car->paint;
    // Stays for a car that cannot be painted. A paintable one shows its team colour's name, or an
    // empty text when paint is outside the table.
    String colourName("ｵﾘｼﾞﾅﾙ");
    if (paintable)
        colourName =
            paint >= 0 && paint < names.length ? *names.slots.at(static_cast<size_t>(paint)) : String("");
    CardDrawing::text(g, colourName, 126, c.Y0 + 89, CardDrawing::kValue, CardDrawing::kCentre);
    AppData::setNextButtonKey(3);
    // Grey changes the look alone: the button is keyed and drawn for an unpaintable car too.
    const int colour = paintable ? CardDrawing::kValue : CardDrawing::kGrey;
    g->setColor(colour);
    form.drawTextButton(g, String("変更"), xb, c.Y0 + 89, CardDrawing::kCentre, a == 2, 5, a == 2,
                        paintable ? AppData::textButtonTextColour : CardDrawing::kGrey);
}

void paintBottomRow(const Card& c, int page) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    AppData* app = c.app;
    const int y = c.B - 18;
    if (form.mode == kModeCarPicker && c.car != nullptr) {
        CardDrawing::text(g, String("路面効果"), 135, y, CardDrawing::kCaption, CardDrawing::kRight);
        EntryData* entry = recordAt(app->entries, app->gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX));
        CircuitData* circuit = entry != nullptr ? entry->getCurrentCircuit() : nullptr;
        if (circuit == nullptr) return;
        // 100 is neutral: 115 is shown as +15% in blue, 90 as -10% in red. to_string supplies the
        // minus sign, so just the plus is added by hand.
        const int r = c.car->getParam(kOnRoad + circuit->surface) - 100;
        if (r == 0) {
            CardDrawing::text(g, String("±0%"), 145, y, CardDrawing::kValue);
        } else {
            CardDrawing::text(g, String((r > 0 ? "+" : "") + std::to_string(r) + "%"), 145, y,
                              r > 0 ? CardDrawing::kBlue : CardDrawing::kRed);
        }
        return;
    }
    if (form.mode != kModeGarage || page != 0 || c.car == nullptr) return;
    const bool english = MyFormBase::isEnglish();
    for (int k = kOnRoad; k < kOnRoad + 3; ++k) {
        const std::vector<int> span = app->getColumnSpan(c.L + 10, c.R - 10, 10, 3, k - kOnRoad);
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, *CarData::paramNames.slots.at(static_cast<size_t>(k)), span[0],
                          y + (english ? 2 : 0), CardDrawing::kCaption);
        MyFormBase::restoreFontSize(g);
        CardDrawing::drawAt(g, app->comPack, kGradeBank, AppData::gradeOf(c.car->getParam(k)),
                            span[1] - 14 + (english ? 6 : 0), y - 1);
    }
}

void paintFoot(const Card& c, int page) {
    SubForm& form = c.form;
    Graphics* g = c.g;
    const int y = c.B + 4;
    auto button = [&](const char* text, int colour) {
        AppData::setNextButtonDefault();
        g->setColor(colour);
        form.drawTextButton(g, String(text), 120, y, CardDrawing::kCentre, true, 10, true);
    };
    if (form.mode == kModeCarPicker) {
        const bool unfinished = c.car != nullptr && c.car->state == Car::UNDER_DEVELOPMENT;
        button("設定する", unfinished ? CardDrawing::kGrey : CardDrawing::kValue);
        return;
    }
    if (form.mode == kModeRepair) {
        button("修理する", CardDrawing::kValue);
        return;
    }
    if (page == 1) {
        const char* hints[] = {"売却してお金を手に入れます", "研究データを取り出します",
                               "ボディの色を変更します"};
        // Cursor 1 to 3 picks hint 0 to 2; cursor 0 gives -1 and leaves the foot without a hint.
        const int a = form.cursor - 1;
        if (a >= 0 && a < 3)
            CardDrawing::text(g, String(hints[a]), 120, y, CardDrawing::kCaption, CardDrawing::kCentre);
        return;
    }
    if (c.car == nullptr) {
        button("新車を開発する", CardDrawing::kValue);
    } else if (c.car->state != Car::READY) {
        // A car at work that no group holds, or a task without work, shows 0.
        Group* group = recordAt(c.app->groups, c.app->getGroupIndexByTarget(c.car));
        // Progress 30 of work 120 shows 25%. The test on work also guards the division.
        const int percent =
            group != nullptr && group->work > 0
                ? static_cast<int>(static_cast<long long>(group->progress) * 100 / group->work)
                : 0;
        CardDrawing::text(g, MyFormBase::format(String("開発中 <0>%"), percent), 120, y, CardDrawing::kValue,
                          CardDrawing::kCentre);
    } else {
        button("パーツの組み込み", CardDrawing::kValue);
    }
}

} // namespace

// Maps a value to thousandths of the bar in two slopes that meet at 400: the first 400 points fill
// 700, the next 500 the last 300. So 200 gives 350, 650 gives 850 and 900 gives 1000. The clamp
// holds larger values at 1000 and negative ones at 0.
int CarScreens::barFill(int v) {
    const long long f = v < 400 ? static_cast<long long>(v) * 700 / 400
                                : (static_cast<long long>(v) * 300 - 120000) / 500 + 700;
    return static_cast<int>(std::clamp<long long>(f, 0, 1000));
}

void CarScreens::paintMachineCard(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const char* title = form.mode == kModeCarPicker ? "出場するマシン"
                        : form.mode == kModeRepair  ? "修理するマシン"
                                                    : "ガレージ";
    const int count = static_cast<int>(form.values.size());
    form.drawWindow(g, 218, 178, String(title), 8, 24, 21, 80, 4, form.tab, count);
    // With an empty list or a tab outside it, the bare window is all that is drawn; the read of
    // values below needs a valid index.
    if (form.tab < 0 || form.tab >= count) return;
    const int slot = form.values[static_cast<size_t>(form.tab)];
    const std::vector<int>& w = form.windowRect;
    Card c{form,         g,           app, recordAt(app->cars, slot), w.at(7), w.at(4), w.at(5), w.at(6),
           w.at(7) + 10, w.at(4) + 10};
    paintHeading(c, slot);

    const bool ready = c.car != nullptr && c.car->state == Car::READY;
    int page = 0;
    // An empty slot or a car at work keeps page 0 whatever scrollTop holds, which is what gives
    // the sale page its non-null car. In the garage the scroll bar is added before scrollTop is
    // read.
    if (ready && form.mode == kModeGarage) {
        form.addPageScrollBar(g, w, 2, 1, 0, SubForm::KEY_CURSOR);
        page = form.scrollTop;
    } else if (ready) {
        page = form.scrollTop;
    }
    if (c.car != nullptr)
        app->drawCar(g, c.L + 30, c.Y0 + 32, c.car->getCarData(), kFacing, c.car->paint, driverOf(app, c.car),
                     form.frameCount);
    paintDrivingValues(c);
    CardDrawing::line(g, c.L + 2, c.Y0 + 48, c.R - 3, c.Y0 + 48, CardDrawing::kRule);
    CardDrawing::line(g, c.L + 60, c.T + 2, c.L + 60, c.Y0 + 48, CardDrawing::kRule);
    if (page == 0) {
        paintMachinePage(c);
    } else {
        paintSalePage(c);
    }
    paintBottomRow(c, page);
    paintFoot(c, page);
    if (ready && form.mode == kModeGarage) {
        // Changes between 0 and 1 every 5 frames. It is subtracted on page 0 and added on the
        // other, so on both the arrow moves between B - 5 and B - 4.
        const int bob = (form.frameCount / 5) % 2;
        const int counter = page == 0 ? 1 : 0;
        const int y = page == 0 ? c.B - 4 - bob : c.B - 5 + bob;
        CardDrawing::drawAt(g, app->comPack, kPageArrowBank, counter, 116, y);
        // The arrow turns the page under a finger too: the strip at the
        // card's edge is three pixels wide. Its area shares its overlaps
        // with the foot's button (id 4) and the page's buttons (id 3).
        Seb* arrow = spriteBank(app->comPack, kPageArrowBank);
        if (arrow != nullptr) {
            TouchOption* option = TouchOption::create()->setHitMargin(14, 14, 6, 2);
            option->mask = 1 << kPageArrowButton | 1 << 3;
            // The touch area stays at B - 5 while the picture bobs. Its key carries KEY_CURSOR, as
            // given to the page scroll bar, with 1 on page 0 and 0 on the other.
            GameView::addSebButton(g, kPageArrowButton, 116, c.B - 5,
                                   arrow, spriteFrameAt(app->comPack, kPageArrowBank, counter),
                                   MyFormBase::makeKey(SubForm::KEY_CURSOR, page == 0 ? 1 : 0), option);
        }
    }
}
