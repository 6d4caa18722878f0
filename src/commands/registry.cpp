// The one table of built-in commands. Its order is the order of commandNames and thus of TAB
// completion, so new commands take their fixed row here instead of being appended.
#include "commands/commands.h"

const BuiltinCommand kBuiltinCommands[25] = {
    {"help", command_Help},
    {"scan", command_Scan},
    {"connect", command_Connect},
    {"logout", command_Logout},
    {"ls", command_Ls},
    {"cat", command_Cat},
    {"download", command_Download},
    {"upload", command_Upload},
    {"exec", command_Exec},
    {"clear", command_Clear},
    {"crack", command_Crack},
    {"decrypt", command_Decrypt},
    {"transfer", command_Transfer},
    {"abort", command_Abort},
    {"config", command_Config},
    {"login", command_Login},
    {"upgrade", command_Upgrade},
    {"bouncehelp", command_BounceHelp},
    {"bounceinfo", command_BounceInfo},
    {"killtrace", command_KillTrace},
    {"delete", command_Delete},
    {"downgrade", command_Downgrade},
    {"bounce", command_Bounce},
    {"deletelogs", command_DeleteLogs},
    {"nextlevel", command_NextLevel},
};
