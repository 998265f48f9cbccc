#pragma once

// The title screen and the forms it opens over the application frame, on the
// bundle the build makes (its title, common, chip and news packs): the boot
// stand-in hands over to the title at once, the game state's tables are the
// data tests' whole game.

#include <cstdlib>
#include <string>

#include "ScreensFixture.h"
#include "core/BundleFiles.h"
#include "core/Checksum.h"
#include "game/screens/LineupForm.h"
#include "game/screens/RankForm.h"
#include "game/screens/TitleForm.h"

class TitleFixture : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        const char* build = std::getenv("PITWALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        setBundleRoot(std::string(build) + "/bundle");
    }
    void TearDown() override {
        setResourceChecksums({}, false);
        setScrambleKey({});
        ScreensTest::TearDown();
    }

    // The first frame, then frames until the boot screen has loaded the
    // bundle and the title runs.
    void startAtTitle() {
        start();
        for (int i = 0; i < 300 && top() != titleForm(); ++i)
            frame();
        ASSERT_EQ(top(), titleForm());
        frame();
    }
    TitleForm* title() { return form<TitleForm>(data()->titleForm); }
    FormBase* titleForm() { return form<FormBase>(data()->titleForm); }
    FormBase* roomForm() { return form<FormBase>(data()->roomForm); }
    SubForm* topSubForm() { return dynamic_cast<SubForm*>(top()); }
    std::vector<int>& settings() { return data()->settingsRecord.ints; }
    // The title's window on slot s, on its save row.
    void openSlotWindow(int s) {
        press(KeyState::kSelect);
        title()->slot = s;
        title()->slotRow = TitleForm::ROW_SAVE;
    }
};
