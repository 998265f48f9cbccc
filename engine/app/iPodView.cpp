/*
 * Shows the status bar when the view is made; picking and cancelling both end in close, which
 * hides the bar and marks the view closed.
 */
#include "engine/app/iPodView.h"

#include "engine/app/DeviceFacts.h"
#include "engine/app/LocalizedStrings.h"

namespace {

void showStatusBar(bool shown) {
    setStatusBarMode(shown ? 1 : 2);
    applyStatusBar(true);
}

} // namespace

iPodView::iPodView() : prompt_(localizedString("Pick a Music1")) {
    showStatusBar(true);
}

void iPodView::didPickItems() {
    close();
}

void iPodView::didCancel() {
    close();
}

void iPodView::close() {
    showStatusBar(false);
    closed_ = true;
}

void iPodView::resetView() {
    showStatusBar(true);
}
