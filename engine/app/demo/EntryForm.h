#pragma once

#include <ostream>

#include "core/String.h"
#include "engine/forms/FormBase.h"

// A test form that asks for a name through the text-entry view, the way the management
// screens ask for a team's name, and reports on its stream every answer it receives (the
// marker byte 0x08 written as "\b"); it asks again after each answer.
class EntryForm : public FormBase {
  public:
    static constexpr unsigned kBackground = 0x3060A0;
    static constexpr int kMaxLength = 7;

    explicit EntryForm(std::ostream& out);

    int update() override;
    void paint(Graphics* g) override;

  private:
    std::ostream& out_;
    String name_;
    std::string reported_;
};
