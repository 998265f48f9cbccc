/*
 * Checks the two sets of hooks between engine and game: those the game view uses to reach screens
 * and the settings record, and those the game state uses to reach keys, labels, texts and resource
 * packs. Most tests start the game first. Where the first frame or a stored record matters, the
 * test prepares its state before that, since starting already shows forms and reads records.
 */
#include "ProbeForm.h"
#include "ScreensFixture.h"
#include "engine/resources/ResourceManager.h"
#include "game/screens/RoomForm.h"

namespace {

class GameHooksTest : public ScreensTest {
  protected:
    static std::vector<std::string> texts(const std::vector<String>& list) {
        std::vector<std::string> out;
        for (const String& s : list)
            out.push_back(s.text);
        return out;
    }
};

TEST_F(GameHooksTest, TheGameStatesFormsAreTheScreensForms) {
    startFrame();
    const std::vector<GameForm*> main = {data()->bootForm, data()->titleForm, data()->roomForm,
                                         data()->raceForm};
    // A form's id is its position in this list, from 0 for the boot form to 3 for the race form.
    for (int id = 0; id < 4; ++id) {
        auto* f = dynamic_cast<MyFormBase*>(main[static_cast<size_t>(id)]);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_EQ(f->FormBase::getId(), id);
    }
    EXPECT_EQ(hooks.bootForm(), dynamic_cast<FormBase*>(data()->bootForm));
    EXPECT_EQ(top(), hooks.bootForm()) << "the first frame shows the boot form";
    EXPECT_EQ(hooks.formManager(), forms());
    EXPECT_NE(dynamic_cast<EngineServices*>(&engineHooks()), nullptr) << "the game state reaches the engine";

    const auto lists = hooks.nameLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(texts(lists[0]), (std::vector<std::string>{"system", "save1", "save2", "auto1", "auto2"}));
    ASSERT_EQ(lists[1].size(), 26u);
    EXPECT_EQ(lists[1][0].text, "xls");
    EXPECT_EQ(lists[1][25].text, "vehicle2");
}

TEST_F(GameHooksTest, ADamagedSettingsRecordIsKeptAsideAndTheDefaultsServe) {
    // The store holds a record 0 that does not decode.
    standardUserDefaults().setData("SAVE_0", std::vector<char>{'b', 'a', 'd'});
    // The settings are read during the start, so the unreadable bytes must be in the store by now.
    start();
    EXPECT_EQ(WholeGameFixture::stored("SAVE_0-damaged"), (std::vector<char>{'b', 'a', 'd'}));
    EXPECT_EQ(hooks.systemSettings().size(), 21u) << "the defaults";
    EXPECT_TRUE(hooks.loadSystem()) << "the defaults took the damaged record's place";

    hooks.setSystemSetting(18, 2);
    // The 21 settings have indices 0 to 20, so 99 names none of them. The call must return without
    // disturbing the 2 just put in slot 18.
    hooks.setSystemSetting(99, 1);
    EXPECT_EQ(hooks.systemSettings()[18], 2);
    hooks.saveSystem();
    EXPECT_TRUE(hooks.loadSystem()) << "a readable record now";
    // The value comes from the store after a save and a load, so it is not merely the copy that
    // was set in memory.
    EXPECT_EQ(hooks.systemSettings()[18], 2);
}

TEST_F(GameHooksTest, TheGameViewsQuestionsGoToTheScreens) {
    start();
    SubForm menu(2);
    SubForm list(19);
    ProbeForm probe;
    EXPECT_TRUE(hooks.isModeFlagSet(&menu));
    EXPECT_FALSE(hooks.isModeFlagSet(&list));
    EXPECT_FALSE(hooks.isModeFlagSet(&probe));

    frame();
    auto* room = form<RoomForm>(data()->roomForm);
    hooks.resetLayout(room);
    EXPECT_EQ(room->layoutWidth, GameView::getInstance()->getLogicalWidth());
    EXPECT_GT(room->layoutHeight, 0);

    hooks.resumeForms();
    EXPECT_TRUE(forms()->isResumePending());
}

TEST_F(GameHooksTest, TheEngineServicesOfTheGameState) {
    start();
    EngineHooks& engine = engineHooks();
    canvas()->setSoftLabels(String("決定"), String("戻る"));
    canvas()->applySoftLabels();
    EXPECT_EQ(engine.getSoftLabel2().text, "戻る");
    // The tap counts as a press once updateKeys has run. The first isKeyPressed consumes it, so
    // the second one answers false.
    canvas()->tapKey(KeyState::kSelect);
    canvas()->updateKeys();
    EXPECT_TRUE(engine.isKeyPressed(KeyState::kSelect));
    EXPECT_FALSE(engine.isKeyPressed(KeyState::kSelect));
    EXPECT_EQ(engine.getCanvas(), canvas());

    {
        // The argument says whether the language is Japanese, and it holds until the end of this
        // block.
        enginetest::LanguageScope english(false);
        // Column 0 is the Japanese text used for the lookup, column 1 the English text returned
        // for it.
        auto* row = new Ary<String>(2);
        row->set(0, new String("はい"));
        row->set(1, new String("Yes"));
        Ary<Ary<String>> rows(1);
        rows.set(0, row);
        hooks.loadTextTable(&rows);
        EXPECT_EQ(engine.getLocalizedText(String("はい")).text, "Yes");
        EXPECT_FALSE(engine.isJapaneseLanguage());
    }

    // A pack without entries is enough here: a missing bank gives a frame count of -1 and an empty
    // evaluation, and a null pack also gives -1.
    bundle.write("empty.dat", buildPack({}));
    ResourceManager* pack = engine.openResourcePack(String("E"), String("empty"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->name.text, "E");
    EXPECT_EQ(engine.getSebFrameCount(pack, 0), -1) << "no such bank";
    EXPECT_TRUE(engine.evaluateSeb(pack, 0, 0).empty());
    EXPECT_EQ(engine.getSebFrameCount(nullptr, 0), -1);
    engine.destroy(pack);
}

} // namespace
