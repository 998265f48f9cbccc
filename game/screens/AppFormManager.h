#pragma once

#include "engine/forms/FormManager.h"

// The game's one form manager: the engine's form stack as a singleton that
// lives in instancePool, with the resume the platform calls when the
// application becomes active again.
class AppFormManager : public virtual FormManager {
  public:
    // Made on the first call and registered in instancePool.
    static AppFormManager* getInstance();
    // The singleton, or null when it is not made.
    static AppFormManager* existingInstance() { return instance; }

    AppFormManager(const AppFormManager&) = delete;
    AppFormManager& operator=(const AppFormManager&) = delete;
    ~AppFormManager() override;

    // The top form's resume runs until it is done.
    void resume() { FormManager::resume(); }

  private:
    AppFormManager() = default;

    static AppFormManager* instance;
};
