// Builds and releases the correspondence tables twice; run under valgrind to prove that a
// release leaves nothing allocated.
#include "integration/correspondencias.h"

int main() {
  for (int i = 0; i < 2; ++i) {
    const vrexa::integration::CorrespondenceTables tables;
  }
  return vrexa::integration::CamposEscalaAbate == nullptr ? 0 : 1;
}
