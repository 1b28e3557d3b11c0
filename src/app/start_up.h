// Start-up of the program before its event loop, and drawings named when it was started.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace kestrel {

// MAIN, the start-up: reads kido.dat and fills the main form.
// Prepares the preview, remembers the start-up folder and restores "kido.dat". The entry
// then runs the event loop.
void MAIN(Workspace& ws, Form& form);

// Reads and registers each existing file as the read command would, in order, up to the
// ten-file limit (the too-many-files message then, once). The caller puts the form in multiple
// mode when there is more than one. Paths that name no file are returned, not read.
std::vector<std::string> readCommandLineDrawings(Workspace& ws, Form& form,
                                                 const std::vector<std::string>& paths);

} // namespace kestrel
