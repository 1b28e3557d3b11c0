// Clearing the upper halves of the processor's vector registers after library code that used
// them whole.
#pragma once

namespace kestrel {

// Our code uses the vector registers' lower 128 bits only. When a library routine (Qt's image
// fill among them) leaves their upper halves set, each of our instructions that writes a
// lower half has to merge the upper half in, and so waits for the register's previous value:
// loop steps that were independent run one after another, and the preview's redraw took half
// as long again. Clearing the upper halves before our own loops restores the overlap. Does
// nothing on a processor without 256-bit registers.
void clearUpperVectorHalves();

} // namespace kestrel
