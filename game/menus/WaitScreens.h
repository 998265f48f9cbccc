#pragma once

class Graphics;
class SubForm;

// The wait screens (modes 13 and 15, made by SubForm::create): the update
// counts delayFrames down before any step runs, repainting every form; then
// this step closes the screen (once subIndex, 0 from construction, has run
// out). They draw nothing.
class WaitScreens {
  public:
    static int update(SubForm& form);
    static void paint(SubForm& form, Graphics* g);
};
