// The check of --view and --pitch.
#include "cli/view_options.h"

#include "perspective/view_kinds.h"

namespace kestrel {

std::string viewOptionsError(const BatchOptions& options) {
    if (!viewKindNamed(options.view))
        return "--view must be two-point, bird or parallel, not \"" + options.view + "\"";
    // The window clamps a pitch out of range; a command line says so instead.
    if (!pitchDegrees(options.pitch))
        return "--pitch must be a number of degrees from 0 to 90, not \"" + options.pitch + "\"";
    return {};
}

} // namespace kestrel
