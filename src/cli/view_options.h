// The check of the view-kind options that convert and render share: --view and --pitch.
#pragma once

#include "platform/batch_form.h"

#include <string>

namespace kestrel {

// Why the options' view kind or pitch cannot be used; empty when both can.
std::string viewOptionsError(const BatchOptions& options);

} // namespace kestrel
