#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/GameHooks.h"

// The hooks of the executable's --demo-form runs: a form stack showing the
// demo's boot form, or a named test form, with no settings and the music at
// the volume it starts with.
class DemoHooks : public GameHooks {
  public:
    static std::vector<const char*> formNames();
    static bool hasForm(const std::string& name);

    // form: the test form to show first ("boot" or empty: the demo's boot
    // form); out: where the test forms report.
    DemoHooks(std::string form, std::ostream& out);

    void createGameState() override;
    FormBase* bootForm() override;
    std::vector<std::vector<String>> nameLists() override;
    bool loadSystem() override { return false; }
    // The demo forms never write a save record.
    bool writesSaves() override { return false; }
    std::vector<int> systemSettings() override { return {}; }
    void setBgmVolume(int /*level*/) override {}
    void reapplyBgmVolume() override {}
    bool isSePlaying(int /*id*/) override { return false; }
    FormManager* formManager() override;
    // The bundle's soft-key and text tables translate the test forms' texts.
    void loadSoftKeyTable(Ary<Ary<String>>* rows) override;
    void loadTextTable(Ary<Ary<String>>* rows) override;

  private:
    std::string form_;
    std::ostream& out_;
    // Both live in instancePool once made.
    FormBase* boot_ = nullptr;
    FormManager* forms_ = nullptr;
};
