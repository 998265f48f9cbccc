#pragma once

class Graphics;
class SubForm;

// The menus: the room menu (2), the pop-up menus (3 to 7, 17, 44, 45, 59,
// 63), the settings (9), the how-to-play pages (10) and the save screen
// (11). Their steps are static functions of this class, registered in the
// rows of the screen table (ScreenTable.cpp); the menu box itself is
// SubForm::drawMenu (MenuPaint.cpp).
class MenuScreens {
  public:
    // --- Set-ups (MenuSetUps.cpp): the entries each menu opens with.
    // "ﾚｰｽ", "ｶﾞﾚｰｼﾞ", "研究" and "改良" once research is open, "人材", "本部",
    // "ｼｽﾃﾑ".
    static void setUpRoomMenu(SubForm& form);
    // "セーブ", "設定変更", "遊び方", "ハイスコア", "ﾀｲﾄﾙへ".
    static void setUpSystemMenu(SubForm& form);
    // "設定変更", "遊び方", "リタイア".
    static void setUpRaceDayMenu(SubForm& form);
    // "ｽﾎﾟﾝｻｰ" once sponsors are open, "ﾒﾝﾊﾞｰﾘｽﾄ", "収支情報", "ﾁｰﾑ情報".
    static void setUpHeadquartersMenu(SubForm& form);
    // "車種改良", "ﾊﾟｰﾂ改良".
    static void setUpImprovementMenu(SubForm& form);
    // "続きから", "最初から", "削除する".
    static void setUpSlotMenu(SubForm& form);
    // "ﾚﾍﾞﾙｱｯﾌﾟ", "雇用する", "解雇する".
    static void setUpStaffMenu(SubForm& form);
    // "解雇する", "配属替え" (enabled with two groups or more).
    static void setUpMemberMenu(SubForm& form);
    // The new entries of the open races, the schedule and the standings of
    // the entered ones.
    static void setUpRaceMenu(SubForm& form);
    // The settings rows for the device class (SubForm's settings tables).
    static void setUpSettings(SubForm& form);

    // --- Updates (RoomMenus.cpp, SystemMenus.cpp). Each returns 1, or what
    // the close, open or change of forms that ended it returned.
    static int updateRoomMenu(SubForm& form);
    static int updateHeadquartersMenu(SubForm& form);
    static int updateImprovementMenu(SubForm& form);
    static int updateStaffMenu(SubForm& form);
    static int updateRaceMenu(SubForm& form);
    static int updateRaceDayMenu(SubForm& form);
    static int updateSystemMenu(SubForm& form);
    static int updateSlotMenu(SubForm& form);
    // Modes 3, 44 and 59, which nothing opens: select closes with the
    // chosen row's index, back with -1.
    static int updatePlainMenu(SubForm& form);
    static int updateSettings(SubForm& form);
    static int updateManual(SubForm& form);
    static int updateSave(SubForm& form);

    // --- What the menus' entries do (RoomMenus.cpp).
    // Opens screen over the menu, then closes every menu; returns 1.
    static int openScreenAndCloseMenus(SubForm& menu, SubForm* screen);
    // The sub-menu of mode beside the menu's cursor row; the menus stay.
    static int openSubMenu(SubForm& menu, int mode);
    // A refusal: a message box over the menu with the one button "了解",
    // nobody waits for it; the menus stay.
    static int refuse(SubForm& menu, const char* text);

    // --- Painters (MenuPaint.cpp, SettingsScreen.cpp), g at the form's
    // origin.
    // The side menu's background, the panel of the coming races while the
    // menu is on top, the menu and the touch of the whole screen.
    static void paintRoomMenu(SubForm& form, Graphics* g);
    // The menu and the touch of the whole screen.
    static void paintPopupMenu(SubForm& form, Graphics* g);
    // SubForm::paintSettings.
    static void paintSettings(SubForm& form, Graphics* g);
};
