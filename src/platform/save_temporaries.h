// The temporary names a save of one file uses, and how a later save of the same file tells one
// left by a killed save from one still in use.
#pragma once

#include <string>

#include <sys/types.h>

namespace kestrel {

// Slots per target: saves of one file running at once each take a free one.
inline constexpr int TemporarySlots = 16;

// ".kestrel-HHHHHHHHHHHHHHHH-S.tmp": a hash of the target's name in its folder and the slot.
// Fixed in length, so any name that fits the folder can still be saved.
std::string temporaryName(const std::string& target, int slot);

// Marks the open file as in use by a running save until it is closed, which happens at the
// latest when the process ends, however it ends.
void holdAsInUse(int fd);

// Creates the target's temporary file under the first free slot's name, already held as in use;
// -1 with errno set when none can be made.
int createNamedTemporary(int folder, const std::string& target, mode_t mode, std::string& name);

// Removes the target's temporary names that a save left when it was killed: files of ours, named
// for this target, linked nowhere else, and held by no running save. Anything else is left alone.
void removeAbandonedTemporaries(int folder, const std::string& target);

} // namespace kestrel
