#pragma once

namespace platform {
class Host;
}

// What the GL view draws into and shows: a GL context with the frame target
// of the host. The program uses HostViewTarget; tests record the calls.
class ViewTarget {
  public:
    virtual ~ViewTarget() = default;

    // The size of the frame target.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Once, when the view is made: the clear colour, and texturing, blending
    // and vertex arrays on.
    virtual void initView() = 0;
    // After the frame target got its size: identity matrices, the viewport
    // and scissor box over the target, texturing on. False when the target
    // is not complete.
    virtual bool layout() = 0;
    // Makes the context current and binds the frame target.
    virtual void makeCurrent() = 0;
    // The start of a frame: current context, bound target, the projection
    // (0, w, h, 0, -1, 1) and an identity model-view, the screen cleared black.
    virtual void beginFrame(int screenWidth, int screenHeight) = 0;
    // Shows the frame.
    virtual void present() = 0;
    // Whether the frame is drawn and shown: a frame nobody sees (a headless
    // run's, with no screenshot of it and no touch coming) is run undrawn.
    virtual bool frameDrawn() const { return true; }
    // The view turned: the target becomes width x height.
    virtual void setViewSize(int width, int height) = 0;
    virtual void setScreenSaverEnabled(bool enabled) = 0;
    // Text input while the text-entry view is open: typed text and the input method's
    // composition come as host events; (x, y, w, h) is the field, in view points.
    virtual void startTextInput(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void stopTextInput() {}
};

// The target of a platform host: its frame framebuffer and buffer swap.
class HostViewTarget final : public ViewTarget {
  public:
    explicit HostViewTarget(platform::Host& host) : host_(host) {}

    int width() const override;
    int height() const override;
    void initView() override;
    bool layout() override;
    void makeCurrent() override;
    void beginFrame(int screenWidth, int screenHeight) override;
    void present() override;
    bool frameDrawn() const override;
    void setViewSize(int width, int height) override;
    void setScreenSaverEnabled(bool enabled) override;
    void startTextInput(int x, int y, int w, int h) override;
    void stopTextInput() override;

  private:
    platform::Host& host_;
};
