// A room scene drawn as the room screen draws it: the design's floor, two
// work groups laid out around their spots with their cars, a driver's aura
// mark and a notice banner, from packs built with the bundle tool's writers
// (the coloured pictures also as the data files of a bundle folder), through
// the draw queue, compared with a committed picture. PITWALL_UPDATE_GOLDEN=1
// writes the picture anew; a failing run leaves room-actual.png in the build
// folder's tests/game/data/draw/golden.
#include "DrawFixture.h"

#include "game/data/TableLines.h"
#include "game/data/TableRows.h"

#include <array>

namespace drawtest {
namespace {

constexpr int kSide = 240;

// The ten team colours by number, in the order of their codes.
const std::array<uint32_t, 10> kTeamColours = {0xDC2828FFu, 0x2850DCFFu, 0x28AA3CFFu, 0x303030FFu, 0xE6C828FFu,
    0xF082BEFFu, 0xF0F0F0FFu, 0xB4C8F0FFu, 0x5AC8E6FFu, 0x141E64FFu};

void fill(platform::RgbaImage& image, int x0, int y0, int w, int h, uint32_t rgba)
{
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(rgba >> 24);
            p[1] = static_cast<uint8_t>(rgba >> 16);
            p[2] = static_cast<uint8_t>(rgba >> 8);
            p[3] = static_cast<uint8_t>(rgba);
        }
    }
}

// Eight 32 x 32 cells, one per direction; draw(cell, direction) paints one.
template <class Paint>
platform::RgbaImage sheet(Paint paint)
{
    platform::RgbaImage image(8 * 32, 32);
    for (int d = 0; d < 8; ++d) {
        paint(image, d * 32, d);
    }
    return image;
}

// A body: a torso in the colour, a darker band for set 1, a mark on the
// side it faces.
platform::RgbaImage bodySheet(int set, uint32_t colour)
{
    return sheet([&](platform::RgbaImage& image, int x, int d) {
        fill(image, x + 10, 16, 12, 14, colour);
        if (set == 1) {
            fill(image, x + 10, 22, 12, 3, 0x202020FFu);
        }
        fill(image, x + 10 + d, 28, 3, 2, 0xFFFFFFFFu);
    });
}

platform::RgbaImage headSheet(uint32_t helmet)
{
    return sheet([&](platform::RgbaImage& image, int x, int) {
        fill(image, x + 11, 18, 10, 10, 0xF0C8A0FFu);
        fill(image, x + 11, 18, 10, 4, helmet);
    });
}

platform::RgbaImage carSheet(int set, uint32_t paint)
{
    return sheet([&](platform::RgbaImage& image, int x, int d) {
        fill(image, x + 4, 16, 24, 10, paint);
        fill(image, x + 10 + (set == 1 ? 4 : 0), 17, 8, 4, 0xA0D0F0FFu);
        fill(image, x + 4 + 2 * d, 24, 4, 2, 0xFFFFFFFFu);
    });
}

// The pose banks of a pack: frame f shows cell f of each listed picture.
SpriteBank directions(const std::vector<std::array<int, 3>>& parts)
{
    std::vector<std::vector<BankKey>> frames;
    for (int f = 0; f < 8; ++f) {
        std::vector<BankKey> keys;
        for (const auto& [image, x, y] : parts) {
            keys.push_back(part(image, 32 * f, 0, 32, 32, x, y));
        }
        frames.push_back(keys);
    }
    return bankOf(frames);
}

class RoomSceneGoldenTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        std::vector<String> names;
        for (String* name : AppData::nameTables.get(1)->slots) {
            names.push_back(*name);
        }
        RecordStore::setDataFileNames(names);
        setBundleRoot(bundle.path());

        // The player's team is blue; drivers 0 and 1 wear the coloured head
        // 0 and body 1, the mechanics 2 to 4 the plain head 1 and body 0.
        load("teams.txt", {TeamRow{.colour = 1}.line()});
        std::vector<std::string> people;
        for (int i = 0; i < 5; ++i) {
            people.push_back(i < 2 ? PersonRow{.figureDefault = 100, .figureImages = "101", .flags = 4}.line()
                                   : PersonRow{.figureDefault = 1, .figureImages = "100", .flags = 8}.line());
        }
        load("charas.txt", people);
        for (Character* p : app().characters.data) {
            p->reset();
            p->team = 0;
        }
        app().characters.get(0)->aura = 1;
        load("carBodies.txt", {CarBodyRow{.value2 = 100}.line(), CarBodyRow{.value2 = 101}.line()});

        std::vector<PackEntry> colouredBodies;
        std::vector<PackEntry> colouredHeads;
        std::vector<PackEntry> colouredCars;
        for (int c = 0; c < 10; ++c) {
            const std::string code = AppData::teamColourCodes.slots[static_cast<size_t>(c)]->text;
            for (int set = 0; set < 2; ++set) {
                colouredBodies.push_back({"body_0" + std::to_string(set) + "_" + code + ".png",
                    pngBytes(bodySheet(set, kTeamColours[static_cast<size_t>(c)]))});
                colouredCars.push_back({"car_0" + std::to_string(set) + "_" + code + ".png",
                    pngBytes(carSheet(set, kTeamColours[static_cast<size_t>(c)]))});
            }
            colouredHeads.push_back({"head_00_" + code + ".png", pngBytes(headSheet(kTeamColours[static_cast<size_t>(c)]))});
        }
        std::vector<PackBank> poses;
        for (int pose = 0; pose < 28; ++pose) {
            poses.push_back({pose, directions({{10, -16, -32}, {0, -16, -44}})});
        }
        const std::vector<char> bodyPack = packBytes({}, poses, colouredBodies);
        const std::vector<char> headPack =
            packBytes({{1, "mechanic.png", headSheet(0x808080FFu)}}, {}, colouredHeads);
        const std::vector<char> vehiclePack = packBytes(
            {{1, "shadow.png", sheet([](platform::RgbaImage& image, int x, int) {
                  fill(image, x + 2, 24, 28, 6, 0x00000060u);
              })},
                {3, "wheels.png", sheet([](platform::RgbaImage& image, int x, int) {
                     fill(image, x + 5, 25, 5, 5, 0x101010FFu);
                     fill(image, x + 22, 25, 5, 5, 0x101010FFu);
                 })}},
            {{0, directions({{100, -16, -24}})}, {1, directions({{0, -16, -24}})}, {2, directions({{1, -16, -24}})}},
            colouredCars);
        bundle.write("body.dat", bodyPack);
        bundle.write("head.dat", headPack);
        bundle.write("vehicle.dat", vehiclePack);
        app().bodyPack = openPack("body", bodyPack);
        app().headPack = openPack("head", headPack);
        app().vehiclePack = openPack("vehicle", vehiclePack);

        std::vector<PackPicture> caps;
        for (int c = 0; c < 10; ++c) {
            caps.push_back({c, "cap" + std::to_string(c) + ".png", sheet([&](platform::RgbaImage& image, int x, int) {
                                fill(image, x + 10, 16, 12, 3, kTeamColours[static_cast<size_t>(c)]);
                            })});
        }
        app().capsPack = openPack("caps", caps, {});

        // The aura marks (two blinking frames a level, a cell each) and the
        // banners.
        app().comPack = openPack("com",
            {{0, "aura.png", sheet([](platform::RgbaImage& image, int x, int d) {
                  fill(image, x + 12, 4, 8, 8, d % 2 == 0 ? 0xFFE040FFu : 0xFFA020FFu);
              })},
                {1, "banner.png", solid(240, 21, 0xE8F0D8FFu)}},
            {{61, directions({{0, -16, -60}})},
                {10, still({part(1, 0, 0, 240, 21, 0, 0)})}});

        // The design: the floor (bank 1) and the spots of the two groups.
        platform::RgbaImage floor(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool tile = ((x / 2 + y) / 15 + (x / 2 - y + 1000) / 15) % 2 == 0;
                fill(floor, x, y, 1, 1, tile ? 0xC8B48CFFu : 0xB4A078FFu);
            }
        }
        app().designPack = openPack("design", {{0, "floor.png", floor}},
            {{0, still({marker(80, 80), marker(160, 150)})}, {1, still({part(0, 0, 0, kSide, kSide, 0, 0)})}});
    }

    void load(const char* file, const std::vector<std::string>& rows)
    {
        app().loadTable(String(file), tableLines(rows));
    }

    // Queues the scene as the room screen does: the floor on layer 0, each
    // figure on layer 1 by the row it stands on (a car in three layers).
    void queueScene()
    {
        app().clearDrawQueue();
        app().addDrawCommand(0, AppData::DRAW_DESIGN_BANK, 0, 0, 1, 0, 0, 0);
        for (int i = 0; i < app().humans.size(); ++i) {
            const Human* h = app().humans.elementAt(i);
            const int x = static_cast<int>(h->x);
            const int y = static_cast<int>(h->y);
            if (h->kind == 1) {
                for (int layer : {2, 1, 0}) {
                    app().addDrawCommand(1, AppData::DRAW_FIGURE, i, 100 * y + 2 - layer, layer, h->direction, x, y);
                }
            } else {
                app().addDrawCommand(1, AppData::DRAW_FIGURE, i, 100 * y + 5, h->motion, h->direction, x, y);
            }
        }
        for (int layer = 0; layer < 2; ++layer) {
            app().sortDrawQueue(layer);
        }
    }

    TempDir bundle;
};

TEST_F(RoomSceneGoldenTest, TwoGroupsWithTheirCarsMatchTheCommittedPicture)
{
    app().cars = Ary<Car>(2);
    const int paints[2] = {1, 4};
    for (int slot = 0; slot < 2; ++slot) {
        Car* car = new Car(slot, slot, 0);
        car->paint = paints[slot];
        app().cars.set(slot, car);
    }
    app().groups = Ary<Group>(2);
    const std::vector<std::vector<int>> mechanics = {{2, 3}, {4}};
    for (int i = 0; i < 2; ++i) {
        Group* group = new Group(i);
        app().groups.set(i, group);
        group->driverId = i;
        for (int m : mechanics[static_cast<size_t>(i)]) {
            group->members.addElement(new Integer(m));
        }
        group->setCar(app().cars.get(i));
    }
    app().groups.get(1)->task = Group::REPAIR;
    for (int i = 0; i < 2; ++i) {
        app().layoutGroupMembers(i);
    }
    ASSERT_TRUE(app().figureImagesPrepared);
    ASSERT_EQ(app().humans.size(), 2 + 2 + 1 + 2) << "three mechanics, two drivers and two cars";
    app().queueMessage(0, String("Tuning done"));
    dynamic_cast<NumArray<int>*>(app().notices.elementAt(0)->elementAt(1))->values[0] = 20;

    queueScene();
    for (int layer = 0; layer < 2; ++layer) {
        app().drawQueue(&g, layer, -1);
    }
    app().drawNotices(&g, kSide);
    screen.flush(true);
    enginetest::expectMatchesGolden(
        enginetest::cropFrame(enginetest::readFrame(), kSide, kSide), "room", "tests/game/data/draw/golden");
}

} // namespace
} // namespace drawtest
