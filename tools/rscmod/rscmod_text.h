// Lines of a module source: comments, words and quoted texts, numbers, and the UTF-8 of the
// sources turned into the Atari character set in which the program keeps every interface text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MOD_TOKEN {
  std::string text;  // a word as written, or a quoted text already in the Atari set
  bool quoted;
};

// The line without its comment: a '#' outside a quoted text starts the comment.
std::string mod_strip_comment(const std::string &line);
// Splits a line (comment removed) into words and quoted texts. Inside quotes, \" \\ and \xNN
// (an Atari character code, not 00 or 0A) are the escapes. False with *error set for an open
// quote, a bad escape, bytes that are no UTF-8, or a character the Atari set does not hold.
bool mod_tokenize(const std::string &line, std::vector<MOD_TOKEN> *tokens, std::string *error);
// The Atari character code of a Unicode code point; -1 when the set holds none.
int mod_atari_char(uint32_t code);
// A decimal or 0x hexadecimal number with an optional '-', wholly inside [low, high].
bool mod_number(const std::string &word, long low, long high, long *value);
// A C identifier of at most `longest` characters.
bool mod_identifier(const std::string &word, size_t longest);
