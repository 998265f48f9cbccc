/*
 * Shows two touch buttons and logs what comes back from them. paint registers both with the game
 * view, and their effects return through setValue or as the select key that update looks for.
 */
#include "engine/app/demo/ButtonsForm.h"

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"

ButtonsForm::ButtonsForm(std::ostream& out) : FormBase(91), out_(out) {}

ButtonsForm::~ButtonsForm() {
    out_ << "buttons: updates " << updates_ << std::endl;
}

int ButtonsForm::init() {
    out_ << "buttons: init" << std::endl;
    Canvas::getInstance()->updateKeys();
    return 1;
}

int ButtonsForm::update() {
    ++updates_;
    if (Canvas::getInstance()->isKeyPressed(KeyState::kSelect))
        out_ << "buttons: select at update " << updates_ << std::endl;
    return 1;
}

void ButtonsForm::setValue(int key, int value) {
    if (key != kValueKey) return;
    value_ = value;
    out_ << "buttons: value " << value << " at update " << updates_ << std::endl;
}

void ButtonsForm::button(Graphics* g, const int (&box)[4], int sub) {
    // The same 4 and sub name the button here and in addButton; if they differed, the pressed
    // colour would not follow the touch.
    const bool pressed = GameView::getInstance()->isTouched(4, sub);
    g->setColor(static_cast<int>(pressed ? kPressed : kButton));
    g->fillRect(static_cast<float>(box[0]), static_cast<float>(box[1]), static_cast<float>(box[2]),
                static_cast<float>(box[3]));
    GameView::addButton(g, 4, box[0], box[1], box[2], box[3], sub);
}

void ButtonsForm::paint(Graphics* g) {
    if (g == nullptr) return;
    g->setColor(static_cast<int>(kBackground));
    g->fillRect(0, 0, static_cast<float>(g->getScreenWidth()), static_cast<float>(g->getScreenHeight()));
    // The design area is centred in the view.
    g->setOrigin((g->getScreenWidth() - 240) / 2, (g->getScreenHeight() - 240) / 2);
    // One number carries both key and value: 0x10000 | 1 is 0x10001.
    button(g, kValueButton, kValueKey | kValue);
    button(g, kSelectButton, 0);
    // Drawing after this form starts from the corner again, not from the centred area.
    g->setOrigin(0, 0);
}
