/*
 * Splits SQL text into typed tokens whose texts concatenate back to the input, and builds on that:
 * listing parameter names, rewriting :NAME parameters as positional placeholders, checking a
 * quoted password, and spotting SET ROLE statements. tokenize scans left to right and chooses each
 * token's kind from the current and next character. Anything it does not otherwise recognise
 * becomes a one-character symbol, so each character lands in exactly one token. Strings, quoted
 * names and comments are tokens of their own, so a colon inside them is never taken for a
 * parameter.
 */
#include "platform/sqltext/sqltokens.h"

namespace vrexa::sqltext {

bool Token::isWord(const char* w) const {
  // Tokens of any other kind never match, even when their text is equal.
  return kind == TokenKind::Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

namespace {

bool isNameStart(QChar c) {
  // A name starts with a letter or underscore. Later characters may also be digits, $ or #.
  return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Length of a quoted run starting at `pos` with `quote`, where a doubled quote stays inside.
qsizetype quotedLength(const QString& s, qsizetype pos, QChar quote) {
  // The count starts from the opening quote. For 'it''s' the doubled quote is skipped and the
  // result is 7. Without a closing quote, the run takes the rest of the text.
  qsizetype i = pos + 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1 - pos;
    }
    ++i;
  }
  return s.size() - pos;
}

// One past an exponent ("e3", "E-12") that follows the digits ending at `pos`, else `pos`.
qsizetype exponentEnd(const QString& s, qsizetype pos) {
  if (pos >= s.size() || (s[pos] != u'e' && s[pos] != u'E')) return pos;
  qsizetype j = pos + 1;
  if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
  // An exponent needs at least one digit. In "1e+x" the "e" is left for the Word token that
  // follows, while "1e+5" stays one number.
  if (j >= s.size() || !s[j].isDigit()) return pos;
  while (j < s.size() && s[j].isDigit()) ++j;
  return j;
}

}  // namespace

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0;
  const qsizetype n = s.size();
  // Each branch below pushes at least one character, so the loop always advances.
  auto push = [&](TokenKind k, qsizetype len) {
    out.push_back({k, s.mid(i, len)});
    i += len;
  };
  while (i < n) {
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c.isSpace()) {
      qsizetype j = i;
      while (j < n && s[j].isSpace()) ++j;
      push(TokenKind::Space, j - i);
    } else if (c == u'-' && next == u'-') {
      qsizetype j = s.indexOf(u'\n', i);
      // The line comment stops before the newline, which becomes part of the following Space
      // token.
      push(TokenKind::Comment, (j < 0 ? n : j) - i);
    } else if (c == u'/' && next == u'*') {
      qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
      push(TokenKind::Comment, (j < 0 ? n : j + 2) - i);
    } else if (c == u'\'') {
      push(TokenKind::String, quotedLength(s, i, c));
    } else if (c == u'"') {
      push(TokenKind::QuotedName, quotedLength(s, i, c));
    } else if (c == u':' && i + 1 < n && isNameStart(next)) {
      qsizetype j = i + 1;
      while (j < n && isNamePart(s[j])) ++j;
      push(TokenKind::Parameter, j - i);
    } else if (isNameStart(c)) {
      qsizetype j = i;
      while (j < n && isNamePart(s[j])) ++j;
      push(TokenKind::Word, j - i);
    } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
      qsizetype j = i;
      while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
      j = exponentEnd(s, j);
      push(TokenKind::Number, j - i);
    } else if (c == u'|' && next == u'|') {
      push(TokenKind::Symbol, 2);
    } else {
      push(TokenKind::Symbol, 1);
    }
  }
  return out;
}

QString join(const std::vector<Token>& tokens) {
  QString out;
  for (const Token& t : tokens) out += t.text;
  return out;
}

QStringList parameterNames(const QString& sql) {
  QStringList names;
  for (const Token& t : tokenize(sql)) {
    if (!t.is(TokenKind::Parameter)) continue;
    // The colon is dropped and the name is upper-cased, so ":a" and ":A" are listed once, as "A".
    const QString name = t.text.mid(1).toUpper();
    if (!names.contains(name)) names << name;
  }
  return names;
}

PositionalSql toPositional(const QString& sql, const Placeholder& placeholder) {
  PositionalSql out;
  for (const Token& t : tokenize(sql)) {
    if (t.is(TokenKind::Parameter)) {
      const QString name = t.text.mid(1).toUpper();
      // "a = :x OR b = :x" becomes "a = ? OR b = ?", with occurrences X and X.
      out.sql += placeholder ? placeholder(name) : QStringLiteral("?");
      out.occurrences << name;
    } else {
      out.sql += t.text;
    }
  }
  return out;
}

bool isValidQuotedPassword(const QString& password) {
  if (password.isEmpty()) return false;
  for (QChar c : password)
    if (c == u'"' || c.category() == QChar::Other_Control) return false;
  return true;
}

bool isRoleStatement(const QString& sql) {
  std::vector<QString> words;
  // Spaces and comments are skipped. The first two other tokens must both be Words, so text
  // starting with a symbol such as "(" returns false.
  for (const Token& t : tokenize(sql)) {
    if (t.is(TokenKind::Space) || t.is(TokenKind::Comment)) continue;
    if (!t.is(TokenKind::Word)) return false;
    words.push_back(t.text);
    if (words.size() == 2) break;
  }
  return words.size() == 2 && words[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0 &&
         words[1].compare(QLatin1String("ROLE"), Qt::CaseInsensitive) == 0;
}

}  // namespace vrexa::sqltext
