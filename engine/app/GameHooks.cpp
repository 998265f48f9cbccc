#include "engine/app/GameHooks.h"

#include <stdexcept>

#include "engine/forms/FormManager.h"

namespace {

GameHooks* installed = nullptr;

} // namespace

void GameHooks::resumeForms() {
    formManager()->resume();
}

GameHooks& gameHooks() {
    if (installed == nullptr) throw std::logic_error("no game hooks are installed");
    return *installed;
}

void setGameHooks(GameHooks* hooks) {
    installed = hooks;
}
