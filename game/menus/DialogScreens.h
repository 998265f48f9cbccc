#pragma once

#include "core/Ary.h"
#include "core/Vector.h"

class Graphics;
class Human;
class SubForm;

// The dialogs and windows: the conversation (mode 0), the message and
// confirmation box (1, and 16 whose first button opens the portal page),
// the event scene (8), the news window (12) and the notice of a newly
// available record (53); besides them the set-up and painting of the
// how-to-play pages (10) and the saving notice (11), the set-up of the
// new-game window (18), and the painting of the carried-over records
// (80). The forms are made by the factories of
// SubForm (DialogFactories.cpp); their steps are static functions of this
// class, registered in the rows of the screen table (ScreenTable.cpp).
class DialogScreens {
  public:
    // --- Updates (DialogSteps.cpp). Each returns 1, or what the close
    // returned.
    // Reveals the page; select completes it, then turns it, then goes on
    // to the next talk entry or closes.
    static int updateConversation(SubForm& form);
    // Left and right move through the buttons (wrapping), select closes
    // with the highlighted one, back with -1; mode 16's first button then
    // opens the portal page.
    static int updateMessageBox(SubForm& form);
    // Nothing until the page has rolled open; then select shows the next
    // page's picture, closing after the last.
    static int updateEventScene(SubForm& form);
    // Pages left and right (wrapping); select turns the page and closes
    // after the last; back closes.
    static int updateNews(SubForm& form);
    // Nothing until the window has opened; then select closes.
    static int updateNotice(SubForm& form);

    // --- Set-ups (DialogSteps.cpp).
    // Three empty picture slots, the first page's picture.
    static void setUpEventScene(SubForm& form);
    // Picture 2 and sound 5.
    static void setUpNotice(SubForm& form);
    // The page layout by language; over a race, the scene's figures kept
    // and their pictures loaded with the about page's car.
    static void setUpManual(SubForm& form);
    // "ゲームセーブ中" with the one button "了解".
    static void setUpSave(SubForm& form);
    // The car body and the part proposed for carrying over.
    static void setUpNewGame(SubForm& form);

    // --- Painters, g at the form's origin (DialogPaint.cpp, PagePaint.cpp).
    // Modes 1, 11 (its buttons once saved) and 16.
    static void paintMessageBox(SubForm& form, Graphics* g);
    static void paintConversation(SubForm& form, Graphics* g);
    // The event scene and the notice: one window of a picture and a text
    // that rolls down into view; drawn only while the form is on top.
    static void paintPictureWindow(SubForm& form, Graphics* g);
    static void paintManual(SubForm& form, Graphics* g);
    static void paintNews(SubForm& form, Graphics* g);
    static void paintCarryOver(SubForm& form, Graphics* g);

    // Loads the pictures of the figures in kept (people and cars) and of
    // extra, a figure made for the purpose that is let go of afterwards
    // (null: none).
    static void prepareFigures(const Vector<Object>& kept, Human* extra);

    // The record at index of table; null outside it or for an empty place.
    template <class T> static T* recordAt(Ary<T>& table, int index) {
        return index >= 0 && index < table.length ? table.get(index) : nullptr;
    }
};
