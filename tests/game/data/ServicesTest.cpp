/*
 * Exercises separate game services on the state g() returns, then compares that state, or what
 * hooks recorded, with expected values. The soft key and mark tests walk tables of cases; the
 * others set something up, call or step, and look at what is left. hooks works in both directions:
 * a test puts captions, pressed keys or playing effects in, and reads consumed keys and sound
 * calls out.
 */
#include "ScriptFixture.h"

using ServicesTest = ScriptFixture;

TEST_F(ServicesTest, SoftKeysAnswerForTheCaptionTheyShow)
{
    const int first = 1 << 21;
    const int second = 1 << 22;
    const int fire = 1 << 5;
    const struct {
        std::string label1, label2;
        int pressed, caption, mask;
        bool reported;
        int left;
    } cases[] = {
        {"決定", "戻る", first, 1, 0, true, 0},
        {"決定", "戻る", second, 2, 0, true, 0},
        // Another caption on the key: not this one, and the key stays.
        {"戻る", "", first, 1, 0, false, first},
        // The key mask is tested whatever the captions.
        {"戻る", "", fire, 1, fire, true, 0},
        {"決定", "", fire | first, 1, fire, true, fire},
    };
    for (const auto& c : cases) {
        hooks.softLabel1 = c.label1;
        hooks.softLabel2 = c.label2;
        hooks.pressedKeys = c.pressed;
        EXPECT_EQ(g().isSoftKeyPressed(c.caption, c.mask), c.reported) << c.label1 << " " << c.pressed;
        EXPECT_EQ(hooks.pressedKeys, c.left) << c.label1 << " " << c.pressed;
    }
}

TEST_F(ServicesTest, NoticesShowOnceAndLiveTheirTime)
{
    g().queueMessage(2, String("A"));
    for (int i = 0; i < 30; ++i) {
        g().stepNotices();
    }
    // The same text again: no second banner, and the first starts over.
    g().queueMessage(2, String("A"));
    // Tag 7 and delay 5 land in slots 3 and 4 of B's record below; queueMessage gave A the tag -1
    // and no delay, so A's slot 4 stands at -30 after 30 steps.
    g().queueNotice(1, String("B"), 7, 0, 10, 5);
    ASSERT_EQ(g().notices.size(), 2);
    EXPECT_EQ(noticeText(1), "B");
    const auto record = [this](int i) {
        return dynamic_cast<NumArray<int>*>(g().notices.elementAt(i)->elementAt(1))->values;
    };
    // The delay goes on counting down.
    EXPECT_EQ(record(0), (std::vector<int>{-1, 2, 44, -1, -30, 1, -1}));
    EXPECT_EQ(record(1), (std::vector<int>{0, 1, 10, 7, 5, 1, -1}));

    // B waits out its delay, then goes past age 26; A lives 62 steps.
    for (int i = 0; i < 30; ++i) {
        g().stepNotices();
    }
    EXPECT_EQ(g().notices.size(), 2);
    // Step 31 since B was queued removes it. A's life is counted from its restart, 30 + 1 + 30 + 1
    // steps, so the bounds are tested one step either side.
    g().stepNotices();
    ASSERT_EQ(g().notices.size(), 1);
    EXPECT_EQ(noticeText(0), "A");
    for (int i = 0; i < 30; ++i) {
        g().stepNotices();
    }
    EXPECT_EQ(g().notices.size(), 1);
    g().stepNotices();
    EXPECT_EQ(g().notices.size(), 0);

    g().queueMessage(0, String("x"));
    g().queueMessage(0, String("y"));
    g().queueNotice(0, String("z"), 3, 0, 10, 0);
    // The two plain messages carry tag -1 and go together; z was queued with tag 3 and stays.
    g().removeNoticesByTag(-1);
    ASSERT_EQ(g().notices.size(), 1);
    EXPECT_EQ(noticeText(0), "z");
    g().clearNotices();
    EXPECT_EQ(g().notices.size(), 0);
}

TEST_F(ServicesTest, MarkClasses)
{
    const struct {
        int mark, cls;
    } cases[] = {{-1, -1}, {0, 0}, {5, 0}, {6, 100}, {14, 100}, {19, 100}, {20, 0}, {21, 0}, {23, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AppData::markClass(c.mark), c.cls) << c.mark;
    }
    // Marks compare by class, not by number: 6 and 19 share class 100, so 6 passes although it is
    // smaller, while 23 is class 1 and beats 21 of class 0.
    EXPECT_TRUE(AppData::isMarkAtLeast(6, 19));
    EXPECT_TRUE(AppData::isMarkAtLeast(23, 21));
    EXPECT_FALSE(AppData::isMarkAtLeast(21, 23));
}

TEST_F(ServicesTest, AnEndedContractCoolsDown)
{
    load("sponsors.txt", idRows("sponsors.txt", {"0", "3"}));
    SponsorData* s = g().sponsors.get(3);
    g().signSponsor(g().sponsors.get(0));
    g().signSponsor(s);
    // A second entry for sponsor 3, so the list expected below proves that ending the contract
    // removes every entry of that id and keeps sponsor 0.
    g().contractedSponsors.addElement(new Integer(3));
    s->periodPoints = 9;
    s->monthsContracted = 5;
    drawValues({4});
    g().endSponsorContract(s);
    g().endSponsorContract(nullptr);
    std::vector<int> ids;
    AppData::toIntVector(ids, &g().contractedSponsors);
    EXPECT_EQ(ids, std::vector<int>{0});
    EXPECT_EQ(s->coolDownWeeks, 8);
    EXPECT_EQ(s->periodPoints, 0);
    EXPECT_EQ(s->monthsContracted, 0);
    EXPECT_EQ(s->state, 1);
}

TEST_F(ServicesTest, MusicVolumeAndMutedEffects)
{
    g().soundNames = {String("bgm0.m4a"), String("se1.wav")};
    hooks.calls.clear();
    // With no music cue current, restoring the volume must not reach the platform at all.
    g().restoreBgmVolume();
    EXPECT_TRUE(hooks.calls.empty());
    g().currentBgm = 0;
    g().settingsRecord.ints[3] = 4;
    g().restoreBgmVolume();
    EXPECT_EQ(g().appliedBgmVolume, 4);
    g().playSeMuted(1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"music volume 4", "duck 1", "effect 1 se1", "effect volume 1 3"}));
    hooks.playingEffects = {1};
    EXPECT_TRUE(g().isSeSlotPlaying(1));
    EXPECT_FALSE(g().isSeSlotPlaying(2));
}

TEST_F(ServicesTest, FlaggedSubScreensClose)
{
    showRoom();
    auto* flagged = new SubFormStandIn(20);
    flagged->modeFlag = true;
    auto* kept = new SubFormStandIn(21);
    auto* alsoFlagged = new SubFormStandIn(22);
    alsoFlagged->modeFlag = true;
    for (SubFormRequest* screen : {flagged, kept, alsoFlagged}) {
        g().standInForms.showForm(nullptr, screen);
    }
    // The flagged screens lie on both sides of the kept one, so closing has to go on past a screen
    // that stays, and the kept one ends directly above the room.
    EXPECT_TRUE(g().closeFlaggedSubForms());
    ASSERT_EQ(shownCount(), 2);
    EXPECT_EQ(g().standInForms.getForm(0), g().roomForm);
    EXPECT_EQ(shown(1), kept);
}
