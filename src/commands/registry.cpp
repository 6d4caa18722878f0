// The one table of built-in commands. Its order is the order of commandNames and thus of TAB
// completion, so new commands take their fixed row here instead of being appended.
#include "commands/commands.h"

const BuiltinCommand kBuiltinCommands[25] = {
    {"help", command_Help},
    {"scan", command_Scan},
    {"connect", nullptr},
    {"logout", nullptr},
    {"ls", command_Ls},
    {"cat", command_Cat},
    {"download", nullptr},
    {"upload", nullptr},
    {"exec", nullptr},
    {"clear", command_Clear},
    {"crack", nullptr},
    {"decrypt", nullptr},
    {"transfer", nullptr},
    {"abort", nullptr},
    {"config", command_Config},
    {"login", nullptr},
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
