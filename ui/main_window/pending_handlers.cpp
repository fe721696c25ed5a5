// Handlers whose work is not written yet: each does nothing until its own file takes it over.

#include "ui/main_window/frm_main.h"

namespace zudu {

void TFrmMain::rve_fJump(int id) {}
void TFrmMain::ShowFileListPage() {}

}  // namespace zudu
