// The copied sections of a JWC result whose first drawing is a JWW drawing: a new drawing's
// header and settings, with that drawing's paper, sheet width, scales and text styles.
#pragma once

#include "drawing/jwc_writer.h"
#include "drawing/jww_header.h"

#include <span>
#include <string>

namespace kestrel {

// What a new long-variant JWC drawing holds in the sections the writer copies.
JwcSource newJwcSource(const JwwHeader& h);

// Reads the JWW drawing's header and makes the sections from it. NotJwc when the bytes are no
// JWW drawing either; TooShort when its header is cut or of an unknown version.
SourceStatus parseJwwSource(std::span<const std::uint8_t> bytes, JwcSource& source);
SourceStatus readJwwSource(const std::string& path, JwcSource& source);

// The header source of a result from its first drawing, whichever format: a JWC drawing's own
// sections, else those a JWW drawing gives.
SourceStatus parseHeaderSource(std::span<const std::uint8_t> bytes, JwcSource& source);
SourceStatus readHeaderSource(const std::string& path, JwcSource& source);

} // namespace kestrel
