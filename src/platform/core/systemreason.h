#pragma once

#include <QFileDevice>
#include <QString>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace vrexa {

// Why a file operation failed, in the user's language. The C library says it in English
// whatever the desktop's language ("Permission denied"), and Qt passes that text on as the
// file's error: such a text is given in Portuguese here. Any other text (Qt's own, translated
// with its catalogue, or Windows', already in the system's language) stays as it is.
inline QString systemReason(const QString& text) {
  static const std::initializer_list<std::pair<int, const char*>> kReasons = {
      {EACCES, "permissão negada"},
      {EPERM, "operação não permitida"},
      {EROFS, "o sistema de arquivos só permite leitura"},
      {ENOENT, "o arquivo ou a pasta não existe"},
      {ENOSPC, "não há espaço livre no disco"},
      {EISDIR, "é uma pasta"},
      {ENOTDIR, "uma parte do caminho não é uma pasta"},
      {EEXIST, "o arquivo já existe"},
      {EMFILE, "arquivos abertos demais neste programa"},
      {ENFILE, "arquivos abertos demais no sistema"},
      {ENAMETOOLONG, "o nome do arquivo é longo demais"},
      {EIO, "erro de leitura ou gravação no disco"},
      {EBUSY, "o arquivo ou o dispositivo está ocupado"},
      {EFBIG, "o arquivo ficou grande demais"},
#ifdef EDQUOT
      {EDQUOT, "a cota de disco do usuário acabou"},
#endif
#ifdef ELOOP
      {ELOOP, "atalhos (links) demais no caminho"},
#endif
  };
  const QString reason = text.trimmed();
  for (const auto& [code, portuguese] : kReasons)
    if (reason == QString::fromLocal8Bit(std::strerror(code))) return QString::fromUtf8(portuguese);
  return text;
}

inline QString systemReason(const QFileDevice& file) {
  return systemReason(file.errorString());
}

}  // namespace vrexa
