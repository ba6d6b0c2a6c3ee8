// What the template engine and the include writers know of the comments and string literals
// of C and Pascal: enough to follow a template's text and to write a name so that it stays
// an identifier, a literal's content or a comment's text where it is put.
#pragma once
#include <cstdio>
#include <string>

#include "resource/outbuf.h"

// Where the text written so far stands.
enum {
  TPL_AT_CODE = 0,
  TPL_AT_C_BLOCK,   // inside /* */
  TPL_AT_C_LINE,    // inside //
  TPL_AT_C_STRING,  // inside "..."
  TPL_AT_C_CHAR,    // inside '...'
  TPL_AT_P_BRACE,   // inside { }
  TPL_AT_P_PAREN,   // inside (* *)
  TPL_AT_P_STRING,  // inside '...'
  TPL_AT_LINE       // inside a comment that runs to the line end (Fortran, BASIC, assembler)
};

struct TPL_LEX {
  int lang;    // TPL_LANG_*
  int state;   // TPL_AT_*
  int prev;    // the last character of the current state, 0 after a change of state
  int escape;  // a backslash is pending inside a C literal
};

void tpl_lex_init(TPL_LEX *lex, int lang);
// Writes one character of the template into the block and follows the state.
void tpl_lex_put(TPL_LEX *lex, OUT_BUF *out, char c);
// Writes a name as the state demands (see tpl_set_language).
void tpl_lex_name(TPL_LEX *lex, OUT_BUF *out, const char *name);

// Appends text to out as it may stand in the given state of a language: TPL_AT_CODE gives a
// C or Pascal identifier, the comment states a text that cannot end the comment, the string
// states a literal's content; lang TPL_LANG_NONE with TPL_AT_CODE keeps the text, line ends
// turned into blanks.
void tpl_lex_render(std::string &out, const char *text, int lang, int state);
