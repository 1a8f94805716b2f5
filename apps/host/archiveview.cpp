/*
 * Points the global preview pointer at a preview on the stack, runs it on the archive file, and
 * turns an error into a message box and exit code 1.
 */
#include "archiveview.h"

#include "framework/tcf_preview7.h"
#include "platform/core/error.h"
#include "platform/ui/messages.h"

int showReportArchive(const QString& fileName) {
  TCF_Preview7 preview;
  CF_Preview7 = &preview;
  try {
    preview.ExecuteArchive(fileName);
  } catch (const vrexa::Error& error) {
    vrexa::ui::showError(error.message());
    return 1;
  }
  return 0;
}
