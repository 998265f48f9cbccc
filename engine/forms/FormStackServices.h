#pragma once

#include "core/String.h"

class FormManager;
class Graphics;

// Everything the form stack's frame reaches outside the stack: the input
// host's soft-key captions and key latch, the text-entry handshake, the
// cooperative scheduler, the surfaces and the screen's drawing context. The
// stack goes through this one interface so that tests can record its edges;
// the program uses DefaultFormStackServices.
class FormStackServices {
  public:
    virtual ~FormStackServices() = default;

    // The pending soft-key captions of the input host.
    virtual void announceSoftLabels(const String& label1, const String& label2) = 0;
    // The application became active again: the surfaces drop their
    // components, then the key state is cleared.
    virtual void resumeInput() = 0;
    // After a pass that released or initialised a form: the surfaces that
    // reset on a form change drop their components.
    virtual void resetSurfacesOnFormChange() = 0;
    // Touch processing: the surfaces match the latest touches against the
    // components of the previous paint and deliver their events.
    virtual void processTouches() = 0;
    // Whether the application's text-entry handshake is idle.
    virtual bool textEntryIdle() = 0;
    // The captions announced become the shown ones, then the keys latch.
    virtual void latchInput() = 0;
    // The cooperative scheduler's turn of the frame.
    virtual void runScheduler() = 0;
    // Screen layout and painting: the surfaces paint, the game view has the
    // forms paint through FormManager::paint, and the screen context flushes.
    virtual void paintScreen(FormManager& forms) = 0;
    // The last call of a paint phase.
    virtual void endPaintPhase() = 0;
    // Selects the renderer layer of the form at stack index `layer`.
    virtual void selectLayer(Graphics* g, int layer, bool retainText) = 0;
};

// The services of the running program: the input host, the scheduler and the
// application object.
class DefaultFormStackServices : public FormStackServices {
  public:
    void announceSoftLabels(const String& label1, const String& label2) override;
    void resumeInput() override;
    void resetSurfacesOnFormChange() override;
    void processTouches() override;
    bool textEntryIdle() override;
    void latchInput() override;
    void runScheduler() override;
    void paintScreen(FormManager& forms) override;
    void endPaintPhase() override;
    void selectLayer(Graphics* g, int layer, bool retainText) override;
};

// The services in use: the installed ones, else a DefaultFormStackServices.
FormStackServices& formStackServices();
// Installs services (null: the default again); the caller keeps ownership.
void setFormStackServices(FormStackServices* services);
