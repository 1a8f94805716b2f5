#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vrexa::sqltext {

enum class TokenKind {
  Word,        // identifier or keyword, possibly with a schema dot handled as a Symbol
  QuotedName,  // "Quoted identifier" (text keeps the quotes)
  String,      // 'literal' (text keeps the quotes; '' inside stays doubled)
  Number,
  Parameter,  // :NAME (text keeps the colon)
  Comment,    // -- line comment or /* block */
  Space,
  Symbol,  // any other single character, or || as one token
};

struct Token {
  TokenKind kind;
  QString text;
  bool is(TokenKind k) const { return kind == k; }
  // Case-insensitive match of a Word.
  bool isWord(const char* w) const;
};

// Splits SQL text into tokens; concatenating the texts gives the input back unchanged.
// An unterminated literal, quoted name or comment runs to the end of the text.
std::vector<Token> tokenize(const QString& sql);

QString join(const std::vector<Token>& tokens);

// The names of the :NAME parameters, upper case, in order of first appearance, each once.
QStringList parameterNames(const QString& sql);

// The text with every :NAME replaced by a positional "?", and the name of each occurrence in
// order (upper case), so a name used twice is bound from one value. `placeholder`, given the
// upper-case name, may put another text holding the "?" in its place.
struct PositionalSql {
  QString sql;
  QStringList occurrences;
};
using Placeholder = std::function<QString(const QString& name)>;
PositionalSql toPositional(const QString& sql, const Placeholder& placeholder = {});

// Oracle takes any character but the double quote in a quoted password; a control character
// would not survive the statement's way to the server either.
bool isValidQuotedPassword(const QString& password);

// True for "SET ROLE ... IDENTIFIED BY ...": its text holds a secret and is kept nowhere.
bool isRoleStatement(const QString& sql);

}  // namespace vrexa::sqltext
