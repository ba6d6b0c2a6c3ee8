// Following the comments and string literals of C and Pascal templates, and writing names
// into them so that they can neither end a comment or literal early nor break an identifier.
#include "output/tpl_lex.h"

#include <cstdio>

#include "output/tpl.h"

namespace {

bool ident_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void set_state(TPL_LEX *lex, int state) {
  lex->state = state;
  lex->prev = 0;
  lex->escape = 0;
}

void follow_c(TPL_LEX *lex, unsigned char c) {
  switch (lex->state) {
    case TPL_AT_CODE:
      if (lex->prev == '/' && c == '*') return set_state(lex, TPL_AT_C_BLOCK);
      if (lex->prev == '/' && c == '/') return set_state(lex, TPL_AT_C_LINE);
      if (c == '"') return set_state(lex, TPL_AT_C_STRING);
      if (c == '\'') return set_state(lex, TPL_AT_C_CHAR);
      break;
    case TPL_AT_C_BLOCK:
      if (lex->prev == '*' && c == '/') return set_state(lex, TPL_AT_CODE);
      break;
    case TPL_AT_C_LINE:
      if (c == '\n') return set_state(lex, TPL_AT_CODE);
      break;
    case TPL_AT_C_STRING:
    case TPL_AT_C_CHAR:
      if (lex->escape) {
        lex->escape = 0;
        break;
      }
      if (c == '\\') {
        lex->escape = 1;
        break;
      }
      if (c == '\n' || c == (lex->state == TPL_AT_C_STRING ? '"' : '\'')) return set_state(lex, TPL_AT_CODE);
      break;
  }
  lex->prev = c;
}

void follow_pascal(TPL_LEX *lex, unsigned char c) {
  switch (lex->state) {
    case TPL_AT_CODE:
      if (c == '{') return set_state(lex, TPL_AT_P_BRACE);
      if (lex->prev == '(' && c == '*') return set_state(lex, TPL_AT_P_PAREN);
      if (c == '\'') return set_state(lex, TPL_AT_P_STRING);
      break;
    case TPL_AT_P_BRACE:
      if (c == '}') return set_state(lex, TPL_AT_CODE);
      break;
    case TPL_AT_P_PAREN:
      if (lex->prev == '*' && c == ')') return set_state(lex, TPL_AT_CODE);
      break;
    case TPL_AT_P_STRING:
      if (c == '\'' || c == '\n') return set_state(lex, TPL_AT_CODE);
      break;
  }
  lex->prev = c;
}

void render_identifier(std::string &out, const char *text) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
  // A name that cannot start an identifier gets a '_' in front.
  if (!*p || (*p >= '0' && *p <= '9')) out += '_';
  for (; *p; p++) out += ident_char(*p) ? static_cast<char>(*p) : '_';
}

void render_c_literal(std::string &out, const char *text, char quote) {
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
    unsigned c = *p;
    if (c == static_cast<unsigned char>(quote) || c == '\\' || c == '?') {
      // '?' too: a "??" pair would start a trigraph in strict modes.
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Three octal digits always, so that a following digit is not taken in.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
}

// A comment's text: line ends become blanks, and each pair of characters that would close
// (or, in Pascal, nest) the comment gets a blank between.
void render_comment(std::string &out, const char *text, int state) {
  size_t start = out.size();
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
    char c = static_cast<char>(*p);
    if (c == '\n' || c == '\r') c = ' ';
    char last = out.size() > start ? out.back() : 0;
    switch (state) {
      case TPL_AT_C_BLOCK:
        if (last == '*' && c == '/') out += ' ';
        break;
      case TPL_AT_C_LINE:
        // A backslash before the line end would carry the comment into the next line.
        if (c == '\\') c = '/';
        break;
      case TPL_AT_P_PAREN:
        if ((last == '*' && c == ')') || (last == '(' && c == '*')) out += ' ';
        break;
      case TPL_AT_P_BRACE:
        if (c == '}') c = ')';
        if (c == '{') c = '(';
        break;
      default: break;
    }
    out += c;
  }
  // A trailing '*' could close the comment with the character that follows the text.
  if ((state == TPL_AT_C_BLOCK || state == TPL_AT_P_PAREN) && out.size() > start && out.back() == '*') out += ' ';
}

}  // namespace

void tpl_lex_init(TPL_LEX *lex, int lang) {
  lex->lang = lang;
  set_state(lex, TPL_AT_CODE);
}

void tpl_lex_put(TPL_LEX *lex, OUT_BUF *out, char c) {
  obuf_char(out, c);
  if (lex->lang == TPL_LANG_C)
    follow_c(lex, static_cast<unsigned char>(c));
  else if (lex->lang == TPL_LANG_PASCAL)
    follow_pascal(lex, static_cast<unsigned char>(c));
}

void tpl_lex_name(TPL_LEX *lex, OUT_BUF *out, const char *name) {
  std::string text;
  tpl_lex_render(text, name, lex->lang, lex->state);
  obuf_bytes(out, text.data(), text.size());
  // A name never changes the state; its last character counts for the next pair.
  if (!text.empty()) lex->prev = static_cast<unsigned char>(text.back());
}

void tpl_lex_render(std::string &out, const char *text, int lang, int state) {
  if (!text) return;
  switch (state) {
    case TPL_AT_CODE:
      if (lang == TPL_LANG_NONE) {
        for (const char *p = text; *p; p++) out += (*p == '\n' || *p == '\r') ? ' ' : *p;
        return;
      }
      return render_identifier(out, text);
    case TPL_AT_C_STRING: return render_c_literal(out, text, '"');
    case TPL_AT_C_CHAR: return render_c_literal(out, text, '\'');
    case TPL_AT_P_STRING:
      for (const char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\'')
          out += "''";
        else
          out += c < 0x20 ? ' ' : *p;
      }
      return;
    default: return render_comment(out, text, state);
  }
}
