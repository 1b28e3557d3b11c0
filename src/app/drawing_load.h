// Reading and drawing one drawing: what every read, selection and execute run goes through.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>

namespace kestrel {

// ZUMENBYOUGA, 図面描画 "drawing display": reads a drawing and shows it in the preview.
void ZUMENBYOUGA(Workspace& ws, Form& form, const std::string& path);

} // namespace kestrel
