#include "platform/standin/oracleerrors.h"

#include <algorithm>
#include <iterator>

namespace vrexa::standin {

namespace {

struct Entry {
  int code;
  const char* text;  // UTF-8
};

// Sorted by code. Where the stand-in knows more than Oracle says (the function of a wrong
// argument count, the name of a column too long), the value is part of the text.
constexpr Entry kTexts[] = {
    {1, "restrição exclusiva (%1) violada"},
    {900, "instrução SQL inválida"},
    {904, "%1: identificador inválido"},
    {907, "parêntese direito não encontrado"},
    {909, "número inválido de argumentos (%1)"},
    {913, "valores demais"},
    {918, "coluna definida de maneira ambígua"},
    {920, "operador relacional inválido"},
    {923, "palavra-chave FROM não localizada onde esperada"},
    {932, "tipos de dados inconsistentes: esperado %1 obtido %2"},
    {933, "o comando SQL não terminou adequadamente"},
    {934, "função de grupo não é permitida aqui"},
    {935, "a função de grupo está aninhada profundamente demais"},
    {937, "não é uma função de grupo de grupo simples"},
    {938, "argumentos insuficientes para a função"},
    {939, "argumentos demais para a função %1"},
    {947, "valores insuficientes"},
    {955, "o nome já está sendo usado por um objeto existente"},
    {972, "o identificador é longo demais"},
    {975, "data + data não permitido"},
    {978, "função de grupo aninhada sem GROUP BY"},
    {979, "não é uma expressão GROUP BY"},
    {988, "senha(s) ausente(s) ou inválida(s)"},
    {1013, "o usuário cancelou a operação"},
    {1017, "nome do usuário/senha inválido; logon negado"},
    {1031, "privilégios insuficientes"},
    {1400, "não é possível inserir NULL em (%1)"},
    {1407, "não é possível atualizar (%1) para NULL"},
    {1416, "duas tabelas não podem ser unidas externamente uma à outra"},
    {1424, "caractere ausente ou inválido após o caractere de escape"},
    {1425, "o caractere de escape deve ser uma string de caracteres de tamanho 1"},
    {1426, "estouro numérico"},
    {1427, "a subconsulta de uma única linha retorna mais de uma linha"},
    {1428, "o argumento '%1' está fora da faixa"},
    {1438, "valor maior que a precisão especificada permitida para esta coluna (%1)"},
    {1468, "um predicado pode fazer referência a apenas uma tabela unida externamente"},
    {1476, "o divisor é igual a zero"},
    {1719, "operador de junção externa (+) não permitido no operando de OR ou de IN"},
    {1722, "número inválido"},
    {1740, "aspas duplas ausentes no identificador"},
    {1741, "identificador de tamanho zero inválido"},
    {1756, "a string entre aspas não foi terminada adequadamente"},
    {1785, "o item ORDER BY deve ser o número de uma expressão da lista SELECT"},
    {1789, "o bloco de consulta tem um número incorreto de colunas de resultado"},
    {1790, "a expressão deve ter o mesmo tipo de dados da expressão correspondente"},
    {1795, "o número máximo de expressões em uma lista é 1000"},
    {1799, "uma coluna não pode ser unida externamente a uma subconsulta"},
    {1830, "a imagem do formato de data termina antes de converter toda a string de entrada"},
    {1841, "o ano (completo) deve estar entre -4713 e +9999 e não ser 0"},
    {1843, "não é um mês válido"},
    {1847, "o dia do mês deve estar entre 1 e o último dia do mês"},
    {1849, "a hora deve estar entre 1 e 12"},
    {1850, "a hora deve estar entre 0 e 23"},
    {1851, "os minutos devem estar entre 0 e 59"},
    {1852, "os segundos devem estar entre 0 e 59"},
    {1858, "foi encontrado um caractere não numérico onde era esperado um caractere numérico"},
    {1861, "o literal não corresponde à string de formato"},
    {1924, "a atribuição '%1' não foi concedida ou não existe"},
    {1979, "senha ausente ou inválida para a atribuição '%1'"},
    {2270, "não há chave exclusiva ou primária correspondente para esta lista de colunas"},
    {2290, "restrição de verificação (%1) violada"},
    {2291, "restrição de integridade (%1) violada - chave mãe não localizada"},
    {2292, "restrição de integridade (%1) violada - registro filho localizado"},
    {6510, "PL/SQL: exceção definida pelo usuário não tratada"},
    {6553, "PLS-306: número incorreto de tipos de argumentos na chamada para %1"},
    {12899, "valor muito grande para a coluna %1 (real: %2, máximo: %3)"},
    {25156, "a junção externa de estilo antigo (+) não pode ser usada com junções ANSI"},
    {30076, "campo de extração inválido para origem de extração"},
};

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.code < b.code; }),
              "the texts are looked up by code in order");

}  // namespace

QString oracleError(int code) {
  const QString prefix = QStringLiteral("ORA-%1").arg(code, 5, 10, QLatin1Char('0'));
  const auto* found = std::lower_bound(std::begin(kTexts), std::end(kTexts), code,
                                       [](const Entry& e, int c) { return e.code < c; });
  // A code missing here is the stand-in's own slip; the code alone still tells the error.
  if (found == std::end(kTexts) || found->code != code) return prefix;
  return prefix + QStringLiteral(": ") + QString::fromUtf8(found->text);
}

}  // namespace vrexa::standin
