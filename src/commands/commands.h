// Every console command's handler. The registration table (registry.cpp) names them in the order
// that decides TAB completion.
#pragma once

#include "commands/engine.h"

void command_Help(const CommandParam& param);
void command_Scan(const CommandParam& param);
void command_Connect(const CommandParam& param);
void command_Logout(const CommandParam& param);
void command_Ls(const CommandParam& param);
void command_Cat(const CommandParam& param);
void command_Download(const CommandParam& param);
void command_Upload(const CommandParam& param);
void command_Exec(const CommandParam& param);
void command_Clear(const CommandParam& param);
void command_Crack(const CommandParam& param);
void command_Decrypt(const CommandParam& param);
void command_Transfer(const CommandParam& param);
void command_Abort(const CommandParam& param);
void command_Config(const CommandParam& param);
void command_Login(const CommandParam& param);
void command_Upgrade(const CommandParam& param);
void command_BounceHelp(const CommandParam& param);
void command_BounceInfo(const CommandParam& param);
void command_KillTrace(const CommandParam& param);
void command_Delete(const CommandParam& param);
void command_Downgrade(const CommandParam& param);
void command_Bounce(const CommandParam& param);
void command_DeleteLogs(const CommandParam& param);
void command_NextLevel(const CommandParam& param);
void command_Plomrix(const CommandParam& param);

// A logout cuts the connection a running download or upload goes over: the copy stops with its own
// line in the console. False when no copy runs.
bool fileCopy_Cancel();

struct BuiltinCommand {
    const char* name;
    CommandHandler handler;  // nullptr while the command is not built yet: skipped at start
};

// The 25 built-in commands in registration order.
extern const BuiltinCommand kBuiltinCommands[25];
