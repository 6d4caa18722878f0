// A test's own block in a mode's place: a screen that runs one function per frame.
#pragma once

#include <functional>
#include <map>

#include "shell/screen.h"

class BlockScreen final : public Screen {
  public:
    std::function<void()> block;
    void frame() override {
        if (block) block();
    }
};

// Installs fn as mode's block until the next resetScreens (resetGame).
inline void setModeBlock(int mode, std::function<void()> fn) {
    static std::map<int, BlockScreen> screens;
    screens[mode].block = std::move(fn);
    installScreen(mode, &screens[mode]);
}
