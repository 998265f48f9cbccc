/*
 * Keeps the static pointer in step with the manager's life, from the first request to its
 * destruction.
 */
#include "game/screens/AppFormManager.h"

#include "core/GlobalObjects.h"

AppFormManager* AppFormManager::instance = nullptr;

AppFormManager* AppFormManager::getInstance() {
    if (instance == nullptr) {
        instance = new AppFormManager();
        instancePool.addElement(instance);
    }
    return instance;
}

AppFormManager::~AppFormManager() {
    // Otherwise existingInstance would return a dead object and getInstance would not make
    // another.
    if (instance == this) instance = nullptr;
}
