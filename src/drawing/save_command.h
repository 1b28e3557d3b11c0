// The save command: the perspective result written as a new JWC drawing.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>

namespace kestrel {

// BUTTON2_ON, the "保　存" (save) button: writes the perspective as a JWC drawing.
void BUTTON2_ON(Workspace& ws, Form& form);

// The name the save dialog proposes: the source path without its last four characters (the
// extension, whatever it is), followed by "・パース.jwc".
std::string proposedPerspectiveName(const std::string& sourcePath);

} // namespace kestrel
