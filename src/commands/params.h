// Small readers of a command's parameter text, shared by the command groups.
#pragma once

#include <cstddef>

// Copies the first word of param into out: leading blanks skipped, up to the next blank or line
// break, cut to cap - 1 characters. out is empty when param holds no word.
void paramFirstWord(const char* param, char* out, size_t cap);
