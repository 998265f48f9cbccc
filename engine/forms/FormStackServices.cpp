#include "engine/forms/FormStackServices.h"

#include "core/Thread.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"

namespace {

FormStackServices* installed = nullptr;

} // namespace

FormStackServices& formStackServices() {
    static DefaultFormStackServices defaults;
    return installed != nullptr ? *installed : defaults;
}

void setFormStackServices(FormStackServices* services) {
    installed = services;
}

void DefaultFormStackServices::announceSoftLabels(const String& label1, const String& label2) {
    Canvas::getInstance()->setSoftLabels(label1, label2);
}

void DefaultFormStackServices::resumeInput() {
    // The surfaces' resetComponents comes first once the game surface manager
    // exists.
    Canvas::getInstance()->clearKeys();
}

void DefaultFormStackServices::resetSurfacesOnFormChange() {
    // The game surface manager's surfaces with resetsOnFormChange set will
    // drop their components here; there are none yet.
}

void DefaultFormStackServices::processTouches() {
    // trackOrientation, collectComponents, trackOrientation on the game
    // surface manager, once it exists.
}

bool DefaultFormStackServices::textEntryIdle() {
    IApplication* app = IApplication::getCurrentApp();
    return app == nullptr || app->textInputState == 0;
}

void DefaultFormStackServices::latchInput() {
    Canvas* canvas = Canvas::getInstance();
    canvas->applySoftLabels();
    canvas->updateKeys();
}

void DefaultFormStackServices::runScheduler() {
    Thread::getInstance()->run();
}

void DefaultFormStackServices::paintScreen(FormManager& forms) {
    Canvas* canvas = Canvas::getInstance();
    Graphics* g = canvas->beginGraphics();
    // Until the game surface manager and its game view exist, the forms paint
    // straight into the screen context, which is the game view's job later:
    // trackOrientation, resetComponents, update, beginPaint, paint (the game
    // view calls forms.paint), endPaint and drawHitAreas.
    forms.paint(g);
    if (g != nullptr) canvas->flushGraphics();
}

void DefaultFormStackServices::endPaintPhase() {
    // trackOrientation on the game surface manager, once it exists.
}

void DefaultFormStackServices::selectLayer(Graphics* /*g*/, int /*layer*/, bool /*retainText*/) {
    // Graphics::setLayer (layer, retainText) once the drawing context exists.
}
