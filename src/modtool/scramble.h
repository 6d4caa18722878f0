// The "XEC" form of service passwords, both ways, for authors who write them by hand.
#pragma once

#include <string>

// "XEC" followed by the scrambled word. The word must be one printable word (no blanks), since the
// services file reads passwords as words; false with the reason in error otherwise.
bool scrambleWord(const std::string& word, std::string& out, std::string& error);
// The plain password of an "XEC" word; false when the word lacks the marker or unscrambles to
// something that is not one printable word.
bool unscrambleWord(const std::string& word, std::string& out, std::string& error);
// True when every character is printable and not a blank (what a password word may hold).
bool isPrintableWord(const std::string& word);
