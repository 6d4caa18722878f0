// Called before a backend waits on the player (a message box): what the game holds back to write
// later, such as the log's lines, is written first, as the player may well end the game there.
#pragma once

namespace ng {

using BeforeWaitHook = void (*)();
void setBeforeWaitHook(BeforeWaitHook hook);
void beforeWait();

}  // namespace ng
