#include "engine/app/GameHooks.h"

#include <stdexcept>
#include <string>

#include "core/BundleKeys.h"
#include "engine/forms/FormManager.h"

namespace {

GameHooks* installed = nullptr;

} // namespace

// The key file of the bundle folder; a bundle without one has no key and no
// table.
BundleKeys GameHooks::bundleKeys() {
    BundleKeys keys;
    std::string error;
    if (!loadBundleKeys(keys, error)) throw std::runtime_error(error);
    return keys;
}

void GameHooks::resumeForms() {
    formManager()->resume();
}

GameHooks& gameHooks() {
    if (installed == nullptr) throw std::logic_error("no game hooks are installed");
    return *installed;
}

bool hasGameHooks() {
    return installed != nullptr;
}

void setGameHooks(GameHooks* hooks) {
    installed = hooks;
}
