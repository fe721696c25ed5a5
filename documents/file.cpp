#include "documents/file.h"

#include "platform/word/application.h"

namespace zudu {

// Defined here, where the engine's classes are complete, so that the owner pointer can free them.
TFile::TFile() = default;
TFile::~TFile() = default;

}  // namespace zudu
