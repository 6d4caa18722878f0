// Every console command's handler. The registration table (registry.cpp) names them in the order
// that decides TAB completion.
#pragma once

#include "commands/engine.h"

void command_Help(char* param);
void command_Scan(char* param);
void command_Connect(char* param);
void command_Logout(char* param);
void command_Ls(char* param);
void command_Cat(char* param);
void command_Download(char* param);
void command_Upload(char* param);
void command_Exec(char* param);
void command_Clear(char* param);
void command_Crack(char* param);
void command_Decrypt(char* param);
void command_Transfer(char* param);
void command_Abort(char* param);
void command_Config(char* param);
void command_Login(char* param);
void command_Upgrade(char* param);
void command_BounceHelp(char* param);
void command_BounceInfo(char* param);
void command_KillTrace(char* param);
void command_Delete(char* param);
void command_Downgrade(char* param);
void command_Bounce(char* param);
void command_DeleteLogs(char* param);
void command_NextLevel(char* param);
void command_Plomrix(char* param);

struct BuiltinCommand {
    const char* name;
    CommandHandler handler;  // nullptr while the command is not built yet: skipped at start
};

// The 25 built-in commands in registration order.
extern const BuiltinCommand kBuiltinCommands[25];
