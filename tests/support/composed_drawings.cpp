// Small composed drawings that several end-to-end tests convert.
#include "composed_drawings.h"

namespace kestrel::test {

JwcComposer smallestHouse() {
    JwcComposer c;
    c.groupScale(0, 100);
    // The last argument ties each origin to the lines below that end in the same number: 0 for the
    // plan, 40 and 32 for the elevations.
    c.point(50, 200, 0).point(250, 50, 40).point(150, 50, 32);
    c.text(50, 190, 60, 190, "0+2500", 1, 0);
    c.line(50, 200, 130, 200, 1, 1, 0).line(50, 200, 50, 260, 1, 1, 0);
    c.line(250, 50, 250, 80, 1, 3, 40).line(260, 50, 260, 70, 1, 1, 40);
    c.line(150, 50, 150, 80, 1, 3, 32).line(140, 50, 140, 75, 1, 1, 32);
    return c;
}

} // namespace kestrel::test
