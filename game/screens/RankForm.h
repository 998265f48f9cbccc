#pragma once

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/screens/MyFormBase.h"

class Human;
class ResourceManager;

// Who opens the high-score screen, set just before it is made: 0 the title
// menu, 1 a sub-screen during a game.
extern int rankFromGame;

// The high-score screen (form id 4): two pages in one window, the best clear
// points and the most money held up to the thirteenth year, each with the
// name of the team that holds it and, while a record exists, a car figure.
// The left and right keys (or the arrows beside the title) flip the page;
// "戻る" closes it. Its opener makes a new one each time.
class RankForm : public virtual MyFormBase {
  public:
    // The one state's soft-key captions: blank / "戻る".
    static Vector<NumArray<int>> stateCaptions;

    RankForm();
    ~RankForm() override;

    int getValue(int /*key*/) override { return 0; }
    void setValue(int /*key*/, int /*value*/) override {}
    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int resume() override { return 1; }
    // Frees the figure and the sprite group; the form base's release is not
    // run.
    int release() override;

    void setState(int s);
    // The figure: a body and a driver among those the player has met, else
    // the ones the settings keep; opened during a game, in the player's team
    // colour with group 0's driver.
    void createShowcaseFigure();
    void drawPage(Graphics* g);
    // The page's window title, "ハイスコア 1/2" or "ハイスコア 2/2".
    String pageTitle() const;
    // The page's value as shown: points on page 0, money on page 1.
    String valueText() const;

    int rankTick = 0;
    int bankFrame = 0;
    int page = 0;
    // Owned.
    Human* showcaseFigure = nullptr;
    int state = 0;
    // The screen's sprites (the pack "event" with "img2.inf" and "seb2.inf");
    // owned.
    ResourceManager* rankResources = nullptr;
};
