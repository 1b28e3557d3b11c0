// The save command: the perspective result written as a new JWC drawing.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>

namespace kestrel {

void BUTTON2_ON(Workspace& ws, Form& form);

// The name the save dialog proposes: the source path without its last four characters (the
// extension, whatever it is), followed by "・パース.jwc".
std::string proposedPerspectiveName(const std::string& sourcePath);

} // namespace kestrel
