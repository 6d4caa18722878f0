/*
 * Converts service passwords to and from their XEC form, calling unscramblePassword in both
 * directions and checking plain words with isPrintableWord.
 */
#include "modtool/scramble.h"

#include <vector>

#include "world/host.h"

bool isPrintableWord(const std::string& word) {
    for (unsigned char c : word)
        if (c < '!' || c > '~') return false;
    return !word.empty();
}

bool scrambleWord(const std::string& word, std::string& out, std::string& error) {
    if (!isPrintableWord(word)) {
        error = "a password is one word of printable characters without blanks";
        return false;
    }
    // The transform is its own inverse: unscrambling "XEC" + word gives the scrambled form.
    std::vector<char> text(word.size() + 4);
    const std::string marked = "XEC" + word;
    std::copy(marked.begin(), marked.end(), text.begin());
    unscramblePassword(text.data());
    out = "XEC" + std::string(text.data());
    return true;
}

bool unscrambleWord(const std::string& word, std::string& out, std::string& error) {
    // Words shorter than three characters, the empty word included, fail here.
    if (word.compare(0, 3, "XEC") != 0) {
        error = "a scrambled password starts with XEC";
        return false;
    }
    std::vector<char> text(word.begin(), word.end());
    text.push_back('\0');
    unscramblePassword(text.data());
    out = text.data();
    if (!isPrintableWord(out)) {
        error = "XEC word unscrambles to text that is not one printable word";
        return false;
    }
    return true;
}
