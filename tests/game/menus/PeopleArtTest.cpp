// The people of the built bundle as the screens show them: each speaker of a
// conversation in a portrait of their own, the side sprites and the poses of
// the machine result, a training's pose, and the small figures and the card
// figure within the rows and lines the screens give them.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/Car.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/TrainingData.h"

namespace {

class PeopleArtTest : public BundleGameTest {
  protected:
    // The rectangles (x, y, w, h) window paints from the figures' pictures.
    std::vector<std::array<float, 4>> figureQuads(SubForm* window) {
        screen.clear();
        window->paint(&g);
        std::vector<std::array<float, 4>> out;
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            const RenderObj* c = screen.getCommand(0, i);
            if (c->kind != RenderObj::kQuad || c->texture == nullptr) continue;
            const std::string& name = c->texture->getName().text;
            if (name.rfind("body_", 0) == 0 || name.rfind("head_", 0) == 0 || name.rfind("cap_", 0) == 0)
                out.push_back({c->x, c->y, c->w, c->h});
        }
        screen.clear();
        return out;
    }
    // The y of the text drawn, or -1.
    float textY(SubForm* window, const std::string& text) {
        for (const Drawn& d : textsOf(window))
            if (d.text == text) return d.y;
        return -1;
    }
    void closeAll(SubForm* window) {
        forms()->closeForm(window);
        frame();
    }
    // Group 0's car in slot 0, of body 0, as its development left it.
    Car* developedCar() {
        auto* car = new Car(5, 0, 0);
        game().cars.set(0, car);
        game().groups.get(0)->setCar(car);
        return car;
    }
    enginetest::LanguageScope japanese{true};
};

TEST_F(PeopleArtTest, EachSpeakerOfAConversationHasAPortraitOfTheirOwn) {
    // A driver, then a mechanic: the portrait changes with the speaker.
    SubForm* talk = shown(SubForm::createConversation(String("2\t-1\tコーナーは任せて！"), String("PITWALL")));
    talk->textLayout->showAll();
    const std::vector<std::string> first = quadsOf(talk, "portraits.png");
    expectPicture(talk, "conversation-driver");
    talk->showTalk(String("4\t-1\tエンジンは絶好調だよ"));
    talk->textLayout->showAll();
    const std::vector<std::string> second = quadsOf(talk, "portraits.png");
    expectPicture(talk, "conversation-mechanic");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first, second) << "two people, two cells of the portrait sheet";
    closeAll(talk);

    // Nobody of the tables shares a portrait.
    std::set<int> portraits;
    for (Character* p : game().characters.data)
        EXPECT_TRUE(portraits.insert(p->portraitImage).second) << p->name.text << " shares a portrait";
}

TEST_F(PeopleArtTest, TheMachineResultCheersOrDroopsBesideItsSideSprites) {
    Group* group = game().groups.get(0);
    ASSERT_NE(group->getDriverId(), -1);
    ASSERT_GT(group->members.size(), 0);
    CarData* body = game().carBodies.get(0);
    // A car 20 above its design in each value: the group cheers among the
    // sparkles; 20 below: let down under the rain.
    const struct {
        int difference;
        const char* golden;
    } cases[] = {{20, "machine-result-success"}, {-20, "machine-result-let-down"}};
    for (const auto& c : cases) {
        Car* car = developedCar();
        for (int d = 0; d < 3; ++d)
            car->params[static_cast<size_t>(d)] = body->getParam(0, d) + c.difference;
        auto* result = new SubForm(68);
        result->targetIndex = 0;
        opener(result);
        for (int i = 0; i < 400 && result->animStep < 30; ++i)
            frame();
        ASSERT_EQ(result->cursor, 3) << "every row counted up";
        expectPicture(result, c.golden, true);
        closeAll(result);
    }
}

TEST_F(PeopleArtTest, TheWeightTrainingLiftsTheBarOnTheBench) {
    for (TrainingData* t : game().trainings.data)
        t->state = 1;
    auto* training = new SubForm(41);
    training->subIndex = 0;
    shown(training);
    ASSERT_EQ(game().trainings.get(training->values.at(1))->kind, 1) << "the second row is the weights";
    training->cursor = 1;
    training->state = 1;
    training->animStep = 6;
    expectPicture(training, "training-weights", true);
    closeAll(training);
}

TEST_F(PeopleArtTest, TheFiguresKeepToTheRowsAndLinesOfTheirScreens) {
    // The hiring list: every row's small figure within its 18 pixels, so
    // that neighbours never meet.
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 16;
    for (int event : {203, 206, 256})
        game().eventRunCounts.at(event) = 1;
    for (Character* p : game().characters.data)
        if (p->team == -1 && (p->hasFlag(Character::FLAG_DRIVER) || p->hasFlag(Character::FLAG_MECHANIC))) {
            p->state = 1;
            p->marketWeeks = 0;
        }
    auto* list = shown(new SubForm(60));
    std::vector<std::array<float, 4>> quads = figureQuads(list);
    ASSERT_GE(quads.size(), 10u) << "figures of several rows";
    std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    for (const auto& q : quads) {
        // Row k's bar spans 67 + 18k to 81 + 18k and its figure stands on
        // its line 80 + 18k: each keeps to 63 + 18k to 81 + 18k, clear of
        // the bars above and below.
        const float row = std::floor((q[1] + q[3] - 1 - 63) / 18);
        EXPECT_GE(q[1], 63 + 18 * row) << "a figure reaching into the row above at y " << q[1];
        EXPECT_LE(q[1] + q[3], 81 + 18 * row) << "a figure reaching into the row below at y " << q[1];
    }
    closeAll(list);

    // The hiring card: the figure between the name above and the skills
    // below.
    auto* card = new SubForm(61);
    card->values = {game().groups.get(0)->getDriverId()};
    shown(card);
    const float nameBottom = textY(card, game().characters.get(card->values[0])->name.text) + 13;
    const float skillsTop = textY(card, "ｱｸｾﾙ");
    ASSERT_GT(skillsTop, 0);
    for (const auto& q : figureQuads(card)) {
        EXPECT_GE(q[1], nameBottom) << "over the name";
        EXPECT_LE(q[1] + q[3], skillsTop) << "over the skills";
    }
    closeAll(card);
}

} // namespace
