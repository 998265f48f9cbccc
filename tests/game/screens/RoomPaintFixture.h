#pragma once

// The room form painted headless over the real engine, without its init: the
// game state holds a game and the packs the painting reads (room, com, the
// room's design and the championship chart), built with the bundle tool's
// writers out of plain coloured boxes, so that each sprite is told apart by
// its picture's name in the recorded commands and by its colour in a frame.

#include <string>
#include <vector>

#include "core/Integer.h"
#include "platform/Language.h"
#include "engine/surfaces/GamePad.h"
#include "game/data/EntryRecord.h"
#include "game/data/MainFormFactory.h"
#include "game/data/TableLines.h"
#include "game/data/TableRows.h"
#include "game/data/draw/DrawFixture.h"
#include "game/screens/RoomForm.h"

namespace roompainttest {

using namespace drawtest;

// The stand-ins of the game state, with the real room form.
class RoomOnlyFactory : public MainFormStandIns {
  public:
    RoomScreen* createRoomForm() override { return new RoomForm(); }
};

// A w x h box of colour rgba (0xRRGGBBAA) with a darker outline.
inline platform::RgbaImage box(int w, int h, uint32_t rgba) {
    platform::RgbaImage image = solid(w, h, rgba);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<uint8_t>(p[0] / 2);
                p[1] = static_cast<uint8_t>(p[1] / 2);
                p[2] = static_cast<uint8_t>(p[2] / 2);
            }
    return image;
}

// n cells of w x h in rows of ten, each a box of its own shade.
inline platform::RgbaImage cells(int n, int w, int h, uint32_t rgba) {
    platform::RgbaImage image(10 * w, (n + 9) / 10 * h);
    for (int f = 0; f < n; ++f) {
        const platform::RgbaImage cell = box(w, h, rgba - static_cast<uint32_t>((f % 4) * 0x10101000u));
        for (int y = 0; y < h; ++y)
            std::copy_n(cell.pixel(0, y), static_cast<size_t>(w) * 4, image.pixel((f % 10) * w, (f / 10) * h + y));
    }
    return image;
}

inline SpriteBank picture(int image, int w, int h, int offX = 0, int offY = 0) {
    return still({part(image, 0, 0, w, h, offX, offY)});
}

class RoomPaintTest : public DrawTest {
  protected:
    void SetUp() override {
        setMainFormFactory(&factory);
        DrawTest::SetUp();
        room = dynamic_cast<RoomForm*>(app().roomForm);
        ASSERT_NE(room, nullptr);
        buildPacks();
        buildGame();
        setScreen(240, 360, 1);
    }
    void TearDown() override {
        DrawTest::TearDown();
        setMainFormFactory(nullptr);
        platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
        GamePad::getInstance()->setMode(1);
    }

    void setScreen(int w, int h, int padMode) {
        GameView::getInstance()->setSize(static_cast<float>(w), static_cast<float>(h));
        GamePad::getInstance()->setMode(padMode);
    }

    void buildPacks() {
        app().roomPack = openPack(
            "room",
            {{0, "strip.png", box(240, 22, 0x5070A0FFu)},
             {1, "units.png", cells(3, 8, 8, 0xF0F0F0FFu)},
             {2, "bar.png", box(240, 23, 0x304060FFu)},
             {3, "moneybox.png", box(80, 15, 0xF0F0E0FFu)},
             {4, "clock.png", box(8, 6, 0xFFD040FFu)},
             {5, "gauges.png", cells(4, 50, 6, 0x40C040FFu)},
             {6, "workbar.png", box(32, 4, 0x2080F0FFu)},
             {7, "worksteps.png", cells(7, 4, 4, 0x80F0F0FFu)},
             {8, "cursor.png", cells(2, 40, 30, 0xFFFF0080u)},
             {9, "plate.png", box(120, 22, 0x203050FFu)},
             {10, "capacity.png", box(70, 20, 0x405070FFu)},
             {11, "points.png", box(90, 16, 0x806020FFu)},
             {12, "countdown.png", cells(2, 20, 20, 0xE04040FFu)},
             {13, "badges.png", cells(20, 16, 16, 0xC0C0FFFFu)},
             {14, "research.png", cells(3, 52, 12, 0x604080FFu)},
             {15, "carpanel.png", box(30, 40, 0xE0E0E0FFu)},
             {16, "tasks.png", cells(4, 16, 16, 0xF08020FFu)},
             {17, "enter.png", box(80, 16, 0xFF60A0FFu)}},
            {{0, picture(0, 240, 22)},
             {1, strip(1, 8, 8, 3)},
             {4, picture(2, 240, 23)},
             {5, picture(4, 8, 6)},
             {6, bankOf({{part(5, 0, 0, 24, 4, 0, 0)},
                         {part(5, 0, 0, 24, 4, 0, 0)},
                         {part(5, 0, 0, 24, 4, 0, 0)},
                         {part(5, 50, 0, 24, 4, 0, 0)},
                         {part(5, 0, 0, 50, 6, 0, 0)},
                         {part(5, 0, 0, 50, 6, 0, 0)},
                         {part(5, 0, 0, 50, 6, 0, 0)},
                         {part(5, 0, 0, 50, 6, 0, 0)},
                         {part(5, 100, 0, 50, 6, 0, 0)},
                         {part(5, 150, 0, 50, 6, 0, 0)}})},
             {20, picture(6, 32, 4)},
             {21, strip(7, 4, 4, 7)},
             {25, strip(8, 40, 30, 2, -20, -15)},
             {26, picture(9, 120, 22)},
             {27, picture(10, 70, 20)},
             {28, picture(11, 90, 16)},
             {29, strip(12, 20, 20, 2)},
             {30, strip(13, 16, 16, 20)},
             {31, strip(14, 52, 12, 3)},
             {34, picture(15, 30, 40, 0, -56)},
             {35, strip(16, 16, 16, 4)},
             {36, picture(17, 80, 16)},
             {37, bankOf({{part(2, 0, 0, 240, 23, 0, 0)}, {part(3, 0, 0, 80, 15, 0, 0)}})}});

        app().comPack = openPack("com",
                                 {{0, "pointer.png", cells(2, 8, 8, 0xFFFFFFFFu)},
                                  {1, "icons.png", cells(10, 12, 12, 0x60E060FFu)},
                                  {2, "digits.png", cells(46, 6, 8, 0x202020FFu)},
                                  {3, "weeks.png", cells(16, 14, 14, 0xFFFFA0FFu)},
                                  {4, "circuiticons.png", cells(16, 12, 12, 0xA0E0FFFFu)},
                                  {5, "researchicon.png", box(8, 8, 0xB080FFFFu)},
                                  {6, "banner.png", box(240, 21, 0xE8F0D8FFu)},
                                  {7, "deltas.png", cells(46, 5, 7, 0x20C020FFu)}},
                                 {{0, strip(0, 8, 8, 2)},
                                  {1, strip(0, 8, 8, 2)},
                                  {8, strip(1, 12, 12, 10)},
                                  {10, picture(6, 240, 21)},
                                  {21, strip(2, 6, 8, 46)},
                                  {23, strip(3, 14, 14, 16)},
                                  {24, strip(7, 5, 7, 46)},
                                  {25, strip(7, 5, 7, 46)},
                                  {32, strip(4, 12, 12, 16)},
                                  {41, strip(2, 6, 8, 46)},
                                  {42, strip(2, 6, 8, 46)},
                                  {44, strip(2, 6, 8, 46)},
                                  {45, picture(5, 8, 8)},
                                  {57, strip(2, 6, 8, 46)}});

        // The room's design: the picture and the two work spots, then the
        // furniture, a depth marker before each piece.
        platform::RgbaImage floor(240, 195);
        for (int y = 0; y < 195; ++y)
            for (int x = 0; x < 240; ++x) {
                const bool tile = ((x / 2 + y) / 15 + (x / 2 - y + 1000) / 15) % 2 == 0;
                uint8_t* p = floor.pixel(x, y);
                p[0] = tile ? 0xC8 : 0xB4;
                p[1] = tile ? 0xB4 : 0xA0;
                p[2] = tile ? 0x8C : 0x78;
                p[3] = 0xFF;
            }
        app().designPack = openPack(
            "Design", {{0, "floor.png", floor}, {1, "desk.png", box(40, 20, 0x806040FFu)}},
            {{0, still({marker(70, 80), marker(170, 120), part(0, 0, 0, 240, 195, 0, 0)})},
             {1, still({marker(0, 40), part(1, 0, 0, 40, 20, 20, 30), marker(0, 150),
                        part(1, 0, 0, 40, 20, 180, 140)})}});

        // The chart: the map with a location per frame (frame 0 the start),
        // the background, the row highlight, the mover, the pin and the
        // current-race marker.
        std::vector<std::vector<BankKey>> map;
        const int spots[4][2] = {{20, 130}, {60, 40}, {120, 80}, {90, 110}};
        for (const auto& s : spots)
            map.push_back({part(1, 0, 0, 170, 150, 5, 0), part(6, 0, 0, 6, 6, s[0], s[1])});
        app().circuitPack = openPack("chart",
                                     {{0, "chartbg.png", box(240, 240, 0x203070FFu)},
                                      {1, "map.png", box(170, 150, 0x50A060FFu)},
                                      {2, "highlight.png", box(56, 18, 0xFFE080FFu)},
                                      {3, "mover.png", cells(4, 12, 10, 0xFF8000FFu)},
                                      {4, "pin.png", box(6, 12, 0xFF2020FFu)},
                                      {5, "current.png", cells(2, 8, 8, 0x00FFFFFFu)},
                                      {6, "location.png", box(6, 6, 0xFF0000FFu)}},
                                     {{0, bankOf(map)},
                                      {1, picture(0, 240, 240)},
                                      {2, picture(2, 56, 18)},
                                      {3, strip(3, 12, 10, 4)},
                                      {4, picture(4, 6, 12)},
                                      {5, strip(5, 8, 8, 2)}});
    }

    void load(const char* file, const std::vector<std::string>& rows) {
        app().loadTable(String(file), tableLines(rows));
    }

    // Team 0 in colour 1; people 0 and 1 drivers, 2 to 4 mechanics; three
    // circuits (maps 0 to 2, locations 1 to 3); entry 0 a single race and
    // entry 1 a series of three races.
    void buildGame() {
        load("teams.txt", {TeamRow{.colour = 1}.line()});
        load("carBodies.txt", {CarBodyRow{}.line()});
        std::vector<std::string> people;
        for (int i = 0; i < 5; ++i)
            people.push_back(PersonRow{.flags = i < 2 ? 4 : 8}.line());
        load("charas.txt", people);
        for (Character* p : app().characters.data) {
            p->reset();
            p->team = 0;
        }
        app().characters.get(0)->name = String("Aki");
        app().characters.get(1)->name = String("Ben");
        std::vector<std::string> circuits;
        for (int i = 0; i < 3; ++i)
            circuits.push_back(std::to_string(i) + "|Ring" + std::to_string(i) + "|sub|-1|" + std::to_string(i) + "|" +
                               std::to_string(i) + "|0|0|0|" + std::to_string(i + 1) + "|1|t11|t12|1");
        load("circuits.txt", circuits);
        load("entries.txt", {EntryRow{.name = "Cup", .races = "1,9,3,0,0"}.line(),
                             EntryRow{.name = "Series", .kind = 1, .prize = 1000,
                                      .races = "0,2,3,500,0&1,6,3,800,0&2,12,3,2000,0"}
                                 .line()});
        for (EntryData* e : app().entries.data)
            e->reset();
        app().courseInfo = {{1000, 0, 0, 40, 30}, {1000, 0, 0, 30, 40}, {1000, 0, 0, 50, 20}};
        room->circuitImages = Ary<Image>(100);
        ByteArray thumbnail(pngBytes(box(50, 40, 0x9090FFFFu)));
        for (int map = 0; map < 3; ++map)
            room->circuitImages.set(map, Image::createImage(&thumbnail, String("circuit" + std::to_string(map))));
        setGroups(1);
        app().gameRecord->ints.at(1) = 3;
    }

    // count groups, group i driven by person i (when a driver) with
    // mechanic 2 + i.
    void setGroups(int count) {
        app().groups = Ary<Group>(count);
        for (int i = 0; i < count; ++i) {
            auto* group = new Group(i);
            group->driverId = i;
            group->members.addElement(new Integer(2 + i));
            app().groups.set(i, group);
        }
    }

    // Two groups at work: group 0 sets up the parts of car 0 (in a car table
    // of carSlots places), group 1 researches; the car's figure in group 0.
    void twoGroupsAtWork(int carSlots) {
        setGroups(2);
        app().cars = Ary<Car>(carSlots);
        Car* car = new Car(0, 0, 0);
        car->state = Car::SETTING_UP;
        app().cars.set(0, car);
        Group* first = app().groups.get(0);
        first->car = car;
        first->task = Group::SET_UP_PARTS;
        first->work = 100;
        first->progress = 40;
        first->phaseFlags = {1, 3, 5, 0, 0, 0, 0};
        Group* second = app().groups.get(1);
        second->task = Group::RESEARCH;
        second->work = 50;
    }
    // The figure of a group's car at (x, y).
    Human* carFigure(int group, float x, float y) {
        Human* figure = app().createFigure(1, 1000);
        figure->group = group;
        figure->x = x;
        figure->y = y;
        return figure;
    }

    // A person figure at (x, y).
    Human* person(int id, float x, float y) {
        Human* h = app().createFigure(0, id);
        h->x = x;
        h->y = y;
        return h;
    }

    void paint() {
        collectButtons();
        room->paint(&g);
    }

    // The draw commands of layer 0 of the draw queue as queued.
    std::vector<AppData::DrawCommand> queued() {
        const auto& layer = app().drawLayers.at(0);
        return {layer.begin(), layer.begin() + app().drawQueueCounts.at(0)};
    }
    std::vector<AppData::DrawCommand> queuedOfKind(int kind) {
        std::vector<AppData::DrawCommand> out;
        for (const auto& c : queued())
            if (c[0] == kind) out.push_back(c);
        return out;
    }

    std::vector<const TouchComponent*> buttons(int id) {
        std::vector<const TouchComponent*> out;
        GameView* view = GameView::getInstance();
        for (int i = 0; i < view->getComponentCount(); ++i)
            if (view->getComponent(i)->id == id) out.push_back(view->getComponent(i));
        return out;
    }

    // The first recorded line that names the picture; "" when none does.
    static std::string lineOf(const std::vector<std::string>& lines, const std::string& name) {
        for (const std::string& l : lines)
            if (l.find(" " + name + " ") != std::string::npos) return l;
        return "";
    }

    // The texts drawn, without their positions.
    static std::vector<std::string> texts(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : only(lines, "text '"))
            out.push_back(l.substr(6, l.find('\'', 6) - 6));
        return out;
    }

    static bool hasText(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& t : texts(lines))
            if (t == text) return true;
        return false;
    }

    RoomOnlyFactory factory;
    RoomForm* room = nullptr;
};

} // namespace roompainttest
