// The one table of built-in commands. Its order is the order of commandNames and thus of TAB
// completion, so new commands take their fixed row here instead of being appended.
#include "commands/commands.h"

const BuiltinCommand kBuiltinCommands[25] = {
    {"help", nullptr},
    {"scan", nullptr},
    {"connect", nullptr},
    {"logout", nullptr},
    {"ls", nullptr},
    {"cat", nullptr},
    {"download", nullptr},
    {"upload", nullptr},
    {"exec", nullptr},
    {"clear", nullptr},
    {"crack", nullptr},
    {"decrypt", nullptr},
    {"transfer", nullptr},
    {"abort", nullptr},
    {"config", nullptr},
    {"login", nullptr},
    {"upgrade", nullptr},
    {"bouncehelp", nullptr},
    {"bounceinfo", nullptr},
    {"killtrace", nullptr},
    {"delete", nullptr},
    {"downgrade", nullptr},
    {"bounce", nullptr},
    {"deletelogs", nullptr},
    {"nextlevel", command_NextLevel},
};
