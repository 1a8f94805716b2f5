#include <QRegularExpression>
#include <QSet>

#include "platform/sqltext/sqltokens.h"
#include "platform/standin/schema.h"
#include "platform/standin/standin.h"

// Oracle dialect -> SQLite, token by token: literals, quoted names, comments and parameters
// are copied as they are; only words, a few symbols and whole-statement forms change.
namespace vrexa::standin {

namespace {

using sqltext::Token;
using sqltext::TokenKind;
using Tokens = std::vector<Token>;

bool isBlank(const Token& t) {
  return t.is(TokenKind::Space) || t.is(TokenKind::Comment);
}
bool isSymbol(const Token& t, QStringView s) {
  return t.is(TokenKind::Symbol) && t.text == s;
}
bool isName(const Token& t) {
  return t.is(TokenKind::Word) || t.is(TokenKind::QuotedName);
}

bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u':';
}

// A rewritten word where the statement had a literal or an operator: a blank keeps it apart
// from a name, number or parameter written right against it ("SELECT'a'||'b'", "A=''AND").
void appendWord(QString& out, const QString& word) {
  if (!out.isEmpty() && isWordChar(out.back())) out += u' ';
  out += word;
}

// The suite's procedures and functions as stored: the qualified name joined by "__".
const QSet<QString>& noArgumentRoutines() {
  static const QSet<QString> names{"VREXA__PKG_VREXA__GET_EMPRESA", "VREXA__SET_NLS_PARAMETERS"};
  return names;
}

// Words that may stand before "(" without being a function name.
bool isKeyword(const QString& word) {
  static const QSet<QString> words{
      "SELECT", "FROM", "WHERE",  "AND",   "OR",        "NOT",    "IN",   "EXISTS",  "ON",
      "BY",     "THEN", "ELSE",   "WHEN",  "AS",        "IS",     "LIKE", "BETWEEN", "VALUES",
      "INTO",   "SET",  "UNION",  "ALL",   "DISTINCT",  "HAVING", "CASE", "JOIN",    "USING",
      "ANY",    "SOME", "RETURN", "MINUS", "INTERSECT", "EXCEPT", "WITH", "END"};
  return words.contains(word.toUpper());
}

QString sqlLiteral(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

qsizetype nextSolid(const Tokens& t, qsizetype i) {
  while (i < qsizetype(t.size()) && isBlank(t[i])) ++i;
  return i;
}

// ---- word-level rewrites -------------------------------------------------------------------

// A run of Word ( "." Word )* starting at i, without blanks in between.
qsizetype chainEnd(const Tokens& t, qsizetype i) {
  qsizetype e = i + 1;
  while (e + 1 < qsizetype(t.size()) && isSymbol(t[e], u".") && t[e + 1].is(TokenKind::Word))
    e += 2;
  return e;
}

QString rewriteQualified(const QStringList& parts, bool callFollows) {
  const QString routine = parts.join(QStringLiteral("__"));
  if (noArgumentRoutines().contains(routine)) return callFollows ? routine : routine + "()";
  if (callFollows) return routine;
  QStringList rest = parts.mid(2);
  rest.prepend(schema::storedName(parts[0], parts[1]));
  return rest.join(u'.');
}

// "DATE 'YYYY-MM-DD'" as the stored date text, or nothing when the literal has another form.
std::optional<QString> dateLiteral(const Token& literal) {
  static const QRegularExpression form(QStringLiteral("^'(\\d{4}-\\d{2}-\\d{2})'$"));
  const auto m = form.match(literal.text);
  if (!m.hasMatch()) return std::nullopt;
  return sqlLiteral(m.captured(1) + QStringLiteral(" 00:00:00"));
}

QString rewriteWords(const Tokens& t) {
  QString out;
  const qsizetype n = qsizetype(t.size());
  for (qsizetype i = 0; i < n; ++i) {
    const Token& tok = t[i];
    const bool afterDot = i > 0 && isSymbol(t[i - 1], u".");
    if (tok.is(TokenKind::String) && tok.text == QStringLiteral("''")) {
      appendWord(out, QStringLiteral("NULL"));  // Oracle: the empty text is null
      if (i + 1 < n && !t[i + 1].text.isEmpty() && isWordChar(t[i + 1].text.front())) out += u' ';
      continue;
    }
    if (!tok.is(TokenKind::Word) || afterDot) {
      out += tok.is(TokenKind::Word) ? tok.text.toUpper() : tok.text;
      continue;
    }
    const qsizetype end = chainEnd(t, i);
    const QString word = tok.text.toUpper();
    const qsizetype next = nextSolid(t, end);
    const bool callFollows = next < n && isSymbol(t[next], u"(");
    if (end > i + 1 && schema::schemaNames().contains(word)) {
      QStringList parts;
      for (qsizetype k = i; k < end; k += 2) parts << t[k].text.toUpper();
      out += rewriteQualified(parts, callFollows);
      i = end - 1;
    } else if (end > i + 1) {
      out += word;  // alias.column: the rest follows token by token
    } else if (word == QStringLiteral("SYSDATE")) {
      out += QStringLiteral("VX_SYSDATE()");
    } else if (word == QStringLiteral("USER") && !callFollows) {
      out += QStringLiteral("VX_USER()");
    } else if (word == QStringLiteral("DATE") && next < n && t[next].is(TokenKind::String) &&
               dateLiteral(t[next])) {
      out += *dateLiteral(t[next]);
      i = next;
    } else {
      out += word;
    }
  }
  return out;
}

// ---- Oracle concatenation ------------------------------------------------------------------
// SQLite's || gives null when any operand is null; Oracle skips null operands. Each chain
// a || b || c becomes VX_CONCAT(a, b, c), with operands found on a tree of parentheses.

struct Node {
  Token token;
  std::vector<Node> children;  // for a parenthesised group: what lies between the parens
  bool group = false;
  bool closed = false;
};
using Nodes = std::vector<Node>;

Nodes buildTree(const Tokens& tokens) {
  std::vector<Nodes> stack(1);
  std::vector<Token> opens;
  for (const Token& t : tokens) {
    if (isSymbol(t, u"(")) {
      stack.emplace_back();
      opens.push_back(t);
    } else if (isSymbol(t, u")") && stack.size() > 1) {
      Node g{opens.back(), std::move(stack.back()), true, true};
      stack.pop_back();
      opens.pop_back();
      stack.back().push_back(std::move(g));
    } else {
      stack.back().push_back(Node{t, {}, false, false});
    }
  }
  while (stack.size() > 1) {  // unclosed groups stay open, as written
    Node g{opens.back(), std::move(stack.back()), true, false};
    stack.pop_back();
    opens.pop_back();
    stack.back().push_back(std::move(g));
  }
  return std::move(stack.front());
}

QString render(const Nodes& nodes, qsizetype from, qsizetype to);

QString renderNode(const Node& node) {
  if (!node.group) return node.token.text;
  return u'(' + render(node.children, 0, qsizetype(node.children.size())) +
         (node.closed ? QStringLiteral(")") : QString());
}

bool isWordNode(const Node& n) {
  return !n.group && n.token.is(TokenKind::Word);
}
bool isWordNode(const Node& n, const char* w) {
  return !n.group && n.token.isWord(w);
}
bool isBlankNode(const Node& n) {
  return !n.group && isBlank(n.token);
}
bool isConcat(const Node& n) {
  return !n.group && isSymbol(n.token, u"||");
}

qsizetype prevSolid(const Nodes& n, qsizetype i) {
  while (i >= 0 && isBlankNode(n[i])) --i;
  return i;
}
qsizetype nextSolid(const Nodes& n, qsizetype i) {
  while (i < qsizetype(n.size()) && isBlankNode(n[i])) ++i;
  return i;
}

// The matching CASE of the END at i, or -1.
qsizetype caseStart(const Nodes& n, qsizetype i) {
  int depth = 0;
  for (qsizetype k = i; k >= 0; --k) {
    if (isWordNode(n[k], "END")) ++depth;
    if (isWordNode(n[k], "CASE") && --depth == 0) return k;
  }
  return -1;
}

// One past the matching END of the CASE at i, or -1.
qsizetype caseEnd(const Nodes& n, qsizetype i) {
  int depth = 0;
  for (qsizetype k = i; k < qsizetype(n.size()); ++k) {
    if (isWordNode(n[k], "CASE")) ++depth;
    if (isWordNode(n[k], "END") && --depth == 0) return k + 1;
  }
  return -1;
}

bool isSimpleOperand(const Node& n) {
  return !n.group && (n.token.is(TokenKind::String) || n.token.is(TokenKind::Number) ||
                      n.token.is(TokenKind::Parameter));
}

// First node of the operand that ends at `last`, or -1.
qsizetype operandStart(const Nodes& n, qsizetype last) {
  if (last < 0) return -1;
  const Node& node = n[last];
  if (isSimpleOperand(node)) return last;
  if (node.group) {
    const qsizetype p = prevSolid(n, last - 1);
    const bool call = p >= 0 && isWordNode(n[p]) && !isKeyword(n[p].token.text);
    return call ? operandStart(n, p) : last;
  }
  if (isWordNode(node, "END")) return caseStart(n, last);
  if (!isName(node.token)) return -1;
  qsizetype s = last;
  while (s >= 2 && !n[s - 1].group && isSymbol(n[s - 1].token, u".") && !n[s - 2].group &&
         isName(n[s - 2].token))
    s -= 2;
  return s;
}

// One past the last node of the operand that starts at `first`, or -1.
qsizetype operandEnd(const Nodes& n, qsizetype first) {
  if (first >= qsizetype(n.size())) return -1;
  const Node& node = n[first];
  if (node.group || isSimpleOperand(node)) return first + 1;
  if (isWordNode(node, "CASE")) return caseEnd(n, first);
  if (!isName(node.token)) return -1;
  qsizetype e = first + 1;
  while (e + 1 < qsizetype(n.size()) && !n[e].group && isSymbol(n[e].token, u".") &&
         !n[e + 1].group && isName(n[e + 1].token))
    e += 2;
  const qsizetype call = nextSolid(n, e);
  if (call < qsizetype(n.size()) && n[call].group && isWordNode(n[e - 1]) &&
      !isKeyword(n[e - 1].token.text))
    return call + 1;
  return e;
}

QString render(const Nodes& nodes, qsizetype from, qsizetype to) {
  QString out;
  qsizetype i = from;
  while (i < to) {
    qsizetype op = i;
    while (op < to && !isConcat(nodes[op])) ++op;
    if (op == to) break;
    const qsizetype start = operandStart(nodes, prevSolid(nodes, op - 1));
    if (start < i) {  // not an operand we understand: leave the operator as written
      for (; i <= op; ++i) out += renderNode(nodes[i]);
      continue;
    }
    QStringList operands{render(nodes, start, prevSolid(nodes, op - 1) + 1)};
    qsizetype end = op;
    while (end < to && isConcat(nodes[end])) {
      const qsizetype first = nextSolid(nodes, end + 1);
      const qsizetype last = first < to ? operandEnd(nodes, first) : -1;
      if (last < 0 || last > to) break;
      operands << render(nodes, first, last);
      end = nextSolid(nodes, last);
      if (end >= to || !isConcat(nodes[end])) end = last;
    }
    if (end == op) {
      for (; i <= op; ++i) out += renderNode(nodes[i]);
      continue;
    }
    for (; i < start; ++i) out += renderNode(nodes[i]);
    appendWord(out, QStringLiteral("VX_CONCAT(") + operands.join(QStringLiteral(", ")) + u')');
    i = end;
  }
  for (; i < to; ++i) out += renderNode(nodes[i]);
  return out;
}

QString rewriteExpression(const QString& sql) {
  const QString words = rewriteWords(sqltext::tokenize(sql));
  const Nodes tree = buildTree(sqltext::tokenize(words));
  return render(tree, 0, qsizetype(tree.size()));
}

// ---- whole-statement forms -----------------------------------------------------------------

Tokens solidTokens(const QString& sql) {
  Tokens out;
  for (Token& t : sqltext::tokenize(sql))
    if (!isBlank(t)) out.push_back(std::move(t));
  return out;
}

// "SET ROLE name IDENTIFIED BY password" -> a call that checks the password.
std::optional<QString> setRole(const QString& sql) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*SET\\s+ROLE\\s+(\"[^\"]+\"|\\w+)\\s+IDENTIFIED\\s+BY\\s+(.*?)[\\s;]*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = form.match(sql);
  if (!m.hasMatch()) return std::nullopt;
  QString role = m.captured(1);
  role = role.startsWith(u'"') ? role.mid(1, role.size() - 2) : role.toUpper();
  QString password = m.captured(2);
  if (password.size() >= 2 && password.startsWith(u'"') && password.endsWith(u'"'))
    password = password.mid(1, password.size() - 2);
  return QStringLiteral("SELECT VX_SET_ROLE(%1, %2)").arg(sqlLiteral(role), sqlLiteral(password));
}

// "BEGIN call; call; END;" -> "SELECT call(), call()": the routines are functions here.
std::optional<QString> anonymousBlock(const QString& sql) {
  const Tokens solid = solidTokens(sql);
  qsizetype last = qsizetype(solid.size()) - 1;
  while (last >= 0 && isSymbol(solid[last], u";")) --last;
  if (solid.size() < 3 || !solid.front().isWord("BEGIN") || !solid[last].isWord("END"))
    return std::nullopt;
  QStringList calls;
  QString current;
  int depth = 0;
  for (qsizetype i = 1; i < last; ++i) {
    const Token& t = solid[i];
    if (isSymbol(t, u"(")) ++depth;
    if (isSymbol(t, u")")) --depth;
    if (depth == 0 && isSymbol(t, u";")) {
      if (!current.isEmpty()) calls << current;
      current.clear();
    } else {
      current += t.text;
    }
  }
  if (!current.isEmpty()) calls << current;
  if (calls.isEmpty()) return std::nullopt;
  for (QString& call : calls) {
    call = rewriteExpression(call);
    if (!call.endsWith(u')')) call += QStringLiteral("()");
  }
  return QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
}

}  // namespace

QString translate(const QString& oracleSql) {
  if (auto role = setRole(oracleSql)) return *role;
  if (auto block = anonymousBlock(oracleSql)) return *block;
  return rewriteExpression(oracleSql);
}

}  // namespace vrexa::standin
