#pragma once

#include <stdexcept>
#include <string>

#include "engine/app/IApplication.h"

// A pack the game cannot start without is missing or damaged; the message
// names the file.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one application object. Its first frame brings the game up; every later
// frame runs the form stack until the frame is done.
class Main : public virtual IApplication {
  public:
    // Creates the singleton on the first call and registers it in instancePool.
    static Main* getInstance() { return getInstance(true); }
    // The singleton; with create false, null until it exists.
    static Main* getInstance(bool create);

    Main();
    ~Main() override;

    void mainLoop() override { run(); }
    void reservedHook() override {}

    // One frame: the start-up on the first call, the form stack afterwards.
    // The first frame throws StartupError when the "title" pack cannot be read.
    void run();

    // 0 until the first frame has brought the game up, 1 afterwards.
    int initState = 0;

  private:
    void initialise();
    void runFrame();

    static Main* instance;
};

// One frame of the application; the GL view calls it once per tick.
void runApplicationFrame(Main* app);

// Silences the music while sound effect `effect` plays (effect 1 or more);
// the music comes back 21 frames after the effect stops. 0 or -1 sets the
// music volume of the settings at once.
void muteMusicForEffect(int effect);
// The effect being waited for (-1: none) and the frames still to wait.
int musicMuteEffect();
int musicRestoreDelay();
